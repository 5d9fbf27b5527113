#pragma once
// User-defined ASCII formats: the stored layouts of flexin.ini (import) and
// flexout.ini (export), one section a format, and the words both engines share.
// The dialogs keep a format in their controls; these functions move it between
// a plain record and its section, so the engines and tests need no window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marquill::flex {

inline constexpr const char* kImportFormatFileName = "flexin.ini";
inline constexpr const char* kExportFormatFileName = "flexout.ini";

// Delimiter words in the order the delimiter box offers them.
inline constexpr const char* kDelimiterComma = "Comma";
inline constexpr const char* kDelimiterColumnSpecific = "Column Specific";
inline constexpr const char* kDelimiterSpace = "Space";
inline constexpr const char* kDelimiterTab = "Tab";
inline constexpr const char* kDelimiterSemicolon = "Semicolon";
std::vector<std::string> DelimiterWords();

inline constexpr const char* kCoordTypePlane = "Plane";
inline constexpr const char* kCoordTypeGeographic = "Geographic";

// Column kinds, spelled as stored (the convergence kind as users' files have it).
namespace kind {
inline constexpr const char* kPointId = "Point ID";
inline constexpr const char* kNorthing = "Northing";
inline constexpr const char* kEasting = "Easting";
inline constexpr const char* kLatitude = "Latitude";
inline constexpr const char* kLongitude = "Longitude";
inline constexpr const char* kEllipsoidHeight = "Ellipsoid Height";
inline constexpr const char* kOrthometricHeight = "Orthometric Height";
inline constexpr const char* kFeatureCode = "Feature Code";
inline constexpr const char* kPointDescription = "Point Description";
inline constexpr const char* kAttribute = "Attribute";
inline constexpr const char* kGeometry = "Geometry";
inline constexpr const char* kNorthingError = "Northing Error Estimate";
inline constexpr const char* kEastingError = "Easting Error Estimate";
inline constexpr const char* kHeightError = "Height Error Estimate";
inline constexpr const char* kGeoidHeight = "Geoid Height";
inline constexpr const char* kConvergence = "Convergance Angle";
inline constexpr const char* kScaleFactor = "Scale Factor";
}  // namespace kind

// The kinds the column-kind list offers for a coordinate type: the plane ones
// for exactly "Plane", the geographic ones for any other text.
std::vector<std::string> ColumnKindsFor(std::string_view coordinateType);

// The separator a delimiter box's text stands for; nothing for "Column Specific".
// Words match exactly, letter case included; any other text is its own separator.
std::optional<std::string> SeparatorOf(std::string_view delimiterText);

enum class FormatSide { Import, Export };

// One file column of a format: its kind, its order number (delimited) or start
// position (column specific), and, for export, its decimal places.  Numbers are
// kept as the grid shows them; an empty text is an empty cell.
struct FormatColumn {
  std::string Kind;
  std::string Order;
  std::string Decimals;

  bool operator==(const FormatColumn&) const = default;
};

struct FlexFormat {
  std::string Delimiter;
  std::string CoordinateType;
  std::vector<FormatColumn> Columns;
  // Import only.
  std::string HeaderStart;
  std::string IgnoreStart;
  // Export only.
  bool WriteHeader = false;
  std::string HeaderPrefix;

  bool operator==(const FlexFormat&) const = default;
};

// Appends a column of `kind` as the grid's add-column command does: a kind
// other than "Attribute" that the format already holds is ignored; a delimited
// format numbers the column by its place, a column-specific one leaves the
// position for the user.  True when a column was added.
bool AddFormatColumn(FlexFormat& format, std::string_view kind);

// The format names of a profile file in file order; none for a missing file.
std::vector<std::string> ListFormats(const std::string& formatFile);

// The stored format of that name (matched without regard to case); a missing
// section or key reads as empty.  Order and decimal entries beyond the columns
// are ignored.  "Write Header" is checked only by the value 1.
FlexFormat LoadFormat(const std::string& formatFile, std::string_view name, FormatSide side);

// Writes every key of the side in one rewrite of the file, creating it when
// missing.  False (after the profile layer told the user) when it cannot.
bool SaveFormat(const std::string& formatFile, std::string_view name, const FlexFormat& format,
                FormatSide side);

// Removes the section; a missing file or section is no error.
bool DeleteFormat(const std::string& formatFile, std::string_view name);

// Splits at every "," without trimming: an empty text gives no pieces, two
// commas in a row an empty piece.
std::vector<std::string> SplitList(std::string_view text);

}  // namespace marquill::flex
