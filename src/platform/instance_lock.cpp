#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace marquill::platform {

FlockInstanceLock::FlockInstanceLock(Kind kind, std::string path)
    : kind_(kind), path_(std::move(path)) {}

FlockInstanceLock::~FlockInstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

LockState FlockInstanceLock::TryLock() {
  if (fd_ >= 0) return LockState::Taken;
  if (path_.empty()) return LockState::CannotMake;
  // Close-on-exec: a converter the run starts must not go on holding the lock
  // after the program has ended.  The file is never written, so a lock file left
  // read-only is taken as well; and opened without waiting, so that a pipe left
  // in its place cannot hold the start up.
  const int fd =
      kind_ == Kind::Folder
          ? ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
          : ::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return LockState::CannotMake;
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? LockState::HeldElsewhere : LockState::CannotMake;
  }
  fd_ = fd;
  return LockState::Taken;
}

}  // namespace marquill::platform
