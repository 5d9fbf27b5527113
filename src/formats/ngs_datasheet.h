#pragma once
// NGS data sheets: station descriptions of the U.S. National Geodetic Survey,
// saved as text or web pages.  Each station becomes one geographic point.  Sheets
// retrieved before May 1, 2012 and those retrieved on or after it lay out their
// position, height and accuracy lines differently.

#include <string>

namespace marquill {

inline constexpr const char* kNgsDataSheetsTxtLabel = "NGS Data Sheets (*.TXT)";
inline constexpr const char* kNgsDataSheetsHtmLabel = "NGS Data Sheets (*.HTM)";
inline constexpr const char* kNgsDataSheetsDatLabel = "NGS Data Sheets (*.DAT)";

// Finds the layout by the first retrieval date and reads the file with it.
// Fills InputHeader and InputPoints; false after a message, the input side then
// untouched.  A file without a readable retrieval date is refused.
bool NGSFiles_READ_DataSheet(const std::string& path);

// The two layouts, each a whole read of the file.
bool NGSFiles_PARSE_SheetPre2012(const std::string& path);
bool NGSFiles_PARSE_Sheet2012(const std::string& path);

}  // namespace marquill
