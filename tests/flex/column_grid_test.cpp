/*
 * Drives a ColumnGrid through adding, removing, heading and typing, then compares its cells and
 * the list that Columns() returns. Grid column 0 holds the titles and the format's columns follow
 * from 1; row 0 holds the kind, row 1 the order or position and row 2 the decimal places. The
 * steps of a test share one grid, so later expectations rest on earlier calls.
 */
#include "flex/column_grid.h"

#include <gtest/gtest.h>

namespace marquill::flex {
namespace {

using KeyResult = ColumnGrid::KeyResult;

TEST(ColumnGridTest, AddRemoveAndHeadings) {
  ColumnGrid grid(FormatSide::Export);
  EXPECT_FALSE(grid.AddColumn("", "Comma"));
  // The second Northing adds no column, while Attribute may repeat and takes the numbers 3 and 4.
  for (const char* kind : {"Point ID", "Northing", "Northing", "Attribute", "Attribute"}) {
    grid.AddColumn(kind, "Comma");
  }
  EXPECT_EQ(grid.Columns(), (std::vector<FormatColumn>{{"Point ID", "1", ""},
                                                       {"Northing", "2", ""},
                                                       {"Attribute", "3", ""},
                                                       {"Attribute", "4", ""}}));
  ASSERT_TRUE(grid.RemoveColumn(2));
  // Removing Northing leaves three columns numbered 1, 3 and 4. The fourth column takes the new
  // count, 4, as its number, which the second Attribute already has.
  grid.AddColumn("Easting", "Comma");
  EXPECT_EQ(grid.Cell(1, 3), "4");
  EXPECT_EQ(grid.Cell(1, 4), "4") << "numbers are not renumbered; the repeat is not reported";
  grid.AddColumn("Scale Factor", "Column Specific");
  EXPECT_EQ(grid.Cell(1, 5), "");
  EXPECT_FALSE(grid.RemoveColumn(0));

  grid.SetHeadings("Comma");
  EXPECT_EQ(grid.Cell(1, 0), "Column Order");
  EXPECT_EQ(grid.Cell(2, 0), "Decimal Places");
  grid.SetHeadings("Column Specific");
  EXPECT_EQ(grid.Cell(1, 0), "Column Position");
  grid.ClearColumns();
  EXPECT_EQ(grid.Cols(), 1);
  EXPECT_EQ(grid.Cell(1, 0), "Column Position") << "titles stay";
}

TEST(ColumnGridTest, Keys) {
  ColumnGrid grid(FormatSide::Export);
  grid.SetColumns({{"Point ID", "12", ""}, {"Northing", "7", ""}});
  struct Case {
    int row, col, key;
    KeyResult result;
    const char* text;
  };
  // The cases run in order on one grid: a backspace turns 12 into 1 in cell 1,1, and the later 0
  // makes that 10. The code 96 + 5 enters a 5 just as '5' does.
  const Case cases[] = {
      {1, 1, kKeyBackspace, KeyResult::Edited, "1"}, {1, 2, kKeyBackspace, KeyResult::Edited, ""},
      {1, 2, kKeyBackspace, KeyResult::Edited, ""},  {1, 2, '5', KeyResult::Edited, "5"},
      {1, 2, 96 + 5, KeyResult::Edited, "55"},       {1, 2, 'A', KeyResult::None, "55"},
      {1, 2, kKeyDelete, KeyResult::Edited, ""},     {2, 1, '3', KeyResult::NotApplicable, ""},
      {2, 1, 96 + 3, KeyResult::NotApplicable, ""},  {2, 2, '3', KeyResult::Edited, "3"},
      {1, 1, '0', KeyResult::Edited, "10"},          {0, 1, '1', KeyResult::None, "Point ID"},
      {1, 0, '1', KeyResult::None, "Column Order"},
  };
  grid.SetHeadings("Comma");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " key " << c.key);
    EXPECT_EQ(grid.Key(c.row, c.col, c.key), c.result);
    EXPECT_EQ(grid.Cell(c.row, c.col), c.text);
  }
  EXPECT_EQ(DecimalPlacesNotApplicableText("Point ID"),
            "Decimal Places not applicable to 'Point ID'.");

  ColumnGrid import(FormatSide::Import);
  import.SetColumns({{ "Point ID", "1", "9" }});
  EXPECT_EQ(import.Key(2, 1, '1'), KeyResult::None) << "the import grid has two rows";
  EXPECT_EQ(import.Columns(), (std::vector<FormatColumn>{{"Point ID", "1", ""}}));
}

}  // namespace
}  // namespace marquill::flex
