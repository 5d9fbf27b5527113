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
  path_ = JoinPath(where, kInstanceLockName);
  lock_ = std::make_unique<QLockFile>(ToQString(path_));
  // Only a holder that is gone makes a lock stale, however long a run lasts.
  lock_->setStaleLockTime(0);
}

bool QtInstanceLock::TryLock() {
  return lock_->isLocked() || lock_->tryLock(0);
}

}  // namespace marquill::platform::qt
