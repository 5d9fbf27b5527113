/*
 * Resolves test paths from folders fixed at build time, moves file bytes, and changes the process
 * environment for the life of guard objects. Each guard puts back what it found, so guards of one
 * variable must end in the reverse order of their making. A temporary folder takes its place from
 * TMPDIR when it is made, so a ScratchInMemory must be made before it to have an effect. File
 * failures are reported through GoogleTest, not returned to the caller.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

namespace marquill::test {

std::string TestDataPath(std::string_view relative) {
  return std::string(MARQUILL_TEST_DATA) + "/" + std::string(relative);
}

std::string TestToolPath(std::string_view name) {
  return std::string(MARQUILL_TEST_TOOLS_DIR) + "/" + std::string(name);
}

std::string BuiltProgramFolder() {
  return MARQUILL_PROGRAM_DIR;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "marquill-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in this buffer, so the path is taken from it only
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary folder";
  }
  path_ = pattern;
}

ScratchInMemory::ScratchInMemory() {
  if (const char* tmp = std::getenv("TMPDIR")) previous_ = tmp;
  if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
}

ScratchInMemory::~ScratchInMemory() {
  if (previous_) {
    ::setenv("TMPDIR", previous_->c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::File(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

ScopedProgramFolder::ScopedProgramFolder(const std::string& folder) {
  if (const char* value = std::getenv("MARQUILL_HOME")) {
    hadValue_ = true;
    previous_ = value;
  }
  ::setenv("MARQUILL_HOME", folder.c_str(), 1);
}

ScopedProgramFolder::~ScopedProgramFolder() {
  if (hadValue_) {
    ::setenv("MARQUILL_HOME", previous_.c_str(), 1);
  } else {
    ::unsetenv("MARQUILL_HOME");
  }
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
  // The old value is copied before the variable changes, as setenv may invalidate getenv's
  // pointer. The flag tells a variable set to nothing from one not set.
  if (const char* old = std::getenv(name)) {
    hadValue_ = true;
    previous_ = old;
  }
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedVariable::~ScopedVariable() {
  if (hadValue_) {
    ::setenv(name_.c_str(), previous_.c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

void CopyShippedDatabase(const std::string& folder) {
  for (const char* name : {"zones.ini", "datums.ini", "ellipsoids.ini"}) {
    WriteBytes(folder + "/" + name, ReadBytes(BuiltProgramFolder() + "/" + name));
  }
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> MessageTexts(const platform::ScriptedMessages& messages) {
  std::vector<std::string> texts;
  for (const platform::MessageBoxRequest& shown : messages.Shown()) texts.push_back(shown.text);
  return texts;
}

platform::Answer FaultAtBox::Show(const platform::MessageBoxRequest& request) {
  // Every text starts with an empty prefix, so an empty one is ruled out first. Setting the flag
  // before the throw lets later matching boxes be answered.
  if (!raised_ && !at_.empty() && request.text.starts_with(at_)) {
    raised_ = true;
    std::rethrow_exception(fault_);
  }
  return ScriptedMessages::Show(request);
}

}  // namespace marquill::test
