// The user-defined ASCII export over hostile point lists, headers and layouts,
// read back with the import through the matching import layout (the same
// delimiter, columns in the order they are written, their positions, units and
// header prefix): every line is as the layout lays it out, or in the nearest
// form of a descriptive text that the user is told of, and reads back field by
// field; or the export refused and the old file stayed.  What the layouts cannot
// hold is in tests/fuzz/ROUND_TRIPS.md.
// Seed: tests/data/flex/fuzz_seed.bin

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flex/flex_export.h"
#include "flex/flex_formats.h"
#include "flex/flex_import.h"
#include "fuzz/hostile_texts.h"
#include "fuzz/round_trip_fuzz.h"
#include "model/angles.h"
#include "model/translation_buffer.h"
#include "platform/numbers.h"
#include "platform/text_files.h"
#include "support/flex_layouts.h"

namespace marquill::fuzz {
namespace {

using flex::ExportColumn;
using flex::ExportLayout;

constexpr const char* kLengths[] = {"Meters", "U.S. Survey Feet", "International Feet"};
constexpr const char* kAngles[] = {kAngleFormatDMS, kAngleFormatPackedDMS,
                                   kAngleFormatDecimalDegrees, kAngleFormatDM};

template <std::size_t N>
const char* Pick(HostileTexts& h, const char* const (&choices)[N]) {
  return choices[h.Below(N)];
}

ExportLayout Layout(HostileTexts& h) {
  ExportLayout l;
  const bool plane = h.Flag();
  l.CoordinateType = plane ? flex::kCoordTypePlane : flex::kCoordTypeGeographic;
  l.CoordinateSystem = plane ? "SPC83 - State Plane NAD 83" : "GCS - Geographic Coordinates";
  if (h.Flag()) l.CoordinateSystem = h.Text(2);
  l.Zone = h.Text(2);
  l.ZoneEnabled = h.Flag();
  l.HorizontalDatum = h.Text(2);
  l.HorizontalUnits = plane ? Pick(h, kLengths) : Pick(h, kAngles);
  l.VerticalDatum = h.Flag() ? "None" : "NAVD 88";
  l.VerticalUnitsEnabled = l.VerticalDatum != "None";
  l.VerticalUnits = l.VerticalUnitsEnabled || h.Flag() ? Pick(h, kLengths) : "";
  static const char* const kLatitude[] = {"N", "S"};
  static const char* const kLongitude[] = {"W", "E", "-W"};
  l.LatitudeDirection = Pick(h, kLatitude);
  l.LongitudeDirection = Pick(h, kLongitude);
  static const char* const kDelimiters[] = {
      "Comma",           "Space", "Tab", "Semicolon", "Column Specific",
      "Column Specific", " | ",   "5",   ".",         "comma"};
  // A delimiter is typed in a box: a few characters, not a long word.
  l.Delimiter = h.Flag() ? Pick(h, kDelimiters) : h.Text(1).substr(0, 8);
  if (l.Delimiter.empty()) l.Delimiter = "Comma";

  const std::vector<std::string> kinds = flex::ColumnKindsFor(l.CoordinateType);
  const std::size_t count = 1 + h.Below(6);
  int position = 1 + static_cast<int>(h.Below(12));
  for (std::size_t c = 0; c < count; ++c) {
    const std::string& kind = kinds[h.Below(kinds.size())];
    bool repeated = false;
    for (const flex::FormatColumn& column : l.Columns) repeated |= column.Kind == kind;
    // The grid takes a kind once, but for attributes.
    if (repeated && kind != flex::kind::kAttribute) continue;
    const bool specific = l.Delimiter == flex::kDelimiterColumnSpecific;
    const std::string order = std::to_string(specific ? position : static_cast<int>(c + 1));
    position += 1 + static_cast<int>(h.Below(30));
    if (position > 999) break;
    l.Columns.push_back({kind, order, h.Flag() ? "" : std::to_string(h.Below(16))});
  }
  // The export sorts the grid's columns by their numbers.
  if (h.Flag()) std::reverse(l.Columns.begin(), l.Columns.end());
  l.WriteHeader = h.Flag();
  static const char* const kPrefixes[] = {"#", "* ", "H:", "", "P"};
  l.HeaderPrefix = h.Flag() ? Pick(h, kPrefixes) : h.Text(1);
  // A prefix of marks is no prefix to the import, which skips them.
  l.HeaderPrefix = platform::WithoutLeadingMarks(l.HeaderPrefix);
  l.FormatName = h.Text(1);
  return l;
}

float Single(HostileTexts& h) {
  const double value = h.Number();
  return std::isfinite(value) && std::fabs(value) <= FLT_MAX ? static_cast<float>(value)
                                                             : NoValueSingle;
}

void BuildPoints(HostileTexts& h) {
  OutputHeader.HeaderLines = h.Lines(4);
  const std::size_t count = h.Below(5);
  for (std::size_t k = 0; k < count && !h.Empty(); ++k) {
    SurveyPoint p;
    p.Name = h.Flag() ? "P" + std::to_string(k) : h.Text(2);
    p.Northing = h.Number();
    p.Easting = h.Number();
    p.Elevation = h.Number();
    p.EllipsoidHeight = h.Number();
    p.GeoidHeight = h.Number();
    p.NorthingError = Single(h);
    p.EastingError = Single(h);
    p.HeightError = Single(h);
    p.Latitude = h.Number();
    p.Longitude = h.Number();
    p.ConvergenceAngle = h.Number();
    p.ScaleFactor = h.Number();
    p.FeatureCode = h.Text(2);
    p.Geometry = h.Text(1);
    p.DescriptionLines = h.Lines(3);
    p.ExtraLines = h.Lines(3);
    p.HorizontalUnits = h.Flag() ? Pick(h, kLengths) : "";
    p.VerticalUnits = h.Flag() ? Pick(h, kLengths) : "";
    p.LatitudeDirection = h.Flag() ? "N" : "S";
    p.LongitudeDirection = h.Flag() ? "W" : (h.Flag() ? "E" : "-W");
    OutputPoints.push_back(std::move(p));
  }
}

bool IsKnown(std::string_view kind) {
  for (const char* type : {flex::kCoordTypePlane, flex::kCoordTypeGeographic}) {
    for (const std::string& known : flex::ColumnKindsFor(type)) {
      if (known == kind) return true;
    }
  }
  return false;
}

bool IsDescriptive(std::string_view kind) {
  return kind == flex::kind::kFeatureCode || kind == flex::kind::kPointDescription ||
         kind == flex::kind::kAttribute || kind == flex::kind::kGeometry;
}

// The columns as the export writes them.
std::vector<ExportColumn> Written(const ExportLayout& l) {
  std::vector<ExportColumn> columns;
  for (ExportColumn& column : flex::SortedColumns(l.Columns)) {
    if (IsKnown(column.Kind)) columns.push_back(std::move(column));
  }
  return columns;
}

// A line's fields as the import takes them apart.
std::vector<std::string> FieldsOf(std::string_view line,
                                  const std::optional<std::string>& separator,
                                  const std::vector<ExportColumn>& columns) {
  std::vector<std::string> fields;
  if (separator) {
    for (std::size_t start = 0;;) {
      const std::size_t at = line.find(*separator, start);
      fields.emplace_back(line.substr(start, at == std::string_view::npos ? at : at - start));
      if (at == std::string_view::npos) break;
      start = at + separator->size();
    }
    return fields;
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::size_t start = static_cast<std::size_t>(columns[c].Position) - 1;
    const std::size_t end =
        c + 1 < columns.size() ? static_cast<std::size_t>(columns[c + 1].Position) - 1 : 999;
    fields.emplace_back(start < line.size() ? line.substr(start, end - start) : "");
  }
  return fields;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// A field holds the text as the layout lays it out: whole, or in its columns
// followed by blanks.
bool Holds(std::string_view field, std::string_view text, bool delimited) {
  if (delimited) return field == text;
  return field.starts_with(text) && IsBlank(field.substr(text.size()));
}

// What the import makes of an angle field.
double AngleBack(std::string_view field, std::string_view format, bool convergence) {
  const std::optional<double> value = flex::AngleFieldValue(field, format, convergence);
  Expect(value.has_value(), "an angle's text");
  return *value;
}

double NumberOf(std::string_view field) {
  const std::optional<double> value = platform::ParseNumber(field);
  Expect(value.has_value(), "a number's text");
  return *value;
}

// The imported point against the fields written for it.
void CheckPoint(const SurveyPoint& back, const std::vector<ExportColumn>& columns,
                const std::vector<std::string>& fields, const ExportLayout& l) {
  std::string attributes;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string& kind = columns[c].Kind;
    const std::string& f = fields[c];
    namespace k = flex::kind;
    if (kind == k::kPointId) {
      Expect(back.Name == f, "a point's id");
    } else if (kind == k::kNorthing || kind == k::kEasting) {
      Expect((kind == k::kNorthing ? back.Northing : back.Easting) == NumberOf(f),
             "a point's northing or easting");
      Expect(back.HorizontalUnits == l.HorizontalUnits, "a point's horizontal units");
    } else if (kind == k::kOrthometricHeight || kind == k::kEllipsoidHeight) {
      Expect((kind == k::kOrthometricHeight ? back.Elevation : back.EllipsoidHeight) == NumberOf(f),
             "a point's height");
      Expect(back.VerticalUnits == l.VerticalUnits, "a point's vertical units");
    } else if (kind == k::kGeoidHeight) {
      Expect(back.GeoidHeight == NumberOf(f), "a point's geoid height");
    } else if (kind == k::kScaleFactor) {
      Expect(back.ScaleFactor == NumberOf(f), "a point's scale factor");
    } else if (kind == k::kNorthingError || kind == k::kEastingError || kind == k::kHeightError) {
      const float value = kind == k::kNorthingError  ? back.NorthingError
                          : kind == k::kEastingError ? back.EastingError
                                                     : back.HeightError;
      Expect(value == static_cast<float>(NumberOf(f)), "a point's error estimate");
    } else if (kind == k::kLatitude) {
      Expect(back.Latitude == AngleBack(f, l.HorizontalUnits, false), "a point's latitude");
      Expect(back.LatitudeDirection == l.LatitudeDirection, "a point's latitude direction");
    } else if (kind == k::kLongitude) {
      Expect(back.Longitude == AngleBack(f, l.HorizontalUnits, false), "a point's longitude");
      Expect(back.LongitudeDirection == l.LongitudeDirection, "a point's longitude direction");
    } else if (kind == k::kConvergence) {
      Expect(back.ConvergenceAngle == AngleBack(f, l.HorizontalUnits, true),
             "a point's convergence");
    } else if (kind == k::kFeatureCode) {
      Expect(back.FeatureCode == f, "a point's feature code");
    } else if (kind == k::kGeometry) {
      Expect(back.Geometry == f, "a point's geometry");
    } else if (kind == k::kPointDescription) {
      Expect(back.DescriptionLines == "PD:" + f, "a point's description");
    } else if (kind == k::kAttribute) {
      if (!attributes.empty()) attributes += "\r\n";
      attributes += "CM:" + f;
    }
  }
  Expect(back.ExtraLines == attributes, "a point's attributes");
}

void CheckWritten(const ExportLayout& l, const FileHeader& header,
                  const std::vector<SurveyPoint>& points, const std::string& path,
                  std::size_t notices) {
  const std::optional<std::string> bytes = platform::ReadFileBytes(path);
  Expect(bytes.has_value(), "the file");
  const std::vector<std::string> lines = platform::SplitLines(*bytes);
  // The header lines as written: without marks at their start (where there is no
  // prefix), one left with nothing left out.
  bool changed = false;
  std::vector<std::string> headerLines;
  if (l.WriteHeader) {
    for (const std::string& line : flex::HeaderBlock(l, header)) {
      const std::string_view unmarked = platform::WithoutLeadingMarks(line);
      changed |= unmarked.size() != line.size();
      if (!unmarked.empty() || line.empty()) headerLines.emplace_back(unmarked);
    }
  }
  Expect(lines.size() == headerLines.size() + points.size(), "the number of lines");
  for (std::size_t k = 0; k < headerLines.size(); ++k) {
    Expect(lines[k] == headerLines[k], "a header line");
  }
  const std::optional<std::string> separator = flex::SeparatorOf(l.Delimiter);
  const std::vector<ExportColumn> columns = Written(l);
  // The import refuses a delimited line with an empty field, and passes over an
  // empty line: such files are read back by no layout.
  bool readable = !(l.WriteHeader && l.HeaderPrefix.empty());
  std::vector<std::vector<std::string>> fields;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const std::string& line = lines[headerLines.size() + k];
    Expect(!line.starts_with(platform::kUtf8Mark), "the start of a point's line");
    if (l.WriteHeader && !l.HeaderPrefix.empty()) {
      Expect(!line.starts_with(l.HeaderPrefix), "the start of a point's line");
    }
    fields.push_back(FieldsOf(line, separator, columns));
    const std::vector<std::string>& written = fields.back();
    Expect(written.size() == columns.size(), "the number of a line's fields");
    if (line.empty()) readable = false;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string text = flex::FieldText(points[k], columns[c], l);
      const std::string& f = written[c];
      const bool last = c + 1 == columns.size();
      if (separator && f.empty()) readable = false;
      if (!IsDescriptive(columns[c].Kind)) {
        Expect(Holds(f, text, separator || last), "a name's or a number's field");
        continue;
      }
      if (Holds(f, text, separator || last)) continue;
      // The nearest form: without the delimiter, within its columns, without what
      // would begin the line: what is left of the text, with some of it left out.
      changed = true;
      Expect(IsLeftOf(separator ? std::string_view(f) : platform::TrimEndSpaces(f), text),
             "a descriptive text's nearest form");
    }
  }
  CheckTold(notices, changed);
  if (!readable) return;

  flex::ImportResult result;
  Expect(flex::ReadFlexFile(path, test::MatchingImportLayout(l, columns), result),
         "a written file read at all");
  std::string headerBack;
  for (const std::string& line : headerLines) {
    if (!headerBack.empty()) headerBack += "\r\n";
    headerBack += line;
  }
  Expect(result.HeaderLines == headerBack, "the header lines");
  Expect(result.Points.size() == points.size(), "the number of points");
  for (std::size_t k = 0; k < points.size(); ++k)
    CheckPoint(result.Points[k], columns, fields[k], l);
}

}  // namespace
}  // namespace marquill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  fuzz::FixedDate();
  fuzz::HostileTexts h(fuzz::Bytes(data, size), {",", ";", " | ", "5", ".", "H:", "* "});
  ResetTranslationBuffer();
  const flex::ExportLayout layout = fuzz::Layout(h);
  fuzz::BuildPoints(h);
  const FileHeader header = OutputHeader;
  const std::vector<SurveyPoint> points = OutputPoints;
  const std::string path = fuzz::OldOutputAt("written.txt");
  if (!flex::FlexOut_WRITE_File(path, layout)) {
    fuzz::CheckRefused(path);
  } else {
    fuzz::CheckWritten(layout, header, points, path, fuzz::ChangedNotices());
  }
  ResetTranslationBuffer();
  fuzz::Forget();
  return 0;
}
