#include "flex/flex_export.h"

#include <algorithm>
#include <utility>
#include <optional>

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
#include "platform/vector_state.h"

namespace marquill::flex {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// "WISCRS - ..." gives "WISCRS"; a text without "-" is kept whole.
std::string NamePart(std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::string(text);
  return std::string(platform::TrimSpaces(text.substr(0, dash)));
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

// What a column writes, resolved from its kind once per export rather than
// compared as text for every field of a million points.
enum class Field {
  None,
  PointId,
  Northing,
  Easting,
  OrthometricHeight,
  EllipsoidHeight,
  GeoidHeight,
  Latitude,
  Longitude,
  Convergence,
  ScaleFactor,
  FeatureCode,
  Description,
  Attribute,
  Geometry,
  NorthingError,
  EastingError,
  HeightError,
};

Field FieldOf(std::string_view kind) {
  static const std::pair<const char*, Field> kFields[] = {
      {kind::kPointId, Field::PointId},
      {kind::kNorthing, Field::Northing},
      {kind::kEasting, Field::Easting},
      {kind::kOrthometricHeight, Field::OrthometricHeight},
      {kind::kEllipsoidHeight, Field::EllipsoidHeight},
      {kind::kGeoidHeight, Field::GeoidHeight},
      {kind::kLatitude, Field::Latitude},
      {kind::kLongitude, Field::Longitude},
      {kind::kConvergence, Field::Convergence},
      {kind::kScaleFactor, Field::ScaleFactor},
      {kind::kFeatureCode, Field::FeatureCode},
      {kind::kPointDescription, Field::Description},
      {kind::kAttribute, Field::Attribute},
      {kind::kGeometry, Field::Geometry},
      {kind::kNorthingError, Field::NorthingError},
      {kind::kEastingError, Field::EastingError},
      {kind::kHeightError, Field::HeightError},
  };
  for (const auto& [name, field] : kFields) {
    if (kind == name) return field;
  }
  return Field::None;
}

struct ResolvedColumn {
  Field field;
  int position;
  int decimals;
  const std::string* kind;
};

std::vector<ResolvedColumn> Resolved(const std::vector<ExportColumn>& columns) {
  std::vector<ResolvedColumn> resolved;
  for (const ExportColumn& column : columns) {
    const Field field = FieldOf(column.Kind);
    if (field != Field::None) {
      resolved.push_back({field, column.Position, column.DecimalPlaces, &column.Kind});
    }
  }
  return resolved;
}

std::string Text(const SurveyPoint& p, Field field, int d, const ExportLayout& l) {
  const std::string_view hFrom = p.HorizontalUnits;
  const std::string_view vFrom = p.VerticalUnits;
  switch (field) {
    case Field::PointId:
      return p.Name.str();
    case Field::Northing:
      return Length(p.Northing, hFrom, l.HorizontalUnits, d);
    case Field::Easting:
      return Length(p.Easting, hFrom, l.HorizontalUnits, d);
    case Field::OrthometricHeight:
      return Length(p.Elevation, vFrom, l.VerticalUnits, d);
    case Field::EllipsoidHeight:
      return Length(p.EllipsoidHeight, vFrom, l.VerticalUnits, d);
    case Field::GeoidHeight:
      return Length(p.GeoidHeight, vFrom, l.VerticalUnits, d);
    case Field::Latitude: {
      double value = p.Latitude;
      if (value != NoValue) {
        value = Angles_CONVERT_Direction(value, p.LatitudeDirection, l.LatitudeDirection);
      }
      return Angle(value, l.HorizontalUnits, d);
    }
    case Field::Longitude: {
      double value = p.Longitude;
      if (value != NoValue) {
        value = Angles_CONVERT_Direction(value, p.LongitudeDirection, l.LongitudeDirection);
      }
      return Angle(value, l.HorizontalUnits, d);
    }
    case Field::Convergence:
      return Angle(p.ConvergenceAngle, l.HorizontalUnits, d);
    case Field::ScaleFactor:
      return Number(p.ScaleFactor, d);
    case Field::FeatureCode:
      return p.FeatureCode.str();
    case Field::Description:
      return Replaced(Replaced(p.DescriptionLines.str(), "\r\n", "  "), "PD:", "");
    case Field::Attribute:
      return Replaced(p.ExtraLines.str(), "\r\n", "  ");
    case Field::Geometry:
      return p.Geometry.str();
    case Field::NorthingError:
      return Single(p.NorthingError, hFrom, l.HorizontalUnits, d);
    case Field::EastingError:
      return Single(p.EastingError, hFrom, l.HorizontalUnits, d);
    case Field::HeightError:
      return Single(p.HeightError, vFrom, l.VerticalUnits, d);
    case Field::None:
      break;
  }
  return {};
}

void AppendLine(std::string& line, const SurveyPoint& point,
                const std::vector<ResolvedColumn>& columns,
                const std::optional<std::string>& separator, const ExportLayout& layout) {
  line.clear();
  bool first = true;
  for (const ResolvedColumn& column : columns) {
    if (!separator) {
      line = FlexOut_FORMAT_FixedWidth(line, column.position);
    } else if (!first) {
      line += *separator;
    }
    line += Text(point, column.field, column.decimals, layout);
    first = false;
  }
}

// Numbers and angles are made of digits, signs, points and blanks (DMS).
bool MayHold(Field field, std::string_view separator) {
  switch (field) {
    case Field::PointId:
    case Field::FeatureCode:
    case Field::Description:
    case Field::Attribute:
    case Field::Geometry:
      return true;
    default:
      return separator.find_first_of("0123456789.-+ ") != std::string_view::npos;
  }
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

std::string FieldText(const SurveyPoint& point, const ExportColumn& column,
                      const ExportLayout& layout) {
  return Text(point, FieldOf(column.Kind), column.DecimalPlaces, layout);
}

std::string PointLine(const SurveyPoint& point, const std::vector<ExportColumn>& columns,
                      const std::optional<std::string>& separator, const ExportLayout& layout) {
  std::string line;
  AppendLine(line, point, Resolved(columns), separator, layout);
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
      const std::string_view county =
          platform::TrimSpaces(std::string_view(l.Zone).substr(dash + 1));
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
                       const std::vector<ResolvedColumn>& columns,
                       const std::optional<std::string>& separator, const ExportLayout& l) {
  if (!separator || separator->empty()) return true;
  for (const SurveyPoint& p : points) {
    for (const ResolvedColumn& column : columns) {
      if (!MayHold(column.field, *separator)) continue;
      if (Text(p, column.field, column.decimals, l).find(*separator) == std::string::npos) continue;
      return platform::MsgBox("The " + *column.kind + " of point '" + p.Name +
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
  // Run from inside the layout dialog's window code.
  platform::ClearVectorState();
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
  // A failed export must leave the points unconverted for the next try.
  std::optional<ConvertedOutputPoints> converted;
  const bool reproject = !from.CoordinateSystem.empty() &&
                         (l.VerticalDatum != from.VerticalDatum || l.Zone != from.Zone ||
                          l.HorizontalDatum != from.HorizontalDatum ||
                          l.CoordinateSystem != from.CoordinateSystem || force);
  if (reproject) {
    converted.emplace();
    std::string geoidModel;
    if (!CoordConvert_CONVERT_Points(from.CoordinateSystem, l.CoordinateSystem, from.Zone, l.Zone,
                                     from.HorizontalDatum, l.HorizontalDatum, from.HorizontalUnits,
                                     l.HorizontalUnits, from.VerticalDatum, l.VerticalDatum,
                                     from.VerticalUnits, l.VerticalUnits, false, false, false,
                                     false, false, geoidModel)) {
      return Refuse("An error occurred reprojecting the coordinates.", "Reprojection Error");
    }
    points = &ConversionSettings.ConversionPoints;
  }

  const std::optional<std::string> separator = SeparatorOf(l.Delimiter);
  const std::vector<ExportColumn> sorted = SortedColumns(l.Columns);
  const std::vector<ResolvedColumn> columns = Resolved(sorted);

  if (!DelimiterAccepted(*points, columns, separator, l)) return false;
  platform::TextFileWriter writer(path);
  bool written = writer.Open();
  if (written) {
    if (l.WriteHeader) {
      for (const std::string& line : HeaderBlock(l, OutputHeader)) writer.WriteLine(line);
    }
    std::string line;
    for (const SurveyPoint& p : *points) {
      AppendLine(line, p, columns, separator, l);
      writer.WriteLine(line);
    }
    written = writer.Commit();
  }
  if (!written) {
    platform::MsgBox("The file '" + path + "' can not be written.", Buttons::OK, Icon::Exclamation,
                     "File Not Written");
    return false;
  }
  if (converted) converted->Keep();
  return true;
}

}  // namespace marquill::flex
