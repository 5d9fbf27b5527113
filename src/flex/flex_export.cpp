#include "flex/flex_export.h"

#include <algorithm>

#include "geodesy/pipeline.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "model/translation_buffer.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill::flex {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "WISCRS - ..." gives "WISCRS"; a text without "-" is kept whole.
std::string NamePart(std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::string(text);
  return std::string(Trimmed(text.substr(0, dash)));
}

int CellNumber(const std::string& cell) {
  const std::optional<double> value = platform::ParseNumber(cell);
  if (!value) return 0;
  return static_cast<int>(std::clamp(*value, -32768.0, 32767.0));
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string Number(double value, int decimals) {
  return platform::FormatFixed(value, std::clamp(decimals, 0, 15));
}

// A length in the chosen units.  A target that is no length unit (no vertical
// units beside "None", error estimates of a geographic export) keeps the value as
// stored rather than losing it.
double Converted(double value, std::string_view from, std::string_view to) {
  if (value == NoValue || !Distances_IS_Unit(to)) return value;
  return Distances_CONVERT_Units(value, from, to);
}

std::string Length(double value, std::string_view from, std::string_view to, int decimals) {
  return Number(Converted(value, from, to), decimals);
}

std::string Single(float value, std::string_view from, std::string_view to, int decimals) {
  if (IsNoValue(value)) return Number(NoValue, decimals);
  return Number(static_cast<float>(Converted(value, from, to)), decimals);
}

// An angle in the chosen format; a plane export has a length unit there and
// writes its convergence in decimal degrees, which the import reads back.
std::string Angle(double radians, std::string_view format, int decimals) {
  if (radians == NoValue) return Number(NoValue, decimals);
  if (format == kAngleFormatDMS) return Angles_FORMAT_DMS(radians, decimals, false);
  if (format == kAngleFormatPackedDMS) return Angles_FORMAT_PackedDMS(radians, decimals);
  if (format == kAngleFormatDM) return Angles_FORMAT_DM(radians, decimals, false);
  return Angles_FORMAT_DecimalDegrees(radians, decimals, false);
}

bool KnownKind(std::string_view kind) {
  static const std::vector<std::string> kinds = [] {
    std::vector<std::string> all = ColumnKindsFor(kCoordTypePlane);
    for (const std::string& k : ColumnKindsFor(kCoordTypeGeographic)) {
      if (std::find(all.begin(), all.end(), k) == all.end()) all.push_back(k);
    }
    return all;
  }();
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

std::string FileDate(const platform::DateTime& when) {
  auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  std::string year = std::to_string(when.year);
  year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
  return two(when.month) + "/" + two(when.day) + "/" + year;
}

bool Refuse(const char* text, const char* title) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation, title);
  return false;
}

}  // namespace

std::vector<ExportColumn> SortedColumns(const std::vector<FormatColumn>& columns) {
  std::vector<ExportColumn> sorted;
  for (const FormatColumn& column : columns) {
    sorted.push_back({column.Kind, CellNumber(column.Order), CellNumber(column.Decimals)});
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const ExportColumn& a, const ExportColumn& b) {
    return a.Position < b.Position;
  });
  return sorted;
}

std::string FlexOut_FORMAT_FixedWidth(std::string_view text, int position) {
  if (position <= 1) return {};
  std::string fitted(text.substr(0, static_cast<std::size_t>(position - 1)));
  fitted.resize(static_cast<std::size_t>(position - 1), ' ');
  return fitted;
}

std::string FieldText(const SurveyPoint& p, const ExportColumn& column, const ExportLayout& l) {
  const std::string& kind = column.Kind;
  const int d = column.DecimalPlaces;
  const std::string_view hFrom = p.HorizontalUnits;
  const std::string_view vFrom = p.VerticalUnits;
  if (kind == kind::kPointId) return p.Name;
  if (kind == kind::kNorthing) return Length(p.Northing, hFrom, l.HorizontalUnits, d);
  if (kind == kind::kEasting) return Length(p.Easting, hFrom, l.HorizontalUnits, d);
  if (kind == kind::kOrthometricHeight) return Length(p.Elevation, vFrom, l.VerticalUnits, d);
  if (kind == kind::kEllipsoidHeight) return Length(p.EllipsoidHeight, vFrom, l.VerticalUnits, d);
  if (kind == kind::kGeoidHeight) return Length(p.GeoidHeight, vFrom, l.VerticalUnits, d);
  if (kind == kind::kLatitude || kind == kind::kLongitude) {
    const bool latitude = kind == kind::kLatitude;
    double value = latitude ? p.Latitude : p.Longitude;
    if (value != NoValue) {
      value = latitude
                  ? Angles_CONVERT_Direction(value, p.LatitudeDirection, l.LatitudeDirection)
                  : Angles_CONVERT_Direction(value, p.LongitudeDirection, l.LongitudeDirection);
    }
    return Angle(value, l.HorizontalUnits, d);
  }
  if (kind == kind::kConvergence) return Angle(p.ConvergenceAngle, l.HorizontalUnits, d);
  if (kind == kind::kScaleFactor) return Number(p.ScaleFactor, d);
  if (kind == kind::kFeatureCode) return p.FeatureCode;
  if (kind == kind::kPointDescription) {
    return Replaced(Replaced(p.DescriptionLines, "\r\n", "  "), "PD:", "");
  }
  if (kind == kind::kAttribute) return Replaced(p.ExtraLines, "\r\n", "  ");
  if (kind == kind::kGeometry) return p.Geometry;
  if (kind == kind::kNorthingError) return Single(p.NorthingError, hFrom, l.HorizontalUnits, d);
  if (kind == kind::kEastingError) return Single(p.EastingError, hFrom, l.HorizontalUnits, d);
  if (kind == kind::kHeightError) return Single(p.HeightError, vFrom, l.VerticalUnits, d);
  return {};
}

std::string PointLine(const SurveyPoint& point, const std::vector<ExportColumn>& columns,
                      const std::optional<std::string>& separator, const ExportLayout& layout) {
  std::string line;
  bool first = true;
  for (const ExportColumn& column : columns) {
    if (!KnownKind(column.Kind)) continue;
    if (separator) {
      if (!first) line += *separator;
      line += FieldText(point, column, layout);
    } else {
      line = FlexOut_FORMAT_FixedWidth(line, column.Position);
      line += FieldText(point, column, layout);
    }
    first = false;
  }
  return line;
}

std::vector<std::string> HeaderBlock(const ExportLayout& l, const FileHeader& header) {
  const std::string& prefix = l.HeaderPrefix;
  std::vector<std::string> lines{prefix + "AC:PR"};
  const std::string system = NamePart(l.CoordinateSystem);
  lines.push_back(prefix + "CS:" + system);
  if (l.ZoneEnabled) {
    lines.push_back(prefix + "ZN:" + NamePart(l.Zone));
    const std::size_t dash = l.Zone.find('-');
    if (dash != std::string::npos && (system == "WISCRS" || system == "WCCS")) {
      const std::string_view county = Trimmed(std::string_view(l.Zone).substr(dash + 1));
      if (!county.empty()) lines.push_back(prefix + "CO:" + std::string(county));
    }
  }
  lines.push_back(prefix + "HD:" + l.HorizontalDatum);
  if (l.VerticalDatum != "None") lines.push_back(prefix + "VD:" + l.VerticalDatum);
  if (l.VerticalUnitsEnabled && l.HorizontalUnits != l.VerticalUnits) {
    lines.push_back(prefix + "CM:HORIZONTAL UNITS - " + l.HorizontalUnits);
    lines.push_back(prefix + "CM:VERTICAL UNITS - " + l.VerticalUnits);
  } else {
    lines.push_back(prefix + "UL:" + l.HorizontalUnits);
  }
  if (!header.HeaderLines.empty()) {
    std::string_view rest = header.HeaderLines;
    while (true) {
      const std::size_t end = rest.find("\r\n");
      lines.push_back(prefix + std::string(rest.substr(0, end)));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 2);
    }
  }
  lines.push_back(prefix + "VR:" + platform::AppTitleWithVersion());
  lines.push_back(prefix + "DT:" + FileDate(platform::CurrentClock().Now()));
  lines.push_back(prefix + "CM:FLEXED OUT USING " +
                  (l.FormatName.empty() ? std::string("UNDEFINED FORMAT") : l.FormatName));
  return lines;
}

namespace {

// Fields are written as they stand: a field holding the delimiter would split
// there on reading, so the user decides once, before anything is written.
bool DelimiterAccepted(const std::vector<SurveyPoint>& points,
                       const std::vector<ExportColumn>& columns,
                       const std::optional<std::string>& separator, const ExportLayout& l) {
  if (!separator || separator->empty()) return true;
  for (const SurveyPoint& p : points) {
    for (const ExportColumn& column : columns) {
      if (!KnownKind(column.Kind)) continue;
      if (FieldText(p, column, l).find(*separator) == std::string::npos) continue;
      return platform::MsgBox("The " + column.Kind + " of point '" + p.Name +
                                  "' contains the delimiter.  Readers of the file will split it "
                                  "there.  Write the file anyway?",
                              Buttons::YesNo, Icon::Exclamation, "Delimiter in Field",
                              1) == Answer::Yes;
    }
  }
  return true;
}

}  // namespace

bool FlexOut_WRITE_File(const std::string& path, const ExportLayout& l) {
  const CoordinateReference& from = OutputHeader.Reference;
  std::size_t plane = 0;
  std::size_t geographic = 0;
  for (const SurveyPoint& p : OutputPoints) {
    if (p.Northing != NoValue && p.Easting != NoValue) ++plane;
    if (p.Latitude != NoValue && p.Longitude != NoValue) ++geographic;
  }
  bool force = false;
  if (l.CoordinateType == kCoordTypeGeographic && plane > geographic) {
    if (from.CoordinateSystem.empty() || from.HorizontalDatum.empty() || from.Zone.empty()) {
      return Refuse(
          "The input file does not have sufficient coordinate system information defined.  The "
          "coordinates can not be converted from plane to geographic.",
          "Conversion Error");
    }
    force = true;
  }
  if (l.CoordinateType == kCoordTypePlane && geographic > plane) {
    if (from.CoordinateSystem.empty() || from.HorizontalDatum.empty()) {
      return Refuse(
          "The input file does not have sufficient coordinate system information defined.  The "
          "coordinates can not be converted from geographic to plane.",
          "Conversion Error");
    }
    force = true;
  }

  const std::vector<SurveyPoint>* points = &OutputPoints;
  const bool reproject = !from.CoordinateSystem.empty() &&
                         (l.VerticalDatum != from.VerticalDatum || l.Zone != from.Zone ||
                          l.HorizontalDatum != from.HorizontalDatum ||
                          l.CoordinateSystem != from.CoordinateSystem || force);
  if (reproject) {
    std::vector<SurveyPoint>& working = ConversionSettings.ConversionPoints;
    working = OutputPoints;
    std::string geoidModel;
    if (!CoordConvert_CONVERT_Points(from.CoordinateSystem, l.CoordinateSystem, from.Zone, l.Zone,
                                     from.HorizontalDatum, l.HorizontalDatum, from.HorizontalUnits,
                                     l.HorizontalUnits, from.VerticalDatum, l.VerticalDatum,
                                     from.VerticalUnits, l.VerticalUnits, false, false, false,
                                     false, false, geoidModel)) {
      return Refuse("An error occurred reprojecting the coordinates.", "Reprojection Error");
    }
    points = &working;
  }

  const std::optional<std::string> separator = SeparatorOf(l.Delimiter);
  const std::vector<ExportColumn> columns = SortedColumns(l.Columns);

  if (!DelimiterAccepted(*points, columns, separator, l)) return false;
  platform::TextFileWriter writer(path);
  bool written = writer.Open();
  if (written) {
    if (l.WriteHeader) {
      for (const std::string& line : HeaderBlock(l, OutputHeader)) writer.WriteLine(line);
    }
    for (const SurveyPoint& p : *points) writer.WriteLine(PointLine(p, columns, separator, l));
    written = writer.Commit();
  }
  if (!written) {
    platform::MsgBox("The file '" + path + "' can not be written.", Buttons::OK, Icon::Exclamation,
                     "File Not Written");
    return false;
  }
  if (reproject) OutputPoints = ConversionSettings.ConversionPoints;
  return true;
}

}  // namespace marquill::flex
