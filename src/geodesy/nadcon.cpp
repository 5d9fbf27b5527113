/*
 * Shifts the working points between horizontal datums by interpolating in a pair of NADCON grid
 * files, one for latitude and one for longitude. NADCON_RUN_Transformation turns the method name
 * into a file stem and a direction, loads and compares both files, then shifts the points one by
 * one. The chosen grid, its bytes and its extent sit in the file-wide State, so the name must be
 * resolved before the files are read, and the files before a point is tested or shifted. A reverse
 * conversion has no grid of its own: it repeats the forward shift until the result lands on the
 * given point. Each failure shows a message and ends the run before the points are changed.
 */
#include "geodesy/nadcon.h"

#include <array>
#include <cmath>
#include <cstring>

#include "geodesy/tools/tool_run.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

// The degree sign of Windows-1252.
#define DEG "\xB0"

// Each row holds a name, a qualifier and a file stem. Method names are built from the first two
// and compared exactly, so editing either text stops stored method names from matching. Where a
// name occurs twice, as for California and Texas, the qualifier alone tells the grids apart. The
// array size must follow the number of rows.
constexpr std::array<HpgnRegion, 49> kHpgnRegions{{
    {"Alabama", "", "alhpgn"},
    {"Arkansas", "", "arhpgn"},
    {"Arizona", "", "azhpgn"},
    {"California", " (Above 37" DEG " Latitude)", "cnhpgn"},
    {"California", " (Below 37" DEG " Latitude)", "cshpgn"},
    {"Colorado", "", "cohpgn"},
    {"Florida", "", "flhpgn"},
    {"Georgia", "", "gahpgn"},
    {"Guam", "", "guhpgn"},
    {"Hawaii", "", "hihpgn"},
    {"Idaho-Montana", " (East of 133" DEG " Longitude)", "emhpgn"},
    {"Idaho-Montana", " (West of 133" DEG " Longitude)", "wmhpgn"},
    {"Iowa", "", "iahpgn"},
    {"Illinois", "", "ilhpgn"},
    {"Indiana", "", "inhpgn"},
    {"Kansas", "", "kshpgn"},
    {"Kentucky", "", "kyhpgn"},
    {"Louisiana", "", "lahpgn"},
    {"Maryland-Delaware", "", "mdhpgn"},
    {"Maine", "", "mehpgn"},
    {"Michigan", "", "mihpgn"},
    {"Minnesota", "", "mnhpgn"},
    {"Mississippi", "", "mshpgn"},
    {"Missouri", "", "mohpgn"},
    {"Nebraska", "", "nbhpgn"},
    {"Nevada", "", "nvhpgn"},
    {"New England", " (CT, MA, NH, RI, VT)", "nehpgn"},
    {"New Jersey", "", "njhpgn"},
    {"New Mexico", "", "nmhpgn"},
    {"New York", "", "nyhpgn"},
    {"North Carolina", "", "nchpgn"},
    {"North Dakota", "", "ndhpgn"},
    {"Ohio", "", "ohhpgn"},
    {"Oklahoma", "", "okhpgn"},
    {"Pennsylvania", "", "pahpgn"},
    {"Puerto Rico-Virgin Islands", "", "pvhpgn"},
    {"Samoa (Eastern Islands)", "", "eshpgn"},
    {"Samoa (Western Islands)", "", "wshpgn"},
    {"South Carolina", "", "schpgn"},
    {"South Dakota", "", "sdhpgn"},
    {"Tennessee", "", "tnhpgn"},
    {"Texas", " (East of 100" DEG " Longitude)", "ethpgn"},
    {"Texas", " (West of 100" DEG " Longitude)", "wthpgn"},
    {"Utah", "", "uthpgn"},
    {"Virginia", "", "vahpgn"},
    {"Washington-Oregon", "", "wohpgn"},
    {"West Virginia", "", "wvhpgn"},
    {"Zudazodoz", "", "wihpgn"},
    {"Wyoming", "", "wyhpgn"},
}};

#undef DEG

using platform::Buttons;
using platform::Icon;

constexpr const char* kErrorTitle = "NADCON Error";
// Text up to byte 64, three 4-byte integers and five 4-byte floats: 64 + 12 + 20 = 96.
// NADCON_PARSE_Header reads this far without checking the length itself.
constexpr std::size_t kHeaderSize = 96;
// Both coordinates of an inverse shift must come within this of the target, in
// degrees (0.1 mm on the ground), within this many passes.
constexpr double kInverseTolerance = 1e-9;
constexpr int kInversePasses = 11;

// The grid pair of the run: chosen by the method name, read once per run.
struct NadconState {
  // File name without extension, shared by the .las and .los files. Empty after a method name that
  // was not recognised.
  std::string GridStem;
  // True when the method runs in the grid's own direction; false selects the iterative inverse.
  bool GridForward = true;
  NadconGridHeader LasHeader;
  NadconGridHeader LosHeader;
  // Coordinates of the last column and row in degrees, derived from the LAS header and kept in
  // single precision like the header's own values.
  float GridXMax = 0;
  float GridYMax = 0;
  std::string LasPath;
  std::string LosPath;
  // Both files in full. Nodes are read straight from these bytes for each point, so they must stay
  // loaded for the whole run.
  std::string LasBytes;
  std::string LosBytes;
};

// One instance for the program: a new run overwrites the previous grid, and two runs can not
// overlap.
NadconState State;

void ShowError(const std::string& text) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation, kErrorTitle);
}

void ShowOutside() {
  ShowError(
      "The point to be converted does not fall within the selected NADCON grid.  Can not "
      "convert point.");
}

// Grid files are little-endian whatever the machine.
std::uint32_t ReadUint32(std::string_view bytes, std::size_t offset) {
  // Starts at the highest byte, offset + 3, and shifts the lower ones in behind it, so bytes 01 02
  // 00 00 give 513. The unsigned cast stops a byte above 7F from being sign-extended over the
  // others. The caller must make sure that four bytes are there.
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  }
  return value;
}

float ReadFloat(std::string_view bytes, std::size_t offset) {
  const std::uint32_t bits = ReadUint32(bytes, offset);
  float value = 0;
  // Copies the bit pattern; a cast would convert the integer's value instead.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Lowest byte first, so it undoes ReadUint32 exactly.
void AppendUint32(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void AppendFloat(std::string& bytes, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  AppendUint32(bytes, bits);
}

// The grid file of the stem, in any letter case, read whole; a message naming
// it when it cannot be read or cannot hold its header.
bool ReadGridFile(const std::string& extension, std::string& path, std::string& bytes) {
  const std::string folder = platform::ProgramPath("NGS/NADCON");
  const std::string name = State.GridStem + extension;
  path = platform::JoinPath(folder, name);
  // The exact name is tried first and the folder is searched only if that fails. When the search
  // finds nothing, path keeps the exact name, so the message below still says which file was
  // wanted.
  if (!platform::FileExists(path)) {
    const std::vector<std::string> found = TOOL_FIND_Files(folder, name);
    if (!found.empty()) path = found.front();
  }
  std::optional<std::string> read = platform::ReadFileBytes(path);
  if (!read) {
    ShowError("The NADCON grid file '" + path +
              "' can not be read.  Can not perform the NADCON conversion(s).");
    return false;
  }
  if (read->size() < kHeaderSize) {
    ShowError("The NADCON grid file '" + path +
              "' is too short to hold its header.  Can not perform the NADCON conversion(s).");
    return false;
  }
  bytes = std::move(*read);
  return true;
}

}  // namespace

std::span<const HpgnRegion> NADCON_HpgnRegions() {
  return kHpgnRegions;
}

// The qualifier closes the name, as in "NADCON NAD 83 (1986) to New England HPGN (CT, MA, NH, RI,
// VT)". Qualifiers with a degree sign carry it as the single byte B0, so a method name in another
// encoding does not match.
std::string NADCON_ForwardMethodName(const HpgnRegion& region) {
  return std::string("NADCON NAD 83 (1986) to ") + region.name + " HPGN" + region.qualifier;
}

std::string NADCON_InverseMethodName(const HpgnRegion& region) {
  const std::string name = region.name;
  // The Alabama grid's reverse name has always read "(1996)"; stored databases
  // hold it in that form.
  const char* back = name == "Alabama" ? "(1996)" : "(1986)";
  return "NADCON " + name + " HPGN to NAD 83 " + back + region.qualifier;
}

// Needs at least kHeaderSize bytes, which ReadGridFile has made sure of. The values are taken as
// they stand: counts may come out negative and spacings zero, and NADCON_GET_Shift has to cope
// with that.
NadconGridHeader NADCON_PARSE_Header(std::string_view bytes) {
  NadconGridHeader header;
  std::memcpy(header.Identification, bytes.data(), sizeof header.Identification);
  std::memcpy(header.ProgramName, bytes.data() + 56, sizeof header.ProgramName);
  header.NC = static_cast<std::int32_t>(ReadUint32(bytes, 64));
  header.NR = static_cast<std::int32_t>(ReadUint32(bytes, 68));
  header.NZ = static_cast<std::int32_t>(ReadUint32(bytes, 72));
  header.XMIN = ReadFloat(bytes, 76);
  header.DX = ReadFloat(bytes, 80);
  header.YMIN = ReadFloat(bytes, 84);
  header.DY = ReadFloat(bytes, 88);
  header.ANGLE = ReadFloat(bytes, 92);
  return header;
}

// Puts the header back into bytes so that two headers can be compared in one step. Floats are
// compared by bit pattern, not by closeness.
std::string NADCON_GET_HeaderText(const NadconGridHeader& header) {
  std::string text(header.Identification, sizeof header.Identification);
  text.append(header.ProgramName, sizeof header.ProgramName);
  AppendUint32(text, static_cast<std::uint32_t>(header.NC));
  AppendUint32(text, static_cast<std::uint32_t>(header.NR));
  AppendUint32(text, static_cast<std::uint32_t>(header.NZ));
  AppendFloat(text, header.XMIN);
  AppendFloat(text, header.DX);
  AppendFloat(text, header.YMIN);
  AppendFloat(text, header.DY);
  AppendFloat(text, header.ANGLE);
  return text;
}

bool NADCON_GET_GridName(const std::string& method) {
  // Cleared first so that an unknown method does not leave the stem of an earlier run behind.
  State.GridStem.clear();
  if (method == "NADCON NAD 27 to NAD 83" || method == "NADCON NAD 83 to NAD 27") {
    State.GridStem = "conus";
    State.GridForward = method == "NADCON NAD 27 to NAD 83";
    return true;
  }
  // Both names of each region are rebuilt and compared in full. Either one selects the same grid,
  // and the forward name alone sets the direction.
  for (const HpgnRegion& region : kHpgnRegions) {
    if (method == NADCON_ForwardMethodName(region) || method == NADCON_InverseMethodName(region)) {
      State.GridStem = region.stem;
      State.GridForward = method == NADCON_ForwardMethodName(region);
      return true;
    }
  }
  platform::MsgBox("Unkown NADCON Conversion.", Buttons::OK, Icon::Exclamation,
                   "Unkown NADCON Conversion");
  return false;
}

bool NADCON_READ_GridHeaders() {
  State.LasBytes.clear();
  State.LosBytes.clear();
  if (!ReadGridFile(".las", State.LasPath, State.LasBytes) ||
      !ReadGridFile(".los", State.LosPath, State.LosBytes)) {
    return false;
  }
  State.LasHeader = NADCON_PARSE_Header(State.LasBytes);
  State.LosHeader = NADCON_PARSE_Header(State.LosBytes);
  // The extent and node positions of both files are computed from the LAS header alone. With a
  // differing LOS header, longitude shifts would be read from the wrong nodes.
  if (NADCON_GET_HeaderText(State.LasHeader) != NADCON_GET_HeaderText(State.LosHeader)) {
    ShowError("The '" + State.GridStem +
              "' LAS and LOS file headers do not match.  Can not perform the NADCON "
              "conversion(s).");
    return false;
  }
  NADCON_SET_GridExtent();
  return true;
}

void NADCON_SET_GridExtent() {
  const NadconGridHeader& h = State.LasHeader;
  // NC nodes span NC - 1 intervals: XMIN -131, DX 0.25 and NC 273 give -131 + 0.25 * 272 = -63.
  // The sum is made in double and narrowed once at the end.
  State.GridXMax = static_cast<float>(static_cast<double>(h.XMIN) +
                                      static_cast<double>(h.DX) * (static_cast<double>(h.NC) - 1));
  if (State.GridXMax > 180) State.GridXMax -= 360;
  State.GridYMax = static_cast<float>(static_cast<double>(h.YMIN) +
                                      static_cast<double>(h.DY) * (static_cast<double>(h.NR) - 1));
  if (State.GridYMax > 180) State.GridYMax -= 360;
}

// Compares in single precision, like the header. The limits are strict, so a point on the edge is
// outside. Around 100 degrees neighbouring floats lie about 0.000008 degrees apart, so a point
// that close to the edge may round onto it and be refused.
bool NADCON_GET_PointInGrid(double latitude, double longitude) {
  const NadconGridHeader& h = State.LasHeader;
  const float lat = static_cast<float>(latitude);
  const float lon = static_cast<float>(longitude);
  if (h.YMIN < lat && lat < State.GridYMax && h.XMIN < lon && lon < State.GridXMax) return true;
  ShowOutside();
  return false;
}

// Gives the shift in seconds of arc at a point, interpolated between the four surrounding nodes,
// from the latitude file when fromLas is true and otherwise from the longitude file. The result is
// empty after a message when the nodes can not be reached.
std::optional<double> NADCON_GET_Shift(double latitude, double longitude, bool fromLas) {
  const NadconGridHeader& h = State.LasHeader;
  // Position in cells from the first node: with YMIN 20 and DY 0.25, latitude 30.1 gives about
  // 40.4, so row 40 and a fraction of 0.4. A spacing of zero gives infinity or NaN here, which the
  // negated range test below rejects.
  const double y = (latitude - static_cast<double>(h.YMIN)) / static_cast<double>(h.DY);
  const double x = (longitude - static_cast<double>(h.XMIN)) / static_cast<double>(h.DX);
  // The four nodes around the point must lie in the grid: an inverse pass can
  // wander past its edge, and a header can claim anything.
  if (!(y >= 0 && y < static_cast<double>(h.NR) - 1 && x >= 0 &&
        x < static_cast<double>(h.NC) - 1)) {
    ShowOutside();
    return std::nullopt;
  }
  const std::int64_t row = static_cast<std::int64_t>(std::floor(y));
  const std::int64_t col = static_cast<std::int64_t>(std::floor(x));
  const double fy = y - static_cast<double>(row);
  const double fx = x - static_cast<double>(col);

  const std::string& bytes = fromLas ? State.LasBytes : State.LosBytes;
  // A record is one 4-byte lead followed by NC floats, and the header fills the first record. With
  // NC 273 a record is 1096 bytes, so row 0, column 0 lies at 1096 + 4 = 1100 and row 2, column 5
  // at 3 * 1096 + 4 + 20 = 3312.
  const std::int64_t record = 4 * (static_cast<std::int64_t>(h.NC) + 1);
  const auto offset = [&](std::int64_t r, std::int64_t c) { return record * (r + 1) + 4 + 4 * c; };
  // A header can claim rows and columns whose offsets pass any integer: compare
  // the rows by division first, so the offsets below are known to fit.
  const std::int64_t size = static_cast<std::int64_t>(bytes.size());
  // The tests depend on their order: the first protects the division, the second bounds the row,
  // and the third checks the last byte of the farthest node. That node has the highest offset of
  // the four, so the others fit as well.
  if (record <= 0 || row + 2 > size / record || offset(row + 1, col + 1) + 4 > size) {
    ShowError("The NADCON grid file '" + (fromLas ? State.LasPath : State.LosPath) +
              "' ends before the grid values of the point.  Can not convert point.");
    return std::nullopt;
  }
  const auto node = [&](std::int64_t r, std::int64_t c) {
    return ReadFloat(bytes, static_cast<std::size_t>(offset(r, c)));
  };
  // The node at the point's row and column, its neighbour in the next column, its neighbour in the
  // next row, and the one diagonally across.
  const float t1 = node(row, col);
  const float t2 = node(row, col + 1);
  const float t3 = node(row + 1, col);
  const float t4 = node(row + 1, col + 1);
  const float a = t1;
  const float b = t2 - t1;
  const float c = t3 - t1;
  const double d = static_cast<double>(t4) - t2 - t3 + t1;
  // Bilinear interpolation: at a node it returns that node's value. Nodes 1, 2, 3 and 6 give a =
  // 1, b = 1, c = 2, d = 2, and in the middle of the cell 1 + 0.5 + 1 + 0.5 = 3, their mean.
  return a + b * fx + c * fy + d * fx * fy;
}

bool NADCON_CONVERT_Forward(double& latitude, double& longitude) {
  // Both shifts are taken at the unshifted point.
  const std::optional<double> shiftLatitude = NADCON_GET_Shift(latitude, longitude, true);
  if (!shiftLatitude) return false;
  const std::optional<double> shiftLongitude = NADCON_GET_Shift(latitude, longitude, false);
  if (!shiftLongitude) return false;
  // A shift of exactly zero marks a node without data.
  if (*shiftLatitude == 0 || *shiftLongitude == 0) {
    ShowError("The NADCON grid '" + State.GridStem +
              "' gives no shift at the point.  Can not convert point.");
    return false;
  }
  // Seconds to degrees: a shift of 1.8 moves the point by 0.0005. The signs differ because the
  // grid counts longitude shifts in the opposite direction to the longitudes used here. Nothing is
  // changed until both shifts are known, so a failed call leaves the point alone.
  latitude += *shiftLatitude / 3600;
  longitude -= *shiftLongitude / 3600;
  return true;
}

// Looks for the point whose forward shift lands on the given one, starting from the given point
// itself. For a latitude of 40 and a steady shift of 0.0005, the first pass lands on 40.0005 and
// moves the estimate to 39.9995; the second lands on 40 and ends the search. The arguments are
// written only on success.
bool NADCON_CONVERT_Inverse(double& latitude, double& longitude) {
  double estimateLatitude = latitude;
  double estimateLongitude = longitude;
  for (int pass = 0; pass < kInversePasses; ++pass) {
    double shiftedLatitude = estimateLatitude;
    double shiftedLongitude = estimateLongitude;
    // Works on copies because the forward shift overwrites its arguments. It has shown its own
    // message when it fails, for instance when an estimate has left the grid.
    if (!NADCON_CONVERT_Forward(shiftedLatitude, shiftedLongitude)) return false;
    const double dLatitude = latitude - shiftedLatitude;
    const double dLongitude = longitude - shiftedLongitude;
    bool converged = true;
    // Each coordinate is corrected only while it is out of tolerance, and one correction is enough
    // to call for another pass. An estimate is accepted only after a pass that changed nothing.
    if (std::abs(dLatitude) > kInverseTolerance) {
      estimateLatitude += dLatitude;
      converged = false;
    }
    if (std::abs(dLongitude) > kInverseTolerance) {
      estimateLongitude += dLongitude;
      converged = false;
    }
    if (converged) {
      latitude = estimateLatitude;
      longitude = estimateLongitude;
      return true;
    }
  }
  ShowError("Maximum number of iterations exceeded for the NADCON Inverse Transformation.");
  return false;
}

// False means that a message has been shown and that no point was changed. With no points the grid
// files are still read and must be valid.
bool NADCON_RUN_Transformation(const std::string& method) {
  if (!NADCON_GET_GridName(method) || !NADCON_READ_GridHeaders()) return false;
  // The points change only when every one of them is shifted; only latitude and
  // longitude change, so only they are kept aside.
  std::vector<SurveyPoint>& points = ConversionSettings.ConversionPoints;
  std::vector<std::pair<double, double>> shifted;
  shifted.reserve(points.size());
  for (const SurveyPoint& point : points) {
    // The stored angle is in radians with its own direction. It is brought to degrees in the
    // direction the grid code works with, and rounded to nine decimals, the same size as the
    // inverse tolerance.
    double latitude = platform::RoundHalfAway(
        Angles_CONVERT_Direction(point.Latitude, point.LatitudeDirection, "N") * kRadiansToDegrees,
        9);
    double longitude = platform::RoundHalfAway(
        Angles_CONVERT_Direction(point.Longitude, point.LongitudeDirection, "-W") *
            kRadiansToDegrees,
        9);
    // The first point outside the grid ends the whole run, so one message appears rather than one
    // for each point.
    if (!NADCON_GET_PointInGrid(latitude, longitude)) return false;
    const bool done = State.GridForward ? NADCON_CONVERT_Forward(latitude, longitude)
                                        : NADCON_CONVERT_Inverse(latitude, longitude);
    if (!done) return false;
    // Back to radians and to the direction the point came with, so its direction fields remain
    // correct without being touched.
    shifted.emplace_back(
        Angles_CONVERT_Direction(latitude * kDegreesToRadians, "N", point.LatitudeDirection),
        Angles_CONVERT_Direction(longitude * kDegreesToRadians, "-W", point.LongitudeDirection));
  }
  // Each point added exactly one entry in the same order, so the index pairs them. Nothing in this
  // loop can fail halfway.
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].Latitude = shifted[i].first;
    points[i].Longitude = shifted[i].second;
  }
  return true;
}

// Refers to the shared state itself, so a reference kept by the caller changes with the next
// method chosen.
const std::string& NADCON_GridStem() {
  return State.GridStem;
}
bool NADCON_GridForward() {
  return State.GridForward;
}
// Holds the extent of the last grid loaded successfully, or zero before the first.
float NADCON_GridXMax() {
  return State.GridXMax;
}
float NADCON_GridYMax() {
  return State.GridYMax;
}

}  // namespace marquill
