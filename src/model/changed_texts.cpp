#include "model/changed_texts.h"

#include <cstdint>

#include "platform/messages.h"
#include "platform/numbers.h"

namespace marquill {

namespace {

constexpr std::size_t kShownLength = 60;

std::string Counted(std::size_t count) {
  return platform::FormatInteger(static_cast<std::int64_t>(count));
}

// "A", "A and B", "A, B and C"; "A, B, C" when more follow.
std::string Listed(const std::vector<std::string>& items, bool moreFollow) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 == items.size() && !moreFollow ? " and " : ", ";
    text += items[k];
  }
  return text;
}

}  // namespace

std::string ShownInMessage(std::string_view text) {
  if (text.size() <= kShownLength) return std::string(text);
  return std::string(text.substr(0, kShownLength)) + "...";
}

void ChangedTexts::Note(const TextOwner& owner, std::string_view why, std::string_view before,
                        std::string_view after) {
  ++count_;
  Reason* reason = nullptr;
  for (Reason& r : reasons_) {
    if (r.why == why) reason = &r;
  }
  if (reason == nullptr) {
    reason = &reasons_.emplace_back();
    reason->why = why;
    reason->before = ShownInMessage(before);
    reason->after = ShownInMessage(after);
  } else if (reason->last.kind == owner.kind && reason->last.name == ShownInMessage(owner.name)) {
    // A writer notes a record's texts one after another: one name is enough.
    return;
  }
  reason->last = {owner.kind, ShownInMessage(owner.name)};
  if (reason->owners.size() < kNamed) {
    reason->owners.push_back(reason->last);
  } else {
    ++reason->more;
  }
}

std::string ChangedTexts::Text(std::string_view path) const {
  if (count_ == 0) return {};
  std::string text = "The file '" + std::string(path) + "' was written, but ";
  text += count_ == 1 ? std::string("one text") : Counted(count_) + " texts";
  text += count_ == 1 ? " could not be written as it was." : " could not be written as they were.";
  for (const Reason& reason : reasons_) {
    // The owners by kind: the header, then points, then chains.
    std::vector<std::string> groups;
    for (const auto kind :
         {TextOwner::Kind::Header, TextOwner::Kind::Point, TextOwner::Kind::Chain}) {
      std::vector<std::string> names;
      for (const Owner& owner : reason.owners) {
        if (owner.kind == kind) names.push_back("'" + owner.name + "'");
      }
      if (names.empty()) continue;
      if (kind == TextOwner::Kind::Header) {
        groups.push_back("the header");
        continue;
      }
      const char* one = kind == TextOwner::Kind::Point ? "point " : "chain ";
      const char* many = kind == TextOwner::Kind::Point ? "points " : "chains ";
      groups.push_back((names.size() == 1 ? one : many) + Listed(names, reason.more > 0));
    }
    std::string owners;
    for (std::size_t k = 0; k < groups.size(); ++k) owners += (k > 0 ? ", " : "") + groups[k];
    if (reason.more > 0) owners += " and " + Counted(reason.more) + " more";
    owners[0] = static_cast<char>(owners[0] - ('a' <= owners[0] && owners[0] <= 'z' ? 32 : 0));
    text += "\r\n\r\n" + owners + ": " + reason.why + ".  The first: '" + reason.before + "' ";
    text += reason.after.empty() ? std::string("was left out.")
                                 : "was written as '" + reason.after + "'.";
  }
  return text;
}

void ChangedTexts::Tell(std::string_view path) const {
  if (count_ == 0) return;
  platform::MsgBox(Text(path), platform::Buttons::OK, platform::Icon::Information,
                   "Texts Changed");
}

}  // namespace marquill
