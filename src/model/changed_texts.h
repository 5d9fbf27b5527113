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
std::string ShownInMessage(std::string_view text);

// Whose text changed: the file's header, a point or a chain, by its name.
struct TextOwner {
  enum class Kind { Header, Point, Chain };
  Kind kind = Kind::Header;
  std::string_view name;

  static TextOwner Header() { return {}; }
  static TextOwner Point(std::string_view name) { return {Kind::Point, name}; }
  static TextOwner Chain(std::string_view name) { return {Kind::Chain, name}; }
};

class ChangedTexts {
 public:
  // How many owners a reason names before it says how many more there are.
  static constexpr std::size_t kNamed = 10;

  // `why` says in the user's terms what became of the text and why, as it
  // follows the names of its owners: "the feature code was cut to the 13
  // columns a summary index file has for one".  Notes of the same `why` are
  // told together; `after` empty means that the text was left out.
  void Note(const TextOwner& owner, std::string_view why, std::string_view before,
            std::string_view after);

  std::size_t Count() const { return count_; }

  // The message's text, empty when nothing was noted.
  std::string Text(std::string_view path) const;

  // One message, when anything was noted: "Texts Changed", the information icon.
  void Tell(std::string_view path) const;

 private:
  struct Owner {
    TextOwner::Kind kind;
    std::string name;
  };
  struct Reason {
    std::string why;
    std::string before;  // the first text, as the message shows it
    std::string after;
    std::vector<Owner> owners;  // the first kNamed
    std::size_t more = 0;       // owners past them
    Owner last;                 // the owner of the last note
  };
  std::size_t count_ = 0;
  std::vector<Reason> reasons_;
};

}  // namespace marquill
