#pragma once
// The record tags of the tagged-record survey files and what each means, and the
// split of a record line into tag, value and description.

#include <span>
#include <string>
#include <string_view>

namespace marquill {

struct RecordTag {
  std::string_view Tag;  // with its colon: "PN:"
  std::string_view Description;
};

// The 208 tags of the tagged-record family, in the order of their table.
std::span<const RecordTag> RecordTagDictionary();

// The description of a tag written with its colon (exactly, case included);
// empty for a tag that is not in the dictionary.
std::string_view DESCRIBE_RecordTag(std::string_view tag);

// Splits at the first ":": the tag is everything up to it (with the colon when
// keepColon), the value the rest without surrounding blanks, the description the
// dictionary's.  A line without ":" gives three empty texts.
void SPLIT_TaggedRecord(std::string_view line, std::string& tag, std::string& value,
                        std::string& description, bool keepColon);

}  // namespace marquill
