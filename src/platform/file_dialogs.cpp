#include "platform/file_dialogs.h"

#include <cstdio>

namespace marquill::platform {

namespace {

ServiceSlot<FileDialogService> g_slot;

ConsoleFileDialogs& ConsoleInstance() {
  static ConsoleFileDialogs console;
  return console;
}

}  // namespace

std::string ConsoleFileDialogs::Show(FileDialogKind kind, const FileDialog& dialog) {
  std::fprintf(stderr, "[%s] %s dialog (cancelled: no display)\n", dialog.Title.c_str(),
               kind == FileDialogKind::Open ? "open" : "save");
  return {};
}

std::string ScriptedFileDialogs::Show(FileDialogKind kind, const FileDialog& dialog) {
  shown_.push_back({kind, dialog});
  if (answers_.empty()) return {};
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
  return FileDialogs().Show(FileDialogKind::Open, dialog);
}

std::string ShowSave(const FileDialog& dialog) {
  return FileDialogs().Show(FileDialogKind::Save, dialog);
}

}  // namespace marquill::platform
