#pragma once
// What the editor tests share: a program folder holding copies of the small
// database under tests/data/csdb/editors, a message script that must be used up,
// and a way to make the files unwritable.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill::test {

// Writes fail for the life of the object, as on a full disk: no file may grow
// past a few bytes.  (Permissions cannot stand in: tests may run as root.)
class ScopedWriteFailure {
 public:
  ScopedWriteFailure() {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous_;
    small.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~ScopedWriteFailure() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousSignal_);
  }
  ScopedWriteFailure(const ScopedWriteFailure&) = delete;
  ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;

 private:
  rlimit previous_{};
  sighandler_t previousSignal_;
};

class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture() {
    for (const char* name : {"ellipsoids.ini", "datums.ini", "zones.ini"}) {
      WriteBytes(folder_.File(name), ReadBytes(TestDataPath(std::string("csdb/editors/") + name)));
    }
  }
  void TearDown() override { EXPECT_EQ(messages_.PendingAnswers(), 0u); }

  std::string FileText(const char* name) const { return ReadBytes(folder_.File(name)); }
  // The texts of the boxes shown since the last call.
  std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    const auto& shown = messages_.Shown();
    for (; seen_ < shown.size(); ++seen_) texts.push_back(shown[seen_].text);
    return texts;
  }
  // The title of the last box shown.
  std::string LastTitle() const {
    return messages_.Shown().empty() ? std::string() : messages_.Shown().back().title;
  }

  TempFolder folder_;
  ScopedProgramFolder home_{folder_.Path()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  std::size_t seen_ = 0;
};

}  // namespace marquill::test
