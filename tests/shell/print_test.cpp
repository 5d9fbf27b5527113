/*
 * Prints a rich text box through a scripted printer and checks the job it receives, then the
 * messages that follow when printing does not succeed. Printer and messages are both replaced for
 * the length of a scope, so nothing reaches a real device or screen. Results are queued before the
 * call that consumes them.
 */
#include "shell/print.h"

#include <gtest/gtest.h>

#include "platform/printing.h"
#include "platform/rich_text_box.h"
#include "platform/scripted_messages.h"

namespace marquill {
namespace {

using platform::PrintOutcome;

TEST(PrintTest, PrintsTheTextInTheBoxFontWithTheMargins) {
  platform::ScriptedPrinting printer;
  platform::ScopedPrinting usePrinter(printer);
  platform::ScriptedMessages script;
  platform::ScopedMessages useMessages(script);
  platform::MemoryRichTextBox box("AC:OS  PN:1\nAC:OS  PN:2\n");
  box.SetFont({"MS Sans Serif", 8.25});

  // Four different margins, in twips (1440 to the inch) and in the order left, top, right, bottom,
  // so that two swapped arguments would show up below.
  EXPECT_TRUE(PRINT_RichTextBox(box, 1440, 720, 1000, 360));
  ASSERT_EQ(printer.Jobs().size(), 1u);
  const platform::PrintJob& job = printer.Jobs()[0];
  EXPECT_EQ(job.Text, "AC:OS  PN:1\nAC:OS  PN:2\n");
  EXPECT_EQ(job.FontName, "MS Sans Serif");
  EXPECT_DOUBLE_EQ(job.FontPoints, 8.25);
  EXPECT_EQ(job.LeftTwips, 1440);
  EXPECT_EQ(job.TopTwips, 720);
  EXPECT_EQ(job.RightTwips, 1000);
  EXPECT_EQ(job.BottomTwips, 360);
  EXPECT_TRUE(script.Shown().empty());
}

TEST(PrintTest, AFailureIsShownAndACancelIsNot) {
  platform::ScriptedPrinting printer;
  platform::ScopedPrinting usePrinter(printer);
  platform::ScriptedMessages script;
  platform::ScopedMessages useMessages(script);
  platform::MemoryRichTextBox box("x");

  // A cancel returns false just as a failure does; only the missing message tells them apart.
  printer.QueueResult({PrintOutcome::Cancelled, {}});
  EXPECT_FALSE(PRINT_RichTextBox(box, 1440, 1440, 1440, 1440));
  EXPECT_TRUE(script.Shown().empty());

  printer.QueueResult({PrintOutcome::Failed, "The printer is out of paper."});
  EXPECT_FALSE(PRINT_RichTextBox(box, 1440, 1440, 1440, 1440));
  // Still one message in total, as the cancel before it added none.
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "The printer is out of paper.");
  EXPECT_EQ(script.Shown()[0].buttons, platform::Buttons::OK);
  EXPECT_EQ(script.Shown()[0].icon, platform::Icon::None);
  EXPECT_EQ(script.Shown()[0].title, "KOVA Zezevarode");

  // Without a display there is no printer to print on.
  platform::NoPrinter none;
  // Takes over from the scripted printer until the test ends. Being declared last, it is undone
  // first, before usePrinter.
  platform::ScopedPrinting useNone(none);
  EXPECT_FALSE(PRINT_RichTextBox(box, 1440, 1440, 1440, 1440));
  // Reads the newest entry, because the out-of-paper message is still recorded ahead of it.
  EXPECT_EQ(script.Shown().back().text, "No printer is available.");
}

}  // namespace
}  // namespace marquill
