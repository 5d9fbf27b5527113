// The filter of the toolkit's notes the program installs before anything asks
// for the runtime folder.

#include "platform/qt/qt_instance_lock.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <iterator>
#include <string>
#include <vector>

namespace marquill::platform::qt {
namespace {

std::vector<std::string> seen;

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
// refuses moves the one-copy lock, and its note is what tells why.  A second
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

  seen.clear();
  afterFilter = qInstallMessageHandler(PassOn);
  QuietRuntimeFolderNotes();
  qWarning("%s", notes[4]);
  qWarning("%s", notes[0]);
  EXPECT_EQ(seen, (std::vector<std::string>{"passed on", notes[4], "passed on"}));
  qInstallMessageHandler(original);
}

}  // namespace
}  // namespace marquill::platform::qt
