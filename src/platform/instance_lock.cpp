#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace marquill::platform {

namespace {

// A lock file of the user's own that the user may not read (left with mode 000
// or 200, by hand or by a tool) would refuse every later start: it is given the
// mode a new lock file gets.  It stays the same file, so that a copy that holds
// it goes on holding it.  Another user's file is left as it is.  -1 when the
// file is not the user's, is no regular file, or cannot be opened even so.
int OpenOwnLockFileAnew(const std::string& path) {
  const int at = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (at < 0) return -1;
  int fd = -1;
  struct stat st {};
  if (::fstat(at, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
    // The file just looked at, whatever its name leads to by now.
    const std::string self = "/proc/self/fd/" + std::to_string(at);
    if (::chmod(self.c_str(), 0600) == 0) {
      fd = ::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
  }
  ::close(at);
  return fd;
}

}  // namespace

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
  int fd =
      kind_ == Kind::Folder
          ? ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
          : ::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EACCES && kind_ == Kind::File) fd = OpenOwnLockFileAnew(path_);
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
