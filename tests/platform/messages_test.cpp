#include "platform/messages.h"

#include <gtest/gtest.h>

#include "platform/scripted_messages.h"

namespace marquill::platform {
namespace {

TEST(MessagesTest, ScriptRecordsEveryBoxAndAnswersFromItsQueue) {
  ScriptedMessages script;
  ScopedMessages use(script);
  script.QueueAnswer(Answer::No);

  EXPECT_EQ(MsgBox("Save changes?", Buttons::YesNoCancel, Icon::Question, "Editor"), Answer::No);
  // Queue empty: the default button, which is the second one here.
  EXPECT_EQ(MsgBox("Overwrite?", Buttons::YesNo, Icon::Exclamation, "Editor", 1), Answer::No);
  EXPECT_EQ(MsgBox("Done."), Answer::OK);

  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[0].text, "Save changes?");
  EXPECT_EQ(script.Shown()[0].buttons, Buttons::YesNoCancel);
  EXPECT_EQ(script.Shown()[2].title, "KOVA Zezevarode") << "the application title by default";
  EXPECT_EQ(script.Shown()[2].icon, Icon::None);
}

TEST(MessagesTest, InputBoxAnswersTextOrCancel) {
  ScriptedMessages script;
  ScopedMessages use(script);
  script.QueueInput("12.5");
  script.QueueInput(std::nullopt);
  EXPECT_EQ(InputBox("Offset?", "Shift", "0"), std::optional<std::string>("12.5"));
  EXPECT_EQ(InputBox("Offset?", "Shift", "0"), std::nullopt);
  EXPECT_EQ(InputBox("Offset?", "Shift", "0"), std::optional<std::string>("0"));
  EXPECT_EQ(script.Asked().size(), 3u);
}

TEST(MessagesTest, WithoutAScriptTheConsoleTakesTheDefaultButton) {
  ConsoleMessages console;
  ScopedMessages use(console);
  testing::internal::CaptureStderr();
  const Answer answer = MsgBox("Replace file?", Buttons::YesNo, Icon::Question, "Save", 1);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, Answer::No);
  EXPECT_NE(printed.find("[Save] Replace file?"), std::string::npos);
}

}  // namespace
}  // namespace marquill::platform
