#pragma once
// The round-trip harnesses' own model of the one notice of texts written in
// another form, written from what the user must read, apart from the program's
// notice code: every note is kept, and the text is laid out at the end.
//
// For each reason, in the order it first arose: the header, then the points,
// then the chains it touched, each record once however many of its texts
// changed and whatever its name (two points of one name are two), by name in
// the order first noted, ten at most, then how many records more; and the first
// text as it stood and as it went out: whole when short, else sixty characters
// of each from twenty before where they first differ (from the start when that
// lies within the first sixty), with "..." where more stood before or after.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marquill::fuzz {

class NoticeModel {
 public:
  enum Kind { kHeader, kPoint, kChain };

  // `record` tells the records apart (a point's or chain's place in its list);
  // the header is one record.  `after` empty: the text was left out.
  void Note(Kind kind, std::size_t record, std::string_view name, std::string_view why,
            std::string_view before, std::string_view after) {
    notes_.push_back({kind, kind == kHeader ? 0 : record, std::string(name), std::string(why),
                      std::string(before), std::string(after)});
  }

  bool Any() const { return !notes_.empty(); }
  std::size_t Count() const { return notes_.size(); }

  std::string Text(std::string_view path) const {
    std::string text = "The file '" + std::string(path) + "' was written, but ";
    text += notes_.size() == 1
                ? std::string("one text could not be written as it was.")
                : std::to_string(notes_.size()) + " texts could not be written as they were.";
    std::vector<std::string> reasons;
    for (const Noted& note : notes_) {
      bool seen = false;
      for (const std::string& why : reasons) seen = seen || why == note.why;
      if (!seen) reasons.push_back(note.why);
    }
    for (const std::string& why : reasons) {
      // The records of the reason, each once, in the order first noted.
      std::vector<const Noted*> records;
      for (const Noted& note : notes_) {
        if (note.why != why) continue;
        bool seen = false;
        for (const Noted* r : records) {
          seen = seen || (r->kind == note.kind && r->record == note.record);
        }
        if (!seen) records.push_back(&note);
      }
      const std::size_t named = records.size() < 10 ? records.size() : 10;
      const std::size_t more = records.size() - named;
      std::string owners;
      for (const Kind kind : {kHeader, kPoint, kChain}) {
        std::vector<std::string> names;
        for (std::size_t k = 0; k < named; ++k) {
          if (records[k]->kind == kind) names.push_back("'" + Start(records[k]->name) + "'");
        }
        if (names.empty()) continue;
        if (!owners.empty()) owners += ", ";
        if (kind == kHeader) {
          owners += "the header";
          continue;
        }
        owners += kind == kPoint ? "point" : "chain";
        owners += names.size() > 1 ? "s " : " ";
        for (std::size_t k = 0; k < names.size(); ++k) {
          if (k > 0) owners += k + 1 < names.size() || more > 0 ? ", " : " and ";
          owners += names[k];
        }
      }
      if (more > 0) owners += " and " + std::to_string(more) + " more";
      if (owners[0] >= 'a' && owners[0] <= 'z') owners[0] = static_cast<char>(owners[0] - 32);
      const Noted& first = *records.front();
      const auto [before, after] = Around(first.before, first.after);
      text += "\r\n\r\n" + owners + ": " + why + ".  The first: '" + before + "' ";
      text += first.after.empty() ? "was left out." : "was written as '" + after + "'.";
    }
    return text;
  }

 private:
  struct Noted {
    Kind kind;
    std::size_t record;
    std::string name;
    std::string why;
    std::string before;
    std::string after;
  };

  // A name, or a text that begins alike in both, as a message shows it.
  static std::string Start(const std::string& text) {
    return text.size() > 60 ? text.substr(0, 60) + "..." : text;
  }

  struct Pair {
    std::string before;
    std::string after;
  };
  static Pair Around(const std::string& before, const std::string& after) {
    if (after.empty()) return {Start(before), ""};
    std::size_t same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
    if (same < 60) return {Start(before), Start(after)};
    const std::size_t from = same - 20;
    const auto cut = [from](const std::string& text) {
      return "..." + text.substr(from, 60) + (text.size() > from + 60 ? "..." : "");
    };
    return {cut(before), cut(after)};
  }

  std::vector<Noted> notes_;
};

}  // namespace marquill::fuzz
