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

// Keeps the toolkit's notes on the runtime folder it falls back to (a run from
// a scheduled job, a service or su has no XDG_RUNTIME_DIR) off standard error,
// where a caller reads the run's own messages.  The lock above copes with every
// folder the toolkit gives, or none.  Every other note of the toolkit passes.
// Called before the application object is made, which asks for the folder too.
void QuietRuntimeFolderNotes();

}  // namespace marquill::platform::qt
