#pragma once
// Writes a user may and may not make.  Root may write any file, and CI runs the
// tests as root: the writes then run in a child process that has first become the
// unprivileged user "nobody".  Run as another user already, the child stays who
// it is, and the cases that need a file of another user are left out.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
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

// Gives the folder and everything in it to the user, links themselves included,
// so that a test runs as that user in a tree of the user's.
inline void GiveTreeTo(const std::string& root, const UnprivilegedUser& who) {
  ASSERT_EQ(::chown(root.c_str(), who.user, who.group), 0);
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), who.user, who.group), 0) << entry.path();
  }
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

// A writer of a whole file: the path and its text; true when it was written.
using WholeFileWrite = std::function<bool(const std::string& path, const std::string& text)>;

// Gives `write` targets that are no regular file, and checks that it refuses each
// and leaves it what it was: a pipe that no one reads, a device, a link to the
// pipe.
inline void ExpectOnlyRegularFilesAreReplaced(const WholeFileWrite& write) {
  TempFolder folder;
  const std::string pipe = folder.File("f.PAC");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  std::filesystem::create_symlink("f.PAC", folder.File("link-to-pipe"));
  struct Case {
    std::string path;
    mode_t type;  // of what is there afterwards, as it was
  };
  std::vector<Case> cases = {{pipe, S_IFIFO}, {folder.File("link-to-pipe"), S_IFIFO}};
  // A device of its own, made where the process may (the null device's numbers).
  const std::string device = folder.File("device");
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    cases.push_back({device, S_IFCHR});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(write(c.path, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(c.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            static_cast<std::ptrdiff_t>(cases.size()))
      << "no temporary file is left behind";
}

// Gives `write`, run as the unprivileged user, links in a folder that everyone
// may write and only owners may empty (as /tmp), owned by the test process.
// There a link is followed only when it is the writer's own or the folder
// owner's, at every step of a chain and also when it names nothing yet;
// elsewhere any link is followed.  A link planted by a third user must not send
// the write to the user's file.
inline void ExpectLinksOfOthersInSharedFoldersAreNotFollowed(const WholeFileWrite& write) {
  namespace fs = std::filesystem;
  const UnprivilegedUser who = UnprivilegedUserOfThisRun();
  if (!who.switched) {
    GTEST_SKIP() << "links of other users can only be made by a privileged run";
  }
  const uid_t third = who.user == 4242 ? 4243 : 4242;  // neither the writer nor the folder's owner
  TempFolder folder;
  fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  const std::string home = folder.File("home");
  const std::string shared = folder.File("shared");
  fs::create_directory(home);
  fs::create_directory(shared);
  ASSERT_EQ(::chown(home.c_str(), who.user, who.group), 0);
  ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);

  const auto link = [&](const char* name, const char* to, uid_t owner) {
    const std::string path = folder.File(name);
    fs::create_symlink(to, path);
    EXPECT_EQ(::lchown(path.c_str(), owner, static_cast<gid_t>(-1)), 0);
  };
  link("shared/mine", "../home/notes.txt", who.user);
  link("shared/owners", "../home/notes.txt", ::geteuid());
  link("shared/planted", "../home/notes.txt", third);
  link("shared/chain-mine", "mine", who.user);
  link("shared/chain-planted", "planted", who.user);
  link("shared/planted-then-mine", "mine", third);
  link("shared/dangling-mine", "../home/made.txt", who.user);
  link("shared/dangling-planted", "../home/planted.txt", third);
  link("shared/planted-folder", "../home", third);
  link("home/others-link", "notes.txt", third);  // not a shared folder

  struct Case {
    const char* path;  // written
    const char* file;  // the file that gets the text when it is written
    bool written;
  };
  const Case cases[] = {
      {"shared/mine", "home/notes.txt", true},
      {"shared/owners", "home/notes.txt", true},
      {"shared/planted", "home/notes.txt", false},
      {"shared/chain-mine", "home/notes.txt", true},
      {"shared/chain-planted", "home/notes.txt", false},
      {"shared/planted-then-mine", "home/notes.txt", false},
      {"shared/dangling-mine", "home/made.txt", true},
      {"shared/dangling-planted", "home/planted.txt", false},
      {"shared/planted-folder/notes.txt", "home/notes.txt", false},
      {"home/others-link", "home/notes.txt", true},
  };
  const std::string notes = folder.File("home/notes.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WriteBytes(notes, "old\r\n");
    ASSERT_EQ(::chown(notes.c_str(), who.user, who.group), 0);
    const std::string path = folder.File(c.path);
    EXPECT_EQ(RunAsUnprivilegedUser([&] { return write(path, "new"); }), c.written);
    const bool existed = std::string(c.file) == "home/notes.txt";
    if (c.written || existed) {
      EXPECT_EQ(ReadBytes(folder.File(c.file)), c.written ? "new\r\n" : "old\r\n");
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(folder.File(c.file)))) << "a file was made";
    }
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
    if (entry.path().filename().string().front() == '.') ADD_FAILURE() << entry.path();
  }
}

// Kills a process while `write` writes a large file: by the limit on the size of
// its files in the middle of the writing, and with SIGKILL once `startWriting`
// wrote what the writer writes before its commit.  The folder then holds what it
// held before, as it was: no temporary file.
inline void ExpectAKilledWriterLeavesNothing(const WholeFileWrite& write,
                                             const WholeFileWrite& startWriting) {
  TempFolder folder;
  WriteBytes(folder.File("old.txt"), "old\r\n");
  const std::string text(3 << 20, 'x');
  constexpr rlim_t kSizeLimit = 1 << 20;
  struct Case {
    const char* name;
    bool bySizeLimit;
  };
  const Case cases[] = {
      {"old.txt", true}, {"new.txt", true}, {"old.txt", false}, {"new.txt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.bySizeLimit ? " over the size limit" : " killed"));
    const std::string path = folder.File(c.name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.bySizeLimit) {
        const rlimit limit{kSizeLimit, kSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        write(path, text);
      } else {
        startWriting(path, text);
        ::raise(SIGKILL);
      }
      ::_exit(4);  // not killed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.bySizeLimit ? SIGXFSZ : SIGKILL);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::set<std::string>{"old.txt"});
    EXPECT_EQ(ReadBytes(folder.File("old.txt")), "old\r\n");
  }
}

// Gives `write` a large file to write in a child process under a limit on the
// size of its files, with the limit's signal ignored as the programs ignore it at
// their start: the write fails as on a full disk, `write` says false, and the
// folder holds what it held before, as it was.
inline void ExpectAWritePastTheSizeLimitFails(const WholeFileWrite& write) {
  TempFolder folder;
  WriteBytes(folder.File("old.txt"), "old\r\n");
  const std::string text(3 << 20, 'x');
  constexpr rlim_t kSizeLimit = 1 << 20;
  for (const char* name : {"old.txt", "new.txt"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.File(name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{kSizeLimit, kSizeLimit};
      if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::_exit(3);
      }
      ::_exit(write(path, text) ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no limit, 4: written";
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::set<std::string>{"old.txt"});
    EXPECT_EQ(ReadBytes(folder.File("old.txt")), "old\r\n");
  }
}

}  // namespace marquill::test
