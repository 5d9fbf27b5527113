#pragma once
// The per-user lock in the user's runtime folder as Qt finds it.

#include <memory>
#include <string>

#include "platform/instance_lock.h"

namespace marquill::platform::qt {

class QtInstanceLock : public InstanceLock {
 public:
  // The lock file in `folder`; an empty folder means the user's runtime folder.
  explicit QtInstanceLock(const std::string& folder = {});
  LockState TryLock() override;
  const std::string& Path() const override { return lock_->Path(); }

 private:
  std::unique_ptr<FlockInstanceLock> lock_;
};

}  // namespace marquill::platform::qt
