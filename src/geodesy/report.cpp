/*
 * Builds the text of a single-point report from the first working point and the names passed in.
 * It takes two steps: CoordConvert_FORMAT_ReportInput stores the input block in
 * ConversionSettings.ReportText, and CoordConvert_BUILD_Report later joins a title, that stored
 * block and an output block read from the point as it then stands. The first step therefore has to
 * run before a conversion overwrites the point. The indented lines all come from Line, which
 * starts with a line break instead of ending with one, so pieces can be appended in any number
 * without a stray break at the end.
 */
#include "geodesy/report.h"

#include <string>

#include "model/angles.h"
#include "model/conversion_settings.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/modal_forms.h"
#include "platform/numbers.h"

namespace marquill {

namespace {

constexpr const char* kNewLine = "\r\n";
constexpr const char* kIndent = "     ";

// The point every block describes; a run without points describes an empty one.
const SurveyPoint& ReportPoint() {
  // Static because the function returns a reference, which must outlive the call. A reference to a
  // real point holds until the list of points is changed.
  static const SurveyPoint empty;
  const auto& points = ConversionSettings.ConversionPoints;
  return points.empty() ? empty : points.front();
}

// CR LF, the indentation, the label, its tabs and the value.
std::string Line(const char* label, int tabs, const std::string& value) {
  std::string line = kNewLine;
  line += kIndent;
  line += label;
  // The caller picks the tabs to suit the label. "Zone: " ends at character 11 with the
  // indentation, so three tabs go to 16, 24 and 32 and the value starts at 33; "Convergence Angle:
  // " ends at 24 and needs one.
  line.append(static_cast<std::size_t>(tabs), '\t');
  line += value;
  return line;
}

std::string Length(double value, int decimals, const std::string& units) {
  return platform::FormatGrouped(value, decimals) + " (" + units + ")";
}

enum class AngleUse { Position, Convergence };

// An angle in one of the four formats: a position to 5 decimals (decimal degrees
// to 9), a convergence to 1; nothing when the text names no format.
bool FormatAngle(double radians, std::string_view format, AngleUse use, std::string& text) {
  const bool position = use == AngleUse::Position;
  if (format == kAngleFormatPackedDMS) {
    text = Angles_FORMAT_PackedDMS(radians, position ? 5 : 1);
  } else if (format == kAngleFormatDMS) {
    text = Angles_FORMAT_DMS(radians, position ? 5 : 1, true);
  } else if (format == kAngleFormatDecimalDegrees) {
    text = Angles_FORMAT_DecimalDegrees(radians, position ? 9 : 1, true);
  } else if (format == kAngleFormatDM) {
    text = Angles_FORMAT_DM(radians, position ? 5 : 1, true);
  } else {
    // The text is left as it was, so callers test the result or rely on an earlier call with the
    // same format.
    return false;
  }
  return true;
}

// A height without a value loses its whole line, so the result can be empty. The second flag
// changes the label and not the number.
std::string Heights(bool computeGeoidHeights, bool computedOrthometricHeight) {
  const SurveyPoint& p = ReportPoint();
  std::string lines;
  if (!IsNoValue(p.Elevation)) {
    lines += Line(
        computedOrthometricHeight ? "Computed Orthometric Height: " : "Orthometric Height: ", 1,
        Length(p.Elevation, 3, p.VerticalUnits));
  }
  if (computeGeoidHeights && !IsNoValue(p.GeoidHeight)) {
    // The model's name takes part in the width: with 2 to 9 characters the value starts at the
    // 33rd character, and a longer name pushes it to a later tab stop.
    const std::string label = "Geoid Height (" + p.GeoidModel + "): ";
    lines += Line(label.c_str(), 1, Length(p.GeoidHeight, 3, p.VerticalUnits));
  }
  if (!IsNoValue(p.EllipsoidHeight)) {
    lines += Line("Ellipsoid Height: ", 2, Length(p.EllipsoidHeight, 3, p.VerticalUnits));
  }
  return lines;
}

std::string ReferenceLines(std::string_view cs, std::string_view zone, std::string_view hDatum,
                           std::string_view vDatum) {
  std::string lines = Line("Coordinate System: ", 1, std::string(cs));
  // Without a zone the line is dropped, so no bare label is printed.
  if (!zone.empty()) lines += Line("Zone: ", 3, std::string(zone));
  lines += Line("Horizontal Datum: ", 2, std::string(hDatum));
  lines += Line("Vertical Datum: ", 2, std::string(vDatum));
  return lines;
}

std::string TwoDigits(int value) {
  // Keeps the last two digits of a value that must not be negative: 7 gives "07" and 123 gives
  // "23".
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

}  // namespace

void CoordConvert_FORMAT_ReportInput(std::string_view inCS, std::string_view inHDatum,
                                     std::string_view inZone, std::string_view inVDatum) {
  const SurveyPoint& p = ReportPoint();
  std::string text = "Input:";
  text += ReferenceLines(inCS, inZone, inHDatum, inVDatum);
  if (inCS != kGeographicCoordinateSystem) {
    text += Line("Northing: ", 3, Length(p.Northing, 4, p.HorizontalUnits));
    text += Line("Easting: ", 3, Length(p.Easting, 4, p.HorizontalUnits));
  } else {
    // As stored: in the point's own directions, with its letters.
    std::string latitude, longitude;
    // For geographic input HorizontalUnits holds the name of an angle format. Both angles must
    // format, otherwise neither line is written.
    if (FormatAngle(p.Latitude, p.HorizontalUnits, AngleUse::Position, latitude) &&
        FormatAngle(p.Longitude, p.HorizontalUnits, AngleUse::Position, longitude)) {
      text += Line("Latitude: ", 3, latitude + " (" + p.LatitudeDirection + ")");
      text += Line("Longitude: ", 2, longitude + " (" + p.LongitudeDirection + ")");
    }
  }
  // The ellipsoid height comes first here, while the output block puts it last. A geoid height is
  // not listed as input.
  if (!IsNoValue(p.EllipsoidHeight)) {
    text += Line("Ellipsoid Height: ", 2, Length(p.EllipsoidHeight, 3, p.VerticalUnits));
  }
  if (!IsNoValue(p.Elevation)) {
    text += Line("Orthometric Height: ", 1, Length(p.Elevation, 3, p.VerticalUnits));
  }
  // Replaces the block of an earlier run, and is kept until CoordConvert_BUILD_Report reads it.
  ConversionSettings.ReportText = std::move(text);
}

std::string CoordConvert_FORMAT_ReportLatLong(std::string_view angleFormat) {
  const SurveyPoint& p = ReportPoint();
  std::string north, south, west, east;
  // This first call stands for all four: they share one format, so if it is known here the results
  // of the other three need no test.
  if (!FormatAngle(Angles_CONVERT_Direction(p.Latitude, p.LatitudeDirection, "N"), angleFormat,
                   AngleUse::Position, north)) {
    return {};
  }
  FormatAngle(Angles_CONVERT_Direction(p.Latitude, p.LatitudeDirection, "S"), angleFormat,
              AngleUse::Position, south);
  FormatAngle(Angles_CONVERT_Direction(p.Longitude, p.LongitudeDirection, "W"), angleFormat,
              AngleUse::Position, west);
  FormatAngle(Angles_CONVERT_Direction(p.Longitude, p.LongitudeDirection, "E"), angleFormat,
              AngleUse::Position, east);
  return Line("Latitude: ", 3, north + " (N)\t" + south + " (S)") +
         Line("Longitude: ", 2, west + " (W)\t" + east + " (E)");
}

std::string CoordConvert_FORMAT_ReportHeights(bool computeGeoidHeights) {
  // With the flag false the orthometric height is labelled as given, not as computed.
  return Heights(computeGeoidHeights, false);
}

std::string CoordConvert_FORMAT_ReportFactors(bool computeConvergence, bool computeScaleFactor,
                                              std::string_view angleFormat) {
  const SurveyPoint& p = ReportPoint();
  std::string lines;
  std::string convergence;
  // An unknown angle format drops the convergence line but leaves the scale factor, which has no
  // angle in it.
  if (computeConvergence &&
      FormatAngle(p.ConvergenceAngle, angleFormat, AngleUse::Convergence, convergence)) {
    lines += Line("Convergence Angle: ", 1, convergence);
  }
  if (computeScaleFactor)
    lines += Line("Scale Factor: ", 2, platform::FormatFixed(p.ScaleFactor, 9));
  return lines;
}

std::string CoordConvert_FORMAT_ReportGrid(bool computeLatLong) {
  const SurveyPoint& p = ReportPoint();
  std::string lines = Line("Northing (Y): ", 2, Length(p.Northing, 4, p.HorizontalUnits));
  lines += Line("Easting (X): ", 2, Length(p.Easting, 4, p.HorizontalUnits));
  // The format is fixed because the horizontal units of a grid result name a length, not an angle
  // format.
  if (computeLatLong) lines += CoordConvert_FORMAT_ReportLatLong(kAngleFormatDMS);
  return lines;
}

std::string CoordConvert_BUILD_Report(bool computeConvergence, bool computeScaleFactor,
                                      bool computeLatLong, bool computeGeoidHeights,
                                      bool computedOrthometricHeight, std::string_view outCS,
                                      std::string_view outHDatum, std::string_view outZone,
                                      std::string_view outVDatum, std::string_view outHUnits) {
  const SurveyPoint& p = ReportPoint();
  // One reading of the clock serves the whole title, so date and time can't come from either side
  // of midnight.
  const platform::DateTime now = platform::CurrentClock().Now();
  std::string text = platform::AppTitleWithVersion() + "\t\t" + TwoDigits(now.month) + "/" +
                     TwoDigits(now.day) + "/" + platform::FormatInteger(now.year) + " " +
                     platform::FormatInteger(now.hour) + ":" + TwoDigits(now.minute) + ":" +
                     TwoDigits(now.second);
  text += kNewLine;
  text += kNewLine;
  text += "Single Point Conversion";
  if (!p.Name.empty()) text += "\t\tPoint Name: " + p.Name;
  text += kNewLine;
  text += kNewLine;
  // Already starts with its own "Input:" heading, so none is added here.
  text += ConversionSettings.ReportText;
  text += kNewLine;
  text += kNewLine;
  text += "Output:";
  text += ReferenceLines(outCS, outZone, outHDatum, outVDatum);
  // The point's own state chooses the layout, not the name of the output system.
  if (p.IsGeographic) {
    // For a geographic result outHUnits carries the angle format. The flags for convergence, scale
    // factor and latitude and longitude have no effect in this branch.
    text += CoordConvert_FORMAT_ReportLatLong(outHUnits);
    text += Heights(computeGeoidHeights, computedOrthometricHeight);
  } else {
    text += CoordConvert_FORMAT_ReportGrid(computeLatLong);
    text += Heights(computeGeoidHeights, computedOrthometricHeight);
    text +=
        CoordConvert_FORMAT_ReportFactors(computeConvergence, computeScaleFactor, kAngleFormatDMS);
  }
  return text;
}

void CoordConvert_SHOW_Report(bool computeConvergence, bool computeScaleFactor, bool computeLatLong,
                              bool computeGeoidHeights, bool computedOrthometricHeight,
                              std::string_view outCS, std::string_view outHDatum,
                              std::string_view outZone, std::string_view outVDatum,
                              std::string_view outHUnits) {
  // The text is finished before the window opens, so the time in its title is that of building the
  // report, not of closing the window.
  platform::ShowModalForm(
      kCoordinateResultsForm,
      {{kCoordinateResultsText,
        CoordConvert_BUILD_Report(computeConvergence, computeScaleFactor, computeLatLong,
                                  computeGeoidHeights, computedOrthometricHeight, outCS, outHDatum,
                                  outZone, outVDatum, outHUnits)}});
}

}  // namespace marquill
