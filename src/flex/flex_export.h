#pragma once
// Export of the output side of the translation buffer as a user-defined ASCII
// file.  The dialog reads its controls once into an ExportLayout; the engine and
// the point lines need no window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flex/flex_formats.h"
#include "model/survey_records.h"

namespace marquill::flex {

struct ExportLayout {
  std::string CoordinateType;  // "Plane" or "Geographic"
  std::string CoordinateSystem;
  std::string Zone;
  bool ZoneEnabled = true;
  std::string HorizontalDatum;
  std::string HorizontalUnits;  // a length unit, or the angle format for geographic output
  std::string VerticalDatum;    // "None": no vertical datum
  std::string VerticalUnits;
  bool VerticalUnitsEnabled = true;
  std::string LatitudeDirection;
  std::string LongitudeDirection;
  std::string Delimiter;              // a delimiter word or the separator itself
  std::vector<FormatColumn> Columns;  // grid order; Order and Decimals hold digits
  bool WriteHeader = false;
  std::string HeaderPrefix;
  std::string FormatName;
};

struct ExportColumn {
  std::string Kind;
  int Position = 0;
  int DecimalPlaces = 0;
};

// The grid's columns as the engine uses them: numbers taken from their cells (an
// empty cell is 0), sorted by position with ties kept in grid order.
std::vector<ExportColumn> SortedColumns(const std::vector<FormatColumn>& columns);

// The text fitted to exactly position - 1 characters: cut, or padded with blanks.
std::string FlexOut_FORMAT_FixedWidth(std::string_view text, int position);

// The text of one column of a point, in the layout's units and directions.
std::string FieldText(const SurveyPoint& point, const ExportColumn& column,
                      const ExportLayout& layout);

// The line of one point, without its end.  `separator` is nothing for "Column
// Specific"; a column of no known kind adds nothing.
std::string PointLine(const SurveyPoint& point, const std::vector<ExportColumn>& columns,
                      const std::optional<std::string>& separator, const ExportLayout& layout);

// The header block, each line without its end.
std::vector<std::string> HeaderBlock(const ExportLayout& layout, const FileHeader& header);

// Writes OutputPoints to the path, reprojected first when the layout's coordinate
// system differs from OutputHeader's.  Every line reads back as written through
// an import layout of the same delimiter, columns and header prefix: a name or
// number that would not (one that holds the delimiter, is wider than its
// columns, is no number, is an angle the import reads as no value or, for a
// latitude or longitude beside a length unit, in no format, or would begin the
// line with a UTF-8 mark or the header prefix) refuses the file; a descriptive
// text goes out in the nearest form that does, and the user hears once of what
// changed and why.  False after the
// user was told why; the file and OutputPoints are then as they were.  After a
// reprojection OutputPoints takes the converted points once the file is written.
bool FlexOut_WRITE_File(const std::string& path, const ExportLayout& layout);

}  // namespace marquill::flex
