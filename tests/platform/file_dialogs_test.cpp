/*
 * Checks ShowOpen and ShowSave, which answer through whichever dialogs a ScopedFileDialogs has put
 * in place for the block. The console dialogs print a line to the standard error and cancel; the
 * scripted ones hand out queued paths and keep a record of each request. A cancelled dialog
 * returns an empty string.
 */
#include "platform/file_dialogs.h"

#include <gtest/gtest.h>

namespace marquill::platform {
namespace {

TEST(FileDialogsTest, WithoutADisplayEveryDialogIsCancelled) {
  ConsoleFileDialogs console;
  ScopedFileDialogs use(console);
  FileDialog dialog;
  dialog.Title = "Select the Input File:";
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShowOpen(dialog), "");
  EXPECT_EQ(ShowSave(dialog), "");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("[Select the Input File:] open dialog"), std::string::npos) << printed;

  // A title is the program's Windows-1252 text; the console is UTF-8.
  dialog.Title = "S\xE9lection du fichier";
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShowSave(dialog), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[S\xC3\xA9lection du fichier] save dialog (cancelled: no display)\n");
}

TEST(FileDialogsTest, ScriptAnswersInTurnThenCancels) {
  ScriptedFileDialogs script;
  ScopedFileDialogs use(script);
  script.QueueAnswer("/data/job.ctl");
  FileDialog dialog;
  dialog.Title = "Open";
  EXPECT_EQ(ShowOpen(dialog), "/data/job.ctl");
  EXPECT_EQ(ShowSave(dialog), "");
  // The cancelled save is recorded too, so two requests are kept although only one answer was
  // queued.
  ASSERT_EQ(script.ShownDialogs().size(), 2u);
  EXPECT_EQ(script.ShownDialogs()[0].Kind, FileDialogKind::Open);
  EXPECT_EQ(script.ShownDialogs()[1].Kind, FileDialogKind::Save);
  EXPECT_EQ(script.ShownDialogs()[1].Dialog.Title, "Open");
}

}  // namespace
}  // namespace marquill::platform
