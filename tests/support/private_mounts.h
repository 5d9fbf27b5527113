#pragma once
// A folder mounted under another name, which no text of a path shows: made in a
// child process with a mount namespace of its own, so that the mount goes with
// the child and never touches the machine's own mounts, whatever becomes of the
// test.  Only root may make one; where it may not, the test says why and skips.

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace marquill::test {

struct BindMountRun {
  bool mounted = false;  // false: the child could not mount, and `why` says why
  std::string why;
  bool passed = false;  // what `work` answered
};

// Runs `work` in a child process in which `folder` is also reached at
// `mountPoint`, an empty folder.
inline BindMountRun RunWithBindMount(const std::string& folder, const std::string& mountPoint,
                                     const std::function<bool()>& work) {
  constexpr int kNotMounted = 2;
  int reasons[2];
  if (::pipe(reasons) != 0) return {false, "no pipe to the child", false};
  const pid_t child = ::fork();
  if (child < 0) return {false, "no child process", false};
  if (child == 0) {
    ::close(reasons[0]);
    const auto refused = [&](const char* step) {
      const std::string text = std::string(step) + ": " + std::strerror(errno);
      [[maybe_unused]] const ssize_t written = ::write(reasons[1], text.data(), text.size());
      ::_exit(kNotMounted);
    };
    if (::unshare(CLONE_NEWNS) != 0) refused("a mount namespace of its own (unshare)");
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      refused("mounts kept from the machine's (mount --make-rprivate /)");
    }
    if (::mount(folder.c_str(), mountPoint.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      refused("a bind mount (mount --bind)");
    }
    ::close(reasons[1]);
    ::_exit(work() ? 0 : 1);
  }
  ::close(reasons[1]);
  std::string why;
  char block[256];
  for (ssize_t got; (got = ::read(reasons[0], block, sizeof block)) > 0;) why.append(block, got);
  ::close(reasons[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return {true, "the child process did not end by itself", false};
  }
  if (WEXITSTATUS(status) == kNotMounted) {
    return {false, "mounting a folder is not permitted here: " + why, false};
  }
  return {true, "", WEXITSTATUS(status) == 0};
}

}  // namespace marquill::test
