#pragma once
// One running copy of the program per user: a second copy, interactive or batch,
// is refused while one runs.  The lock is a file in the user's runtime folder,
// held for the whole run; the lock of a copy that ended without letting go (a
// crash) is taken over.

#include <string>

namespace marquill::platform {

// The lock file's name in the user's runtime folder.
inline constexpr const char* kInstanceLockName = "Marquill.lock";

class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // True when this run now holds the lock; false while another copy holds it.
  virtual bool TryLock() = 0;
};

}  // namespace marquill::platform
