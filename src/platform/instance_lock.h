#pragma once
// One running copy of the program per user and per program folder: a second
// copy, interactive or batch, is refused while one runs.  Two locks stand for
// that: a file in the user's runtime folder, and the program folder itself,
// whose converters share one job file (Veltrix/TRANS.JOB) whoever started
// them.  Each is an advisory lock (flock) held for the whole run; the system
// lets go of it when the holder ends, however it ends, so a lock nobody holds
// is free whatever its file holds.

#include <string>

namespace marquill::platform {

// The lock file's name in the user's runtime folder.
inline constexpr const char* kInstanceLockName = "Marquill.lock";

enum class LockState {
  Taken,          // this run holds the lock
  HeldElsewhere,  // another copy holds it
  CannotMake,     // the lock's file or folder cannot be opened
};

class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // Takes the lock when it is free; taken once, it stays this run's.
  virtual LockState TryLock() = 0;
  // What is locked, for a message about a lock that cannot be made.
  virtual const std::string& Path() const = 0;
};

// An advisory lock on a file, created when missing, or on a folder as it is.
// Neither is ever written, so a read-only program folder can be locked too.  A
// lock file of the user's that the user may not read is made readable again.
class FlockInstanceLock : public InstanceLock {
 public:
  enum class Kind { File, Folder };
  FlockInstanceLock(Kind kind, std::string path);
  ~FlockInstanceLock() override;
  FlockInstanceLock(const FlockInstanceLock&) = delete;
  FlockInstanceLock& operator=(const FlockInstanceLock&) = delete;

  LockState TryLock() override;
  const std::string& Path() const override { return path_; }

 private:
  Kind kind_;
  std::string path_;
  int fd_ = -1;  // open and locked once taken
};

}  // namespace marquill::platform
