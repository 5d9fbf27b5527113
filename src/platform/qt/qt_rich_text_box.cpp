#include "platform/qt/qt_rich_text_box.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <optional>

#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

namespace {

// The widget's text with its paragraph and line separators as "\n", in bytes
// that stand one for one for its units, so positions agree on both sides: a
// character outside Windows-1252 is a "?", one outside the basic plane, two
// units in the widget, two.  In one pass, as a whole large file's text is.
std::string ToBoxBytes(const QString& text) {
  // The characters Windows-1252 puts at the bytes 0x80 to 0x9F, from the
  // conversion itself.
  static const std::array<char16_t, 32> kHigh = [] {
    std::array<char16_t, 32> table{};
    for (int b = 0; b < 32; ++b) {
      table[static_cast<std::size_t>(b)] = ToQString(std::string(1, static_cast<char>(0x80 + b))).at(0).unicode();
    }
    return table;
  }();
  std::string bytes(static_cast<std::size_t>(text.size()), '\0');
  char* out = bytes.data();
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      *out++ = static_cast<char>(u);
    } else if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator) {
      *out++ = '\n';
    } else {
      const auto* at = std::find(kHigh.begin(), kHigh.end(), u);
      *out++ = at != kHigh.end() ? static_cast<char>(0x80 + (at - kHigh.begin())) : '?';
    }
  }
  return bytes;
}

// Lines set as a whole go into paragraphs of this many: few enough paragraphs
// to build quickly, short enough to lay out and edit quickly.
constexpr int kLinesPerParagraph = 64;

}  // namespace

QtRichTextBox::QtRichTextBox(QTextEdit* edit) : edit_(edit) {
  if (edit_) {
    changes_ = QObject::connect(edit_->document(), &QTextDocument::contentsChanged, [this] {
      if (settingText_) return;
      linesKnown_ = false;
      textKnown_ = false;
    });
  }
}

QtRichTextBox::~QtRichTextBox() {
  QObject::disconnect(changes_);
}

std::string QtRichTextBox::Text() const {
  if (!edit_) return {};
  if (textKnown_) return text_;
  return ToBoxBytes(edit_->document()->toRawText());
}

void QtRichTextBox::SetText(std::string_view text) {
  if (!edit_) return;
  // What is set is what the widget will hold, unless it takes a CR or a NUL for
  // something else: the text need not be read back from it until it changes.
  const bool plain = text.find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos;
  // One character a byte, so the line ends stand at the same positions.
  lineStarts_.assign(1, 0);
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
    lineStarts_.push_back(static_cast<int>(i + 1));
  }
  Show(ToQString(text), plain ? std::optional<std::string>(std::string(text)) : std::nullopt);
}

std::string QtRichTextBox::Utf8Text() const {
  if (!edit_) return {};
  QString text = edit_->document()->toRawText();
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  }
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

void QtRichTextBox::SetUtf8Text(std::string_view text) {
  if (!edit_) return;
  QString characters = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // The widget's own line and paragraph separators, in the text itself, would
  // be line ends of the widget that are none of the text's.
  const bool plain = text.find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos &&
                     !characters.contains(QChar::LineSeparator) &&
                     !characters.contains(QChar::ParagraphSeparator);
  std::optional<std::string> boxText;
  if (plain) boxText = ToBoxBytes(characters);
  lineStarts_.assign(1, 0);
  const auto* units = characters.utf16();
  for (qsizetype i = 0; i < characters.size(); ++i) {
    if (units[i] == u'\n') lineStarts_.push_back(static_cast<int>(i + 1));
  }
  Show(std::move(characters), std::move(boxText));
}

void QtRichTextBox::Show(QString lines, std::optional<std::string> boxText) {
  QChar* characters = lines.data();
  for (std::size_t line = 1; line < lineStarts_.size(); ++line) {
    if (line % kLinesPerParagraph != 0) characters[lineStarts_[line] - 1] = QChar::LineSeparator;
  }

  // Known before the widget has the text, as it tells of the caret while it
  // takes it.
  textKnown_ = linesKnown_ = boxText.has_value();
  if (textKnown_) {
    text_ = std::move(*boxText);
  } else {
    text_.clear();
  }
  settingText_ = true;
  edit_->setPlainText(lines);
  QTextCursor cursor(edit_->document());
  edit_->setTextCursor(cursor);
  settingText_ = false;
  // Lines read from the widget while it took the text are not its lines.
  if (!textKnown_) linesKnown_ = false;
}

int QtRichTextBox::TextLength() const {
  // The document counts the paragraph mark that ends its last line.
  return edit_ ? edit_->document()->characterCount() - 1 : 0;
}

int QtRichTextBox::SelStart() const {
  return edit_ ? edit_->textCursor().selectionStart() : 0;
}

int QtRichTextBox::SelLength() const {
  if (!edit_) return 0;
  const QTextCursor cursor = edit_->textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void QtRichTextBox::SetSel(int start, int length) {
  if (!edit_) return;
  const int size = TextLength();
  start = std::clamp(start, 0, size);
  length = std::clamp(length, 0, size - start);
  QTextCursor cursor(edit_->document());
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
}

std::string QtRichTextBox::SelText() const {
  return edit_ ? ToBoxBytes(edit_->textCursor().selectedText()) : std::string();
}

void QtRichTextBox::ReplaceSel(std::string_view text) {
  if (!edit_) return;
  QTextCursor cursor = edit_->textCursor();
  cursor.insertText(ToQString(text));
  edit_->setTextCursor(cursor);
}

void QtRichTextBox::ReplaceRanges(const std::vector<int>& starts, int length,
                                  std::string_view text) {
  if (!edit_ || starts.empty()) return;
  const QString replacement = ToQString(text);
  // A cursor of the document's own, so that the widget's cursor and the view
  // stay; one edit block, laid out once and undone in one step.  From the last
  // range to the first, so that the positions still to come stay valid.
  QTextCursor cursor(edit_->document());
  cursor.beginEditBlock();
  for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
    cursor.setPosition(*start);
    cursor.setPosition(*start + length, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
  }
  cursor.endEditBlock();
}

const std::vector<int>& QtRichTextBox::LineStarts() const {
  if (linesKnown_) return lineStarts_;
  lineStarts_.assign(1, 0);
  const QString text = edit_->document()->toRawText();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
      lineStarts_.push_back(static_cast<int>(i + 1));
    }
  }
  linesKnown_ = true;
  return lineStarts_;
}

int QtRichTextBox::LineFromChar(int position) const {
  if (!edit_) return 0;
  const std::vector<int>& starts = LineStarts();
  const int at = std::clamp(position, 0, TextLength());
  return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
}

int QtRichTextBox::LineIndex(int line) const {
  if (!edit_) return -1;
  const std::vector<int>& starts = LineStarts();
  return line >= 0 && line < static_cast<int>(starts.size()) ? starts[line] : -1;
}

bool QtRichTextBox::Locked() const {
  return edit_ && edit_->isReadOnly();
}

void QtRichTextBox::SetLocked(bool locked) {
  if (!edit_) return;
  edit_->setReadOnly(locked);
  // Locked against typing only: the caret still moves and text can be selected
  // and copied with the keyboard.
  if (locked) {
    edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
}

void QtRichTextBox::SetFocus() {
  if (!edit_) return;
  edit_->activateWindow();
  edit_->setFocus();
}

TextFont QtRichTextBox::Font() const {
  if (!edit_) return {};
  const QFont font = edit_->font();
  return {FromQString(font.family()), font.pointSizeF()};
}

}  // namespace marquill::platform::qt
