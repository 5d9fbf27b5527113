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
  // Without a runtime folder of the user's own (Qt gives none when another user
  // has taken its name in /tmp), the user's cache folder: a lock in a folder that
  // every user shares would let any of them keep the others from starting.
  if (where.empty()) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(cache);
    where = FromQString(cache);
  }
  lock_ = std::make_unique<FlockInstanceLock>(FlockInstanceLock::Kind::File,
                                              JoinPath(where, kInstanceLockName));
}

LockState QtInstanceLock::TryLock() {
  return lock_->TryLock();
}

}  // namespace marquill::platform::qt
