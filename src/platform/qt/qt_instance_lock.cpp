#include "platform/qt/qt_instance_lock.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/paths.h"
#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

QtInstanceLock::QtInstanceLock(const std::string& folder) {
  std::string where = folder;
  if (where.empty()) {
    where = FromQString(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
  }
  if (where.empty()) where = FromQString(QDir::tempPath());
  lock_ = std::make_unique<FlockInstanceLock>(FlockInstanceLock::Kind::File,
                                              JoinPath(where, kInstanceLockName));
}

LockState QtInstanceLock::TryLock() {
  return lock_->TryLock();
}

}  // namespace marquill::platform::qt
