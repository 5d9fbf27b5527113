#pragma once
// Writes a user may and may not make.  Root may write any file, and CI runs the
// tests as root: the writes then run in a child process that has first become the
// unprivileged user "nobody".  Run as another user already, the child stays who
// it is, and the cases that need a file of another user are left out.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/test_support.h"

namespace marquill::test {

struct UnprivilegedUser {
  uid_t user = ::geteuid();
  gid_t group = ::getegid();
  bool switched = false;  // another user than the test process
};

inline UnprivilegedUser UnprivilegedUserOfThisRun() {
  UnprivilegedUser who;
  if (::geteuid() != 0) return who;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return who;
  who.user = nobody->pw_uid;
  who.group = nobody->pw_gid;
  who.switched = true;
  return who;
}

// The result of `work`, run in a child process as the unprivileged user; false
// when the child could not become that user or ended otherwise.
inline bool RunAsUnprivilegedUser(const std::function<bool()>& work) {
  const UnprivilegedUser who = UnprivilegedUserOfThisRun();
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "no child process";
    return false;
  }
  if (child == 0) {
    if (who.switched &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(who.group, who.group, who.group) != 0 ||
         ::setresuid(who.user, who.user, who.user) != 0)) {
      ::_exit(3);
    }
    ::_exit(work() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    ADD_FAILURE() << "the child process did not end by itself";
    return false;
  }
  EXPECT_NE(WEXITSTATUS(status), 3) << "the child could not become the unprivileged user";
  return WEXITSTATUS(status) == 0;
}

// Gives `write` (a writer of a whole file: the path and its text) the files of a
// folder the unprivileged user may write in, and checks that it writes only what
// that user may write: not a read-only file nor another user's, and through a
// link the file the link names, which keeps its mode.
inline void ExpectWritesOnlyWhatTheUserMayWrite(
    const std::function<bool(const std::string& path, const std::string& text)>& write) {
  namespace fs = std::filesystem;
  const UnprivilegedUser who = UnprivilegedUserOfThisRun();
  TempFolder folder;
  fs::permissions(folder.Path(), fs::perms::all);
  fs::create_directory(folder.File("sub"));
  fs::permissions(folder.File("sub"), fs::perms::all);

  const auto file = [&](const char* name, mode_t mode, bool theUsers = true) {
    WriteBytes(folder.File(name), "old\r\n");
    if (theUsers) {
      EXPECT_EQ(::chown(folder.File(name).c_str(), who.user, who.group), 0);
    }
    ::chmod(folder.File(name).c_str(), mode);
  };
  file("own.txt", 0640);
  file("readonly.txt", 0444);
  file("others.txt", 0644, false);
  file("linked.txt", 0640);
  file("sub/deep.txt", 0600);
  file("linked-readonly.txt", 0444);
  fs::create_symlink("linked.txt", folder.File("link"));
  fs::create_symlink(folder.File("sub/deep.txt"), folder.File("sub/absolute-link"));
  fs::create_symlink("sub/absolute-link", folder.File("link-to-link"));
  fs::create_symlink("linked-readonly.txt", folder.File("link-readonly"));
  fs::create_symlink("made-by-link.txt", folder.File("dangling-link"));

  struct Case {
    const char* path;  // written
    const char* file;  // the file that holds the text afterwards
    bool written;
    mode_t mode;  // of that file afterwards
    bool needsAnotherUser = false;
  };
  const Case cases[] = {
      {"own.txt", "own.txt", true, 0640},
      {"new.txt", "new.txt", true, 0644 & ~0022},
      {"readonly.txt", "readonly.txt", false, 0444},
      {"others.txt", "others.txt", false, 0644, true},
      {"link", "linked.txt", true, 0640},
      {"link-to-link", "sub/deep.txt", true, 0600},
      {"link-readonly", "linked-readonly.txt", false, 0444},
      {"dangling-link", "made-by-link.txt", true, 0644 & ~0022},
  };
  const mode_t mask = ::umask(0022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.needsAnotherUser && !who.switched) continue;
    const std::string path = folder.File(c.path);
    EXPECT_EQ(RunAsUnprivilegedUser([&] { return write(path, "new"); }), c.written);
    EXPECT_EQ(ReadBytes(folder.File(c.file)), c.written ? "new\r\n" : "old\r\n");
    struct stat st {};
    ASSERT_EQ(::lstat(folder.File(c.file).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
  ::umask(mask);
  for (const char* link :
       {"link", "link-to-link", "sub/absolute-link", "link-readonly", "dangling-link"}) {
    EXPECT_TRUE(fs::is_symlink(folder.File(link))) << link;
  }
  // No temporary file is left behind.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.Path())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }

  // Another user's file that the process may write and give back keeps owner and
  // group: root writes a file of the unprivileged user.
  if (who.switched) {
    const std::string path = folder.File("own.txt");
    ASSERT_TRUE(write(path, "root"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, who.user);
    EXPECT_EQ(st.st_gid, who.group);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(path), "root\r\n");
  }
}

}  // namespace marquill::test
