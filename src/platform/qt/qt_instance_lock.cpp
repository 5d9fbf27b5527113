#include "platform/qt/qt_instance_lock.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

QtInstanceLock::QtInstanceLock(const std::string& folder) {
  std::string where = folder;
  if (where.empty()) {
    where = PathFromQString(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
  }
  // Without a runtime folder of the user's own (Qt gives none when another user
  // has taken its name in /tmp), the user's cache folder: a lock in a folder that
  // every user shares would let any of them keep the others from starting.
  if (where.empty()) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(cache);
    where = PathFromQString(cache);
  }
  lock_ = std::make_unique<FlockInstanceLock>(FlockInstanceLock::Kind::File,
                                              JoinPath(where, kInstanceLockName));
}

LockState QtInstanceLock::TryLock() {
  return lock_->TryLock();
}

namespace {

QtMessageHandler noteHandlerBefore = nullptr;

constexpr QLatin1String kPathsNote("QStandardPaths: ");

// "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'".
// Its notes on a folder with the wrong owner or mode pass: a folder the toolkit
// refuses moves the lock elsewhere, and a copy refused later has only them to
// explain it.
bool IsUnsetVariableNote(const QString& message) {
  return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

// "QStandardPaths: wrong permissions on runtime directory /run/user/0, 0755
// instead of 0700", "... runtime directory '/tmp/runtime-root' is not owned by
// UID 0, ...", "... error creating runtime directory ...", and the like.
bool IsRuntimeFolderNote(const QString& message) {
  return message.startsWith(kPathsNote) && (message.contains(QLatin1String("runtime directory")) ||
                                            message.contains(QLatin1String("XDG_RUNTIME_DIR")));
}

// True the first time the note comes.  The toolkit says it again each time the
// folder is asked for; the same words twice tell the caller nothing more.
bool FirstTime(const QString& message) {
  static std::mutex guard;
  // Never destroyed: a note may come while the program's statics go.
  static auto* const passed = new std::set<QString>;
  const std::lock_guard<std::mutex> lock(guard);
  return passed->insert(message).second;
}

void PassOtherNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg && IsUnsetVariableNote(message)) return;
  if (type != QtFatalMsg && IsRuntimeFolderNote(message) && !FirstTime(message)) return;
  if (noteHandlerBefore != nullptr) {
    noteHandlerBefore(type, context, message);
  } else {
    WriteToConsole(stderr, FromQString(message) + "\n");
  }
}

}  // namespace

void QuietRuntimeFolderNotes() {
  // Once for the process: installed again over a handler that passes its notes
  // on to this one, each would pass every note to the other without end.
  static const bool installed = [] {
    noteHandlerBefore = qInstallMessageHandler(PassOtherNotes);
    return true;
  }();
  (void)installed;
}

}  // namespace marquill::platform::qt
