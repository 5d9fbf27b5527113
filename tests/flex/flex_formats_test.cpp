/*
 * Checks how column formats are kept as named sections of a text file: saving, loading, listing
 * and deleting them, plus the helpers that turn a delimiter word into its separator and split a
 * comma list. The tests that touch a file work in fresh temporary folders, so no section carries
 * over between cases. Saved formats are compared byte for byte and then loaded again, while
 * hand-written sections cover short, surplus and repeated entries.
 */
#include "flex/flex_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill::flex {
namespace {

// The cases below rely on these three columns carrying the order numbers 1, 2 and 3, which are
// stored as "Column Order=1,2,3".
FlexFormat CommaPlane() {
  FlexFormat format;
  format.Delimiter = kDelimiterComma;
  format.CoordinateType = kCoordTypePlane;
  for (const char* k : {kind::kPointId, kind::kNorthing, kind::kEasting})
    AddFormatColumn(format, k);
  return format;
}

// Deleting from a file that does not exist counts as success, and loading from it gives a default
// format, not an error.
TEST(FlexFormatsTest, MissingFileListsNothingAndLoadsEmpty) {
  test::TempFolder folder;
  const std::string file = folder.File("flexin.ini");
  EXPECT_TRUE(ListFormats(file).empty());
  EXPECT_EQ(LoadFormat(file, "Any", FormatSide::Import), FlexFormat{});
  EXPECT_TRUE(DeleteFormat(file, "Any"));
}

TEST(FlexFormatsTest, StoredTextsAndRoundTrips) {
  struct Case {
    const char* what;
    FormatSide side;
    FlexFormat format;
    std::vector<std::string> expectedLines;  // lines of the section, in order
  };
  FlexFormat plainImport = CommaPlane();
  plainImport.HeaderStart = "# ";
  plainImport.IgnoreStart = "!";

  FlexFormat exportDecimals = CommaPlane();
  exportDecimals.Delimiter = " | ";
  // Column 0 keeps empty decimals, so the stored list is ",3,3". The leading comma holds its
  // place; without it the first 3 would move to Point ID on loading.
  exportDecimals.Columns[1].Decimals = "3";
  exportDecimals.Columns[2].Decimals = "3";
  exportDecimals.WriteHeader = true;
  exportDecimals.HeaderPrefix = "# ";

  FlexFormat lowerComma = CommaPlane();
  lowerComma.Delimiter = "comma";

  const Case cases[] = {
      {"import",
       FormatSide::Import,
       plainImport,
       {"[F]", "Delimiter=Comma", "Coordinate Type=Plane", "Columns=Point ID,Northing,Easting",
        "Column Order=1,2,3", "Header=\"# \"", "Ignore=!"}},
      {"export, empty first decimals, blanks kept",
       FormatSide::Export,
       exportDecimals,
       {"[F]", "Delimiter=\" | \"", "Coordinate Type=Plane", "Columns=Point ID,Northing,Easting",
        "Column Order=1,2,3", "Decimal Places=,3,3", "Write Header=1", "Header Prefix=\"# \""}},
      {"lower-case word is its own text",
       FormatSide::Import,
       lowerComma,
       {"[F]", "Delimiter=comma", "Coordinate Type=Plane", "Columns=Point ID,Northing,Easting",
        "Column Order=1,2,3", "Header=", "Ignore="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const std::string file = folder.File("formats.ini");
    ASSERT_TRUE(SaveFormat(file, "F", c.format, c.side));
    std::string expected;
    for (const std::string& line : c.expectedLines) expected += line + "\r\n";
    // The byte comparison pins key order and CRLF line ends. It also shows that the side picks the
    // keys: import writes Header and Ignore even when empty, export writes the decimals and header
    // settings.
    EXPECT_EQ(test::ReadBytes(file), expected);
    EXPECT_EQ(LoadFormat(file, "f", c.side), c.format) << "case-only name addresses the section";
    EXPECT_EQ(ListFormats(file), std::vector<std::string>{"F"});
    // The fallback "?" turns a missing separator into a plain mismatch.
    EXPECT_EQ(SeparatorOf(c.format.Delimiter).value_or("?"),
              c.format.Delimiter == "Comma" ? "," : c.format.Delimiter);
  }
}

TEST(FlexFormatsTest, HandEditedSectionsLoadAsTheGridWouldTakeThem) {
  struct Case {
    const char* what;
    const char* section;
    std::vector<FormatColumn> columns;
    bool writeHeader;
  };
  // Attribute may repeat but a second Northing is dropped. With "Column Order=3" the first column
  // takes 3 and the others keep 2 and 3, so a number can occur twice.
  const Case cases[] = {
      {"Attribute twice, Northing once",
       "Delimiter=Comma\r\nColumns=Attribute,Northing,Attribute,Northing\r\n",
       {{"Attribute", "1", ""}, {"Northing", "2", ""}, {"Attribute", "3", ""}},
       false},
      {"short order list keeps the numbers of the rest",
       "Delimiter=Comma\r\nColumns=Point ID,Northing,Easting\r\nColumn Order=3\r\n",
       {{"Point ID", "3", ""}, {"Northing", "2", ""}, {"Easting", "3", ""}},
       false},
      {"column specific leaves positions empty; surplus entries ignored",
       "Delimiter=Column Specific\r\nColumns=Point ID,Northing\r\nColumn Order=1\r\n"
       "Decimal Places=,3,4,5\r\nWrite Header=1\r\n",
       {{"Point ID", "1", ""}, {"Northing", "", "3"}},
       true},
      {"no columns; header value other than 1", "Delimiter=Tab\r\nWrite Header=yes\r\n", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const std::string file = folder.File("flexout.ini");
    // The neighbouring section has its own Columns line, so reading or deleting beyond the bounds
    // of [Hand] would show.
    test::WriteBytes(file, std::string("[Other]\r\nColumns=Easting\r\n[Hand]\r\n") + c.section);
    const FlexFormat format = LoadFormat(file, "Hand", FormatSide::Export);
    EXPECT_EQ(format.Columns, c.columns);
    EXPECT_EQ(format.WriteHeader, c.writeHeader);
    EXPECT_EQ(ListFormats(file), (std::vector<std::string>{"Other", "Hand"}));
    ASSERT_TRUE(DeleteFormat(file, "HAND"));
    EXPECT_EQ(ListFormats(file), std::vector<std::string>{"Other"});
  }
}

TEST(FlexFormatsTest, ColumnKindsAndSeparators) {
  EXPECT_EQ(ColumnKindsFor("Plane").size(), 14u);
  // An empty coordinate type gets the geographic list.
  const std::vector<std::string> geographic = ColumnKindsFor("");
  ASSERT_EQ(geographic.size(), 15u);
  EXPECT_EQ(geographic[3], "Ellipsoid Height");
  EXPECT_EQ(geographic.back(), "Scale Factor");
  EXPECT_EQ(SeparatorOf("Tab"), "\t");
  EXPECT_EQ(SeparatorOf("Space"), " ");
  EXPECT_EQ(SeparatorOf("Semicolon"), ";");
  // Column specific lines are cut at positions, so there is no separator to return.
  EXPECT_EQ(SeparatorOf("Column Specific"), std::nullopt);
  // Empty text gives no entries at all, yet commas at either end of a list each add an empty one.
  EXPECT_EQ(SplitList(""), std::vector<std::string>{});
  EXPECT_EQ(SplitList(",3,"), (std::vector<std::string>{"", "3", ""}));
}

}  // namespace
}  // namespace marquill::flex
