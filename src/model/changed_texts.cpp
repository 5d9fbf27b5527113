#include "model/changed_texts.h"

#include <cstdint>

#include "platform/messages.h"
#include "platform/numbers.h"

namespace marquill {

namespace {

constexpr std::size_t kShownLength = 60;
// How much of a long text a message shows before the place where it changed.
constexpr std::size_t kShownBeforeChange = 20;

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

ShownChange ShownChangeOf(std::string_view before, std::string_view after) {
  if (after.empty()) return {ShownInMessage(before), {}};
  std::size_t same = 0;
  while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
  if (same < kShownLength) return {ShownInMessage(before), ShownInMessage(after)};
  // Both begin alike past what a message shows of them: each from a little
  // before the change, so that the two stretches show it side by side.
  const std::size_t from = same - kShownBeforeChange;
  const auto stretch = [from](std::string_view text) {
    std::string shown = "..." + std::string(text.substr(from, kShownLength));
    if (text.size() > from + kShownLength) shown += "...";
    return shown;
  };
  return {stretch(before), stretch(after)};
}

bool ChangedTexts::Shows(std::string_view why) const {
  for (const Reason& reason : reasons_) {
    if (reason.why == why) return false;
  }
  return true;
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
    reason->first = ShownChangeOf(before, after);
  }
  if (owner.kind == TextOwner::Kind::Header) {
    if (reason->header) return;
    reason->header = true;
  } else {
    if (owner.record == reason->last) return;
    reason->last = owner.record;
  }
  if (reason->owners.size() < kNamed) {
    reason->owners.push_back({owner.kind, ShownInMessage(owner.name)});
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
    text +=
        "\r\n\r\n" + owners + ": " + reason.why + ".  The first: '" + reason.first.before + "' ";
    text += reason.first.after.empty() ? std::string("was left out.")
                                       : "was written as '" + reason.first.after + "'.";
  }
  return text;
}

void ChangedTexts::Tell(std::string_view path) const {
  if (count_ == 0) return;
  platform::MsgBox(Text(path), platform::Buttons::OK, platform::Icon::Information,
                   "Texts Changed");
}

}  // namespace marquill
