#pragma once
// The round-trip harnesses' own model of the one notice of texts written in
// another form, written from what the user must read, apart from the program's
// notice code: every note is kept, and the text is laid out at the end.
//
// For each reason, in the order it first arose: the header, then the points,
// then the chains it touched, each record once however many of its texts
// changed and whatever its name (two points of one name are two), by name in
// the order first noted (a record without a name as "5th in the point list"),
// ten at most, then how many records more of each kind ("1 more point and 3
// chains"); and the first text as it stood and as it went out: whole when
// short, else sixty characters of each from twenty before where they first
// differ (from the start when that lies within the first sixty), with "..."
// where more stood before or after.  Nothing inside the notice's quotes breaks
// its lines: every line end (CR LF, a lone CR or LF) is one pilcrow, and one
// character of the sixty.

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
    std::string text = "The file '" + Marked(path) + "' was written, but ";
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
      // The records past the ten, by kind, and the words that count them.
      std::size_t past[3] = {0, 0, 0};
      bool namedOf[3] = {false, false, false};
      for (std::size_t k = 0; k < records.size(); ++k) {
        if (k < named) {
          namedOf[records[k]->kind] = true;
        } else {
          ++past[records[k]->kind];
        }
      }
      std::vector<std::string> more;
      if (past[kHeader] > 0) more.push_back("the header");
      for (const Kind kind : {kPoint, kChain}) {
        if (past[kind] == 0) continue;
        more.push_back(std::to_string(past[kind]) + (namedOf[kind] ? " more " : " ") +
                       (kind == kPoint ? "point" : "chain") + (past[kind] > 1 ? "s" : ""));
      }
      std::string owners;
      for (const Kind kind : {kHeader, kPoint, kChain}) {
        std::vector<std::string> names;
        for (std::size_t k = 0; k < named; ++k) {
          if (records[k]->kind == kind) names.push_back("'" + NameOf(*records[k]) + "'");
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
          if (k > 0) owners += k + 1 < names.size() || !more.empty() ? ", " : " and ";
          owners += names[k];
        }
      }
      for (std::size_t k = 0; k < more.size(); ++k) {
        owners += k + 1 < more.size() ? ", " : " and ";
        owners += more[k];
      }
      if (owners[0] >= 'a' && owners[0] <= 'z') owners[0] = static_cast<char>(owners[0] - 32);
      const Noted& first = *records.front();
      const auto [before, after] = Around(Marked(first.before), Marked(first.after));
      text += "\r\n\r\n" + owners + ": " + Marked(why) + ".  The first: '" + before + "' ";
      text += first.after.empty() ? "was left out." : "was written as '" + after + "'.";
    }
    return text;
  }

  // A text as a message shows it: each line end one pilcrow, its start when it
  // is long.
  static std::string Shown(std::string_view text) { return Start(Marked(text)); }

 private:
  struct Noted {
    Kind kind;
    std::size_t record;
    std::string name;
    std::string why;
    std::string before;
    std::string after;
  };

  // A text with each of its line ends one pilcrow (Windows-1252).
  static std::string Marked(std::string_view text) {
    std::string marked;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] != '\r' && text[at] != '\n') {
        marked += text[at];
        continue;
      }
      marked += '\xB6';
      if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    }
    return marked;
  }

  // "5th in the point list": 11th to 13th of each hundred end in "th".
  static std::string NameOf(const Noted& note) {
    if (!note.name.empty()) return Start(Marked(note.name));
    const std::size_t n = note.record + 1;
    std::string suffix = "th";
    if (n % 100 < 11 || n % 100 > 13) {
      if (n % 10 == 1) suffix = "st";
      if (n % 10 == 2) suffix = "nd";
      if (n % 10 == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix +
           (note.kind == kPoint ? " in the point list" : " in the chain list");
  }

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
