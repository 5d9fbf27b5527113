#pragma once
// The hourglass of a window that works: an override cursor held by a guard, so
// that every path out of the work, a refusal and an early return included, gives
// the user the normal pointer back.

#include <QApplication>
#include <QCursor>

namespace marquill::platform::qt {

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() { Release(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  // The normal pointer back before the guard ends, e.g. ahead of a message.
  void Release() {
    if (!held_) return;
    held_ = false;
    QApplication::restoreOverrideCursor();
  }

 private:
  bool held_ = true;
};

}  // namespace marquill::platform::qt
