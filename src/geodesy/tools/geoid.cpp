/*
 * Gets geoid heights by driving the console program intg through text files, and derives
 * orthometric or ellipsoid heights from them. A run writes an answer file, a shell script and a
 * list of positions into the tool folder, executes the script, then finds the point of each output
 * line by the name the line carries. Geoid_RUN_Intg keeps these steps in order and works on a copy
 * of the points, which replaces ConversionSettings.ConversionPoints only once the last step has
 * succeeded. The reader may therefore stop halfway without harm to the stored points.
 */
#include "geodesy/tools/geoid.h"

#include "model/conversion_settings.h"
#include "platform/messages.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;

constexpr const char* kOutFile = "geoid.out";

}  // namespace

// Compares the whole name, letter case included, so "geoid09" gives an empty code, which
// Geoid_WRITE_ConFile takes as the sign of an unknown model.
std::string Geoid_GET_ModelCode(const std::string& model) {
  // The model numbers of intg's model menu.
  struct ModelCode {
    const char* model;
    const char* code;
  };
  static constexpr ModelCode kCodes[] = {
      {"GEOID99", "1"}, {"GEOID03", "3"}, {"GEOID06", "5"}, {"GEOID09", "7"}, {"GEOID12A", "12"}};
  for (const ModelCode& entry : kCodes) {
    if (model == entry.model) return entry.code;
  }
  return {};
}

bool Geoid_WRITE_ConFile(const ToolFrame& frame, const std::string& model) {
  const std::string code = Geoid_GET_ModelCode(model);
  if (code.empty()) {
    platform::MsgBox("Unknown geoid model '" + model + "'.", Buttons::OK, Icon::Exclamation,
                     "Unknown Geoid Model");
    return false;
  }
  // The script feeds these lines to the program's standard input, so their order counts: the model
  // code stays fourth, and the two file names must match those written and read here.
  return TOOL_WRITE_WorkFile(frame, "geoid.con",
                             {"", "", "", code, "", "2", "2", "2", "geoid.inp", kOutFile});
}

bool Geoid_WRITE_BatFile(const ToolFrame& frame) {
  return TOOL_WRITE_WorkFile(frame, "geoid.bat",
                             {TOOL_ScriptDeleteLine(kOutFile), TOOL_ScriptDeleteLine("junk"),
                              TOOL_ScriptProgramLine(frame, "<geoid.con >junk")});
}

bool Geoid_WRITE_InpFile(const ToolFrame& frame, const std::vector<SurveyPoint>& points) {
  std::vector<std::string> lines;
  for (const SurveyPoint& point : points) {
    // A point without a position gets no line. The matcher in Geoid_READ_OutFile is built on the
    // same test, so it does not wait for one.
    if (TOOL_HasPosition(point)) lines.push_back(TOOL_FORMAT_NamedPositionLine(point));
  }
  return TOOL_WRITE_WorkFile(frame, "geoid.inp", lines);
}

bool Geoid_READ_OutFile(const ToolFrame& frame, const std::string& model,
                        std::vector<SurveyPoint>& points) {
  const std::optional<std::vector<std::string>> lines = TOOL_READ_Output(frame, kOutFile);
  if (!lines) return false;
  ToolNameMatcher matcher(points, TOOL_GET_SentPoints(points));
  for (const std::string& line : *lines) {
    if (TOOL_IsBlankLine(line)) continue;
    const std::optional<std::size_t> index = matcher.Match(TOOL_GET_ColumnsFrom(line, 41));
    if (!index) continue;  // a line of no point we sent
    SurveyPoint& point = points[*index];
    const std::optional<double> height =
        TOOL_READ_Number(frame, TOOL_GET_Columns(line, 33, 40), "geoid height", kOutFile);
    if (!height) return false;
    // The point's own vertical units are needed because Geoid_CONVERT_Heights adds and subtracts
    // this value without converting.
    const std::optional<double> inUnits =
        TOOL_CONVERT_Height(frame, *height, point, "the geoid height");
    if (!inUnits) return false;
    point.GeoidHeight = *inUnits;
    point.GeoidModel = model;
  }
  // One sent point without a line fails the whole run. The message's promise that no height
  // changed holds because the caller drops its copy.
  const std::vector<std::size_t> missing = matcher.Unmatched();
  if (!missing.empty()) {
    TOOL_SHOW_Error(frame, "The geoid interpolator gave no geoid height for point '" +
                               points[missing.front()].Name + "'.  No height was changed.");
    return false;
  }
  return true;
}

bool Geoid_CONVERT_Heights(const std::string& method, std::vector<SurveyPoint>& points) {
  // The seven characters after the model's blank: characters 9 to 15 after a
  // model of seven letters, 10 to 16 after one that fills eight ("GEOID12A").
  const std::size_t start = method.size() > 8 && method[7] != ' ' ? 9 : 8;
  // "GEOID09 NAD 83 to NAVD 88" has its blank at index 7, so start is 8 and "NAD 83 " is trimmed
  // to "NAD 83"; "GEOID12A NAVD 88 to NAD 83" starts at 9 and gives "NAVD 88".
  const std::string source =
      TOOL_GET_Trimmed(method.size() > start ? method.substr(start, 7) : std::string());
  const bool toOrthometric = source == "NAD 83";
  if (!toOrthometric && source != "NAVD 88") {
    platform::MsgBox("Can not perform vertical datum transformation '" + method + "'.", Buttons::OK,
                     Icon::Exclamation, "Aborting Datum Transformation");
    return false;
  }
  // An ellipsoid height of 100 with a geoid height of -30 gives the elevation 130, and 130 + -30
  // leads back to 100. Points that were not sent take part too, with the geoid height they already
  // hold.
  for (SurveyPoint& point : points) {
    if (toOrthometric) {
      point.Elevation = IsNoValue(point.EllipsoidHeight) || IsNoValue(point.GeoidHeight)
                            ? NoValue
                            : point.EllipsoidHeight - point.GeoidHeight;
    } else {
      point.EllipsoidHeight = IsNoValue(point.Elevation) || IsNoValue(point.GeoidHeight)
                                  ? NoValue
                                  : point.Elevation + point.GeoidHeight;
    }
  }
  return true;
}

bool Geoid_CONVERT_Heights(const std::string& method) {
  return Geoid_CONVERT_Heights(method, ConversionSettings.ConversionPoints);
}

bool Geoid_RUN_Intg(const std::string& name) {
  const std::optional<ToolFrame> frame =
      TOOL_OPEN_Frame("NGS/GEOID", "intg.exe", "Geoid Height Error",
                      "Can not compute Geoid heights.  The required file(s) can not be found.");
  if (!frame || !TOOL_CHECK_Directions(*frame, ConversionSettings.ConversionPoints)) return false;
  const std::string model = TOOL_GET_Trimmed(name.substr(0, 8));
  // TOOL_RUN_Program does not tell whether intg succeeded, so a leftover geoid.out would be read
  // as this run's result.
  TOOL_DELETE_Files(*frame, {"junk", kOutFile});
  // Worked on a copy: the points change only when the geoid heights and, for a
  // transformation, the derived heights are all in place.
  std::vector<SurveyPoint> points = ConversionSettings.ConversionPoints;
  bool done = Geoid_WRITE_ConFile(*frame, model) && Geoid_WRITE_BatFile(*frame) &&
              Geoid_WRITE_InpFile(*frame, points) && TOOL_RUN_Program(*frame, "geoid.bat") &&
              Geoid_READ_OutFile(*frame, model, points);
  // A bare model name equals its own first eight characters trimmed; a longer name asks for a
  // transformation as well.
  if (done && name != model) done = Geoid_CONVERT_Heights(name, points);
  TOOL_DELETE_Files(*frame, {"geoid.con", "geoid.bat", "geoid.inp", "junk", kOutFile});
  if (done) ConversionSettings.ConversionPoints = std::move(points);
  return done;
}

}  // namespace marquill
