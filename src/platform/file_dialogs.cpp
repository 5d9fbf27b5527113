/*
 * Passes an open or save dialog to the service the slot yields, and clears the vector state before
 * the path goes back to the caller. The slot is given a console instance to fall back on, built at
 * first use.
 */
#include "platform/file_dialogs.h"

#include <cstdio>

#include "platform/encoding.h"
#include "platform/vector_state.h"

namespace marquill::platform {

namespace {

ServiceSlot<FileDialogService> g_slot;

ConsoleFileDialogs& ConsoleInstance() {
  static ConsoleFileDialogs console;
  return console;
}

}  // namespace

std::string ConsoleFileDialogs::Show(FileDialogKind kind, const FileDialog& dialog) {
  WriteToConsole(stderr, "[" + dialog.Title + "] " +
                             (kind == FileDialogKind::Open ? "open" : "save") +
                             " dialog (cancelled: no display)\n");
  return {};
}

std::string ScriptedFileDialogs::Show(FileDialogKind kind, const FileDialog& dialog) {
  // Recorded before the queue is looked at, so a dialog that ends up cancelled is listed as well.
  shown_.push_back({kind, dialog});
  if (answers_.empty()) return {};
  // Moved out first, because pop_front destroys the element.
  std::string answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

FileDialogService& FileDialogs() {
  return g_slot.Get(ConsoleInstance());
}

FileDialogService* InstallFileDialogs(FileDialogService* service) {
  return g_slot.Install(service);
}

std::string ShowOpen(const FileDialog& dialog) {
  std::string path = FileDialogs().Show(FileDialogKind::Open, dialog);
  ClearVectorState();
  return path;
}

std::string ShowSave(const FileDialog& dialog) {
  std::string path = FileDialogs().Show(FileDialogKind::Save, dialog);
  ClearVectorState();
  return path;
}

}  // namespace marquill::platform
