#include "shell/text_editor.h"

#include <algorithm>
#include <array>

#include "platform/clipboard.h"
#include "platform/messages.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

void ReportFile(const std::string& text) {
  platform::MsgBox(text, platform::Buttons::OK, platform::Icon::Exclamation);
}

}  // namespace

std::string TextEditor_GET_FilterPattern(std::string_view label) {
  const std::size_t open = label.find('(');
  const std::size_t start = open == std::string_view::npos ? 0 : open + 1;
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
  const std::string_view last = filter.substr(filter.size() - 3);
  return std::find(kTaggedTypes.begin(), kTaggedTypes.end(), last) != kTaggedTypes.end();
}

std::string TextEditor_TO_BoxText(std::string_view fileBytes) {
  std::string text;
  text.reserve(fileBytes.size());
  platform::LineCursor lines(fileBytes);
  std::string_view line;
  for (bool first = true; lines.Next(line); first = false) {
    if (!first) text += '\n';
    text += line;
  }
  // The lines leave out the end of the last line; the box keeps it.
  if (!fileBytes.empty() && (fileBytes.back() == '\n' || fileBytes.back() == '\r')) text += '\n';
  return text;
}

std::string TextEditor_TO_FileText(std::string_view boxText) {
  std::string bytes;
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

bool TextEditor_LOAD_File(const std::string& path, platform::RichTextBox& box) {
  if (path.empty()) {
    box.SetText({});
    return true;
  }
  if (!platform::FileExists(path)) {
    ReportFile("The file '" + path + "' doesn't exist.");
    return false;
  }
  const std::optional<std::string> bytes = platform::ReadFileBytes(path);
  if (!bytes) {
    ReportFile("Can not read the file '" + path + "'.");
    return false;
  }
  box.SetText(TextEditor_TO_BoxText(*bytes));
  box.SetFileName(path);
  return true;
}

bool TextEditor_SAVE_File(const std::string& path, const platform::RichTextBox& box) {
  return TextEditor_SAVE_Bytes(path, TextEditor_TO_FileText(box.Text()));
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
  box.ReplaceSel(TextEditor_TO_BoxText(platform::Clipboard().GetText()));
}

void TextEditor_CUT_Selection(platform::RichTextBox& box) {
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
  return caret - box.LineIndex(box.LineFromChar(caret)) + 1;
}

}  // namespace marquill
