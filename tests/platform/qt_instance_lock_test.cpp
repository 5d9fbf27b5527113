// The filter of the toolkit's notes the program installs before anything asks
// for the runtime folder.

#include "platform/qt/qt_instance_lock.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/text_files.h"
#include "support/test_support.h"
#include "support/unprivileged_writes.h"

namespace marquill::platform::qt {
namespace {

std::vector<std::string> seen;

// The result of `work`, run in a child process; false when the child ended otherwise.
bool RunInChild(const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
  seen.push_back(message.toStdString());
}

QtMessageHandler afterFilter = nullptr;

// A handler installed over the filter that passes its notes on, as a library or
// a test framework may.
void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  seen.push_back("passed on");
  afterFilter(type, context, message);
}

// Only the note that the variable is not set is dropped: a folder the toolkit
// refuses moves the one-copy lock, and its note is what tells why, once.  A second
// install over a handler that passes notes on to the filter changes nothing,
// where the two would otherwise pass each note back and forth without end.
// (Each test runs in a process of its own, so this install is the first.)
TEST(QtNoteFilterTest, DropsOnlyTheUnsetVariableNoteAndInstallsOnce) {
  const QtMessageHandler original = qInstallMessageHandler(Record);
  QuietRuntimeFolderNotes();
  const char* const notes[] = {
      "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'",
      "QStandardPaths: wrong permissions on runtime directory /run/user/0, 0755 instead of 0700",
      "QStandardPaths: runtime directory '/tmp/runtime-root' is not owned by UID 0, but a "
      "directory permissions 0700 owned by UID 1000 GID 1000",
      "QStandardPaths: XDG_RUNTIME_DIR points to non-existing path '/run/user/0', please create "
      "it with 0700 permissions.",
      "a note of another kind",
  };
  for (const char* note : notes) qWarning("%s", note);
  EXPECT_EQ(seen, std::vector<std::string>(std::begin(notes) + 1, std::end(notes)));
  // Said again (the toolkit repeats them each time it is asked for the folder),
  // the runtime folder's notes pass no more; other notes pass every time.
  seen.clear();
  for (const char* note : notes) qWarning("%s", note);
  EXPECT_EQ(seen, std::vector<std::string>{notes[4]});

  seen.clear();
  afterFilter = qInstallMessageHandler(PassOn);
  QuietRuntimeFolderNotes();
  qWarning("%s", notes[4]);
  qWarning("%s", notes[0]);
  EXPECT_EQ(seen, (std::vector<std::string>{"passed on", notes[4], "passed on"}));
  qInstallMessageHandler(original);
}

// What the program does, as this user and as the unprivileged user: the filter,
// then the toolkit asked for the runtime folder by the application object and
// again by the lock.  Each note on a folder it refuses (the wrong mode, another
// user's, one it cannot make) comes once, the note on the unset variable never.
// (Each test runs in a process of its own, so the filter each child installs
// is the first.)
TEST(QtNoteFilterTest, TheToolkitsRuntimeFolderNotesComeOnce) {
  enum class Folder { WrongMode, Missing, AnothersDefault, AnothersNamed };
  struct Case {
    const char* name;
    Folder folder;
  };
  const Case cases[] = {
      {"wrong mode", Folder::WrongMode},
      {"cannot be made", Folder::Missing},
      {"another user's, by default", Folder::AnothersDefault},
      {"another user's, named", Folder::AnothersNamed},
  };
  const test::UnprivilegedUser unprivileged = test::UnprivilegedUserOfThisRun();
  for (const bool asUnprivileged : {false, true}) {
    if (asUnprivileged && !unprivileged.switched) continue;  // the same user again
    const uid_t user = asUnprivileged ? unprivileged.user : ::geteuid();
    const gid_t group = asUnprivileged ? unprivileged.group : ::getegid();
    const passwd* entry = ::getpwuid(user);
    ASSERT_NE(entry, nullptr);
    const std::string userName = entry->pw_name;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (asUnprivileged ? ", unprivileged" : ""));
      const bool anothers =
          c.folder == Folder::AnothersDefault || c.folder == Folder::AnothersNamed;
      // Another user's folder: root makes one of the unprivileged user's, or,
      // for that user, keeps one of its own.
      if (anothers && ::geteuid() != 0) continue;
      test::TempFolder base;
      ASSERT_EQ(::chown(base.Path().c_str(), user, group), 0);
      std::string runtime;  // XDG_RUNTIME_DIR; empty for none
      std::string named;    // the folder the notes name
      switch (c.folder) {
        case Folder::WrongMode:
          runtime = named = base.File("run");
          ASSERT_EQ(::mkdir(named.c_str(), 0755), 0);
          ASSERT_EQ(::chmod(named.c_str(), 0755), 0);
          ASSERT_EQ(::chown(named.c_str(), user, group), 0);
          break;
        case Folder::Missing:
          runtime = named = base.File("gone/run");
          break;
        case Folder::AnothersDefault:
        case Folder::AnothersNamed:
          named = base.File("runtime-" + userName);
          ASSERT_EQ(::mkdir(named.c_str(), 0700), 0);
          if (!asUnprivileged) {
            ASSERT_EQ(::chown(named.c_str(), unprivileged.user, unprivileged.group), 0);
          }
          if (c.folder == Folder::AnothersNamed) runtime = named;
          break;
      }
      const std::string notesFile = base.File("notes");
      const auto work = [&] {
        if (runtime.empty()) {
          ::unsetenv("XDG_RUNTIME_DIR");
        } else {
          ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        }
        ::setenv("TMPDIR", base.Path().c_str(), 1);
        ::setenv("XDG_CACHE_HOME", base.File("cache").c_str(), 1);
        qInstallMessageHandler(Record);
        QuietRuntimeFolderNotes();
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QtInstanceLock lock;
        std::string text;
        for (const std::string& note : seen) text += note + "\n";
        return WriteFileBytes(notesFile, text);
      };
      ASSERT_TRUE(asUnprivileged ? test::RunAsUnprivilegedUser(work) : RunInChild(work));
      const std::string text = test::ReadBytes(notesFile);
      std::vector<std::string> notes;
      for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
           start = end + 1) {
        notes.push_back(text.substr(start, end - start));
      }
      EXPECT_EQ(std::count_if(
                    notes.begin(), notes.end(),
                    [&](const std::string& note) { return note.find(named) != std::string::npos; }),
                1)
          << text;
      std::set<std::string> distinct(notes.begin(), notes.end());
      EXPECT_EQ(distinct.size(), notes.size()) << text;
      EXPECT_EQ(text.find("XDG_RUNTIME_DIR not set"), std::string::npos) << text;
    }
  }
}

// The user's runtime folder, or without one the cache folder, may have any name
// the system gives it: the lock is made in that very folder.
TEST(QtInstanceLockTest, TheLockIsMadeInAFolderOfAnyName) {
  struct Case {
    const char* name;
    bool runtime;  // the runtime folder; else the cache folder
  };
  const Case cases[] = {
      {"Données", true},
      {"東京", true},
      {"Café cache", false},
  };
  const test::UnprivilegedUser unprivileged = test::UnprivilegedUserOfThisRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The toolkit gives no runtime folder when another user has taken the one
    // it would make; only root can give the folder to another user.
    if (!c.runtime && !unprivileged.switched) continue;
    test::TempFolder base;
    const std::string folder = base.File(c.name);
    if (c.runtime) {
      ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    } else {
      const std::string anothers =
          base.File("runtime-" + std::string(::getpwuid(::geteuid())->pw_name));
      ASSERT_EQ(::mkdir(anothers.c_str(), 0700), 0);
      ASSERT_EQ(::chown(anothers.c_str(), unprivileged.user, unprivileged.group), 0);
    }
    test::ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime ? folder.c_str() : nullptr);
    test::ScopedVariable temporary("TMPDIR", base.Path().c_str());
    test::ScopedVariable cache("XDG_CACHE_HOME", folder.c_str());
    QtInstanceLock lock;
    EXPECT_EQ(lock.Path(), folder + "/Marquill.lock");
    EXPECT_EQ(lock.TryLock(), LockState::Taken);
    EXPECT_TRUE(FileExists(folder + "/Marquill.lock"));
  }
}

}  // namespace
}  // namespace marquill::platform::qt
