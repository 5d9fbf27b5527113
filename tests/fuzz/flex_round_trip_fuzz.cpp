// The user-defined ASCII export over hostile point lists, headers and layouts.
// The harness holds a model of the export of its own, written from the layout
// rules and apart from the export's code: from the layout and the points it says
// whether the list is refused and with which message, or what every line of the
// file holds (the header block; each point's fields in the layout's units,
// decimals, angle format and directions, between their delimiters or at their
// positions) and which texts go out in a nearer form.  The notice that tells of
// them is laid out from those notes by the round-trip harnesses' shared model of
// it, each point noted by its place in the list, so that points of one name, of
// none or of names alike in their start are each a point of its own there.
// Lists are often long (copies of a point side by side), so that a reason has
// more points than the notice names.  The file must be that, byte for byte.
// Then the import reads it back through the matching import layout (the same
// delimiter, the columns in the order they are written, their positions, units,
// directions and header prefix), and every point must come back with the values
// the model gives the point that was exported.  What the layouts cannot hold,
// and the files the import cannot read (the only ones not read back), are in
// tests/fuzz/ROUND_TRIPS.md.
// Seed: tests/data/flex/fuzz_seed.bin

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flex/flex_export.h"
#include "flex/flex_import.h"
#include "fuzz/hostile_texts.h"
#include "fuzz/notice_model.h"
#include "fuzz/round_trip_fuzz.h"
#include "model/angles.h"
#include "model/translation_buffer.h"
#include "platform/app_info.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill::fuzz {
namespace {

using flex::ExportLayout;
using platform::FormatFixed;
using platform::kUtf8Mark;
using platform::ParseNumber;

// ---------------------------------------------------------------------------
// The layouts and points the fuzzer's bytes choose.

constexpr const char* kLengths[] = {"Meters", "U.S. Survey Feet", "International Feet"};
constexpr std::string_view kDMS = "DDD MM SS.ssss";
constexpr std::string_view kPacked = "DDD.MMSSssss";
constexpr std::string_view kDecimalDegrees = "DDD.dddddd";
constexpr std::string_view kDM = "DDD MM.mmmm";
constexpr const char* kAngleFormats[] = {"DDD MM SS.ssss", "DDD.MMSSssss", "DDD.dddddd",
                                         "DDD MM.mmmm"};

// The kinds each coordinate type offers, its own before the common ones, and
// those a stored format may hold beside them: the other type's, and a kind no
// layout knows.
using Kinds = std::span<const char* const>;
constexpr const char* kPlaneKinds[] = {"Point ID", "Northing", "Easting"};
constexpr const char* kGeographicKinds[] = {"Point ID", "Latitude", "Longitude",
                                            "Ellipsoid Height"};
constexpr const char* kCommonKinds[] = {"Orthometric Height",
                                        "Feature Code",
                                        "Point Description",
                                        "Attribute",
                                        "Geometry",
                                        "Northing Error Estimate",
                                        "Easting Error Estimate",
                                        "Height Error Estimate",
                                        "Geoid Height",
                                        "Convergance Angle",
                                        "Scale Factor"};
constexpr const char* kOtherKinds[] = {"Northing",  "Easting",          "Latitude",
                                       "Longitude", "Ellipsoid Height", "Colour"};

template <std::size_t N>
const char* Pick(HostileTexts& h, const char* const (&choices)[N]) {
  return choices[h.Below(N)];
}

ExportLayout Layout(HostileTexts& h) {
  ExportLayout l;
  const bool plane = h.Flag();
  l.CoordinateType = plane ? "Plane" : "Geographic";
  static const char* const kSystems[] = {"SPC83 - State Plane NAD 83",
                                         "GCS - Geographic Coordinates", "WISCRS - Wisconsin",
                                         "WCCS", "UTM"};
  l.CoordinateSystem = h.Flag() ? Pick(h, kSystems) : h.Text(2);
  static const char* const kZones[] = {"WI-27 - Dane", "4801 - North", "Dane -", "17"};
  l.Zone = h.Flag() ? Pick(h, kZones) : h.Text(2);
  l.ZoneEnabled = h.Flag();
  l.HorizontalDatum = h.Text(2);
  l.HorizontalUnits = plane ? Pick(h, kLengths) : Pick(h, kAngleFormats);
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

  const bool specific = l.Delimiter == "Column Specific";
  const std::size_t count = 1 + h.Below(6);
  std::size_t position = h.Below(12);  // 0 places a field as 1 does
  for (std::size_t c = 0; c < count; ++c) {
    const Kinds own = plane ? Kinds(kPlaneKinds) : Kinds(kGeographicKinds);
    // Attributes are offered more often than the rest: two of them changed
    // alike are two texts of one point noted for one reason.
    const std::size_t offered = h.Below(own.size() + std::size(kCommonKinds) + 3);
    const char* kind = "Attribute";
    if (h.Below(8) == 0) {
      kind = Pick(h, kOtherKinds);
    } else if (offered < own.size()) {
      kind = own[offered];
    } else if (offered < own.size() + std::size(kCommonKinds)) {
      kind = kCommonKinds[offered - own.size()];
    }
    bool repeated = false;
    for (const flex::FormatColumn& column : l.Columns) repeated |= column.Kind == kind;
    // The grid takes a kind once, but for attributes.
    if (repeated && std::string_view(kind) != "Attribute") continue;
    std::string order;
    if (specific) {
      order = std::to_string(position);
      // Mostly a little further on; now and then the same position, room for
      // more than a message shows of a text, or a long way on, past the last
      // character the import reads.
      const std::size_t step = h.Below(16);
      position += step == 0   ? 0
                  : step == 1 ? h.Below(1100)
                  : step <= 3 ? 61 + h.Below(60)
                              : 1 + h.Below(30);
    } else {
      order = std::to_string(h.Flag() ? c + 1 : h.Below(8));
    }
    l.Columns.push_back({kind, order, h.Flag() ? "" : std::to_string(h.Below(16))});
  }
  // The export sorts the grid's columns by their numbers.
  if (h.Flag()) std::reverse(l.Columns.begin(), l.Columns.end());
  l.WriteHeader = h.Flag();
  static const char* const kPrefixes[] = {"#", "* ", "H:", "", "P", " ", "\xEF\xBB\xBF#"};
  l.HeaderPrefix = h.Flag() ? Pick(h, kPrefixes) : h.Text(1);
  // A header without a prefix reads back as points: now and then is enough.
  if (l.HeaderPrefix.empty() && h.Flag()) l.HeaderPrefix = "#";
  l.FormatName = h.Text(1);
  return l;
}

float Single(HostileTexts& h) {
  const double value = h.Number();
  return std::isfinite(value) && std::fabs(value) <= FLT_MAX ? static_cast<float>(value)
                                                             : NoValueSingle;
}

// Angles in radians: any number, or one of those whose text is hard to write:
// -99999 degrees (the file's "no value" in another unit), turns and right
// angles, seconds and minutes that round up to 60, and a hair either side of 0.
double Angle(HostileTexts& h) {
  constexpr double kDegree = 0.017453292519943278;
  static constexpr double kAngles[] = {-99999 * kDegree,
                                       -99999.00004 * kDegree,
                                       360 * kDegree,
                                       -90 * kDegree,
                                       (45 + 59.0 / 60 + 59.99999999 / 3600) * kDegree,
                                       -(12 + 59.999999999 / 60) * kDegree,
                                       1e-12,
                                       -1e-12};
  return h.Flag() ? kAngles[h.Below(std::size(kAngles))] : h.Number();
}

// The delimiter words; nothing for "Column Specific".
std::optional<std::string> DelimiterText(const std::string& delimiter) {
  if (delimiter == "Comma") return ",";
  if (delimiter == "Space") return " ";
  if (delimiter == "Tab") return "\t";
  if (delimiter == "Semicolon") return ";";
  if (delimiter == "Column Specific") return std::nullopt;
  return delimiter;
}

// Sixty characters that names may share, as much as a message shows of a name:
// such names look alike in the notice, and are each a point of its own there.
constexpr std::string_view kStem = "NORTHNORTHNORTHNORTHNORTHNORTHNORTHNORTHNORTHNORTHNORTHNORTH";
static_assert(kStem.size() == 60);

// A descriptive text the export must often change: now and then after a start
// longer than a message shows of it, so that the change lies past what the
// message shows, and now and then with the layout's delimiter at its end.
std::string Descriptive(HostileTexts& h, std::string text, const ExportLayout& l) {
  const std::uint8_t how = h.Byte();
  if (how % 4 == 1) {
    const std::size_t length = 40 + h.Byte() % 81;
    std::string start;
    for (std::size_t k = 0; k < length; ++k) start += static_cast<char>('a' + k % 26);
    text.insert(0, start);
  }
  const std::optional<std::string> delimiter = DelimiterText(l.Delimiter);
  if (delimiter && (how >> 2) % 2 == 1) text += *delimiter;
  return text;
}

// The header lines and the points.  What decides the notice comes first (the
// name, the copies, the texts), the numbers last: a short input still makes a
// long list of texts to change, its numbers 0 where the bytes ran out.
void BuildPoints(HostileTexts& h, const ExportLayout& l) {
  OutputHeader.HeaderLines = h.Lines(4);
  const std::size_t count = h.Below(5);
  for (std::size_t k = 0; k < count && !h.Empty(); ++k) {
    SurveyPoint p;
    const std::uint8_t naming = h.Byte();
    p.Name = naming % 2 == 0   ? "P" + std::to_string(k)
             : naming % 8 == 1 ? std::string(kStem) + h.Text(1)
             : naming % 8 == 3 ? std::string()
                               : h.Text(2);
    // Often copies of the point side by side, enough that a reason has more
    // points than the notice names: of the point's name, of none, of names alike
    // as far as a message shows them, or of names of their own.
    const std::uint8_t copying = h.Byte();
    std::size_t copies = copying < 64 ? 0 : 1 + copying % 16;
    const int copyNames = (copying >> 4) & 3;
    // A delimited line with an empty field reads back by no layout: now and then
    // a point lacks a text, mostly it has one.
    auto text = [&h](std::string value, const char* instead) {
      return value.empty() && h.Flag() ? std::string(instead) : value;
    };
    p.FeatureCode = text(Descriptive(h, h.Text(2), l), "FC");
    p.Geometry = text(Descriptive(h, h.Text(1), l), "P");
    p.DescriptionLines = text(Descriptive(h, h.Lines(3), l), "PD:FOUND IRON PIN\r\nPD:IN CONCRETE");
    p.ExtraLines = text(Descriptive(h, h.Lines(3), l), "CM:A");
    p.HorizontalUnits = Units(h);
    p.VerticalUnits = Units(h);
    p.LatitudeDirection = h.Flag() ? "N" : "S";
    p.LongitudeDirection = h.Flag() ? "W" : (h.Flag() ? "E" : "-W");
    p.Northing = h.Number();
    p.Easting = h.Number();
    p.Elevation = h.Number();
    p.EllipsoidHeight = h.Number();
    p.GeoidHeight = h.Number();
    p.NorthingError = Single(h);
    p.EastingError = Single(h);
    p.HeightError = Single(h);
    p.Latitude = Angle(h);
    p.Longitude = Angle(h);
    p.ConvergenceAngle = Angle(h);
    p.ScaleFactor = h.Number();
    // A point of long texts (a long word is thousands of characters) gets
    // fewer copies: the file stays small, and the harness fast.
    const std::size_t held = p.Name.size() + p.FeatureCode.size() + p.Geometry.size() +
                             p.DescriptionLines.size() + p.ExtraLines.size();
    copies = std::min(copies, 16384 / (held + 1));
    OutputPoints.push_back(p);
    for (std::size_t j = 0; j < copies; ++j) {
      SurveyPoint copy = p;
      if (copyNames == 1) copy.Name = std::string();
      if (copyNames == 2) copy.Name = std::string(kStem) + std::to_string(j);
      if (copyNames == 3) copy.Name = "C" + std::to_string(j);
      OutputPoints.push_back(std::move(copy));
    }
  }
}

// ---------------------------------------------------------------------------
// The model: what the export writes for a layout and a list, from the rules of
// the layouts.

struct Column {
  std::string kind;
  int position = 0;  // an order number, or the character the field starts at
  int decimals = 0;
};

bool IsKnown(std::string_view kind) {
  for (const Kinds kinds : {Kinds(kPlaneKinds), Kinds(kGeographicKinds), Kinds(kCommonKinds)}) {
    for (const char* known : kinds) {
      if (kind == known) return true;
    }
  }
  return false;
}

// The grid's columns as they are written: sorted by their numbers (an empty cell
// is 0; the harness gives digits), ties in grid order; a kind no layout knows
// writes nothing.
std::vector<Column> WrittenColumns(const ExportLayout& l) {
  std::vector<Column> columns;
  for (const flex::FormatColumn& cell : l.Columns) {
    auto number = [](const std::string& text) { return text.empty() ? 0 : std::stoi(text); };
    columns.push_back({cell.Kind, number(cell.Order), number(cell.Decimals)});
  }
  std::stable_sort(columns.begin(), columns.end(),
                   [](const Column& a, const Column& b) { return a.position < b.position; });
  std::erase_if(columns, [](const Column& c) { return !IsKnown(c.kind); });
  return columns;
}

// A length in another unit, by the factors of the units' table.  A value without
// a length unit to go to is kept as it is held.
int UnitIndex(std::string_view unit) {
  if (unit == "Meters" || unit == "M") return 0;
  if (unit == "U.S. Survey Feet" || unit == "F") return 1;
  if (unit == "International Feet" || unit == "I") return 2;
  return -1;
}

double InUnits(double value, std::string_view from, std::string_view to) {
  static constexpr double kFactor[3][3] = {{1, 3.2808333333333333, 3.280839895},
                                           {0.3048006096012192, 1, 1.000002},
                                           {0.3048, 0.999998, 1}};
  const int f = UnitIndex(from);
  const int t = UnitIndex(to);
  if (value == NoValue || t < 0 || from == to || f < 0 || f == t) return value;
  return value * kFactor[f][t];
}

// An angle in another direction's convention.
double InDirection(double a, std::string_view from, std::string_view to) {
  constexpr double kTurn = 6.28318530717958;
  if (a == NoValue) return NoValue;
  if (from == "-W") {
    a = -a;
    from = "W";
  }
  if (from == "N" || from == "S") {
    if (to != "N" && to != "S") return NoValue;
    return from == to ? a : -a;
  }
  if (from != "E" && from != "W") return NoValue;
  if (a < 0) a += kTurn;
  if (to == from) return a;
  if (to == "E" || to == "W") return kTurn - a;
  if (to == "-W") return from == "W" ? -a : a - kTurn;
  return NoValue;
}

bool IsAngleFormat(std::string_view format) {
  return format == kDMS || format == kPacked || format == kDecimalDegrees || format == kDM;
}

constexpr double kDegreesPerRadian = 57.29577951308238;

// Every occurrence of `what` in the text, as it stood, replaced.
std::string Replaced(std::string_view text, std::string_view what, std::string_view by) {
  std::string replaced;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(what, at)) != std::string_view::npos;
       at = found + what.size()) {
    replaced.append(text.substr(at, found - at)).append(by);
  }
  return replaced.append(text.substr(at));
}

enum class Sort { Name, Descriptive, Number, Single, Angle };

// One field of a point as the model has it.
struct Field {
  Sort sort = Sort::Name;
  std::string text;
  double value = NoValue;  // what the import gives back for a number; an angle's radians
  std::string refusal;     // why its text does not read back; empty when it does
};

Field Of(Sort sort, std::string text) {
  Field f;
  f.sort = sort;
  f.text = std::move(text);
  return f;
}

Field Number(double value, int d) {
  Field f = Of(Sort::Number, FormatFixed(value, d));
  const std::optional<double> back = ParseNumber(f.text);
  if (back) {
    f.value = *back;
  } else {
    f.refusal = "is not a number.";
  }
  return f;
}

// An error estimate: converted, then held in single precision.
Field SingleField(float held, std::string_view from, std::string_view to, int d) {
  Field f = Of(Sort::Single, "");
  if (held == NoValueSingle) {
    f.text = FormatFixed(NoValue, d);
    f.value = NoValueSingle;
    return f;
  }
  const double value = InUnits(held, from, to);
  if (!(std::fabs(value) <= FLT_MAX)) {
    f.text = FormatFixed(std::isnan(value) ? value : std::copysign(HUGE_VAL, value), d);
    f.refusal = "is not a number.";
    return f;
  }
  f.text = FormatFixed(static_cast<float>(value), d);
  const std::optional<double> back = ParseNumber(f.text);
  if (back && std::fabs(*back) <= FLT_MAX) {
    f.value = static_cast<float>(*back);
  } else {
    f.refusal = "is not a number.";
  }
  return f;
}

// An angle in the layout's format, as the survey data model's formatters (tested
// on their own) write it.  A convergence beside a length unit goes out in
// decimal degrees, which the import reads back; a latitude or a longitude there
// is read by no format.
Field AngleField(double value, std::string_view format, int d, bool position) {
  Field f = Of(Sort::Angle, "");
  f.value = value;
  if (value == NoValue) {
    f.text = FormatFixed(NoValue, d);
    return f;
  }
  const double degrees = value * kDegreesPerRadian;
  if (!std::isfinite(degrees)) {
    f.text = FormatFixed(degrees, d);
    f.refusal = "is not a number.";
    return f;
  }
  f.text = format == kDMS      ? Angles_FORMAT_DMS(value, d, false)
           : format == kPacked ? Angles_FORMAT_PackedDMS(value, d)
           : format == kDM     ? Angles_FORMAT_DM(value, d, false)
                               : Angles_FORMAT_DecimalDegrees(value, d, false);
  if (position && !IsAngleFormat(format)) {
    f.refusal = "can not be read back, since the horizontal units '" + std::string(format) +
                "' are no angle format.";
  } else if (ParseNumber(f.text) == NoValue) {
    f.refusal = "would be read back as no value.";
  }
  return f;
}

Field FieldOf(const SurveyPoint& p, const Column& c, const ExportLayout& l) {
  const std::string& k = c.kind;
  const int d = c.decimals;
  const std::string_view h = p.HorizontalUnits;
  const std::string_view v = p.VerticalUnits;
  if (k == "Point ID") return Of(Sort::Name, p.Name.str());
  if (k == "Feature Code") return Of(Sort::Descriptive, p.FeatureCode.str());
  if (k == "Geometry") return Of(Sort::Descriptive, p.Geometry.str());
  if (k == "Point Description") {
    return Of(Sort::Descriptive, Replaced(Replaced(p.DescriptionLines, "\r\n", "  "), "PD:", ""));
  }
  if (k == "Attribute") return Of(Sort::Descriptive, Replaced(p.ExtraLines, "\r\n", "  "));
  if (k == "Northing") return Number(InUnits(p.Northing, h, l.HorizontalUnits), d);
  if (k == "Easting") return Number(InUnits(p.Easting, h, l.HorizontalUnits), d);
  if (k == "Orthometric Height") return Number(InUnits(p.Elevation, v, l.VerticalUnits), d);
  if (k == "Ellipsoid Height") return Number(InUnits(p.EllipsoidHeight, v, l.VerticalUnits), d);
  if (k == "Geoid Height") return Number(InUnits(p.GeoidHeight, v, l.VerticalUnits), d);
  if (k == "Scale Factor") return Number(p.ScaleFactor, d);
  if (k == "Northing Error Estimate") return SingleField(p.NorthingError, h, l.HorizontalUnits, d);
  if (k == "Easting Error Estimate") return SingleField(p.EastingError, h, l.HorizontalUnits, d);
  if (k == "Height Error Estimate") return SingleField(p.HeightError, v, l.VerticalUnits, d);
  if (k == "Latitude") {
    return AngleField(InDirection(p.Latitude, p.LatitudeDirection, l.LatitudeDirection),
                      l.HorizontalUnits, d, true);
  }
  if (k == "Longitude") {
    return AngleField(InDirection(p.Longitude, p.LongitudeDirection, l.LongitudeDirection),
                      l.HorizontalUnits, d, true);
  }
  return AngleField(p.ConvergenceAngle, l.HorizontalUnits, d, false);  // "Convergance Angle"
}

std::string FixedWidth(std::string_view text, int position) {
  if (position <= 1) return {};
  std::string fitted(text.substr(0, static_cast<std::size_t>(position - 1)));
  fitted.resize(static_cast<std::size_t>(position - 1), ' ');
  return fitted;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// What the model expects of a write.
struct Expected {
  std::string refusalTitle;  // empty: the file is written
  std::string refusal;
  std::vector<std::string> lines;   // the file's lines
  std::vector<std::string> header;  // the header block's lines among them
  NoticeModel notice;               // the texts written in a nearer form
  std::vector<Column> columns;
  std::vector<std::vector<Field>> fields;      // a point's fields as written
  std::vector<std::vector<std::string>> read;  // and as the import takes them from the line
  std::string unreadable;  // why no import layout reads the file back; empty when one does
};

// The lines of points, each field checked as the import will take it back.
class PointLines {
 public:
  PointLines(const ExportLayout& l, const std::vector<Column>& columns)
      : layout_(l), columns_(columns), separator_(DelimiterText(l.Delimiter)) {
    if (l.WriteHeader) prefix_ = l.HeaderPrefix;
    if (separator_) {
      if (!columns.empty()) first_ = 0;
      return;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int start = std::max(columns[i].position, 1);
      if (i + 1 < columns.size()) {
        widths_.push_back(std::max(columns[i + 1].position, 1) - start);
      } else {
        widths_.push_back(start <= 999 ? 1000 - start : -1);
      }
      // A field at the first character begins the line; a later one there
      // begins it afresh.
      if (start == 1) first_ = i;
    }
  }

  // The fields and line of the point at `record` in the list, or false with the
  // refusal's text.
  bool Build(const SurveyPoint& p, std::size_t record, std::vector<Field>& fields,
             std::vector<std::string>& read, std::string& line, NoticeModel& notice,
             std::string& refusal) const {
    fields.clear();
    // Each text of the point noted as the point's, whatever its name.
    auto note = [&](const std::string& why, std::string_view before, std::string_view after) {
      notice.Note(NoticeModel::kPoint, record, p.Name.str(), why, before, after);
    };
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const std::string& kind = columns_[i].kind;
      Field f = FieldOf(p, columns_[i], layout_);
      auto refuse = [&](const std::string& why) {
        refusal = "Point '" + p.Name + "' can not be written in this format.  Its " + kind + " '" +
                  f.text + "' " + why;
        return false;
      };
      if (!f.refusal.empty()) return refuse(f.refusal);
      const bool last = i + 1 == columns_.size();
      if (separator_ && !SplitsOff(f.text, last)) {
        const std::string& sep = *separator_;
        const bool holds = f.text.find(sep) != std::string::npos;
        if (f.sort != Sort::Descriptive) {
          return refuse(std::string(holds ? "holds" : "runs into") + " the delimiter '" + sep +
                        "', where its line would be split.");
        }
        // Each character goes on after what is kept, and a delimiter that then
        // ends what is kept goes; then what would run into the delimiter after it.
        std::string kept;
        for (const char c : f.text) {
          kept += c;
          if (kept.ends_with(sep)) kept.resize(kept.size() - sep.size());
        }
        const std::size_t whole = kept.size();
        while (!SplitsOff(kept, last)) kept.pop_back();
        const std::string q = "'" + sep + "'";
        std::string why = "was written without the delimiter " + q + " it held";
        if (!holds) {
          why =
              "was written without the characters at its end that would run into the "
              "delimiter " +
              q + " after it and split its line there";
        } else if (kept.size() == whole) {
          why += ", which would split its line there";
        } else {
          why += " and the characters at its end that would run into the one after it";
        }
        note("the " + Lower(kind) + " " + why, f.text, kept);
        f.text = kept;
      }
      if (!separator_ && widths_[i] >= 0 && f.text.size() > static_cast<std::size_t>(widths_[i])) {
        const int width = widths_[i];
        const std::string room = std::to_string(width) + (width == 1 ? " column" : " columns");
        if (f.sort != Sort::Descriptive) return refuse("is wider than its " + room + ".");
        const std::string why =
            last         ? "was cut at column 999, where the import stops reading a line"
            : width == 0 ? "was left out, as the layout starts the next column at the same position"
                         : "was cut to the " + room + " the layout has for it";
        std::string cut = f.text.substr(0, static_cast<std::size_t>(width));
        note("the " + Lower(kind) + " " + why, f.text, cut);
        f.text = std::move(cut);
      }
      fields.push_back(std::move(f));
    }

    // What begins the line: no UTF-8 mark, which the import skips, and not the
    // header prefix.  The descriptive text that begins it gives up its start.
    const std::size_t enough = std::max(prefix_.size(), kUtf8Mark.size());
    if (BeginsBadly(Join(fields, enough))) {
      const std::string unfixed = Join(fields, enough);
      auto refuseStart = [&] {
        refusal = "Point '" + p.Name + "' can not be written in this format.  ";
        refusal += unfixed.starts_with(kUtf8Mark)
                       ? "Its line would begin with a UTF-8 mark, which is read as no part of it."
                       : "Its line would begin with the header prefix '" + prefix_ +
                             "' and be read back as a header line.";
        return false;
      };
      if (!first_ || fields[*first_].sort != Sort::Descriptive) return refuseStart();
      Field& f = fields[*first_];
      const std::string whole = f.text;
      std::size_t gone = 0;
      while (true) {
        gone = whole.size() -
               platform::WithoutLeadingMarks(std::string_view(whole).substr(gone)).size();
        f.text = whole.substr(gone);
        if (!BeginsBadly(Join(fields, enough))) break;
        if (gone >= whole.size()) return refuseStart();
        ++gone;
      }
      const std::string_view removed = std::string_view(whole).substr(0, gone);
      const bool marks = removed.starts_with(kUtf8Mark);
      const bool others = !platform::WithoutLeadingMarks(removed).empty();
      const std::string marksGone =
          "was written without the UTF-8 marks that began its line, which the import skips";
      const std::string prefixGone =
          "with the header prefix '" + prefix_ + "', which would make it a header line";
      std::string why = "was written without what would begin its line " + prefixGone;
      if (marks)
        why = others ? marksGone + ", and what would then begin it " + prefixGone : marksGone;
      note("the " + Lower(columns_[*first_].kind) + " " + why, whole, f.text);
    }
    line = Join(fields, std::string::npos);
    read.clear();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      std::string text = fields[i].text;
      // A column-specific field keeps the blanks that fill its columns.
      if (!separator_ && i + 1 < fields.size()) {
        text.resize(static_cast<std::size_t>(widths_[i]), ' ');
      }
      read.push_back(std::move(text));
    }
    return true;
  }

  bool Delimited() const { return separator_.has_value(); }

 private:
  // The import cuts a line at the first delimiter after a field's start: the
  // field comes back as itself when that is the one written after it.
  bool SplitsOff(std::string_view text, bool last) const {
    if (last) return text.find(*separator_) == std::string_view::npos;
    return (std::string(text) + *separator_).find(*separator_) == text.size();
  }

  bool BeginsBadly(std::string_view start) const {
    return start.starts_with(kUtf8Mark) || (!prefix_.empty() && start.starts_with(prefix_));
  }

  // The line of the fields, or its start: each field's first `limit` characters.
  std::string Join(const std::vector<Field>& fields, std::size_t limit) const {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (separator_) {
        if (i > 0) line += *separator_;
      } else {
        line = FixedWidth(line, columns_[i].position);
      }
      line += std::string_view(fields[i].text).substr(0, limit);
    }
    return line;
  }

  const ExportLayout& layout_;
  const std::vector<Column>& columns_;
  const std::optional<std::string> separator_;
  std::string prefix_;                // the header prefix, when a header is written
  std::vector<int> widths_;           // column-specific: each field's room, -1 for no end
  std::optional<std::size_t> first_;  // the field that begins the line
};

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// "WISCRS - Wisconsin" gives "WISCRS"; a text without "-" is kept whole.
std::string Code(std::string_view text) {
  const std::size_t dash = text.find('-');
  return dash == std::string_view::npos ? std::string(text) : Trimmed(text.substr(0, dash));
}

std::vector<std::string> HeaderBlockLines(const ExportLayout& l, const FileHeader& header,
                                          NoticeModel& notice) {
  std::vector<std::string> block{"AC:PR", "CS:" + Code(l.CoordinateSystem)};
  if (l.ZoneEnabled) {
    block.push_back("ZN:" + Code(l.Zone));
    const std::size_t dash = l.Zone.find('-');
    const std::string system = Code(l.CoordinateSystem);
    if (dash != std::string::npos && (system == "WISCRS" || system == "WCCS")) {
      const std::string county = Trimmed(std::string_view(l.Zone).substr(dash + 1));
      if (!county.empty()) block.push_back("CO:" + county);
    }
  }
  block.push_back("HD:" + l.HorizontalDatum);
  if (l.VerticalDatum != "None") block.push_back("VD:" + l.VerticalDatum);
  if (l.VerticalUnitsEnabled && l.HorizontalUnits != l.VerticalUnits) {
    block.push_back("CM:HORIZONTAL UNITS - " + l.HorizontalUnits);
    block.push_back("CM:VERTICAL UNITS - " + l.VerticalUnits);
  } else {
    block.push_back("UL:" + l.HorizontalUnits);
  }
  for (const std::string& line : LinesOf(header.HeaderLines)) block.push_back(line);
  block.push_back("VR:" + platform::AppTitleWithVersion());
  block.push_back("DT:" + std::string(kFileDate));
  block.push_back("CM:FLEXED OUT USING " +
                  (l.FormatName.empty() ? std::string("UNDEFINED FORMAT") : l.FormatName));
  std::vector<std::string> lines;
  for (const std::string& text : block) {
    const std::string line = l.HeaderPrefix + text;
    const std::string_view unmarked = platform::WithoutLeadingMarks(line);
    if (unmarked.size() != line.size()) {
      notice.Note(NoticeModel::kHeader, 0, "",
                  unmarked.empty() ? "a line of nothing but UTF-8 marks was left out"
                                   : "a line was written without the UTF-8 marks at its start, "
                                     "which the import skips",
                  line, unmarked);
      if (unmarked.empty()) continue;
    }
    lines.emplace_back(unmarked);
  }
  return lines;
}

Expected Model(const ExportLayout& l, const FileHeader& header,
               const std::vector<SurveyPoint>& points) {
  Expected e;
  std::size_t plane = 0;
  std::size_t geographic = 0;
  for (const SurveyPoint& p : points) {
    plane += p.Northing != NoValue && p.Easting != NoValue;
    geographic += p.Latitude != NoValue && p.Longitude != NoValue;
  }
  // The harness's header names no coordinate system: nothing is reprojected,
  // and the points can not be.
  const std::string lacking =
      "The input file does not have sufficient coordinate system information defined.  The "
      "coordinates can not be converted from ";
  if ((l.CoordinateType == "Geographic" && plane > geographic) ||
      (l.CoordinateType == "Plane" && geographic > plane)) {
    e.refusalTitle = "Conversion Error";
    e.refusal = lacking + (plane > geographic ? "plane to geographic." : "geographic to plane.");
    return e;
  }
  if (l.WriteHeader) e.header = HeaderBlockLines(l, header, e.notice);
  e.lines = e.header;
  e.columns = WrittenColumns(l);
  const PointLines lines(l, e.columns);
  for (std::size_t k = 0; k < points.size(); ++k) {
    std::vector<Field> fields;
    std::vector<std::string> read;
    std::string line;
    if (!lines.Build(points[k], k, fields, read, line, e.notice, e.refusal)) {
      e.refusalTitle = "Invalid Field";
      return e;
    }
    if (line.empty()) e.unreadable = "a point's line with nothing on it";
    for (const std::string& text : read) {
      if (lines.Delimited() && text.empty()) e.unreadable = "a delimited line with an empty field";
    }
    e.lines.push_back(std::move(line));
    e.fields.push_back(std::move(fields));
    e.read.push_back(std::move(read));
  }
  if (l.WriteHeader && (l.HeaderPrefix.empty() || l.HeaderPrefix.starts_with(kUtf8Mark))) {
    e.unreadable = "a header without a prefix the import can look for";
  }
  if (!lines.Delimited()) {
    for (const Column& c : e.columns) {
      if (c.position > 999) e.unreadable = "a field past the last character the import reads";
    }
  }
  return e;
}

// ---------------------------------------------------------------------------
// The checks.

bool SameNumber(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// How far an angle read back may lie from the one written: half the last
// decimal of its format, the rounding to decimal degrees the formatters start
// with, and the 15 figures a number keeps.
double AngleTolerance(double radians, std::string_view format, int d) {
  d = std::clamp(d, 0, 15);
  const double half = 0.5 * std::pow(10.0, -d);
  const double first = 0.5 * std::pow(10.0, -std::min(d + 4, 15));
  double degrees = half;
  if (format == kDMS || format == kPacked) degrees = half / 3600 + first;
  if (format == kDM) degrees = half / 60 + first;
  return degrees * 1.000001 / kDegreesPerRadian + 1e-13 * std::fabs(radians);
}

void ExpectAngle(double back, const Field& f, std::string_view format, int d, const char* what) {
  if (f.value == NoValue) {
    Expect(back == NoValue, what);
    return;
  }
  Expect(back != NoValue && std::fabs(back - f.value) <= AngleTolerance(f.value, format, d), what);
}

// The point read back against the point exported, as the model says it returns.
void CheckPoint(const SurveyPoint& back, const ExportLayout& l, const std::vector<Column>& columns,
                const std::vector<Field>& fields, const std::vector<std::string>& read) {
  // What no column sets keeps the empty point's value.
  std::string name, featureCode, geometry = "P", description, extra;
  std::string horizontalUnits, verticalUnits, latitudeDirection = "N", longitudeDirection = "W";
  double northing = NoValue, easting = NoValue, elevation = NoValue, ellipsoid = NoValue,
         geoid = NoValue, scale = NoValue;
  float sy = NoValueSingle, sx = NoValueSingle, sz = NoValueSingle;
  bool latitude = false, longitude = false, convergence = false;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string& k = columns[c].kind;
    const Field& f = fields[c];
    const int d = columns[c].decimals;
    if (k == "Point ID") name = read[c];
    if (k == "Feature Code") featureCode = read[c];
    if (k == "Geometry") geometry = read[c];
    if (k == "Point Description") description = "PD:" + read[c];
    if (k == "Attribute") extra += (extra.empty() ? "CM:" : "\r\nCM:") + read[c];
    if (k == "Northing" || k == "Easting") horizontalUnits = l.HorizontalUnits;
    if (k == "Orthometric Height" || k == "Ellipsoid Height") verticalUnits = l.VerticalUnits;
    if (k == "Northing") northing = f.value;
    if (k == "Easting") easting = f.value;
    if (k == "Orthometric Height") elevation = f.value;
    if (k == "Ellipsoid Height") ellipsoid = f.value;
    if (k == "Geoid Height") geoid = f.value;
    if (k == "Scale Factor") scale = f.value;
    if (k == "Northing Error Estimate") sy = static_cast<float>(f.value);
    if (k == "Easting Error Estimate") sx = static_cast<float>(f.value);
    if (k == "Height Error Estimate") sz = static_cast<float>(f.value);
    if (k == "Latitude") {
      latitude = true;
      latitudeDirection = l.LatitudeDirection;
      ExpectAngle(back.Latitude, f, l.HorizontalUnits, d, "a point's latitude");
    }
    if (k == "Longitude") {
      longitude = true;
      longitudeDirection = l.LongitudeDirection;
      ExpectAngle(back.Longitude, f, l.HorizontalUnits, d, "a point's longitude");
    }
    if (k == "Convergance Angle") {
      convergence = true;
      ExpectAngle(back.ConvergenceAngle, f, l.HorizontalUnits, d, "a point's convergence");
    }
  }
  Expect(back.Name == name, "a point's id");
  Expect(back.FeatureCode == featureCode, "a point's feature code");
  Expect(back.Geometry == geometry, "a point's geometry");
  Expect(back.DescriptionLines == description, "a point's description");
  Expect(back.ExtraLines == extra, "a point's attributes");
  Expect(SameNumber(back.Northing, northing), "a point's northing");
  Expect(SameNumber(back.Easting, easting), "a point's easting");
  Expect(SameNumber(back.Elevation, elevation), "a point's orthometric height");
  Expect(SameNumber(back.EllipsoidHeight, ellipsoid), "a point's ellipsoid height");
  Expect(SameNumber(back.GeoidHeight, geoid), "a point's geoid height");
  Expect(SameNumber(back.ScaleFactor, scale), "a point's scale factor");
  Expect(back.NorthingError == sy, "a point's northing error estimate");
  Expect(back.EastingError == sx, "a point's easting error estimate");
  Expect(back.HeightError == sz, "a point's height error estimate");
  Expect(latitude || back.Latitude == NoValue, "a point's latitude");
  Expect(longitude || back.Longitude == NoValue, "a point's longitude");
  Expect(convergence || back.ConvergenceAngle == NoValue, "a point's convergence");
  Expect(back.HorizontalUnits == horizontalUnits, "a point's horizontal units");
  Expect(back.VerticalUnits == verticalUnits, "a point's vertical units");
  Expect(back.LatitudeDirection == latitudeDirection, "a point's latitude direction");
  Expect(back.LongitudeDirection == longitudeDirection, "a point's longitude direction");
}

void CheckWritten(const Expected& e, const ExportLayout& l, const std::string& path) {
  const auto& shown = QuietMessages().Shown();
  // The notice: every text the model changed, word for word as the model lays it out.
  CheckTold(ChangedNotices(), e.notice.Any());
  Expect(shown.size() == (e.notice.Any() ? 1u : 0u), "the boxes of a file written");
  if (e.notice.Any()) Expect(shown[0].text == e.notice.Text(path), "the notice of changed texts");

  std::string bytes;
  for (const std::string& line : e.lines) bytes += line + "\r\n";
  if (platform::ReadFileBytes(path) != bytes) {
    const std::vector<std::string> lines = LinesOf(platform::ReadFileBytes(path).value_or(""));
    for (std::size_t k = 0; k < e.lines.size(); ++k) {
      if (k >= lines.size() || lines[k] != e.lines[k]) {
        std::fprintf(stderr, "line %zu, expected:\n%.300s\n", k + 1, e.lines[k].c_str());
        break;
      }
    }
    Differs("the file's lines");
  }
  if (!e.unreadable.empty()) return;

  // The import layout that matches the export's.
  flex::ImportLayout in;
  in.Delimiter = l.Delimiter;
  if (l.WriteHeader) in.HeaderStart = l.HeaderPrefix;
  for (const Column& c : e.columns) {
    in.Kinds.push_back(c.kind);
    in.Positions.push_back(std::to_string(c.position));
  }
  in.HorizontalUnits = l.HorizontalUnits;
  in.VerticalUnits = l.VerticalUnits;
  in.LatitudeDirection = l.LatitudeDirection;
  in.LongitudeDirection = l.LongitudeDirection;
  const std::size_t boxes = shown.size();
  flex::ImportResult result;
  Expect(flex::ReadFlexFile(path, in, result), "a written file read back");
  Expect(shown.size() == boxes, "the boxes of the import");
  Expect(result.HeaderLines == Joined(e.header), "the header lines");
  Expect(result.Points.size() == e.fields.size(), "the number of points");
  for (std::size_t k = 0; k < e.fields.size(); ++k) {
    CheckPoint(result.Points[k], l, e.columns, e.fields[k], e.read[k]);
  }
}

}  // namespace
}  // namespace marquill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  fuzz::FixedDate();
  // The first byte says how many of the next ones the layout takes, the points
  // the rest: a long list needs no long layout before it.
  std::string_view bytes = fuzz::Bytes(data, size);
  std::size_t layoutSize = 0;
  if (!bytes.empty()) {
    layoutSize = std::min<std::size_t>(static_cast<std::uint8_t>(bytes[0]) % 64, bytes.size() - 1);
    bytes.remove_prefix(1);
  }
  const auto hostile = [](std::string_view part) {
    return fuzz::HostileTexts(part, {",", ";", " | ", "5", ".", "H:", "* ", "000"});
  };
  fuzz::HostileTexts forLayout = hostile(bytes.substr(0, layoutSize));
  fuzz::HostileTexts forPoints = hostile(bytes.substr(layoutSize));
  ResetTranslationBuffer();
  const flex::ExportLayout layout = fuzz::Layout(forLayout);
  fuzz::BuildPoints(forPoints, layout);
  const fuzz::Expected expected = fuzz::Model(layout, OutputHeader, OutputPoints);
  const std::string path = fuzz::OldOutputAt("written.txt");
  const bool written = flex::FlexOut_WRITE_File(path, layout);
  fuzz::Refusals refusals;
  if (!expected.refusal.empty()) refusals.Add(expected.refusal);
  fuzz::CheckOutcome(written, path, refusals);
  if (written) {
    fuzz::CheckWritten(expected, layout, path);
  } else {
    const auto& shown = fuzz::QuietMessages().Shown();
    fuzz::Expect(shown.size() == 1 && shown[0].title == expected.refusalTitle &&
                     shown[0].text == expected.refusal,
                 "the refusal's message");
  }
  ResetTranslationBuffer();
  fuzz::Forget();
  return 0;
}
