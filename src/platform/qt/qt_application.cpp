#include "platform/qt/qt_application.h"

#include "platform/memory.h"

namespace marquill::platform::qt {

QtApplication::QtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QtApplication::notify(QObject* receiver, QEvent* event) {
  // Qt allows no exception to leave a handler into its own code, whose widget
  // libraries unwind without cleaning up; caught here, the nearest point to the
  // handler that every event passes, it goes no further than the toolkit's frames
  // between.  Those frames leave a few small blocks behind (an event's copy, a
  // guard's count): little beside a window that would otherwise be lost.
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // What the handler was to do did not happen: a close it refused keeps the
    // window, and no caller takes the event for done.
    event->ignore();
    // The handler may be any of the program's; what it was doing is a command
    // of the user's, not a translation, which catches its own.
    ReportCaughtException("finish this command");
    return false;
  }
}

}  // namespace marquill::platform::qt
