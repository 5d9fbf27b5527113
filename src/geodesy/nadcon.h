#pragma once
// NADCON horizontal datum shifts on a pair of NGS grid files (.las latitude
// shifts, .los longitude shifts, arc-seconds) in the program folder's
// NGS/NADCON folder: NAD 27 to NAD 83 with the "conus" pair, NAD 83 (1986) to a
// state or regional HPGN datum with that region's pair, each way.
//
// Grid coordinates are decimal degrees, latitude north positive, longitude east
// positive.  A run shifts every point of ConversionSettings.ConversionPoints or,
// when any point fails, none of them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace marquill {

// An HPGN region: the name and qualifier its method names are built from, and
// the stem of its grid pair.
struct HpgnRegion {
  const char* name;
  const char* qualifier;  // begins with a blank when present
  const char* stem;
};

// The 49 HPGN regions in the order of the transformation method list.
std::span<const HpgnRegion> NADCON_HpgnRegions();

// "NADCON NAD 83 (1986) to <region> HPGN<qualifier>".
std::string NADCON_ForwardMethodName(const HpgnRegion& region);
// "NADCON <region> HPGN to NAD 83 (1986)<qualifier>"; Alabama's reads "(1996)".
std::string NADCON_InverseMethodName(const HpgnRegion& region);

// The 96-byte header of a grid file, in file order.
struct NadconGridHeader {
  char Identification[56] = {};
  char ProgramName[8] = {};
  std::int32_t NC = 0;  // columns
  std::int32_t NR = 0;  // rows
  std::int32_t NZ = 0;
  float XMIN = 0;  // longitude of column 0, degrees east
  float DX = 0;    // column spacing, degrees
  float YMIN = 0;  // latitude of row 0, degrees
  float DY = 0;    // row spacing, degrees
  float ANGLE = 0;
};

// The header of a grid file's first 96 bytes (at least 96 must be given).
NadconGridHeader NADCON_PARSE_Header(std::string_view bytes);

// Shifts every point of ConversionSettings.ConversionPoints by the grid pair
// and direction the method name selects.  All or nothing: on False (after its
// message) no point has changed.
bool NADCON_RUN_Transformation(const std::string& method);

// Sets the grid stem and direction from a method name; the message "Unkown
// NADCON Conversion." and False for a name not in the list.
bool NADCON_GET_GridName(const std::string& method);

// Reads the grid pair of the current stem from the program folder's NGS/NADCON
// folder, once for the whole run, and checks that both headers agree byte for
// byte; a message naming the cause and False otherwise.
bool NADCON_READ_GridHeaders();

// The header's 96 file bytes.
std::string NADCON_GET_HeaderText(const NadconGridHeader& header);

// Sets the east and north limits from the loaded header.
void NADCON_SET_GridExtent();

// True when the point lies strictly inside the loaded grid (single-precision
// comparisons); the outside-the-grid message and False otherwise.
bool NADCON_GET_PointInGrid(double latitude, double longitude);

// The interpolated shift in arc-seconds from the .las (true) or .los grid;
// nothing, after a message, when a node it needs lies outside the grid or past
// the end of the file.
std::optional<double> NADCON_GET_Shift(double latitude, double longitude, bool fromLas);

// Forward and inverse shift in place (degrees); False, after a message, when
// the shift cannot be made, with both values unchanged.
bool NADCON_CONVERT_Forward(double& latitude, double& longitude);
bool NADCON_CONVERT_Inverse(double& latitude, double& longitude);

// The module state, readable for tests.
const std::string& NADCON_GridStem();
bool NADCON_GridForward();
float NADCON_GridXMax();
float NADCON_GridYMax();

}  // namespace marquill
