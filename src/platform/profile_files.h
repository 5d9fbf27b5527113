#pragma once
// Profile (.ini) files with the rules of the Windows profile functions that the
// coordinate-system database and the ASCII layouts were written by:
//
// - "[name]" opens a section (blanks before the "[" allowed; the name runs to the
//   last "]" of the line); "key=value" lines belong to the section above them.
//   Lines before the first section, blank lines and ";" comments are kept but
//   never read.
// - Section and key names are matched without regard to case (Windows-1252
//   letters) and without the blanks around them; values lose their surrounding
//   blanks, and then a pair of quotes ("..." or '...') around them.  Where a name
//   stands twice, the first one counts.
// - A missing or unreadable file reads as a file without sections.
// - A write replaces the value of an existing key in its line, or adds the key
//   after the last line of its section, or adds the section at the end of the file.
//   Every other line stays as it was, in its place; lines are written back with
//   CR LF through a temporary file renamed over the file, so a failed write leaves
//   the file as it was.
// - A write that cannot be done is told to the user in a message that names the
//   file, and gives false: a file that cannot be written or that exists but cannot
//   be read or is in UTF-16 (it would otherwise be replaced by what little we know
//   of it), and a name or value the format cannot hold (a line break; a key
//   with "=" or that begins with "[" or ";"; an empty name).
//
// Texts are Windows-1252 bytes throughout.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marquill::platform {

// A file as read at one moment, for callers that look up many values at once
// (a pick list of two thousand zones reads the file once, not once a zone).
class ProfileFile {
 public:
  static ProfileFile Read(const std::string& path);

  // Every section name in file order, also a name that stands twice.
  const std::vector<std::string>& SectionNames() const { return names_; }
  // The value of the key; nothing when the section or the key is missing.  A key
  // line without "=" has the empty value.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  std::vector<std::string> names_;
  std::vector<std::vector<Entry>> entries_;  // per section, in file order
  std::unordered_map<std::string, std::size_t> firstSection_;  // upper-cased name
};

struct ProfileEntry {
  std::string key;
  std::string value;
};

// One value read afresh from the file; nothing when the file, the section or the
// key is missing.
std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                            std::string_view key);

// The section names of the file in file order; none for a missing file.
std::vector<std::string> ReadProfileSectionNames(const std::string& path);

// Writes one key, creating the file, the section or the key when missing.
bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value);

// Writes several keys of one section in one rewrite of the file, each exactly as
// WriteProfileValue would in turn; nothing is written when one cannot be.
bool WriteProfileValues(const std::string& path, std::string_view section,
                        const std::vector<ProfileEntry>& entries);

// As above, and in the same rewrite removes from the section every line of the
// keys `removedKeys` (matched as keys are) that is not among the entries written.
bool WriteProfileValues(const std::string& path, std::string_view section,
                        const std::vector<ProfileEntry>& entries,
                        const std::vector<std::string>& removedKeys);

// Removes every section of that name with all its lines.  A missing file or
// section is no error.
bool DeleteProfileSection(const std::string& path, std::string_view section);

}  // namespace marquill::platform
