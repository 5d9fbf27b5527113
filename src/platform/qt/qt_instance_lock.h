#pragma once
// The single-instance lock on a QLockFile: the lock file records the holder's
// process, so a lock whose process is gone counts as stale and is taken over.

#include <QLockFile>
#include <memory>
#include <string>

#include "platform/instance_lock.h"

namespace marquill::platform::qt {

class QtInstanceLock : public InstanceLock {
 public:
  // The lock file in `folder`; an empty folder means the user's runtime folder.
  explicit QtInstanceLock(const std::string& folder = {});
  bool TryLock() override;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace marquill::platform::qt
