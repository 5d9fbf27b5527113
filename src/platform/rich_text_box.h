#pragma once
// A rich text box as the viewer, find and replace and the record layouts use it:
// one plain text with a selection, a lock against typing, a font, and the path of
// the file last loaded into it.  Engines work on this interface; forms bind it to
// their text widget (platform/qt/qt_rich_text_box.h), and tests use the in-memory
// box.
//
// The text is Windows-1252 bytes with lines separated by "\n", whatever the line
// ends of the file it came from; positions count its characters from 0, one a
// byte, a line end being one character.  A box may show characters beyond
// Windows-1252 (a file read as UTF-8): each is a "?" of the text, and
// Utf8Text gives them whole.

#include <string>
#include <string_view>
#include <vector>

namespace marquill::platform {

// How the box shows the file last loaded into it.
enum class FileEncoding {
  Windows1252,  // each byte a character: a file that does not declare UTF-8
  Utf8,         // decoded: a file that declares UTF-8 and is UTF-8
  NotUtf8,      // a file that declares UTF-8 but is not: each byte a character
};

struct TextFont {
  std::string Name;
  double Points = 8.25;
};

class RichTextBox {
 public:
  virtual ~RichTextBox() = default;

  virtual std::string Text() const = 0;
  // Replaces the whole text; the caret goes to position 0, nothing selected.
  virtual void SetText(std::string_view text) = 0;
  // The same as UTF-8, lines apart by "\n": every character the box shows, the
  // ones beyond Windows-1252 too.
  virtual std::string Utf8Text() const = 0;
  virtual void SetUtf8Text(std::string_view text) = 0;
  virtual int TextLength() const = 0;

  // The selection: its first position and its length (0: just the caret).
  virtual int SelStart() const = 0;
  virtual int SelLength() const = 0;
  // Selects `length` characters from `start`, both clamped into the text; the
  // caret stands at the end of the selection.
  virtual void SetSel(int start, int length) = 0;
  virtual std::string SelText() const = 0;
  // Replaces the selection (inserts at the caret when nothing is selected); the
  // caret then stands after the inserted text.
  virtual void ReplaceSel(std::string_view text) = 0;

  // Replaces the `length` characters at each of the positions (ascending, apart
  // by `length` at least) with the text, in one edit, without showing it.  The
  // selection's ends move with the text around them; an end within a range, or
  // at its edge, goes after the range's new text.
  virtual void ReplaceRanges(const std::vector<int>& starts, int length, std::string_view text) = 0;

  // The 0-based line of a position, and the first position of a line (-1 for a
  // line beyond the text).
  virtual int LineFromChar(int position) const = 0;
  virtual int LineIndex(int line) const = 0;

  // A locked box takes no typing; code may still change its text.
  virtual bool Locked() const = 0;
  virtual void SetLocked(bool locked) = 0;
  virtual void SetFocus() = 0;
  virtual TextFont Font() const = 0;

  // The path of the file last loaded into the box; loading is done by the
  // engines, the box only remembers it.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string path) { fileName_ = std::move(path); }
  // How that file's text was read, and for one read as UTF-8 its bytes, so that
  // saving can write them back while the text is what they gave.
  FileEncoding Encoding() const { return encoding_; }
  const std::string& Utf8FileBytes() const { return utf8FileBytes_; }
  void SetEncoding(FileEncoding encoding, std::string utf8FileBytes = {}) {
    encoding_ = encoding;
    utf8FileBytes_ = std::move(utf8FileBytes);
  }

 private:
  std::string fileName_;
  FileEncoding encoding_ = FileEncoding::Windows1252;
  std::string utf8FileBytes_;
};

// A box held in memory, for engines and tests without a window.  It holds
// Windows-1252 characters only: UTF-8 set into it loses the others to "?".
class MemoryRichTextBox : public RichTextBox {
 public:
  explicit MemoryRichTextBox(std::string_view text = {}) : text_(text) {}

  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override;
  std::string Utf8Text() const override;
  void SetUtf8Text(std::string_view text) override;
  int TextLength() const override { return static_cast<int>(text_.size()); }
  int SelStart() const override { return start_; }
  int SelLength() const override { return length_; }
  void SetSel(int start, int length) override;
  std::string SelText() const override;
  void ReplaceSel(std::string_view text) override;
  void ReplaceRanges(const std::vector<int>& starts, int length, std::string_view text) override;
  int LineFromChar(int position) const override;
  int LineIndex(int line) const override;
  bool Locked() const override { return locked_; }
  void SetLocked(bool locked) override { locked_ = locked; }
  void SetFocus() override { ++focusCount_; }
  TextFont Font() const override { return font_; }

  void SetFont(TextFont font) { font_ = std::move(font); }
  // How often the box was given the focus.
  int FocusCount() const { return focusCount_; }

 private:
  std::string text_;
  int start_ = 0;
  int length_ = 0;
  bool locked_ = false;
  int focusCount_ = 0;
  TextFont font_{"MS Sans Serif", 8.25};
};

}  // namespace marquill::platform
