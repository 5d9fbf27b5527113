#include "model/changed_texts.h"

#include <cstdint>

#include "platform/messages.h"
#include "platform/numbers.h"

namespace marquill {

namespace {

constexpr std::size_t kShownLength = 60;

}  // namespace

std::string ShownInMessage(std::string_view text) {
  if (text.size() <= kShownLength) return std::string(text);
  return std::string(text.substr(0, kShownLength)) + "...";
}

void ChangedTexts::Note(std::string_view where, std::string_view before, std::string_view after) {
  if (count_++ > 0) return;
  where_ = where;
  before_ = ShownInMessage(before);
  after_ = ShownInMessage(after);
}

void ChangedTexts::Tell(std::string_view path) const {
  if (count_ == 0) return;
  std::string text = "The file '" + std::string(path) + "' was written, but ";
  text += count_ == 1 ? std::string("one text")
                      : platform::FormatInteger(static_cast<std::int64_t>(count_)) + " texts";
  text += count_ == 1 ? " could not be written as it was: it was written as it reads back."
                      : " could not be written as they were: each was written as it reads back.";
  text += "\r\nThe first, in " + where_ + ": '" + before_ + "' ";
  text += after_.empty() ? std::string("was left out.") : "was written as '" + after_ + "'.";
  platform::MsgBox(text, platform::Buttons::OK, platform::Icon::Information, "Texts Changed");
}

}  // namespace marquill
