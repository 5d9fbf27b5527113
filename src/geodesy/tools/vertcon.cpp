/*
 * Moves point elevations between NGVD 29 and NAVD 88 by running the outside program vertcon on
 * work files. The run writes the answers, the script and the input, starts the script, then reads
 * the shifts back and pairs them with the points by name. The points are shared through
 * ConversionSettings and replaced only after a complete read, so a failed run leaves them as they
 * were.
 */
#include "geodesy/tools/vertcon.h"

#include "model/conversion_settings.h"

namespace marquill {

namespace {

constexpr const char* kOutFile = "vertcon.out";

}  // namespace

bool Vertcon_WRITE_ConFile(const ToolFrame& frame) {
  // The script redirects this file into the program, so the answers must keep this order; the
  // third and last name the input and output files.
  return TOOL_WRITE_WorkFile(frame, "vertcon.con", {"Y", "2", "vertcon.inp", "N", kOutFile});
}

bool Vertcon_WRITE_BatFile(const ToolFrame& frame) {
  // The old output goes first: the exit code is not used, so a leftover file would pass for a new
  // result.
  return TOOL_WRITE_WorkFile(frame, "vertcon.bat",
                             {TOOL_ScriptDeleteLine(kOutFile), TOOL_ScriptDeleteLine("junk"),
                              TOOL_ScriptProgramLine(frame, "oht <vertcon.con >junk")});
}

bool Vertcon_WRITE_InpFile(const ToolFrame& frame, const std::vector<SurveyPoint>& points) {
  std::vector<std::string> lines;
  for (const SurveyPoint& point : points) {
    // The same test picks the points the matcher waits for in Vertcon_READ_OutFile; the two must
    // agree.
    if (TOOL_HasPosition(point)) lines.push_back(TOOL_FORMAT_NamedPositionLine(point));
  }
  return TOOL_WRITE_WorkFile(frame, "vertcon.inp", lines);
}

bool Vertcon_READ_OutFile(const ToolFrame& frame, bool ngvd29ToNavd88,
                          std::vector<SurveyPoint>& points) {
  const std::optional<std::vector<std::string>> lines = TOOL_READ_Output(frame, kOutFile);
  if (!lines) return false;
  ToolNameMatcher matcher(points, TOOL_GET_SentPoints(points));
  // The first line is the program's heading.
  for (std::size_t n = 1; n < lines->size(); ++n) {
    const std::string& line = (*lines)[n];
    if (TOOL_IsBlankLine(line)) continue;
    const std::optional<std::size_t> index = matcher.Match(TOOL_GET_ColumnsFrom(line, 41));
    if (!index) continue;  // a line of no point we sent
    SurveyPoint& point = points[*index];
    if (IsNoValue(point.Elevation)) continue;  // it takes its line and keeps no height
    const std::optional<double> shift =
        TOOL_READ_Number(frame, TOOL_GET_Columns(line, 33, 39), "height shift", kOutFile);
    if (!shift) return false;
    const std::optional<double> inUnits =
        TOOL_CONVERT_Height(frame, *shift, point, "the height shift");
    if (!inUnits) return false;
    // With heights in feet, a shift of 0.3048 m becomes 1, so 100 turns into 101 towards NAVD 88
    // and 99 towards NGVD 29.
    point.Elevation += ngvd29ToNavd88 ? *inUnits : -*inUnits;
  }
  // An output cut short, or holding only its heading, is caught here.
  for (std::size_t index : matcher.Unmatched()) {
    if (IsNoValue(points[index].Elevation)) continue;
    TOOL_SHOW_Error(frame, "VERTCON gave no height shift for point '" + points[index].Name +
                               "'.  No height was changed.");
    return false;
  }
  return true;
}

bool Vertcon_RUN_Transformation(bool ngvd29ToNavd88) {
  const std::optional<ToolFrame> frame = TOOL_OPEN_Frame(
      "NGS/VERTCON", "vertcon.exe", "Vertcon Error",
      "Can not perform Vertcon conversions.  The required file(s) can not be found.");
  if (!frame || !TOOL_CHECK_Directions(*frame, ConversionSettings.ConversionPoints)) return false;
  TOOL_DELETE_Files(*frame, {"junk", kOutFile});
  // Worked on a copy: the points change only when every line has been read.
  std::vector<SurveyPoint> points = ConversionSettings.ConversionPoints;
  const bool done = Vertcon_WRITE_ConFile(*frame) && Vertcon_WRITE_BatFile(*frame) &&
                    Vertcon_WRITE_InpFile(*frame, points) &&
                    TOOL_RUN_Program(*frame, "vertcon.bat") &&
                    Vertcon_READ_OutFile(*frame, ngvd29ToNavd88, points);
  // Reached after a failed step too, so no work files stay behind.
  TOOL_DELETE_Files(*frame, {"vertcon.con", "vertcon.bat", "vertcon.inp", "junk", kOutFile});
  if (done) ConversionSettings.ConversionPoints = std::move(points);
  return done;
}

}  // namespace marquill
