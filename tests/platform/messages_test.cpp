/*
 * Shows that message and input boxes can be answered without a window. A ScopedMessages object
 * puts a handler in place, and the free functions MsgBox and InputBox then reach it. One handler
 * answers from queues and records what it was asked; the other prints to standard error and takes
 * the default. The handler is declared before the scope object, so it is destroyed after it and
 * outlives its use.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scripted_messages.h"

namespace marquill::platform {
namespace {

TEST(MessagesTest, ScriptRecordsEveryBoxAndAnswersFromItsQueue) {
  ScriptedMessages script;
  ScopedMessages use(script);
  // One answer serves three boxes: the first takes No from the queue, and the other two find it
  // empty and fall back to their default button.
  script.QueueAnswer(Answer::No);

  EXPECT_EQ(MsgBox("Save changes?", Buttons::YesNoCancel, Icon::Question, "Editor"), Answer::No);
  // Queue empty: the default button, which is the second one here.
  EXPECT_EQ(MsgBox("Overwrite?", Buttons::YesNo, Icon::Exclamation, "Editor", 1), Answer::No);
  EXPECT_EQ(MsgBox("Done."), Answer::OK);

  // An ASSERT, because the lines below index up to [2] and would read past the end of a shorter
  // list.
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
  // A queued nullopt plays Cancel and is not the same as an empty queue: the third call finds
  // nothing queued and returns its default text "0".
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

// A box nobody can see is told on standard error as UTF-8 with LF line ends: the
// file's Windows-1252 texts as their characters, a file name in UTF-8 as it is.
TEST(MessagesTest, TheConsoleSaysItInUtf8WithLfLineEnds) {
  ConsoleMessages console;
  ScopedMessages use(console);
  struct Case {
    std::function<void()> ask;
    std::string printed;
  };
  // The texts mix encodings on purpose: C3 89 in the file name stays, while C9 B6 becomes two
  // characters although the pair is also well-formed UTF-8. The OK box prints no "(answered ...)"
  // part, having only one possible answer.
  const Case cases[] = {
      {[] {
         MsgBox("The file '/j/CAF\xC3\x89.WSI' was written.\r\n\r\nThe first: 'CAF\xC9\xB6 X'.",
                Buttons::OK, Icon::Information, "Texts Changed");
       },
       "[Texts Changed] The file '/j/CAF\xC3\x89.WSI' was written.\n\nThe first: "
       "'CAF\xC3\x89\xC2\xB6 X'.\n"},
      {[] { MsgBox("Replace 'CAF\xC9'?\r\nYes", Buttons::YesNo, Icon::Question, "Caf\xE9"); },
       "[Caf\xC3\xA9] Replace 'CAF\xC3\x89'?\nYes (answered Yes)\n"},
      {[] { InputBox("Limit for '\xC9'?", "Lim\xEDte", "4\xB0"); },
       "[Lim\xC3\xADte] Limit for '\xC3\x89'? (answered '4\xC2\xB0')\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    c.ask();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
  }
}

}  // namespace
}  // namespace marquill::platform
