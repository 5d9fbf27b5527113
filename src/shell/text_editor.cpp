/*
 * Moves text between files and a rich text box, keeping track of the encoding. Loading chooses
 * between Windows-1252 and UTF-8 by the file's XML declaration, brings line ends to '\n' and
 * records the choice in the box. That record then steers how the text is read, replaced and saved,
 * so text given to TextEditor_TO_SavedBytes must be in the form TextEditor_GET_FileText returns.
 * Saving writes "\r\n" again and follows a declaration that was added or removed meanwhile. The
 * remaining functions serve file-type filters, the selection and the caret.
 */
#include "shell/text_editor.h"

#include <algorithm>
#include <array>

#include "platform/clipboard.h"
#include "platform/encoding.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/text_case.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

void ReportFile(const std::string& text) {
  platform::MsgBox(text, platform::Buttons::OK, platform::Icon::Exclamation);
}

std::string_view WithoutMark(std::string_view bytes) {
  if (bytes.starts_with(platform::kUtf8Mark)) bytes.remove_prefix(platform::kUtf8Mark.size());
  return bytes;
}

}  // namespace

std::string TextEditor_GET_FilterPattern(std::string_view label) {
  const std::size_t open = label.find('(');
  const std::size_t start = open == std::string_view::npos ? 0 : open + 1;
  // Five characters hold a pattern such as "*.PRJ". A shorter one brings its bracket along,
  // "(*.*)" giving "*.*)", which the erase below removes. A label without a bracket gives its own
  // first five characters.
  std::string pattern(label.substr(std::min(start, label.size()), 5));
  std::erase(pattern, ')');
  return pattern;
}

std::string TextEditor_GET_DialogFilter(std::string_view label) {
  return std::string(label) + "|" + TextEditor_GET_FilterPattern(label);
}

bool TextEditor_IS_TaggedFileFilter(std::string_view filter) {
  static constexpr std::array<std::string_view, 6> kTaggedTypes = {"PRJ", "EDI", "CAL",
                                                                   "PAC", "CTL", "ALI"};
  if (filter.size() < 3) return false;
  // The comparison is case-sensitive: "*.PRJ" matches, "*.prj" does not.
  const std::string_view last = filter.substr(filter.size() - 3);
  return std::find(kTaggedTypes.begin(), kTaggedTypes.end(), last) != kTaggedTypes.end();
}

std::string TextEditor_TO_BoxText(std::string_view fileBytes) {
  std::string text;
  text.reserve(fileBytes.size());
  platform::LineCursor lines(fileBytes);
  std::string_view line;
  for (bool first = true; lines.Next(line); first = false) {
    // The break goes before each line but the first, so "a\r\nb" becomes "a\nb" with nothing added
    // at its end.
    if (!first) text += '\n';
    text += line;
  }
  // The lines leave out the end of the last line; the box keeps it.
  if (!fileBytes.empty() && (fileBytes.back() == '\n' || fileBytes.back() == '\r')) text += '\n';
  return text;
}

std::string TextEditor_TO_FileText(std::string_view boxText) {
  std::string bytes;
  // The extra sixteenth leaves room for the added '\r' characters when lines average sixteen
  // characters or more; shorter lines only make the string grow.
  bytes.reserve(boxText.size() + boxText.size() / 16);
  for (const char c : boxText) {
    if (c == '\n') {
      bytes += "\r\n";
    } else {
      bytes += c;
    }
  }
  return bytes;
}

bool TextEditor_DECLARES_Utf8(std::string_view text) {
  text = WithoutMark(text);
  // A declaration is a line's worth; the look stays off the rest of a large file.
  constexpr std::size_t kDeclarationLimit = 1024;
  text = text.substr(0, kDeclarationLimit);
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  // The blank after the five characters of "<?xml" keeps out longer names such as
  // "<?xml-stylesheet". The size is tested first, so that index 5 exists.
  if (!text.starts_with("<?xml") || text.size() < 6 || !isSpace(text[5])) return false;
  const std::size_t end = text.find("?>");
  if (end == std::string_view::npos) return false;
  const std::string_view declaration = text.substr(0, end);
  for (std::size_t at = declaration.find("encoding"); at != std::string_view::npos;
       at = declaration.find("encoding", at + 1)) {
    // The match must be a name of its own, not the tail of a longer one. Index at - 1 exists, as
    // the declaration begins with "<?xml".
    if (!isSpace(declaration[at - 1])) continue;
    std::size_t i = at + 8;
    while (i < declaration.size() && isSpace(declaration[i])) ++i;
    if (i >= declaration.size() || declaration[i] != '=') continue;
    ++i;
    while (i < declaration.size() && isSpace(declaration[i])) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) continue;
    // The value ends at the same kind of quote that opened it; an unclosed value counts as no
    // declaration.
    const std::size_t close = declaration.find(declaration[i], i + 1);
    if (close == std::string_view::npos) return false;
    return platform::ToUpper1252(declaration.substr(i + 1, close - i - 1)) == "UTF-8";
  }
  return false;
}

namespace {

bool LoadFile(const std::string& path, platform::RichTextBox& box) {
  if (!platform::FileExists(path)) {
    ReportFile("The file '" + path + "' doesn't exist.");
    return false;
  }
  const std::optional<std::string> bytes = platform::ReadFileBytes(path);
  if (!bytes) {
    ReportFile("Can not read the file '" + path + "'.");
    return false;
  }
  // The declaration alone picks the branch: a file with a UTF-8 mark but no declaration is loaded
  // as Windows-1252. A declared file must also hold valid UTF-8, or its bytes are shown
  // unconverted as NotUtf8.
  if (!TextEditor_DECLARES_Utf8(*bytes)) {
    box.SetText(TextEditor_TO_BoxText(*bytes));
    box.SetEncoding(platform::FileEncoding::Windows1252);
  } else if (std::string_view body = WithoutMark(*bytes); platform::IsUtf8(body)) {
    box.SetUtf8Text(TextEditor_TO_BoxText(body));
    // The body is a view into these bytes, so the text has to be set before they are moved into
    // the box, which keeps them for an unchanged save.
    box.SetEncoding(platform::FileEncoding::Utf8, std::move(*bytes));
  } else {
    box.SetText(TextEditor_TO_BoxText(*bytes));
    box.SetEncoding(platform::FileEncoding::NotUtf8);
  }
  box.SetFileName(path);
  return true;
}

}  // namespace

bool TextEditor_LOAD_File(const std::string& path, platform::RichTextBox& box) {
  if (path.empty()) {
    box.SetText({});
    box.SetEncoding(platform::FileEncoding::Windows1252);
    return true;
  }
  // The open's own road, whichever window asked (the viewer of a translation's
  // output too, once the translation is done): a file too large for the memory
  // left is told of by its name, and nothing is loaded.
  try {
    return LoadFile(path, box);
  } catch (...) {
    platform::ReportCaughtException("open the file '" + path + "'");
    return false;
  }
}

std::string TextEditor_GET_FileText(const platform::RichTextBox& box) {
  return box.Encoding() == platform::FileEncoding::Utf8 ? box.Utf8Text() : box.Text();
}

void TextEditor_SET_FileText(platform::RichTextBox& box, std::string_view text) {
  if (box.Encoding() == platform::FileEncoding::Utf8) {
    box.SetUtf8Text(text);
  } else {
    box.SetText(text);
  }
}

std::string TextEditor_TO_SavedBytes(const platform::RichTextBox& box, std::string_view text) {
  switch (box.Encoding()) {
    case platform::FileEncoding::Utf8: {
      const std::string& file = box.Utf8FileBytes();
      // Unchanged text gives back the file's own bytes. Rebuilding them would turn bare '\n' line
      // ends into "\r\n".
      if (text == TextEditor_TO_BoxText(WithoutMark(file))) return file;
      if (TextEditor_DECLARES_Utf8(text)) {
        // The mark was taken off on loading and is not in the text, so the kept file bytes tell
        // whether to write one.
        const bool marked = file.starts_with(platform::kUtf8Mark);
        return (marked ? std::string(platform::kUtf8Mark) : std::string()) +
               TextEditor_TO_FileText(text);
      }
      // Without its declaration the file is read as Windows-1252 from now on.
      return TextEditor_TO_FileText(platform::Utf8ToCp1252(text));
    }
    case platform::FileEncoding::NotUtf8:
      // This text was never converted on loading, so it is written without conversion too;
      // encoding it again would alter its bytes above 127.
      return TextEditor_TO_FileText(text);
    case platform::FileEncoding::Windows1252:
      break;
  }
  if (!TextEditor_DECLARES_Utf8(text)) return TextEditor_TO_FileText(text);
  // A declaration typed into a Windows-1252 text: the characters go as it says.
  // A mark before it stands as the mark's three bytes.
  const bool marked = text.starts_with(platform::kUtf8Mark);
  // The mark is taken off before the conversion and put back after it. Converted as three
  // Windows-1252 characters, it would grow to six bytes and no longer be a mark.
  return (marked ? std::string(platform::kUtf8Mark) : std::string()) +
         TextEditor_TO_FileText(platform::Cp1252ToUtf8(WithoutMark(text)));
}

bool TextEditor_SAVE_File(const std::string& path, const platform::RichTextBox& box) {
  return TextEditor_SAVE_Bytes(path, TextEditor_TO_SavedBytes(box, TextEditor_GET_FileText(box)));
}

bool TextEditor_SAVE_Bytes(const std::string& path, std::string_view fileBytes) {
  if (platform::WriteFileBytes(path, fileBytes)) return true;
  ReportFile("Can not write the file '" + path + "'.");
  return false;
}

void TextEditor_SELECT_All(platform::RichTextBox& box) {
  box.SetSel(0, box.TextLength());
}

void TextEditor_PASTE_Clipboard(platform::RichTextBox& box) {
  // Clipboard text gets the same '\n' line ends as a loaded file, so a later save does not double
  // the '\r'.
  box.ReplaceSel(TextEditor_TO_BoxText(platform::Clipboard().GetText()));
}

void TextEditor_CUT_Selection(platform::RichTextBox& box) {
  // The copy comes first, because replacing the selection removes the text to be copied.
  platform::Clipboard().SetText(box.SelText());
  box.ReplaceSel({});
}

void TextEditor_COPY_Selection(platform::RichTextBox& box) {
  platform::Clipboard().SetText(box.SelText());
}

void TextEditor_CLEAR_Selection(platform::RichTextBox& box) {
  box.ReplaceSel({});
}

int TextEditor_GET_CaretLine(const platform::RichTextBox& box) {
  return box.LineFromChar(box.SelStart()) + 1;
}

int TextEditor_GET_CaretColumn(const platform::RichTextBox& box) {
  const int caret = box.SelStart();
  // Counted from 1 within the line: a caret at 12 on a line that begins at 10 is in column 3.
  return caret - box.LineIndex(box.LineFromChar(caret)) + 1;
}

}  // namespace marquill
