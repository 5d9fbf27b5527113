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

// Keeps the toolkit's note that XDG_RUNTIME_DIR is not set (a run from a
// scheduled job, a service or su has none) off standard error, where a caller
// reads the run's own messages: the lock above copes with the folder the
// toolkit falls back to.  Every other note passes, those on a runtime folder it
// refuses (another owner, the wrong mode, one it cannot make) too: the lock
// then moves, and they explain a copy refused later.  The toolkit repeats its
// notes on the runtime folder each time it is asked for the folder, and both
// the application object and the lock ask; each of these notes passes once.
// Called before the application object is made; installed once, a second call
// does nothing.
void QuietRuntimeFolderNotes();

}  // namespace marquill::platform::qt
