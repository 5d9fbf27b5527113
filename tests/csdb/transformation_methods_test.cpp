// The transformation method list: three groups of fixed names whose every
// character the conversion engine matches.

#include "csdb/transformation_methods.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "csdb/datum_db.h"

namespace marquill {
namespace {

TEST(TransformationMethodsTest, GroupsHoldTheirNamesInListOrder) {
  struct Group {
    const char* type;
    std::size_t count;
    const char* first;
    const char* last;
  };
  const Group groups[] = {
      {kDatumTypeHorizontal, 100, "NADCON NAD 27 to NAD 83",
       "NADCON Wyoming HPGN to NAD 83 (1986)"},
      {kDatumTypeVertical, 10, "VERTCON NGVD 29 to NAVD 88", "GEOID09 NAVD 88 to NAD 83"},
      {kDatumType3D, 15, "GEOID99 NAD 83 to NAVD 88",
       "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"},
  };
  std::set<std::string> distinct;
  for (const Group& group : groups) {
    SCOPED_TRACE(group.type);
    const auto& names = TransformationMethodList(group.type);
    ASSERT_EQ(names.size(), group.count);
    EXPECT_EQ(names.front(), group.first);
    EXPECT_EQ(names.back(), group.last);
    distinct.insert(names.begin(), names.end());
  }
  // The eight GEOID99 to GEOID09 names stand in two groups.
  EXPECT_EQ(distinct.size(), 117u);
  EXPECT_TRUE(TransformationMethodList("").empty());
  EXPECT_TRUE(TransformationMethodList("horizontal").empty());
}

TEST(TransformationMethodsTest, NamesAreMatchedCharacterForCharacter) {
  const auto& horizontal = TransformationMethodList(kDatumTypeHorizontal);
  EXPECT_EQ(horizontal[3], "NADCON Alabama HPGN to NAD 83 (1996)");
  // The qualifier follows "HPGN" forward and ends the reverse name; the degree
  // sign is the one Windows-1252 byte.
  EXPECT_EQ(horizontal[8], "NADCON NAD 83 (1986) to California HPGN (Above 37\xB0 Latitude)");
  EXPECT_EQ(horizontal[9], "NADCON California HPGN to NAD 83 (1986) (Above 37\xB0 Latitude)");
  EXPECT_EQ(horizontal[77], "NADCON Samoa (Western Islands) HPGN to NAD 83 (1986)");
  EXPECT_EQ(TransformationMethodList(kDatumType3D)[9], "GEOID12A NAVD 88 to NAD 83");

  EXPECT_TRUE(IS_TransformationMethod("GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007) - CONUS"));
  EXPECT_TRUE(IS_TransformationMethod("VERTCON NAVD 88 to NGVD 29"));
  EXPECT_FALSE(IS_TransformationMethod("nadcon NAD 27 to NAD 83"));
  EXPECT_FALSE(
      IS_TransformationMethod("NADCON NAD 83 (1986) to California HPGN (Above 37 Latitude)"));
  EXPECT_FALSE(IS_TransformationMethod("NADCON NAD 27 to NAD 83 "));
  EXPECT_FALSE(IS_TransformationMethod(""));
}

}  // namespace
}  // namespace marquill
