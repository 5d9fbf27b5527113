#pragma once
// KOVA tagged-record files: control (*.CTL), points-and-chains (*.PAC) and project
// files (*.PRJ, and the edited *.EDI and calculated *.CAL files of the same
// layout).  One record a line: a three-character tag ("PN:") and its value.
//
// The readers fill the input side of the translation buffer and the writers write
// its output side.  Every operation that fails tells the user in a message box of
// its own and returns false; the caller shows nothing more.

#include <cstddef>
#include <string>
#include <string_view>

namespace marquill {

// The type labels under which the translations offer the five file types.
inline constexpr const char* kKovaControlFilesLabel = "KOVA Control Files (*.CTL)";
inline constexpr const char* kKovaPointsAndChainsFilesLabel =
    "KOVA Points and Chains Files (*.PAC)";
inline constexpr const char* kKovaProjectFilesLabel = "KOVA Project Files (*.PRJ)";
inline constexpr const char* kKovaEditedProjectFilesLabel = "KOVA Edited Project Files (*.EDI)";
inline constexpr const char* kKovaCalculatedFilesLabel = "KOVA Calculated Files (*.CAL)";

// The readers' words for a value they refuse, which the writers use too: a
// writer refuses, before it writes anything, a value its reader would refuse.
namespace kova_words {
inline constexpr const char* kControlTitle = "Invalid KOVA Control File";
inline constexpr const char* kPointsAndChainsTitle = "Invalid KOVA Points and Chains File";
inline constexpr const char* kProjectTitle = "Invalid KOVA File";
// The project reader's title for a known elevation that is not numeric.
inline constexpr const char* kProjectKnownElevationTitle = "Invalid File";
inline constexpr const char* kNameTooLong = "Point Name can not exceeed 8 characters.";
inline constexpr const char* kEasting = "Easting Coordinate must be numeric.";
inline constexpr const char* kNorthing = "Northing Coordinate must be numeric.";
inline constexpr const char* kElevation = "Elevation Coordinate must be numeric.";
inline constexpr const char* kEastingError = "Easting Error Estimate must be numeric.";
inline constexpr const char* kNorthingError = "Northing Error Estimate must be numeric.";
inline constexpr const char* kElevationError = "Elevation Error Estimate must be numeric.";
inline constexpr const char* kLatitude = "Latitude must be numeric.";
inline constexpr const char* kLongitude = "Longitude must be numeric.";
inline constexpr const char* kConvergence = "Convergance Angle must be numeric.";
inline constexpr const char* kEllipsoidHeight = "Ellipsoid Height must be numeric.";
inline constexpr const char* kGeoidHeight = "Geoid Height must be numeric.";
inline constexpr const char* kScaleFactor = "Scale Factor must be numeric.";
// Records a file type does not take at all, whatever their value.
inline constexpr const char* kControlBlankLine =
    "An KOVA Control File can not contain blank lines.";
inline constexpr const char* kPointsAndChainsBlankLine =
    "An KOVA Points and Chains File can not contain blank lines.";
inline constexpr const char* kProjectBlankLine = "An KOVA File can not contain blank lines.";
inline constexpr const char* kControlCoordinates =
    "An KOVA Points and Chains File can not contain control coordinates.";
inline constexpr const char* kComputedCoordinates =
    "An KOVA Control File can not contain computed coordinates.";
}  // namespace kova_words

// The longest point name the readers take.
inline constexpr std::size_t kKovaNameWidth = 8;

// Readers.  True when the whole file was read: InputHeader and InputPoints (at
// least one point) are replaced, and for the points-and-chains and project
// readers InputChains too.  False after one message; the buffer is then untouched.
// An "AC:PR" after points starts a file joined after them, which reads in its
// own units; the files holding points must name one coordinate system, zone and
// datums (JoinedReference).
bool KOVAFiles_READ_ControlFile(const std::string& path);
bool KOVAFiles_READ_PointsAndChainsFile(const std::string& path);
// Project, edited project and calculated files.
bool KOVAFiles_READ_ProjectFile(const std::string& path);

// Writers of OutputHeader, OutputPoints and (but for control files) OutputChains.
// The file is replaced only once it is complete: a file that cannot be written
// gets a message naming the path, false, and leaves whatever was there.
bool KOVAFiles_WRITE_ControlFile(const std::string& path);
bool KOVAFiles_WRITE_PointsAndChainsFile(const std::string& path);
// Project, edited project and calculated files; the path gives the extension.
bool KOVAFiles_WRITE_ProjectFile(const std::string& path);

// A chain's point list ("PL:" lines joined by CR LF) laid out in lines of at most
// 80 characters, each broken after a comma and each after the first starting
// "PL:".  Where no comma allows a break the rest stays on one line.
std::string KOVAFiles_WRAP_PointList(std::string_view pointListLines);

}  // namespace marquill
