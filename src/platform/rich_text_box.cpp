#include "platform/rich_text_box.h"

#include <algorithm>

namespace marquill::platform {

void MemoryRichTextBox::SetText(std::string_view text) {
  text_ = text;
  start_ = 0;
  length_ = 0;
}

void MemoryRichTextBox::SetSel(int start, int length) {
  const int size = TextLength();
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

int MemoryRichTextBox::LineFromChar(int position) const {
  const auto end = text_.begin() + std::clamp(position, 0, TextLength());
  return static_cast<int>(std::count(text_.begin(), end, '\n'));
}

int MemoryRichTextBox::LineIndex(int line) const {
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
