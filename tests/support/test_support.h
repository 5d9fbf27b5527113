#pragma once
// Helpers shared by the test programs.

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scripted_messages.h"

namespace marquill::test {

// A file under tests/data.
std::string TestDataPath(std::string_view relative);

// A stand-in program built from tests/tools/<name>.cpp.
std::string TestToolPath(std::string_view name);

// The build's program folder (the executable's folder, Veltrix/ with the
// converters, and the shipped data).
std::string BuiltProgramFolder();

// Copies the shipped coordinate-system database (zones.ini, datums.ini,
// ellipsoids.ini) of the build's program folder into `folder`.
void CopyShippedDatabase(const std::string& folder);

// A fresh folder under the system's temporary folder, removed with everything in
// it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

// The system's temporary folder is /dev/shm, where there is room there, for the
// life of the object: a test that writes thousands of files (every writer syncs
// what it writes) writes them to memory, where a disk would take ten times the
// work itself.
class ScratchInMemory {
 public:
  ScratchInMemory();
  ~ScratchInMemory();
  ScratchInMemory(const ScratchInMemory&) = delete;
  ScratchInMemory& operator=(const ScratchInMemory&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Sets MARQUILL_HOME for the life of the object, so ProgramFolder() answers the
// given folder.
class ScopedProgramFolder {
 public:
  explicit ScopedProgramFolder(const std::string& folder);
  ~ScopedProgramFolder();
  ScopedProgramFolder(const ScopedProgramFolder&) = delete;
  ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

 private:
  bool hadValue_ = false;
  std::string previous_;
};

// Sets an environment variable (or, with nullptr, removes it) for the life of the
// object, and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  bool hadValue_ = false;
  std::string previous_;
};

// Removes DISPLAY and WAYLAND_DISPLAY for the life of the object, so that no
// program a test starts opens a window on the developer's screen.
class ScopedNoDisplay {
 private:
  ScopedVariable display_{"DISPLAY", nullptr};
  ScopedVariable wayland_{"WAYLAND_DISPLAY", nullptr};
};

// The texts of the message boxes a script has seen, in order.
std::vector<std::string> MessageTexts(const platform::ScriptedMessages& messages);

// Plays a fault in the midst of some work, the system running out of memory
// unless another is given: the first box whose text begins with `at` raises it
// instead of showing; every other box is answered and recorded as by
// ScriptedMessages.
class FaultAtBox : public platform::ScriptedMessages {
 public:
  explicit FaultAtBox(std::string at,
                      std::exception_ptr fault = std::make_exception_ptr(std::bad_alloc()))
      : at_(std::move(at)), fault_(std::move(fault)) {}
  platform::Answer Show(const platform::MessageBoxRequest& request) override;
  bool Raised() const { return raised_; }

 private:
  std::string at_;
  std::exception_ptr fault_;
  bool raised_ = false;
};

// Writes bytes to a file as they are (no line-end translation); fails the test when
// it cannot.
void WriteBytes(const std::string& path, std::string_view bytes);
// The bytes of a file; fails the test when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace marquill::test
