/*
 * Keeps the text and its selection as plain byte offsets, with start_ and start_ + length_ inside
 * text_. SetText resets the selection, SetSel clamps it, and the replacing methods move it along
 * with the edit. UTF-8 is converted on the way in and out, so the offsets count single bytes
 * throughout.
 */
#include "platform/rich_text_box.h"

#include <algorithm>

#include "platform/encoding.h"

namespace marquill::platform {

void MemoryRichTextBox::SetText(std::string_view text) {
  text_ = text;
  start_ = 0;
  length_ = 0;
}

std::string MemoryRichTextBox::Utf8Text() const {
  return Cp1252ToUtf8(text_);
}

void MemoryRichTextBox::SetUtf8Text(std::string_view text) {
  SetText(Utf8ToCp1252(text));
}

void MemoryRichTextBox::SetSel(int start, int length) {
  const int size = TextLength();
  // The start is clamped first so that size - start_ cannot be negative: in a text of 10,
  // SetSel(8, 5) selects 2.
  start_ = std::clamp(start, 0, size);
  length_ = std::clamp(length, 0, size - start_);
}

std::string MemoryRichTextBox::SelText() const {
  return text_.substr(static_cast<std::size_t>(start_), static_cast<std::size_t>(length_));
}

void MemoryRichTextBox::ReplaceSel(std::string_view text) {
  text_.replace(static_cast<std::size_t>(start_), static_cast<std::size_t>(length_), text);
  start_ += static_cast<int>(text.size());
  length_ = 0;
}

void MemoryRichTextBox::ReplaceRanges(const std::vector<int>& starts, int length,
                                      std::string_view text) {
  const int shift = static_cast<int>(text.size()) - length;
  // Where a position of the old text stands in the new one: moved by the ranges
  // before it, and after the new text of a range that holds it or that it
  // touches.
  auto moved = [&](int position) {
    // With starts {0, 3}, length 1 and a text of 2, position 4 gains 1 from the first range, then
    // 3 - 4 + 2 from the second, giving 6.
    int result = position;
    for (const int start : starts) {
      if (position < start) break;
      if (position <= start + length) {
        result += start - position + static_cast<int>(text.size());
        break;
      }
      result += shift;
    }
    return result;
  };
  std::string changed;
  changed.reserve(text_.size() + starts.size() * text.size());
  std::size_t from = 0;
  for (const int start : starts) {
    changed.append(text_, from, static_cast<std::size_t>(start) - from);
    changed.append(text);
    from = static_cast<std::size_t>(start + length);
  }
  // append throws for a position beyond the text, hence the min.
  changed.append(text_, std::min(from, text_.size()));
  // The end is worked out while start_ still holds its old value.
  const int end = moved(start_ + length_);
  start_ = moved(start_);
  length_ = end - start_;
  text_ = std::move(changed);
}

int MemoryRichTextBox::LineFromChar(int position) const {
  const auto end = text_.begin() + std::clamp(position, 0, TextLength());
  return static_cast<int>(std::count(text_.begin(), end, '\n'));
}

int MemoryRichTextBox::LineIndex(int line) const {
  // A text ending in "\n" has an empty last line, whose index is the text's length.
  if (line < 0) return -1;
  std::size_t position = 0;
  for (int i = 0; i < line; ++i) {
    const std::size_t end = text_.find('\n', position);
    if (end == std::string::npos) return -1;
    position = end + 1;
  }
  return static_cast<int>(position);
}

}  // namespace marquill::platform
