#pragma once
// The program's application object: the window system's events reach every
// window through it, and so does whatever a window's handler raises.

#include <QApplication>

namespace marquill::platform::qt {

// Every event goes through notify(), and with it every handler a user reaches
// (a click, a key, a shortcut, a menu item, a window's closing).  An exception
// that a handler lets go (out of memory on a large file) ends there: the user is
// told as a road tells it (ReportCaughtException), of a command that could not
// be finished; the event counts as not handled, and the window stays as it was,
// with what the user typed in it.  A window whose closing failed stays open.
// The roads (a translation, the batch, a dialog's own work, the editor's open
// and save) still catch first and give their own outcome; this is for the
// handlers that have none.  The program and the form tests' main make one.
class QtApplication : public QApplication {
  Q_OBJECT

 public:
  QtApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace marquill::platform::qt
