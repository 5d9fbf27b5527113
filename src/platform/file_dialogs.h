#pragma once
// The open and save file dialogs.  A form keeps the settings of its dialog in a
// FileDialog (its "cdl" control); showing it goes through the service installed
// here: Qt's file dialog on a display, one that cancels without a display, a
// script in tests.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/service_slot.h"

namespace marquill::platform {

// Flags, with the values of the original platform's dialog flags, so that the
// numbers the program's design gives (0x806, 0x1804) mean what they say.
inline constexpr std::uint32_t kDialogOverwritePrompt = 0x2;  // ask before replacing a file
inline constexpr std::uint32_t kDialogHideReadOnly = 0x4;     // no read-only check box
inline constexpr std::uint32_t kDialogPathMustExist = 0x800;
inline constexpr std::uint32_t kDialogFileMustExist = 0x1000;

enum class FileDialogKind { Open, Save };

// What a dialog shows.  The file name always starts empty and the first filter
// entry is selected.
struct FileDialog {
  std::string Title;
  // Pairs of a display text and a pattern, all joined by "|":
  // "KOVA Control Files (*.CTL)|*.CTL".  Patterns match without regard to case.
  std::string Filter;
  std::string InitialFolder;  // empty: the dialog's own choice
  std::uint32_t Flags = 0;
  // Added to a name typed without an extension in a save dialog ("txt"); empty
  // for none.
  std::string DefaultExtension;
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The chosen file's full path; the empty text when the user cancelled or the
  // dialog could not be shown.
  virtual std::string Show(FileDialogKind kind, const FileDialog& dialog) = 0;
};

// Without a display nobody can choose: every dialog is cancelled, and its title
// printed to standard error so that a run shows what it asked.
class ConsoleFileDialogs : public FileDialogService {
 public:
  std::string Show(FileDialogKind kind, const FileDialog& dialog) override;
};

// For tests: records every dialog and answers from a queue; a dialog shown with
// the queue empty is cancelled.
class ScriptedFileDialogs : public FileDialogService {
 public:
  struct Shown {
    FileDialogKind Kind;
    FileDialog Dialog;
  };
  // The path the next dialog answers; "" is a cancel.
  void QueueAnswer(std::string path) { answers_.push_back(std::move(path)); }
  std::string Show(FileDialogKind kind, const FileDialog& dialog) override;
  const std::vector<Shown>& ShownDialogs() const { return shown_; }
  std::size_t PendingAnswers() const { return answers_.size(); }

 private:
  std::deque<std::string> answers_;
  std::vector<Shown> shown_;
};

// The service in use; ConsoleFileDialogs until something else is installed.
FileDialogService& FileDialogs();
// Installs a service (not owned) and returns the one it replaces; nullptr goes
// back to the console one.
FileDialogService* InstallFileDialogs(FileDialogService* service);

using ScopedFileDialogs = ScopedService<FileDialogService, InstallFileDialogs>;

// Shows the dialog through the service in use: the chosen path, or "" on cancel.
std::string ShowOpen(const FileDialog& dialog);
std::string ShowSave(const FileDialog& dialog);

}  // namespace marquill::platform
