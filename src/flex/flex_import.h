#pragma once
// Import of a user-defined ASCII file into the input side of the translation
// buffer.  The dialog reads its controls once into an ImportLayout; the engine
// needs no window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/survey_records.h"

namespace marquill::flex {

struct ImportLayout {
  std::string Delimiter;               // a delimiter word or the separator itself
  std::string HeaderStart;             // lines beginning with it are header lines; empty: none
  std::string IgnoreStart;             // lines beginning with it are skipped; empty: none
  std::vector<std::string> Kinds;      // one a file column, left to right
  std::vector<std::string> Positions;  // start positions (1-999) in column-specific mode
  std::string HorizontalUnits;         // a length unit, or the angle format of angle fields
  std::string VerticalUnits;
  std::string LatitudeDirection;
  std::string LongitudeDirection;
};

struct ImportResult {
  std::string HeaderLines;  // header lines, prefix included, joined by CR LF
  std::vector<SurveyPoint> Points;
};

// What the import reads from the text of an angle column, in the angle format
// `horizontalUnits` names (a convergence beside a length unit in decimal
// degrees): radians, NoValue for -99999 (every file's "no value"), or nothing
// for a text it refuses.
std::optional<double> AngleFieldValue(std::string_view field, std::string_view horizontalUnits,
                                      bool convergence);

// Reads the file; false after the user was told why (or declined a subset), the
// result then unset.
bool ReadFlexFile(const std::string& path, const ImportLayout& layout, ImportResult& result);

// ReadFlexFile into the buffer: on success InputHeader holds the header lines and
// no coordinate reference, InputPoints the points; on failure both stay as they were.
bool FlexIn_READ_File(const std::string& path, const ImportLayout& layout);

}  // namespace marquill::flex
