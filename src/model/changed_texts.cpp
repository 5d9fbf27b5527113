#include "model/changed_texts.h"

#include <cstdint>

#include "platform/messages.h"
#include "platform/numbers.h"

namespace marquill {

namespace {

constexpr std::size_t kShownLength = 60;
// How much of a long text a message shows before the place where it changed.
constexpr std::size_t kShownBeforeChange = 20;
// A line end as the notice shows it: the pilcrow of Windows-1252.
constexpr char kLineEndShown = '\xB6';

std::string Counted(std::size_t count) {
  return platform::FormatInteger(static_cast<std::int64_t>(count));
}

// "A", "A and B", "A, B and C"; "A, B, C" when more follow.
std::string Listed(const std::vector<std::string>& items, bool moreFollow = false) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 == items.size() && !moreFollow ? " and " : ", ";
    text += items[k];
  }
  return text;
}

// A text a character at a time as the notice shows it, each line end one mark:
// the text is never copied whole, for it may be hundreds of megabytes long.
class ShownCharacters {
 public:
  explicit ShownCharacters(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }

  // Not at the end.
  char Next() {
    const char c = text_[at_++];
    if (c == '\n') return kLineEndShown;
    if (c != '\r') return c;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    return kLineEndShown;
  }

  // Up to kShownLength characters, with "..." when more follow.
  std::string Stretch() {
    std::string shown;
    while (shown.size() < kShownLength && !AtEnd()) shown += Next();
    if (!AtEnd()) shown += "...";
    return shown;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// "1st", "2nd", "3rd", "4th", ..., "11th", "12th", "13th", ..., "21st".
std::string Ordinal(std::size_t n) {
  const char* suffix = "th";
  if (n % 100 / 10 != 1) {
    suffix = n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  }
  return Counted(n) + suffix;
}

// A point's or a chain's name as the notice shows it: one without a name by its
// place, as the user counts it.
std::string ShownName(const TextOwner& owner) {
  if (owner.kind == TextOwner::Kind::Header) return {};
  if (!owner.name.empty()) return ShownInMessage(owner.name);
  return Ordinal(owner.place + 1) +
         (owner.kind == TextOwner::Kind::Point ? " in the point list" : " in the chain list");
}

// A text the notice tells in its own words (the path, why), with the line ends
// it may carry from the user (a delimiter, a prefix) shown as marks.
std::string WithLineEndsShown(std::string_view text) {
  std::string shown;
  for (ShownCharacters each(text); !each.AtEnd();) shown += each.Next();
  return shown;
}

// "1 more point", "2 chains": how many of a kind past those named, "more" when
// some of the kind were named.
std::string Many(std::size_t count, std::string_view kind, bool named) {
  return Counted(count) + (named ? " more " : " ") + std::string(kind) + (count == 1 ? "" : "s");
}

}  // namespace

std::string ShownInMessage(std::string_view text) {
  return ShownCharacters(text).Stretch();
}

ShownChange ShownChangeOf(std::string_view before, std::string_view after) {
  if (after.empty()) return {ShownInMessage(before), {}};
  ShownCharacters b(before);
  ShownCharacters a(after);
  std::size_t same = 0;
  while (!b.AtEnd() && !a.AtEnd() && b.Next() == a.Next()) ++same;
  if (same < kShownLength) return {ShownInMessage(before), ShownInMessage(after)};
  // Both begin alike past what a message shows of them: each from a little
  // before the change, so that the two stretches show it side by side.
  const auto stretch = [from = same - kShownBeforeChange](std::string_view text) {
    ShownCharacters shown(text);
    for (std::size_t k = 0; k < from; ++k) shown.Next();
    return "..." + shown.Stretch();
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
    if (owner.kind == reason->lastKind && owner.place == reason->lastPlace) return;
    reason->lastKind = owner.kind;
    reason->lastPlace = owner.place;
  }
  if (reason->owners.size() < kNamed) {
    reason->owners.push_back({owner.kind, ShownName(owner)});
    return;
  }
  switch (owner.kind) {
    case TextOwner::Kind::Header:
      reason->moreHeader = true;
      break;
    case TextOwner::Kind::Point:
      ++reason->morePoints;
      break;
    case TextOwner::Kind::Chain:
      ++reason->moreChains;
      break;
  }
}

std::string ChangedTexts::Text(std::string_view path) const {
  if (count_ == 0) return {};
  std::string text = "The file '" + WithLineEndsShown(path) + "' was written, but ";
  text += count_ == 1 ? std::string("one text") : Counted(count_) + " texts";
  text += count_ == 1 ? " could not be written as it was." : " could not be written as they were.";
  for (const Reason& reason : reasons_) {
    std::vector<std::string> points;
    std::vector<std::string> chains;
    for (const Owner& owner : reason.owners) {
      if (owner.kind == TextOwner::Kind::Point) points.push_back("'" + owner.name + "'");
      if (owner.kind == TextOwner::Kind::Chain) chains.push_back("'" + owner.name + "'");
    }
    // Those past the named, by kind: "more" of a kind of which some were named.
    std::vector<std::string> more;
    if (reason.moreHeader) more.push_back("the header");
    if (reason.morePoints > 0) more.push_back(Many(reason.morePoints, "point", !points.empty()));
    if (reason.moreChains > 0) more.push_back(Many(reason.moreChains, "chain", !chains.empty()));
    // The named by kind, the header first; the last "and" is the whole list's.
    std::vector<std::string> groups;
    if (reason.header && !reason.moreHeader) groups.push_back("the header");
    const auto group = [&](const char* one, const char* many,
                           const std::vector<std::string>& names) {
      if (names.empty()) return;
      groups.push_back((names.size() == 1 ? one : many) + Listed(names, !more.empty()));
    };
    group("point ", "points ", points);
    group("chain ", "chains ", chains);
    std::string owners;
    for (std::size_t k = 0; k < groups.size(); ++k) owners += (k > 0 ? ", " : "") + groups[k];
    if (!more.empty()) owners += (more.size() == 1 ? " and " : ", ") + Listed(more);
    owners[0] = static_cast<char>(owners[0] - ('a' <= owners[0] && owners[0] <= 'z' ? 32 : 0));
    text += "\r\n\r\n" + owners + ": " + WithLineEndsShown(reason.why) + ".  The first: '" +
            reason.first.before + "' ";
    text += reason.first.after.empty() ? std::string("was left out.")
                                       : "was written as '" + reason.first.after + "'.";
  }
  return text;
}

void ChangedTexts::Tell(std::string_view path) const {
  if (count_ == 0) return;
  platform::MsgBox(Text(path), platform::Buttons::OK, platform::Icon::Information, "Texts Changed");
}

}  // namespace marquill
