#pragma once
// A program folder for tests of the roads that start the converters: blanks in
// its path (a command line split at a blank would start something else), named
// as the program folder while the test runs, with its Veltrix folder, and a data
// folder beside it with blanks in its name too.  Each test says what they hold.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "support/test_support.h"

namespace marquill::test {

// What a test puts in the folders.
struct ProgramFolderContents {
  // Folders under the program folder ("RKDFiles", "Veltrix/sub").
  std::vector<std::string> folders;
  // The names under which the converter stand-in goes into the Veltrix folder.
  std::vector<std::string> converters;
  // Files under the program folder, by their path in it, and their bytes.
  std::vector<std::pair<std::string, std::string>> files;
  // Files of tests/data copied into the data folder: its name there, then the
  // path under tests/data.
  std::vector<std::pair<std::string, std::string>> dataFiles;
};

// base_ is the temporary folder's real path, program_ "<base_>/Program
// Files/Marquill", veltrix_ its Veltrix folder, data_ "<base_>/survey data".
// The current folder is put back when the test ends.
class ProgramFolderTest : public ::testing::Test {
 protected:
  ProgramFolderTest()
      : base_(std::filesystem::canonical(temp_.Path()).string()),
        program_(base_ + "/Program Files/Marquill"),
        veltrix_(program_ + "/Veltrix"),
        data_(base_ + "/survey data"),
        home_(program_),
        previous_(platform::CurrentFolder()) {}
  ~ProgramFolderTest() override { platform::ChangeFolder(previous_); }

  // The program folder, its Veltrix folder and the data folder, holding `contents`.
  void MakeProgramFolder(const ProgramFolderContents& contents) const {
    namespace fs = std::filesystem;
    fs::create_directories(veltrix_);
    fs::create_directories(data_);
    for (const std::string& folder : contents.folders) {
      fs::create_directories(program_ + "/" + folder);
    }
    for (const std::string& name : contents.converters) {
      fs::copy_file(TestToolPath("veltrix_standin"), veltrix_ + "/" + name);
    }
    for (const auto& [path, bytes] : contents.files) WriteBytes(program_ + "/" + path, bytes);
    for (const auto& [name, source] : contents.dataFiles) {
      fs::copy_file(TestDataPath(source), Data(name));
    }
  }

  std::string Data(const std::string& name) const { return data_ + "/" + name; }

  TempFolder temp_;
  std::string base_;
  std::string program_;
  std::string veltrix_;
  std::string data_;
  ScopedProgramFolder home_;

 private:
  std::string previous_;
};

}  // namespace marquill::test
