/*
 * Holds QtRichTextBox to the behaviour of MemoryRichTextBox by running the same steps on both and
 * comparing text, selection and line positions after each one. The steps are cumulative, so each
 * acts on the text and selection the one before left, and moving or changing one shifts what the
 * later positions mean. The remaining tests look at the QTextEdit underneath, for what the memory
 * box cannot show: the characters displayed, the read-only state and the font.
 */
#include "platform/qt/qt_rich_text_box.h"

#include <gtest/gtest.h>

#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <string>

#include "platform/rich_text_box.h"

namespace marquill::platform::qt {
namespace {

struct Snapshot {
  std::string text;
  int length, start, selLength;
  std::string selText;
  bool operator==(const Snapshot&) const = default;
};

// Fills the members in their declared order, which the braces rely on; the defaulted comparison
// then covers all five, so a selection out of place fails a step even when the text agrees.
Snapshot Take(const RichTextBox& box) {
  return {box.Text(), box.TextLength(), box.SelStart(), box.SelLength(), box.SelText()};
}

// The Qt box and the memory box the engines are tested with must agree on every
// operation, positions included.
TEST(QtRichTextBoxTest, AgreesWithTheMemoryBox) {
  QTextEdit edit;
  QtRichTextBox qtBox(&edit);
  MemoryRichTextBox memoryBox;

  struct Step {
    const char* name;
    std::function<void(RichTextBox&)> apply;
  };
  const Step steps[] = {
      {"set text", [](RichTextBox& b) { b.SetText("AC:OS\nPN:1\n\nPD:Caf\xE9 \x80\xA0x\n"); }},
      {"select", [](RichTextBox& b) { b.SetSel(6, 4); }},
      {"replace", [](RichTextBox& b) { b.ReplaceSel("PN:100\nPN:101"); }},
      {"select across lines", [](RichTextBox& b) { b.SetSel(3, 12); }},
      {"delete", [](RichTextBox& b) { b.ReplaceSel(""); }},
      {"clamp", [](RichTextBox& b) { b.SetSel(-5, 1000); }},
      {"past the end", [](RichTextBox& b) { b.SetSel(1000, 3); }},
      {"insert at the caret", [](RichTextBox& b) { b.ReplaceSel("\nEG:END"); }},
      {"select for ranges", [](RichTextBox& b) { b.SetSel(1, 6); }},
      {"replace ranges",
       [](RichTextBox& b) {
         // Two characters at each of 0, 3 and 7 become three, so the text grows by 3 and both
         // boxes must shift the later ranges and the selection alike.
         b.ReplaceRanges({0, 3, 7}, 2, "xyz");
       }},
      {"select again", [](RichTextBox& b) { b.SetSel(4, 2); }},
      {"shrink ranges",
       [](RichTextBox& b) {
         b.ReplaceRanges({0, 8}, 3, "");
       }},
  };
  for (const Step& step : steps) {
    step.apply(qtBox);
    step.apply(memoryBox);
    EXPECT_EQ(Take(qtBox), Take(memoryBox)) << step.name;
  }
  const int length = memoryBox.TextLength();
  // The end position is included, since the caret can stand after the last character.
  for (int position = 0; position <= length; ++position) {
    EXPECT_EQ(qtBox.LineFromChar(position), memoryBox.LineFromChar(position)) << position;
  }
  // One line before the first and one past the last are asked for too, so the boxes must also
  // agree on lines that do not exist.
  for (int line = -1; line <= memoryBox.LineFromChar(length) + 1; ++line) {
    EXPECT_EQ(qtBox.LineIndex(line), memoryBox.LineIndex(line)) << line;
  }
}

// Text set as a whole goes into the widget many lines to a paragraph, which must
// not show in its text, positions or lines, before or after an edit across two
// paragraphs.
TEST(QtRichTextBoxTest, LinesAreLinesWhateverParagraphsHoldThem) {
  QTextEdit edit;
  QtRichTextBox qtBox(&edit);
  MemoryRichTextBox memoryBox;
  std::string text;
  for (int i = 0; i < 150; ++i) text += "PN:" + std::to_string(i) + (i % 7 == 0 ? "\n\n" : "\n");
  const std::function<void(RichTextBox&)> steps[] = {
      [&](RichTextBox& b) { b.SetText(text); },
      [](RichTextBox& b) {
        // Selects "60", the line break and "PN:", so the replacement leaves "PN:X" and "Y61": one
        // break goes and one comes, and the line count stays the same.
        b.SetSel(b.LineIndex(70) - 3, 6);
        b.ReplaceSel("X\nY");
      },
      [](RichTextBox& b) {
        b.ReplaceRanges({b.LineIndex(5), b.LineIndex(140)}, 3, "PT:\n");
      },
  };
  for (const auto& step : steps) {
    step(qtBox);
    step(memoryBox);
    ASSERT_EQ(Take(qtBox), Take(memoryBox));
    // With a single paragraph the test would prove nothing about text spread over several.
    ASSERT_GT(edit.document()->blockCount(), 1);
    for (int position = 0; position <= memoryBox.TextLength(); ++position) {
      ASSERT_EQ(qtBox.LineFromChar(position), memoryBox.LineFromChar(position)) << position;
    }
    for (int line = -1; line <= memoryBox.LineFromChar(memoryBox.TextLength()) + 1; ++line) {
      ASSERT_EQ(qtBox.LineIndex(line), memoryBox.LineIndex(line)) << line;
    }
  }
}

TEST(QtRichTextBoxTest, ShowsWindows1252TextAsPlainText) {
  QTextEdit edit;
  QtRichTextBox box(&edit);
  const std::string text = "<b>PD:5\xA0m</b> \x80 \x81 \x9F\n";
  box.SetText(text);
  EXPECT_EQ(box.Text(), text) << "no markup read, no byte changed";
  // The raw text is compared because toPlainText would turn the no-break space into a plain one.
  // The line break is stored as U+2028, a break within a paragraph.
  EXPECT_EQ(edit.document()->toRawText(),
            QString::fromUtf8("<b>PD:5\u00A0m</b> \u20AC \u0081 \u0178\u2028"));

  // A character beyond the code page, typed or pasted, keeps positions in step.
  edit.setPlainText(QString::fromUtf8("a\U0001F600b"));
  // The emoji takes two UTF-16 units in Qt, so it reads as two question marks and b stays at
  // position 3 on both sides.
  EXPECT_EQ(box.Text(), "a??b");
  EXPECT_EQ(box.TextLength(), 4);
}

TEST(QtRichTextBoxTest, ALockedBoxTakesNoTypingButStillSelects) {
  QTextEdit edit;
  QtRichTextBox box(&edit);
  box.SetText("PN:1");
  box.SetLocked(true);
  EXPECT_TRUE(box.Locked());
  EXPECT_TRUE(edit.isReadOnly());
  EXPECT_TRUE(edit.textInteractionFlags() & Qt::TextSelectableByKeyboard);
  box.SetSel(0, 2);
  box.ReplaceSel("XX");
  EXPECT_EQ(box.Text(), "XX:1") << "code may still change the text";
  box.SetLocked(false);
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_TRUE(edit.textInteractionFlags() & Qt::TextEditable);

  QFont font("MS Sans Serif");
  font.setPointSizeF(8.25);
  edit.setFont(font);
  EXPECT_EQ(box.Font().Name, "MS Sans Serif");
  EXPECT_DOUBLE_EQ(box.Font().Points, 8.25);
}

}  // namespace
}  // namespace marquill::platform::qt
