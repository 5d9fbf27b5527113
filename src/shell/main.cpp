// The program Marquill: one copy per user and per program folder, then the main
// window or, for "-t", one batch translation, whose outcome is the exit status
// (0 when it ran and succeeded, 1 otherwise).
//
// Without a display the program runs offscreen: messages go to standard error
// with their default answers, reports to standard output, and a modal dialog
// counts as cancelled, so that a run from a script never waits on a window
// nobody can see.  An interactive start then has nothing to show and ends.

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/encoding.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/paths.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_instance_lock.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/qt_window_fit.h"
#include "shell/batch.h"
#include "shell/frm_program_forms.h"
#include "shell/frm_text_editor.h"
#include "shell/frm_translate.h"
#include "shell/startup.h"

namespace marquill {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The main window of an interactive start, for as long as the user keeps it.
int RunWindow(bool shown) {
  if (!shown) {
    platform::WriteToConsole(stderr, std::string(platform::kAppTitle) +
                                         ": the main window needs a display, and there is none.\n");
    return 1;
  }
  frmTranslate::Create();
  return QApplication::exec();
}

int Main_SHOW_ZezevarodePreset(bool shown) {
  if (!Main_SET_PresetDefaults()) return 1;
  return RunWindow(shown);
}

int Main_SHOW_Zezevarode(bool shown) {
  Main_SET_Defaults();
  return RunWindow(shown);
}

int Main(const std::string& commandLine, bool shown) {
  // Held until the program ends; they refuse every second copy, batch or not,
  // of this user or on this program folder.
  platform::qt::QtInstanceLock userLock;
  platform::FlockInstanceLock folderLock(platform::FlockInstanceLock::Kind::Folder,
                                         platform::ProgramFolder());
  if (!Main_TAKE_InstanceLocks({&userLock, &folderLock})) return 1;
  switch (Main_SPLIT_CommandLine(commandLine)) {
    case StartForm::Window:
      return Main_SHOW_Zezevarode(shown);
    case StartForm::PresetWindow:
      return Main_SHOW_ZezevarodePreset(shown);
    case StartForm::Batch:
      return Main_RUN_BatchTranslation(shown ? ReportViewer(Batch_SHOW_ReportAndWait)
                                             : ReportViewer(Batch_PRINT_Report));
    case StartForm::Invalid:
      break;
  }
  platform::MsgBox("Invalid Command Line Argument.", platform::Buttons::OK,
                   platform::Icon::Information);
  return 1;
}

}  // namespace

}  // namespace marquill

int main(int argc, char** argv) {
  using namespace marquill;
  // Past the limit on the size of the process's files (ulimit -f) a write then
  // fails as on a full disk, and the writer says so and keeps the old output;
  // the limit's signal would end the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // Taken before Qt reads the arguments and removes the ones it knows.
  const std::string commandLine = Main_JOIN_Arguments(argc, argv);
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  platform::qt::QuietRuntimeFolderNotes();
  int status = 1;
  {
    platform::qt::QtApplication application(argc, argv);
    platform::qt::InstallDesignFont();
    platform::qt::InstallQtPlatform();
    platform::qt::InstallWindowFitting();
    const bool shown = platform::qt::HasDisplay();
    platform::RegisteredForms forms;
    RegisterProgramForms(forms);
    if (shown) platform::InstallModalForms(&forms);
    // The roads catch what their work raises, and the application object what
    // a window's handler raises; this is for anything else (the start before the
    // first window), so that no run ends without its message and status 1.
    try {
      status = Main(commandLine, shown);
    } catch (...) {
      platform::ReportCaughtException();
      status = 1;
    }
  }
  // What the run held (a million points of a large file, in the translation
  // buffer at namespace scope) goes back with the process at once; freeing it a
  // string at a time first would add a tenth to a command-line translation.  The
  // windows, the application object and the locks are gone already, and every
  // output was committed.  Sanitized builds end normally, so that their leak
  // check runs.
#if defined(__SANITIZE_ADDRESS__)
  return status;
#else
  std::fflush(nullptr);
  std::_Exit(status);
#endif
}
