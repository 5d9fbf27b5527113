#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/translation_buffer.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "shell/batch.h"
#include "shell/catalogue.h"
#include "support/test_support.h"
#include "support/unprivileged_writes.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;

TEST(StartupTest, CommandLineSplitsAtEveryBarAndChoosesTheStart) {
  struct Case {
    std::string line;
    StartForm form;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"", StartForm::Window, {}},
      {"-t||tccin.tmp|tccout.tmp", StartForm::Batch, {"-t", "", "tccin.tmp", "tccout.tmp"}},
      {"-s|0|a\\|b\\|", StartForm::PresetWindow, {"-s", "0", "a\\", "b\\", ""}},
      {"|", StartForm::Invalid, {"", ""}},
      {"-T|x", StartForm::Invalid, {"-T", "x"}},
      {"-t |x", StartForm::Invalid, {"-t ", "x"}},
      {"-t", StartForm::Batch, {"-t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Main_SPLIT_CommandLine(c.line), c.form);
    EXPECT_EQ(CommandLineFields, c.fields);
  }
  const char* argv[] = {"Marquill", "-t|a|my", "file.CTL|out.PAC"};
  EXPECT_EQ(Main_JOIN_Arguments(3, argv), "-t|a|my file.CTL|out.PAC");
  CommandLineFields.clear();
}

TEST(StartupTest, ViewFieldIsABooleanWordOrANumber) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  };
  const Case cases[] = {{"0", false},        {"True", true},        {"TRUE", true},
                        {"-1", true},        {"false", false},      {"FaLsE", false},
                        {"2.5", true},       {"yes", std::nullopt}, {"", std::nullopt},
                        {"1x", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Main_READ_Boolean(c.text), c.value);
  }
}

TEST(StartupTest, LaunchNamesAreFoundInTheLaunchFileFolder) {
  test::TempFolder home;
  test::ScopedProgramFolder use(home.Path());
  const std::string h = platform::ProgramFolder();
  EXPECT_EQ(Main_GET_LaunchFile("Job1"), h + "/RKDFiles/Job1.rkd");
  EXPECT_EQ(Main_GET_LaunchFile("RKDFiles\\Job1"), h + "/RKDFiles/Job1.rkd");
  EXPECT_EQ(Main_GET_LaunchFile("RKDFiles/Job1"), h + "/RKDFiles/Job1.rkd");
  EXPECT_EQ(Main_GET_LaunchFile("rkdfiles\\Job1"), h + "/RKDFiles/rkdfiles/Job1.rkd");
  EXPECT_EQ(Main_GET_LaunchFile(""), h + "/RKDFiles/.rkd");
}

// The "-s" start sets the start-up values; its folders keep meaning the start
// folder once a translation has changed the current one.
TEST(StartupTest, PresetStartSetsTheStartupValues) {
  test::TempFolder home;
  test::ScopedProgramFolder use(home.Path());
  platform::ScriptedMessages messages;
  platform::ScopedMessages useMessages(messages);
  const std::string here = platform::CurrentFolder();
  struct Case {
    const char* line;
    bool accepted;
    bool view;
  };
  const Case cases[] = {
      {"-s|0|in\\|/abs/out/|job", true, false},      {"-s|True|in\\|/abs/out/|job", true, true},
      {"-s|TRUE|in\\|/abs/out/|job", true, true},    {"-s|-1|in\\|/abs/out/|job", true, true},
      {"-s|maybe|in\\|/abs/out/|job", false, false}, {"-s|0|in\\|/abs/out/", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetCatalogue();
    messages.Clear();
    Main_SPLIT_CommandLine(c.line);
    EXPECT_EQ(Main_SET_PresetDefaults(), c.accepted);
    if (!c.accepted) {
      ASSERT_EQ(messages.Shown().size(), 1u);
      EXPECT_EQ(messages.Shown()[0].icon, platform::Icon::Information);
      continue;
    }
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(StartupDefaults.ViewOutput, c.view);
    EXPECT_EQ(StartupDefaults.InputFolder, here + "/in/");
    EXPECT_EQ(StartupDefaults.OutputFolder, "/abs/out/");
    EXPECT_EQ(StartupDefaults.FilterFolder, platform::ProgramPath("TRNFiles"));
    EXPECT_EQ(StartupDefaults.BaseName, "job");
  }
  EXPECT_EQ(test::MessageTexts(messages),
            std::vector<std::string>{"Incorrect Number of Command Line Arguments."});
  ResetCatalogue();
  CommandLineFields.clear();
}

// Answered No, the overwrite question ends the run before anything is read.
TEST(BatchTest, OverwriteNoChangesNothing) {
  test::TempFolder home;
  test::ScopedProgramFolder use(home.Path());
  platform::ScriptedMessages messages;
  platform::ScopedMessages useMessages(messages);
  const std::string launch = home.File("Job.rkd");
  test::WriteBytes(launch,
                   "ConvertFile\r\nConvert\r\nKOVA Control Files (*.CTL)\r\n"
                   "KOVA Points and Chains Files (*.PAC)\r\n");
  fs::copy_file(test::TestDataPath("shell/zone0401.CTL"), home.File("IN.CTL"));
  test::WriteBytes(home.File("OUT.PAC"), "mine\r\n");
  ResetTranslationBuffer();
  messages.QueueAnswer(platform::Answer::No);
  EXPECT_FALSE(Translate_RUN_Batch(launch, home.File("IN.CTL"), home.File("OUT.PAC"), ""));
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "The specified output file '" + home.File("OUT.PAC") +
                                          "' already exists.  Overwrite it?");
  EXPECT_EQ(messages.Shown()[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(messages.Shown()[0].icon, platform::Icon::None);
  EXPECT_EQ(test::ReadBytes(home.File("OUT.PAC")), "mine\r\n");
  EXPECT_TRUE(InputPoints.empty());

  messages.QueueAnswer(platform::Answer::Yes);
  EXPECT_TRUE(Translate_RUN_Batch(launch, home.File("IN.CTL"), home.File("OUT.PAC"), ""));
  EXPECT_EQ(OutputPoints.size(), 3u);
  ResetTranslationBuffer();
}

// The locks are taken in order: a lock another copy holds gives the instance
// message, one that cannot be made is named, and either stops the start there.
TEST(StartupTest, InstanceLocksRefuseASecondCopyAndNameALockThatCannotBeMade) {
  using platform::FlockInstanceLock;
  using Kind = FlockInstanceLock::Kind;
  test::TempFolder temp;
  const std::string file = temp.File("Marquill.lock");
  const std::string folder = temp.Path();
  // Held as another copy holds them: another opening of the same file or folder.
  FlockInstanceLock otherFile(Kind::File, temp.File("held.lock"));
  FlockInstanceLock otherFolder(Kind::Folder, temp.File("held"));
  fs::create_directory(temp.File("held"));
  ASSERT_EQ(otherFile.TryLock(), platform::LockState::Taken);
  ASSERT_EQ(otherFolder.TryLock(), platform::LockState::Taken);
  fs::create_directory(temp.File("folder.lock"));

  const char* const kRunning = "An instance of KOVA Zezevarode is already running.";
  struct Case {
    Kind firstKind;
    std::string first;
    Kind secondKind;
    std::string second;
    std::string message;  // empty: both taken
    platform::Icon icon = platform::Icon::Information;
  };
  const Case cases[] = {
      {Kind::File, file, Kind::Folder, folder, ""},
      {Kind::File, temp.File("held.lock"), Kind::Folder, folder, kRunning},
      {Kind::File, file, Kind::Folder, temp.File("held"), kRunning},
      {Kind::File, temp.File("folder.lock"), Kind::Folder, folder,
       "The lock could not be made:\r\n" + temp.File("folder.lock"), platform::Icon::Exclamation},
      {Kind::File, temp.File("none/Marquill.lock"), Kind::Folder, folder,
       "The lock could not be made:\r\n" + temp.File("none/Marquill.lock"),
       platform::Icon::Exclamation},
      {Kind::File, file, Kind::Folder, temp.File("none"),
       "The lock could not be made:\r\n" + temp.File("none"), platform::Icon::Exclamation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " " + c.second);
    platform::ScriptedMessages messages;
    platform::ScopedMessages use(messages);
    FlockInstanceLock first(c.firstKind, c.first);
    FlockInstanceLock second(c.secondKind, c.second);
    EXPECT_EQ(Main_TAKE_InstanceLocks({&first, &second}), c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(messages.Shown().empty());
      // Taken, they refuse the next copy.
      FlockInstanceLock next(c.secondKind, c.second);
      EXPECT_EQ(next.TryLock(), platform::LockState::HeldElsewhere);
      continue;
    }
    ASSERT_EQ(test::MessageTexts(messages), std::vector<std::string>{c.message});
    EXPECT_EQ(messages.Shown()[0].title, "KOVA Zezevarode");
    EXPECT_EQ(messages.Shown()[0].icon, c.icon);
  }
  // A lock is let go of with its holder, and its file stays free to take.
  FlockInstanceLock again(Kind::File, file);
  EXPECT_EQ(again.TryLock(), platform::LockState::Taken);
}

// A lock file an ended copy left behind in a state no copy makes (read-only,
// unreadable, write-only, or a pipe in its place) is free for the user's next
// copy, which does not wait on it; the lock is then made as usual.  Another
// user's lock file that the user may not open is left as it is and refuses the
// start, as a lock held elsewhere would.
TEST(StartupTest, ALeftLockFileOfTheUsersIsTakenAnotherUsersIsNot) {
  using platform::FlockInstanceLock;
  using platform::LockState;
  const test::UnprivilegedUser who = test::UnprivilegedUserOfThisRun();
  test::TempFolder temp;
  ASSERT_EQ(::chown(temp.Path().c_str(), who.user, who.group), 0);
  struct Case {
    const char* name;
    mode_t mode;
    bool pipe;
    bool theUsers;
    LockState first;  // the next copy's
    mode_t after;     // the file's mode afterwards
  };
  const Case cases[] = {
      {"read-only.lock", 0400, false, true, LockState::Taken, 0400},
      {"unreadable.lock", 0000, false, true, LockState::Taken, 0600},
      {"write-only.lock", 0200, false, true, LockState::Taken, 0600},
      {"pipe.lock", 0600, true, true, LockState::Taken, 0600},
      {"others.lock", 0000, false, false, LockState::CannotMake, 0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.theUsers && !who.switched) continue;
    const std::string path = temp.File(c.name);
    if (c.pipe) {
      ASSERT_EQ(::mkfifo(path.c_str(), c.mode), 0);
    } else {
      test::WriteBytes(path, "4711\n");
    }
    if (c.theUsers) {
      ASSERT_EQ(::chown(path.c_str(), who.user, who.group), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    EXPECT_TRUE(test::RunAsUnprivilegedUser([&] {
      FlockInstanceLock lock(FlockInstanceLock::Kind::File, path);
      FlockInstanceLock next(FlockInstanceLock::Kind::File, path);
      if (lock.TryLock() != c.first) return false;
      // Left so again while it is held: the next copy is refused all the same.
      return c.first != LockState::Taken || (::chmod(path.c_str(), c.mode) == 0 &&
                                             next.TryLock() == LockState::HeldElsewhere);
    }));
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
    if (!c.pipe) {
      EXPECT_EQ(test::ReadBytes(path), "4711\n");
    }
  }
}

// As a user who may write the files (not root, who may write anything), a link
// to the input or to the filter file is refused as the output, and neither file
// changes.
TEST(BatchTest, AnOutputLinkedToTheInputOrTheFilterIsRefusedForAUser) {
  const test::UnprivilegedUser who = test::UnprivilegedUserOfThisRun();
  test::TempFolder home;
  test::ScopedProgramFolder use(home.Path());
  fs::permissions(home.Path(), fs::perms::all | fs::perms::sticky_bit);
  const std::string launch = home.File("Job.rkd");
  test::WriteBytes(launch,
                   "Replace\r\nFilter\r\nKOVA Control Files (*.CTL)\r\n"
                   "KOVA Control Files (*.CTL)\r\n" +
                       home.File("KEEP.TRN") + "\r\n");
  fs::copy_file(test::TestDataPath("shell/zone0401.CTL"), home.File("IN.CTL"));
  test::WriteBytes(home.File("KEEP.TRN"), "PN:1 PN:11\r\n");
  fs::create_symlink(home.File("IN.CTL"), home.File("IN-LINK.CTL"));
  fs::create_symlink(home.File("KEEP.TRN"), home.File("TRN-LINK.CTL"));
  for (const char* name : {"IN.CTL", "KEEP.TRN", "IN-LINK.CTL", "TRN-LINK.CTL"}) {
    ASSERT_EQ(::lchown(home.File(name).c_str(), who.user, who.group), 0);
  }
  const std::string input = test::ReadBytes(home.File("IN.CTL"));
  for (const char* output : {"IN-LINK.CTL", "TRN-LINK.CTL"}) {
    SCOPED_TRACE(output);
    EXPECT_TRUE(test::RunAsUnprivilegedUser([&] {
      platform::ScriptedMessages messages;
      platform::ScopedMessages useMessages(messages);
      const bool ran = Translate_RUN_Batch(launch, home.File("IN.CTL"), home.File(output), "");
      return !ran &&
             test::MessageTexts(messages) ==
                 std::vector<std::string>{"The input and output files can not be the same."};
    }));
    EXPECT_EQ(test::ReadBytes(home.File("IN.CTL")), input);
    EXPECT_EQ(test::ReadBytes(home.File("KEEP.TRN")), "PN:1 PN:11\r\n");
  }
}

// A location with ".." after a link names the file the system opens: the batch
// reads and writes there, and asks about no file of the same name beside the
// link.
TEST(BatchTest, LocationsThroughALinkAreTheFilesTheSystemOpens) {
  const test::UnprivilegedUser who = test::UnprivilegedUserOfThisRun();
  test::TempFolder home;
  test::ScopedProgramFolder use(home.Path());
  const std::string root = fs::canonical(home.Path()).string();
  const std::string launch = root + "/Job.rkd";
  test::WriteBytes(launch,
                   "ConvertFile\r\nConvert File Format\r\nKOVA Control Files (*.CTL)\r\n"
                   "KOVA Points and Chains Files (*.PAC)\r\n");
  fs::create_directories(root + "/a/deep");
  fs::create_directories(root + "/b");
  fs::copy_file(test::TestDataPath("shell/zone0401.CTL"), root + "/a/in.ctl");
  fs::create_directory_symlink("../a/deep", root + "/b/lnk");
  struct Case {
    const char* what;
    bool decoys;  // b holds files of the names too
  };
  for (const Case c : {Case{"beside the link: nothing", false}, Case{"decoys beside it", true}}) {
    SCOPED_TRACE(c.what);
    fs::remove(root + "/a/x.pac");
    if (c.decoys) {
      test::WriteBytes(root + "/b/in.ctl", "PN:999\r\n");
      test::WriteBytes(root + "/b/x.pac", "mine\r\n");
    }
    ASSERT_EQ(::chown(root.c_str(), who.user, who.group), 0);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      ASSERT_EQ(::lchown(entry.path().c_str(), who.user, who.group), 0);
    }
    EXPECT_TRUE(test::RunAsUnprivilegedUser([&] {
      platform::ScriptedMessages messages;
      platform::ScopedMessages useMessages(messages);
      const bool ran = platform::ChangeFolder(root + "/b") &&
                       Translate_RUN_Batch(launch, "lnk/../in.ctl", "lnk/../x.pac", "");
      // No question: nothing is at the output's path yet.
      return ran && messages.Shown().empty() && OutputPoints.size() == 3 &&
             OutputPoints[0].Name == "1";
    }));
    EXPECT_NE(test::ReadBytes(root + "/a/x.pac").find("PR:ZONE 0401 CONTROL"), std::string::npos);
    if (c.decoys) {
      EXPECT_EQ(test::ReadBytes(root + "/b/x.pac"), "mine\r\n");
      EXPECT_EQ(test::ReadBytes(root + "/b/in.ctl"), "PN:999\r\n");
    }
  }
}

}  // namespace
}  // namespace marquill
