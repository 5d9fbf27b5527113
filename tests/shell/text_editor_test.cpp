#include "shell/text_editor.h"

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/rich_text_box.h"
#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::MemoryRichTextBox;

TEST(TextEditorTest, FilterPatternsAndTaggedFileTypes) {
  struct Case {
    const char* label;
    const char* filter;
    bool tagged;
  };
  const Case cases[] = {
      {"Translation/Filter Files (*.TRN)", "Translation/Filter Files (*.TRN)|*.TRN", false},
      {"KOVA Control Files (*.CTL)", "KOVA Control Files (*.CTL)|*.CTL", true},
      {"KOVA Points and Chains Files (*.PAC)", "KOVA Points and Chains Files (*.PAC)|*.PAC", true},
      {"KOVA Project Files (*.PRJ)", "KOVA Project Files (*.PRJ)|*.PRJ", true},
      {"KOVA Edited Project Files (*.EDI)", "KOVA Edited Project Files (*.EDI)|*.EDI", true},
      {"KOVA Calculated Files (*.CAL)", "KOVA Calculated Files (*.CAL)|*.CAL", true},
      {"Alignment Files (*.ALI)", "Alignment Files (*.ALI)|*.ALI", true},
      {"KOVA Control Files (*.ctl)", "KOVA Control Files (*.ctl)|*.ctl", false},
      {"All Files (*.*)", "All Files (*.*)|*.*", false},
      {"Out File (*.OUT)", "Out File (*.OUT)|*.OUT", false},
      {"Available Point Numbers", "Available Point Numbers|Avail", false},
  };
  for (const Case& c : cases) {
    const std::string filter = TextEditor_GET_DialogFilter(c.label);
    EXPECT_EQ(filter, c.filter) << c.label;
    EXPECT_EQ(TextEditor_IS_TaggedFileFilter(filter), c.tagged) << c.label;
  }
}

TEST(TextEditorTest, LoadsAndSavesTheBytesUnchanged) {
  test::TempFolder temp;
  platform::ScriptedMessages script;
  platform::ScopedMessages use(script);
  // Windows-1252 letters, the euro sign, a no-break space, a tab; CR LF ends.
  const std::string bytes = "PD:Caf\xE9 \x80 5\xA0m\tx\r\nPN:1\r\n\r\nCP:end\r\n";
  test::WriteBytes(temp.File("job.ctl"), bytes);

  MemoryRichTextBox box;
  ASSERT_TRUE(TextEditor_LOAD_File(temp.File("job.ctl"), box));
  EXPECT_EQ(box.Text(), "PD:Caf\xE9 \x80 5\xA0m\tx\nPN:1\n\nCP:end\n");
  EXPECT_EQ(box.FileName(), temp.File("job.ctl"));
  ASSERT_TRUE(TextEditor_SAVE_File(temp.File("copy.ctl"), box));
  EXPECT_EQ(test::ReadBytes(temp.File("copy.ctl")), bytes);

  // Other line ends read the same; a last line without an end stays without one.
  struct Case {
    const char* file;
    const char* box;
    const char* saved;
  };
  for (const Case& c : {Case{"a\nb\n", "a\nb\n", "a\r\nb\r\n"}, Case{"a\rb", "a\nb", "a\r\nb"},
                        Case{"a\r\n\r\n", "a\n\n", "a\r\n\r\n"}, Case{"", "", ""}}) {
    test::WriteBytes(temp.File("ends.txt"), c.file);
    ASSERT_TRUE(TextEditor_LOAD_File(temp.File("ends.txt"), box));
    EXPECT_EQ(box.Text(), c.box);
    ASSERT_TRUE(TextEditor_SAVE_File(temp.File("ends.txt"), box));
    EXPECT_EQ(test::ReadBytes(temp.File("ends.txt")), c.saved);
  }
  EXPECT_TRUE(script.Shown().empty());
}

TEST(TextEditorTest, AnXmlDeclarationNamingUtf8DeclaresIt) {
  struct Case {
    std::string text;
    bool utf8;
  };
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n<kml>", true},
      {"<?xml version='1.0' encoding = 'UTF-8'?>", true},
      {"<?xml\tversion=\"1.0\"\nencoding=\"Utf-8\"?>", true},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", true},
      {"<?xml version=\"1.0\"?>\n<kml>", false},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF8\"?>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", false},
      {" <?xml version=\"1.0\" encoding=\"UTF-8\"?>", false},
      {"PD:<?xml version=\"1.0\" encoding=\"UTF-8\"?>", false},
      {"<?xmlx encoding=\"UTF-8\"?>", false},
      {"<?xml version=\"1.0\" myencoding=\"UTF-8\"?>", false},
      {"<?xml version=\"1.0\"?><a encoding=\"UTF-8\"/>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-8?>", false},
      {"<?xml" + std::string(2000, ' ') + "encoding=\"UTF-8\"?>", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TextEditor_DECLARES_Utf8(c.text), c.utf8) << c.text;
}

// A file that declares UTF-8 is shown decoded and saved back byte for byte while
// unchanged, as UTF-8 once edited, as Windows-1252 once it no longer declares
// it; one that declares UTF-8 but is not UTF-8 keeps every byte.
TEST(TextEditorTest, AFileThatDeclaresUtf8IsShownDecodedAndSavedAsItSays) {
  test::TempFolder temp;
  platform::ScriptedMessages script;
  platform::ScopedMessages use(script);
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  // A mark and LF line ends: the unchanged text is saved with both, an edited
  // one with the mark and CR LF.
  const std::string kml =
      "\xEF\xBB\xBF" + declaration + "\n<name>J. M\xC3\xBCller 45\xC2\xB0</name>\n";
  test::WriteBytes(temp.File("points.kml"), kml);
  const auto saved = [&](const MemoryRichTextBox& box) {
    EXPECT_TRUE(TextEditor_SAVE_File(temp.File("saved.kml"), box));
    return test::ReadBytes(temp.File("saved.kml"));
  };

  MemoryRichTextBox box;
  ASSERT_TRUE(TextEditor_LOAD_File(temp.File("points.kml"), box));
  EXPECT_EQ(box.Encoding(), platform::FileEncoding::Utf8);
  EXPECT_EQ(box.Text(), declaration + "\n<name>J. M\xFCller 45\xB0</name>\n");
  EXPECT_EQ(TextEditor_GET_FileText(box), declaration + "\n<name>J. M\xC3\xBCller 45\xC2\xB0</name>\n");
  EXPECT_EQ(saved(box), kml);

  box.SetSel(box.TextLength(), 0);
  box.ReplaceSel("<!-- \xE9 -->");
  EXPECT_EQ(saved(box), "\xEF\xBB\xBF" + declaration +
                            "\r\n<name>J. M\xC3\xBCller 45\xC2\xB0</name>\r\n<!-- \xC3\xA9 -->");
  // Edited back to what the file gave, it is the file again.
  box.SetSel(box.TextLength() - 10, 10);
  box.ReplaceSel({});
  EXPECT_EQ(saved(box), kml);

  box.SetSel(0, static_cast<int>(declaration.size()) + 1);
  box.ReplaceSel({});
  EXPECT_EQ(saved(box), "<name>J. M\xFCller 45\xB0</name>\r\n")
      << "without its declaration, read as Windows-1252 from now on";

  // Declared, but Windows-1252 bytes: each byte a character, every one kept.
  const std::string claims = declaration + "\r\n<name>J. M\xFCller</name>\r\n";
  test::WriteBytes(temp.File("claims.kml"), claims);
  ASSERT_TRUE(TextEditor_LOAD_File(temp.File("claims.kml"), box));
  EXPECT_EQ(box.Encoding(), platform::FileEncoding::NotUtf8);
  EXPECT_EQ(box.Text(), declaration + "\n<name>J. M\xFCller</name>\n");
  EXPECT_EQ(saved(box), claims);
  box.SetSel(box.TextLength(), 0);
  box.ReplaceSel("\xE9");
  EXPECT_EQ(saved(box), claims + "\xE9");

  // A new text that declares UTF-8 is written as it says; emptied, the box
  // forgets the file it showed.
  ASSERT_TRUE(TextEditor_LOAD_File(temp.File("points.kml"), box));
  ASSERT_TRUE(TextEditor_LOAD_File("", box));
  EXPECT_EQ(box.Encoding(), platform::FileEncoding::Windows1252);
  box.ReplaceSel(declaration + "\n<name>J. M\xFCller</name>");
  EXPECT_EQ(saved(box), declaration + "\r\n<name>J. M\xC3\xBCller</name>");
  EXPECT_TRUE(script.Shown().empty());
}

TEST(TextEditorTest, MissingFilesAndFailedWritesAreReported) {
  test::TempFolder temp;
  platform::ScriptedMessages script;
  platform::ScopedMessages use(script);
  MemoryRichTextBox box("kept");
  box.SetFileName("before.ctl");

  EXPECT_FALSE(TextEditor_LOAD_File(temp.File("gone.ctl"), box));
  EXPECT_EQ(box.Text(), "kept");
  EXPECT_EQ(box.FileName(), "before.ctl");
  EXPECT_FALSE(TextEditor_SAVE_File(temp.File("no folder/x.ctl"), box));
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].text, "The file '" + temp.File("gone.ctl") + "' doesn't exist.");
  EXPECT_EQ(script.Shown()[0].icon, platform::Icon::Exclamation);
  EXPECT_EQ(script.Shown()[0].title, "KOVA Zezevarode");
  EXPECT_EQ(script.Shown()[1].text,
            "Can not write the file '" + temp.File("no folder/x.ctl") + "'.");

  EXPECT_TRUE(TextEditor_LOAD_File("", box)) << "an empty path empties the box";
  EXPECT_EQ(box.Text(), "");
  EXPECT_EQ(box.FileName(), "before.ctl");
}

// A box that has no room for a text longer than `most` bytes: it raises the
// fault as the window's box does where the memory for the text cannot be had,
// before anything of it changes.
class RefusingBox : public MemoryRichTextBox {
 public:
  RefusingBox(std::size_t most, std::exception_ptr fault)
      : MemoryRichTextBox("kept"), most_(most), fault_(std::move(fault)) {}
  void SetText(std::string_view text) override {
    Refuse(text);
    MemoryRichTextBox::SetText(text);
  }
  void SetUtf8Text(std::string_view text) override {
    Refuse(text);
    MemoryRichTextBox::SetUtf8Text(text);
  }

 private:
  void Refuse(std::string_view text) const {
    if (text.size() > most_) std::rethrow_exception(fault_);
  }
  std::size_t most_;
  std::exception_ptr fault_;
};

// A file the memory left cannot hold is refused by its name, whatever the
// window that opened it: the box keeps its text and its file, and the open
// gives false, as for a file that cannot be read.
TEST(TextEditorTest, AFileTooLargeForTheMemoryLeftIsToldOfByName) {
  test::TempFolder temp;
  const std::string kml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml>Caf\xC3\xA9</kml>\r\n";
  test::WriteBytes(temp.File("job.ctl"), "AC:PR\r\nPN:1\r\n");
  test::WriteBytes(temp.File("points.kml"), kml);
  struct Case {
    const char* file;
    std::exception_ptr fault;
    std::string told;
  };
  const Case cases[] = {
      {"job.ctl", std::make_exception_ptr(std::bad_alloc()),
       "There is not enough memory to open the file '" + temp.File("job.ctl") + "'."},
      {"points.kml", std::make_exception_ptr(std::length_error("basic_string::_M_create")),
       "There is not enough memory to open the file '" + temp.File("points.kml") + "'."},
      {"job.ctl", std::make_exception_ptr(std::runtime_error("Input/output error")),
       "Could not open the file '" + temp.File("job.ctl") + "'.\r\nInput/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    platform::ScriptedMessages script;
    platform::ScopedMessages use(script);
    RefusingBox box(4, c.fault);
    box.SetFileName("before.ctl");
    EXPECT_FALSE(TextEditor_LOAD_File(temp.File(c.file), box));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, c.told);
    EXPECT_EQ(script.Shown()[0].title, "KOVA Zezevarode");
    EXPECT_EQ(script.Shown()[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(box.Text(), "kept");
    EXPECT_EQ(box.FileName(), "before.ctl");
    EXPECT_EQ(box.Encoding(), platform::FileEncoding::Windows1252);
  }
}

TEST(TextEditorTest, CaretLineAndColumn) {
  struct Case {
    const char* text;
    int caret;
    int line;
    int column;
  };
  const Case cases[] = {
      {"", 0, 1, 1},           {"PN:1\nPN:2", 0, 1, 1},
      {"PN:1\nPN:2", 4, 1, 5},                       // before the line end
      {"PN:1\nPN:2", 5, 2, 1},                       // start of the second line
      {"PN:1\nPN:2", 9, 2, 5}, {"\nPN:2", 1, 2, 1},  // the text begins with an empty line
      {"\nPN:2", 3, 2, 3},     {"a\n\n\nb", 5, 4, 2},
  };
  for (const Case& c : cases) {
    MemoryRichTextBox box(c.text);
    box.SetSel(c.caret, 0);
    EXPECT_EQ(TextEditor_GET_CaretLine(box), c.line) << c.text << " @" << c.caret;
    EXPECT_EQ(TextEditor_GET_CaretColumn(box), c.column) << c.text << " @" << c.caret;
  }
}

TEST(TextEditorTest, EditCommandsGoThroughTheClipboard) {
  platform::MemoryClipboard clipboard;
  platform::ScopedClipboard use(clipboard);
  MemoryRichTextBox box("PN:100\nPN:101\n");

  box.SetSel(3, 3);
  TextEditor_COPY_Selection(box);
  EXPECT_EQ(clipboard.GetText(), "100");
  EXPECT_EQ(box.Text(), "PN:100\nPN:101\n");

  box.SetSel(0, 7);
  TextEditor_CUT_Selection(box);
  EXPECT_EQ(clipboard.GetText(), "PN:100\n");
  EXPECT_EQ(box.Text(), "PN:101\n");

  box.SetSel(box.TextLength(), 0);
  clipboard.SetText("PN:102\r\nPN:103");  // another program's line ends
  TextEditor_PASTE_Clipboard(box);
  EXPECT_EQ(box.Text(), "PN:101\nPN:102\nPN:103");
  EXPECT_EQ(box.SelStart(), box.TextLength()) << "the caret after the pasted text";

  box.SetSel(0, 0);
  TextEditor_COPY_Selection(box);
  EXPECT_EQ(clipboard.GetText(), "") << "an empty selection empties the clipboard";

  TextEditor_SELECT_All(box);
  EXPECT_EQ(box.SelLength(), box.TextLength());
  TextEditor_CLEAR_Selection(box);
  EXPECT_EQ(box.Text(), "");
}

}  // namespace
}  // namespace marquill
