/*
 * Checks the table of record tags and the splitting of a record line, which takes its description
 * from that table. Tags are stored with their colon, and a description is found whether or not the
 * caller asks to keep the colon in the tag returned.
 */
#include "model/tag_dictionary.h"

#include <gtest/gtest.h>

#include <set>

namespace marquill {
namespace {

TEST(TagDictionaryTest, HoldsEachOfItsTagsOnce) {
  const auto tags = RecordTagDictionary();
  // Stops the test here on a wrong count, before front() and back() are used. A tag added to the
  // table changes this number and the one checked against the set, which drops repeats.
  ASSERT_EQ(tags.size(), 208u);
  std::set<std::string_view> distinct;
  for (const RecordTag& entry : tags) {
    EXPECT_EQ(entry.Tag.back(), ':') << entry.Tag;
    EXPECT_FALSE(entry.Description.empty()) << entry.Tag;
    distinct.insert(entry.Tag);
  }
  EXPECT_EQ(distinct.size(), 208u);
  EXPECT_EQ(tags.front().Tag, "++:");
  EXPECT_EQ(tags.back().Description, "Z Coordinate - Computed");
  EXPECT_EQ(DESCRIBE_RecordTag("_E:"), "Superelevation Rate");
  // As the family spells it.
  EXPECT_EQ(DESCRIBE_RecordTag("ZE:"), "Z Coordinate Standard Error Estiamte");
  EXPECT_EQ(DESCRIBE_RecordTag("EF:"), "Elevation (Sea Level) Factor");
}

TEST(TagDictionaryTest, SplitsARecordIntoTagValueAndDescription) {
  struct Case {
    std::string_view line;
    bool keepColon;
    std::string tag, value, description;
  };
  // The first colon divides the line, so "XC:12:30:45" keeps "12:30:45" as its value. Without a
  // colon all three results are empty. The value is trimmed but the tag is not, which is why "
  // PN:" has no description.
  const Case cases[] = {
      {"PN:1001", false, "PN", "1001", "Point Number"},
      {"PN:1001", true, "PN:", "1001", "Point Number"},
      {"HD: NAD 83 ", false, "HD", "NAD 83", "Horizontal Datum"},
      {"pn:1001", false, "pn", "1001", ""},  // case counts
      {"Comment:checked twice", true, "Comment:", "checked twice", ""},
      {"XC:12:30:45", false, "XC", "12:30:45", "X Coordinate - Known"},
      {"no colon here", true, "", "", ""},
      {"no colon here", false, "", "", ""},
      {":value", false, "", "value", ""},
      {":value", true, ":", "value", ""},
      {" PN:1", true, " PN:", "1", ""},  // the tag is kept as it stands
      {"++:", true, "++:", "", "Blank Fill"},
  };
  for (const Case& c : cases) {
    std::string tag = "x", value = "x", description = "x";
    SPLIT_TaggedRecord(c.line, tag, value, description, c.keepColon);
    EXPECT_EQ(tag, c.tag) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
    EXPECT_EQ(description, c.description) << c.line;
  }
}

}  // namespace
}  // namespace marquill
