#pragma once
// What a writer could not keep as it was.  A point's name that does not fit
// refuses the whole file; a descriptive text (a remark, a carried line) never
// does: it goes out in the nearest form its reader takes back as itself, and
// the user hears of it once a file, after the file is written, with the first
// such text named so that it can be found.

#include <cstddef>
#include <string>
#include <string_view>

namespace marquill {

// A text as a message shows it: a carried line (or a point's name from another
// format) may be hundreds of megabytes long, and the message shows its start.
std::string ShownInMessage(std::string_view text);

class ChangedTexts {
 public:
  // `where` names the record the way refusals do: "point 1 '100'", "the header",
  // "chain 2 'C7'".  Only the first change is kept in full; the rest are counted.
  void Note(std::string_view where, std::string_view before, std::string_view after);

  std::size_t Count() const { return count_; }

  // One message, when anything was noted: "Texts Changed", the information icon.
  void Tell(std::string_view path) const;

 private:
  std::size_t count_ = 0;
  std::string where_;
  std::string before_;
  std::string after_;
};

}  // namespace marquill
