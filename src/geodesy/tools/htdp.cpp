/*
 * Moves points between reference dates by running the console program htdp on text files and
 * reading its report back. The user's two dates go into an answer file and the points into a list
 * of comma-separated records; a script then runs the program. The report is read in blocks of
 * fixed length, each matched to a point by name and checked before anything is stored. Because
 * HTDP_READ_OutFile stores its results only after the last check, HTDP_RUN_Transformation can hand
 * it the points of ConversionSettings directly, without a copy.
 */
#include "geodesy/tools/htdp.h"

#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "model/text_ops.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;

constexpr const char* kErrorTitle = "HTDP Error";
constexpr const char* kOutFile = "htdp.out";
constexpr const char* kDisregarded = "  Transformation disregarded.";
constexpr const char* kNotAll =
    "Transformation was not successful for all points.  Transformation disregarded.";
// Counted from 0, block n starts at line index 7 + 8n: the first at 7, the second at 15.
constexpr std::size_t kHeadingLines = 7;
constexpr std::size_t kBlockLines = 8;
// The name, latitude, longitude and height lines: all that is read of a block.
constexpr std::size_t kReadLines = 4;

void ShowError(const std::string& text) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation, kErrorTitle);
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The values a block gives its point, kept aside until every block has read.
struct Transformed {
  // The angles are already in the point's own directions and the height in its own units, so
  // storing them later needs no further check.
  double latitude;
  double longitude;
  double ellipsoidHeight;
};

// HTDP pads its minutes and seconds with blanks ("38 30  0.00000"): one blank
// between the parts, as the angle reader takes them.
std::string SingleBlanks(std::string_view text) {
  // "38 30  0.00000" becomes "38 30 0.00000"; blanks at either end go with the trim.
  std::string result;
  for (char c : TOOL_GET_Trimmed(text)) {
    if (c == ' ' && !result.empty() && result.back() == ' ') continue;
    result += c;
  }
  return result;
}

// An angle line of a block: the angle in characters 36-51, its letter in 52.
std::optional<double> BlockAngle(std::string_view line, const std::string& letters,
                                 std::string_view pointDirection, const char* what,
                                 const char* whatDirection) {
  // A line shorter than 52 characters gives an empty letter. It needs its own test, because find
  // would locate an empty string at position 0 and accept it.
  const std::string letter(line.size() >= 52 ? line.substr(51, 1) : std::string_view());
  if (letter.empty() || letters.find(letter) == std::string::npos) {
    ShowError(std::string("Invalid transformed ") + whatDirection + " '" + letter + "'." +
              kDisregarded);
    return std::nullopt;
  }
  const double angle = Angles_PARSE_DMS(SingleBlanks(TOOL_GET_Columns(line, 36, 51)));
  if (IsNoValue(angle)) {
    ShowError(std::string("Invalid transformed ") + what + " '" + std::string(line) + "'." +
              kDisregarded);
    return std::nullopt;
  }
  // The letter printed in the report need not be the point's: a longitude reported as W is turned
  // into the point's E where the point is held that way, so the stored direction letter stays
  // valid.
  return Angles_CONVERT_Direction(angle, letter, pointDirection);
}

}  // namespace

// January 5, 2010 gives "1,5,2010", and the year 987 is padded to "0987".
std::string HTDP_FORMAT_Date(int year, int month, int day) {
  std::string text = std::to_string(month) + "," + std::to_string(day) + ",";
  std::string yearText = std::to_string(year);
  if (yearText.size() < 4) yearText.insert(0, 4 - yearText.size(), '0');
  return text + yearText;
}

// Runs before each transformation, so that no old report can pass for a new one, and again after a
// failed one.
void HTDP_DELETE_WorkFiles(const ToolFrame& frame) {
  TOOL_DELETE_Files(frame, {"htdp.con", "htdp.inp", "htdp.bat", "junk", kOutFile});
}

bool HTDP_WRITE_ConFile(const ToolFrame& frame, const std::string& dateIn,
                        const std::string& dateOut) {
  // The script redirects this file into the program's standard input, so each answer must keep its
  // place: the report's name is third, the dates seventh and ninth, and the input file eleventh.
  // The dates go in exactly as the form gave them.
  return TOOL_WRITE_WorkFile(
      frame, "htdp.con",
      {"", "4", kOutFile, "1", "9", "1", dateIn, "1", dateOut, "3", "htdp.inp", "0"});
}

// Unlike the geoid input, which leaves out points without a position, this refuses the whole list
// at the first incomplete point. The reader relies on it: it expects one block for every point.
bool HTDP_WRITE_InpFile(const ToolFrame& frame, const std::vector<SurveyPoint>& points) {
  std::vector<std::string> lines;
  lines.reserve(points.size());
  for (const SurveyPoint& point : points) {
    if (IsNoValue(point.Latitude) || IsNoValue(point.Longitude) ||
        IsNoValue(point.EllipsoidHeight)) {
      ShowError("Point '" + point.Name +
                "' is missing either Latitude, Longitude, or Ellipsoid Height.  Can not "
                "transform between reference frames.");
      return false;
    }
    // A record holds latitude counted north, longitude counted west, the height in meters and the
    // name in double quotes. TOOL_GET_SentName turns double quotes within the name into
    // apostrophes, so the name cannot end its own field early.
    lines.push_back(
        TOOL_FORMAT_Degrees(Angles_CONVERT_Direction(point.Latitude, point.LatitudeDirection, "N"),
                            9) +
        "," +
        TOOL_FORMAT_Degrees(
            Angles_CONVERT_Direction(point.Longitude, point.LongitudeDirection, "W"), 9) +
        "," +
        FORMAT_PlainNumber(
            Distances_CONVERT_Units(point.EllipsoidHeight, point.VerticalUnits, kUnitCodeMeters)) +
        ",\"" + TOOL_GET_SentName(point.Name) + "\"");
  }
  return TOOL_WRITE_WorkFile(frame, "htdp.inp", lines);
}

bool HTDP_WRITE_BatFile(const ToolFrame& frame) {
  return TOOL_WRITE_WorkFile(frame, "htdp.bat",
                             {TOOL_ScriptDeleteLine(kOutFile), TOOL_ScriptDeleteLine("junk"),
                              TOOL_ScriptProgramLine(frame, "<htdp.con >junk")});
}

// Works in two passes: the first checks every block and notes its values, the second stores them.
// Any failure returns during the first pass, while the points are still as they were.
bool HTDP_READ_OutFile(const ToolFrame& frame, std::vector<SurveyPoint>& points) {
  const std::optional<std::string> bytes =
      platform::ReadTextBytes(TOOL_GET_FilePath(frame, kOutFile));
  if (!bytes) {
    ShowError("An error occurred.  Points could not be transformed.");
    return false;
  }
  // Views into the bytes: a file of many blocks is not copied line by line.
  std::vector<std::string_view> lines;
  // The views point into bytes, which must stay alive and unchanged for as long as lines is used.
  platform::LineCursor cursor(*bytes);
  for (std::string_view line; cursor.Next(line);) lines.push_back(line);
  // Empty lines after the last block are no block, and the lines of the last
  // block that are not read may have gone with them.
  while (!lines.empty() && TOOL_IsBlankLine(lines.back())) lines.pop_back();

  // Each block takes the next point of its name that has none yet, from the
  // point after the previous match on, round to the first.
  std::vector<std::optional<Transformed>> noted(points.size());
  ToolNameMatcher matcher(points, std::vector<bool>(points.size(), true));
  std::size_t blocks = 0;
  for (std::size_t start = kHeadingLines; start < lines.size(); start += kBlockLines) {
    // Only the last block can be short, and it passes as long as its four read lines are there.
    // The subtraction cannot wrap, since the loop keeps start below the line count.
    if (lines.size() - start < kReadLines) {
      ShowError("Error reading transformed points.");
      return false;
    }
    const std::string_view latitudeLine = lines[start + 1];
    const std::string_view longitudeLine = lines[start + 2];
    const std::string_view heightLine = lines[start + 3];
    // The labels prove that the fixed line counts still fit the report. If a heading or block had
    // another length, the wrong lines would otherwise be taken for coordinates.
    if (TOOL_GET_Columns(latitudeLine, 3, 10) != "LATITUDE" ||
        TOOL_GET_Columns(longitudeLine, 3, 11) != "LONGITUDE" ||
        TOOL_GET_Columns(heightLine, 3, 12) != "ELLIP. HT.") {
      ShowError("Error reading transformed points.");
      return false;
    }
    ++blocks;
    // There is no match for an unknown name, nor for one more block than there are points of that
    // name; either ends the run.
    const std::optional<std::size_t> index = matcher.Match(TOOL_GET_ColumnsFrom(lines[start], 1));
    if (!index) {
      ShowError(kNotAll);
      return false;
    }
    const SurveyPoint& point = points[*index];
    const std::optional<double> latitude =
        BlockAngle(latitudeLine, "NS", point.LatitudeDirection, "latitude", "latitiude direction");
    if (!latitude) return false;
    const std::optional<double> longitude = BlockAngle(
        longitudeLine, "EW", point.LongitudeDirection, "longitude", "longitude direction");
    if (!longitude) return false;
    // The unit letter stands in column 54, right after the height's columns 36 to 53. A shorter
    // line gives an empty unit, which the next test refuses.
    const std::string unit =
        UpperCase(std::string(heightLine.size() >= 54 ? heightLine.substr(53, 1) : ""));
    if (unit != "M" && unit != "F" && unit != "I") {
      ShowError("Invalid transformed ellipsoid height units '" + std::string(heightLine) + "'." +
                kDisregarded);
      return false;
    }
    const std::string heightText = TOOL_GET_Columns(heightLine, 36, 53);
    const std::optional<double> height = platform::ParseNumber(heightText);
    if (!height) {
      ShowError("Invalid transformed ellipsoid height '" + heightText + "'." + kDisregarded);
      return false;
    }
    const double inUnits = Distances_CONVERT_Units(*height, unit, point.VerticalUnits);
    if (IsNoValue(inUnits)) {
      ShowError("The heights of point '" + point.Name + "' are held in '" + point.VerticalUnits +
                "', which the transformed height can not be given in.");
      return false;
    }
    noted[*index] = Transformed{*latitude, *longitude, inUnits};
  }
  // Each match uses up a different point, so when the counts agree every entry of noted has been
  // filled, as the loop below requires. A report without blocks passes only for an empty list of
  // points.
  if (blocks != points.size() || !matcher.Unmatched().empty()) {
    ShowError(kNotAll);
    return false;
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].Latitude = noted[i]->latitude;
    points[i].Longitude = noted[i]->longitude;
    points[i].EllipsoidHeight = noted[i]->ellipsoidHeight;
  }
  return true;
}

bool HTDP_RUN_Transformation(const std::string& /*method*/) {
  const std::optional<ToolFrame> frame =
      TOOL_OPEN_Frame("NGS/HTDP", "htdp.exe", kErrorTitle, "HTDP can not be executed.");
  if (!frame || !TOOL_CHECK_Directions(*frame, ConversionSettings.ConversionPoints)) return false;
  // The dates are asked for only once the program has been found and the directions hold, so the
  // user does not fill in the form for a run that cannot start.
  const platform::FormAnswer dates = platform::ShowModalForm(kHTDPDatesForm);
  // A field the form did not return reads as empty and so aborts the run just as a cancelled form
  // does.
  const auto field = [&dates](const char* name) {
    const auto found = dates.fields.find(name);
    return found == dates.fields.end() ? std::string() : found->second;
  };
  const std::string dateIn = field(kHTDPDateInField);
  const std::string dateOut = field(kHTDPDateOutField);
  if (!dates.accepted || dateIn.empty() || dateOut.empty()) {
    platform::MsgBox("HTDP Transformation aborted.", Buttons::OK, Icon::Exclamation,
                     "HTDP Aborted");
    return false;
  }
  HTDP_DELETE_WorkFiles(*frame);
  std::vector<SurveyPoint>& points = ConversionSettings.ConversionPoints;
  // The first step to fail stops the chain, so the program is not started on incomplete input.
  if (!HTDP_WRITE_ConFile(*frame, dateIn, dateOut) || !HTDP_WRITE_InpFile(*frame, points) ||
      !HTDP_WRITE_BatFile(*frame) || !TOOL_RUN_Program(*frame, "htdp.bat") ||
      !HTDP_READ_OutFile(*frame, points)) {
    HTDP_DELETE_WorkFiles(*frame);
    return false;
  }
  // The work files stay for whoever wants to look at HTDP's output, until the
  // next run deletes them.
  return true;
}

}  // namespace marquill
