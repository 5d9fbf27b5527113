/*
 * Gives points their EGM96 geoid heights by writing their coordinates to INPUT.DAT, running F477
 * and reading its answer back. Writer and reader pass over the same points without a position, so
 * the nth output line belongs to the nth sent point, and its echoed coordinates are compared with
 * that point before the height is taken. The run clears old files first, works on a copy of the
 * shared ConversionSettings points and puts it in place only when all steps succeed.
 */
#include "geodesy/tools/egm96.h"

#include <cmath>
#include <numbers>

#include "model/angles.h"
#include "model/conversion_settings.h"

namespace marquill {

namespace {

constexpr const char* kInputFile = "INPUT.DAT";
constexpr const char* kOutputFile = "OUTF477.DAT";
constexpr const char* kErrorText = "An error occurred while computing EGM96 Geoid Heights.";

// A line belongs to its point when both coordinates agree within 1e-8 radian
// (6 cm on the ground): the program echoes 9-decimal degrees, which two
// 8-decimal radian texts could round apart.
constexpr double kSameAngle = 1e-8;

// The remainder takes whole turns out of the difference, so longitudes of 6.283185300 and 0 differ
// by about 7e-9 and agree, though the plain numbers lie a full turn apart.
bool SameAngle(double a, double b) {
  return std::abs(std::remainder(a - b, 2 * std::numbers::pi)) <= kSameAngle;
}

}  // namespace

bool EGM96_WRITE_InputFile(const ToolFrame& frame, const std::vector<SurveyPoint>& points) {
  std::vector<std::string> lines;
  for (const SurveyPoint& point : points) {
    // The reader skips points by this same test; a different one here would pair later lines with
    // the wrong points.
    if (!TOOL_HasPosition(point)) continue;
    lines.push_back(
        TOOL_FORMAT_Degrees(Angles_CONVERT_Direction(point.Latitude, point.LatitudeDirection, "N"),
                            9) +
        " " +
        TOOL_FORMAT_Degrees(
            Angles_CONVERT_Direction(point.Longitude, point.LongitudeDirection, "E"), 9));
  }
  return TOOL_WRITE_WorkFile(frame, kInputFile, lines);
}

bool EGM96_READ_OutputFile(const ToolFrame& frame, std::vector<SurveyPoint>& points) {
  const std::optional<std::vector<std::string>> lines = TOOL_READ_Output(frame, kOutputFile);
  if (!lines) return false;
  std::size_t next = 0;  // the next point that may have been sent
  for (const std::string& line : *lines) {
    if (TOOL_IsBlankLine(line)) continue;
    while (next < points.size() && !TOOL_HasPosition(points[next])) ++next;
    // Tested before points[next] is touched, so a surplus line ends in the message and not in a
    // read past the end.
    if (next == points.size()) {
      TOOL_SHOW_Error(frame,
                      "F477 gave more lines than points were sent.  " + std::string(kErrorText));
      return false;
    }
    SurveyPoint& point = points[next++];
    const std::optional<double> latitude =
        TOOL_READ_Number(frame, TOOL_GET_Columns(line, 1, 14), "latitude", kOutputFile);
    if (!latitude) return false;
    const std::optional<double> longitude =
        TOOL_READ_Number(frame, TOOL_GET_Columns(line, 15, 28), "longitude", kOutputFile);
    if (!longitude) return false;
    const std::optional<double> height =
        TOOL_READ_Number(frame, TOOL_GET_Columns(line, 29, 40), "geoid height", kOutputFile);
    if (!height) return false;
    // F477 was sent north and east angles, while the point may be held as south or west, so the
    // echo is turned into the point's own directions before the comparison.
    const double lineLatitude =
        Angles_CONVERT_Direction(*latitude * kDegreesToRadians, "N", point.LatitudeDirection);
    const double lineLongitude =
        Angles_CONVERT_Direction(*longitude * kDegreesToRadians, "E", point.LongitudeDirection);
    if (!SameAngle(lineLatitude, point.Latitude) || !SameAngle(lineLongitude, point.Longitude)) {
      TOOL_SHOW_Error(frame, kErrorText);
      return false;
    }
    const std::optional<double> inUnits =
        TOOL_CONVERT_Height(frame, *height, point, "the geoid height");
    if (!inUnits) return false;
    point.GeoidHeight = *inUnits;
    point.GeoidModel = "EGM96";
  }
  while (next < points.size() && !TOOL_HasPosition(points[next])) ++next;
  // Points without a position at the end of the list have just been passed over, so what is left
  // here was sent and got no line.
  if (next < points.size()) {
    TOOL_SHOW_Error(frame,
                    "F477 gave fewer lines than points were sent.  " + std::string(kErrorText));
    return false;
  }
  return true;
}

bool EGM96_RUN_GeoidHeights() {
  const std::optional<ToolFrame> frame =
      TOOL_OPEN_Frame("NGA/EGM96", "F477.exe", "EGM96 Error",
                      "Can not compute Geoid heights.  The required file(s) can not be found.");
  if (!frame || !TOOL_CHECK_Directions(*frame, ConversionSettings.ConversionPoints)) return false;
  // An OUTF477.DAT left by an earlier run could otherwise be read as the answer of this one.
  TOOL_DELETE_Files(*frame, {kInputFile, kOutputFile, "egm96.bat"});
  // Worked on a copy: the points change only when every line has been read.
  std::vector<SurveyPoint> points = ConversionSettings.ConversionPoints;
  // Each step runs only when the one before it succeeded; the cleanup below follows in either
  // case.
  const bool done = EGM96_WRITE_InputFile(*frame, points) && TOOL_RUN_Program(*frame, "") &&
                    EGM96_READ_OutputFile(*frame, points);
  TOOL_DELETE_Files(*frame, {kInputFile, kOutputFile});
  if (done) ConversionSettings.ConversionPoints = std::move(points);
  return done;
}

}  // namespace marquill
