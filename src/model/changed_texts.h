#pragma once
// What a writer could not keep as it was.  A point's name that does not fit
// refuses the whole file; a descriptive text (a remark, a carried line) never
// does: it goes out in the nearest form its reader takes back as itself, and
// the user hears of it once a file, after the file is written: for each reason,
// which points and chains it touched, by name, so that each can be found, and
// the first text it changed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marquill {

// A text as a message shows it: a carried line (or a point's name from another
// format) may be hundreds of megabytes long, and the message shows its start.
// A line end (CR LF, a lone CR or LF) is shown as one mark, "\xB6", and counts
// as one character: messages quote their texts, and a line end inside the
// quotes would break them across the message's lines, as if the text ended
// there.
std::string ShownInMessage(std::string_view text);

// A text and what it became, as the notice shows them: each whole when short,
// else a stretch of each around where they first differ, so that a change past
// the start of a long text is seen; line ends as ShownInMessage shows them.
struct ShownChange {
  std::string before;
  std::string after;  // empty: the text was left out
};
ShownChange ShownChangeOf(std::string_view before, std::string_view after);

// Whose text changed: the file's header, a point or a chain, by its name and by
// its place in its list (from 0).  The place tells two owners apart: points of
// one name (or of none, or of names alike as far as a message shows them) are
// each a point of their own.  An owner without a name is named by its place
// ("5th in the point list"), which is how the user finds it.
struct TextOwner {
  enum class Kind { Header, Point, Chain };
  Kind kind = Kind::Header;
  std::string_view name;
  std::size_t place = 0;

  static TextOwner Header() { return {}; }
  static TextOwner Point(std::string_view name, std::size_t place) {
    return {Kind::Point, name, place};
  }
  static TextOwner Chain(std::string_view name, std::size_t place) {
    return {Kind::Chain, name, place};
  }
};

class ChangedTexts {
 public:
  // How many owners a reason names before it counts those past them, by kind.
  static constexpr std::size_t kNamed = 10;

  // `why` says in the user's terms what became of the text and why, as it
  // follows the names of its owners: "the feature code was cut to the 13
  // columns a summary index file has for one".  Notes of the same `why` are
  // told together; `after` empty means that the text was left out.  A writer
  // notes a record's texts one after another: a record is named (or counted
  // among the more) once for each reason, however many of its texts it noted.
  void Note(const TextOwner& owner, std::string_view why, std::string_view before,
            std::string_view after);

  std::size_t Count() const { return count_; }

  // Whether a note of `why` would be the one the message shows of it (the
  // first): a writer for which the text as it went out is dear to make (a long
  // description laid out again) makes it only then, and notes the others with
  // any text after.
  bool Shows(std::string_view why) const;

  // The message's text, empty when nothing was noted.
  std::string Text(std::string_view path) const;

  // One message, when anything was noted: "Texts Changed", the information icon.
  void Tell(std::string_view path) const;

 private:
  struct Owner {
    TextOwner::Kind kind;
    std::string name;  // as the notice shows it
  };
  struct Reason {
    std::string why;
    ShownChange first;          // the first text, as the notice shows it
    std::vector<Owner> owners;  // the first kNamed
    // The owners past them, by kind.
    bool moreHeader = false;
    std::size_t morePoints = 0;
    std::size_t moreChains = 0;
    bool header = false;  // the header is among the owners
    // The point or chain of the last note, when there was one.
    TextOwner::Kind lastKind = TextOwner::Kind::Header;
    std::size_t lastPlace = 0;
  };
  std::size_t count_ = 0;
  std::vector<Reason> reasons_;
};

}  // namespace marquill
