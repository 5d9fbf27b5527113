#include "flex/flex_export.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

#include "flex/flex_import.h"
#include "geodesy/pipeline.h"
#include "model/angles.h"
#include "model/changed_texts.h"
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
  const double converted = Converted(value, from, to);
  // Past a single's range there is no value to write: the text says so ("Inf"),
  // and the point is refused.
  if (!(std::fabs(converted) <= FLT_MAX)) {
    return Number(std::isnan(converted) ? converted : std::copysign(HUGE_VAL, converted), decimals);
  }
  return Number(static_cast<float>(converted), decimals);
}

// An angle in the chosen format; a plane export has a length unit there and
// writes its convergence in decimal degrees, which the import reads back.
std::string Angle(double radians, std::string_view format, int decimals) {
  if (radians == NoValue) return Number(NoValue, decimals);
  // Degrees beyond every number have no text ("Inf"): the angle formatters
  // would write such an angle as 0, or as "-99999", no value.
  const double degrees = radians * kRadiansToDegrees;
  if (!std::isfinite(degrees)) return Number(degrees, decimals);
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

bool IsAngle(Field field) {
  return field == Field::Latitude || field == Field::Longitude || field == Field::Convergence;
}

// The angle of an angle column in the layout's directions; a convergence has none.
double AngleValue(const SurveyPoint& p, Field field, const ExportLayout& l) {
  switch (field) {
    case Field::Latitude:
      if (p.Latitude == NoValue) return NoValue;
      return Angles_CONVERT_Direction(p.Latitude, p.LatitudeDirection, l.LatitudeDirection);
    case Field::Longitude:
      if (p.Longitude == NoValue) return NoValue;
      return Angles_CONVERT_Direction(p.Longitude, p.LongitudeDirection, l.LongitudeDirection);
    case Field::Convergence:
      return p.ConvergenceAngle;
    default:
      return NoValue;
  }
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
    case Field::Latitude:
    case Field::Longitude:
    case Field::Convergence:
      return Angle(AngleValue(p, field, l), l.HorizontalUnits, d);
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

// The line of the fields' texts (`textOf` gives the i-th): each at its column's
// position, or the delimiter between them.
template <class TextOf>
void JoinFields(std::string& line, const std::vector<ResolvedColumn>& columns,
                const std::optional<std::string>& separator, const TextOf& textOf) {
  line.clear();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!separator) {
      line = FlexOut_FORMAT_FixedWidth(line, columns[i].position);
    } else if (i > 0) {
      line += *separator;
    }
    line += textOf(i);
  }
}

void AppendLine(std::string& line, const SurveyPoint& point,
                const std::vector<ResolvedColumn>& columns,
                const std::optional<std::string>& separator, const ExportLayout& layout) {
  JoinFields(line, columns, separator, [&](std::size_t i) {
    return Text(point, columns[i].field, columns[i].decimals, layout);
  });
}

// Texts of the point itself, as against numbers and angles.
bool IsText(Field field) {
  return field == Field::PointId || field == Field::FeatureCode || field == Field::Description ||
         field == Field::Attribute || field == Field::Geometry;
}

// Texts that describe the point, as against its name: written in the nearest
// form that reads back, never a reason to refuse the file.
bool IsDescriptive(Field field) {
  return IsText(field) && field != Field::PointId;
}

// A number's or an angle's text of fewer figures than the largest double (or
// single) has: the import reads it back, and it need not be read to know.
bool SurelyReadsBack(Field field, std::string_view text) {
  const bool single =
      field == Field::NorthingError || field == Field::EastingError || field == Field::HeightError;
  return text.size() < (single ? 30u : 200u) && text != "NaN" && text != "Inf" && text != "-Inf";
}

// Whether the import reads the text of a number or an angle back as one: a
// value beyond every number ("Inf", "NaN"), or one that the 15 figures the text
// keeps round past the largest double (or single, for an error estimate), has
// no text it reads.
bool ReadsBack(Field field, std::string_view text, const ExportLayout& l) {
  switch (field) {
    case Field::Latitude:
    case Field::Longitude:
      return AngleFieldValue(text, l.HorizontalUnits, false).has_value();
    case Field::Convergence:
      return AngleFieldValue(text, l.HorizontalUnits, true).has_value();
    case Field::NorthingError:
    case Field::EastingError:
    case Field::HeightError: {
      const std::optional<double> value = platform::ParseNumber(text);
      return value && std::fabs(*value) <= FLT_MAX;
    }
    default:
      return platform::ParseNumber(text).has_value();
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

// The import reads a column-specific line up to this character.
constexpr int kLastImportedColumn = 999;

// Builds the lines of the points as the import reads them back with the same
// layout: fields split where the delimiter stands, column-specific fields within
// their columns, no mark at the start of a line, where the import skips it, and
// no line that begins with the header prefix when a header is written.  A
// descriptive text that would read back otherwise goes out in the nearest form
// that does not (without the delimiter, cut to its columns, without what begins
// the line) and is noted; a name or a number that would is refused.
class LineBuilder {
 public:
  LineBuilder(const std::vector<ResolvedColumn>& columns,
              const std::optional<std::string>& separator, const ExportLayout& layout,
              ChangedTexts& changed)
      : columns_(columns),
        separator_(separator),
        layout_(layout),
        changed_(changed),
        texts_(columns.size()) {
    if (layout.WriteHeader) prefix_ = layout.HeaderPrefix;
    if (separator_) return;
    first_ = std::string::npos;  // until a field begins at the first character
    // Where each field begins, and how many characters it has before the next:
    // a position of 1 or less begins the line afresh.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const int start = std::max(columns_[i].position, 1);
      int width = -1;  // the last field runs to the end of the line
      if (i + 1 < columns_.size()) {
        width = std::max(columns_[i + 1].position, 1) - start;
      } else if (start <= kLastImportedColumn) {
        width = kLastImportedColumn + 1 - start;
      }
      widths_.push_back(width);
      if (start == 1) first_ = i;
    }
  }

  // The line of the point at `place` in the list, or false after a message.
  bool Build(const SurveyPoint& p, std::size_t place, std::string& line) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const ResolvedColumn& column = columns_[i];
      std::string& text = texts_[i];
      text = Text(p, column.field, column.decimals, layout_);
      if (!IsText(column.field)) {
        const std::string why = WhyNotReadBack(p, column.field, text);
        if (!why.empty()) return Refuse(p, i, why);
      }
      const bool last = i + 1 == columns_.size();
      if (separator_ && !separator_->empty() && !Splits(text, last)) {
        const bool holds = text.find(*separator_) != std::string::npos;
        if (!IsDescriptive(column.field)) {
          return Refuse(p, i,
                        (holds ? "holds the delimiter '" : "runs into the delimiter '") +
                            *separator_ + "', where its line would be split.");
        }
        const std::string before = text;
        text = WithoutDelimiter(text);
        const std::size_t kept = text.size();
        while (!Splits(text, last)) text.pop_back();
        const std::string quoted = "'" + *separator_ + "'";
        std::string why = "was written without the delimiter " + quoted + " it held";
        if (!holds) {
          why =
              "was written without the characters at its end that would run into the "
              "delimiter " +
              quoted + " after it and split its line there";
        } else if (text.size() == kept) {
          why += ", which would split its line there";
        } else {
          why += " and the characters at its end that would run into the one after it";
        }
        Note(p, place, i, why, before, text);
      }
      if (!separator_ && widths_[i] >= 0 && text.size() > static_cast<std::size_t>(widths_[i])) {
        const std::string columns =
            platform::FormatInteger(widths_[i]) + (widths_[i] == 1 ? " column" : " columns");
        if (!IsDescriptive(column.field)) return Refuse(p, i, "is wider than its " + columns + ".");
        const std::string before = text;
        text.resize(static_cast<std::size_t>(widths_[i]));
        Note(p, place, i,
             last ? std::string("was cut at column 999, where the import stops reading a line")
             : widths_[i] == 0
                 ? std::string("was left out, as the layout starts the next column at the same "
                               "position")
                 : "was cut to the " + columns + " the layout has for it",
             before, text);
      }
    }
    if (columns_.empty() || !MayStartBadly() || !StartsBadly(0)) {
      Join(line);
      return true;
    }
    // The field that begins the line gives up what it begins with.
    if (first_ == std::string::npos || !IsDescriptive(columns_[first_].field)) {
      return RefuseStart(p);
    }
    // Marks go whole, never a byte of one at a time.
    const std::string_view text = texts_[first_];
    std::size_t skip = text.size() - platform::WithoutLeadingMarks(text).size();
    while (skip < text.size() && StartsBadly(skip)) {
      ++skip;
      skip = text.size() - platform::WithoutLeadingMarks(text.substr(skip)).size();
    }
    if (StartsBadly(skip)) return RefuseStart(p);
    const std::string before = texts_[first_];
    texts_[first_].erase(0, skip);
    // What went: marks, which the import skips at the start of a line, and what
    // would then begin the line with the header prefix.
    const std::string_view gone = std::string_view(before).substr(0, skip);
    const bool marks = gone.starts_with(platform::kUtf8Mark);
    const bool prefixed = !platform::WithoutLeadingMarks(gone).empty();
    const std::string marksGone =
        "was written without the UTF-8 marks that began its line, which the import skips";
    const std::string prefixGone =
        "with the header prefix '" + prefix_ + "', which would make it a header line";
    Note(p, place, first_,
         !prefixed ? marksGone
         : marks   ? marksGone + ", and what would then begin it " + prefixGone
                   : "was written without what would begin its line " + prefixGone,
         before, texts_[first_]);
    Join(line);
    return true;
  }

 private:
  // The start of the line with `skip` characters of its first field left out:
  // enough of it to hold the header prefix behind any marks.
  std::string Start(std::size_t skip) const {
    const std::size_t wanted = prefix_.size() + 3 * 8;
    std::string start;
    for (std::size_t i = 0; i < columns_.size() && start.size() < wanted; ++i) {
      std::string_view text = texts_[i];
      if (i == first_) text.remove_prefix(std::min(skip, text.size()));
      if (separator_) {
        if (i > 0) start += *separator_;
      } else {
        start = FlexOut_FORMAT_FixedWidth(start, columns_[i].position);
      }
      start += text.substr(0, wanted);
    }
    return start;
  }

  // The text with every delimiter left out, also one that leaving out another
  // makes ("aabb" without "ab"): each character goes on after what is kept, and
  // a delimiter that then ends what is kept goes.  One pass, however long the text.
  std::string WithoutDelimiter(std::string_view text) const {
    const std::string& separator = *separator_;
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
      kept += c;
      if (kept.size() >= separator.size() &&
          std::string_view(kept).substr(kept.size() - separator.size()) == separator) {
        kept.resize(kept.size() - separator.size());
      }
    }
    return kept;
  }

  // The import cuts a line at the first delimiter after a field's start: a field
  // splits off as itself when the delimiter is first found right after it, not
  // inside it, nor begun inside it ("0" before "000").  The last needs no
  // delimiter after it.
  bool Splits(std::string_view text, bool last) const {
    const std::string& separator = *separator_;
    if (text.find(separator) != std::string_view::npos) return false;
    if (last || separator.size() == 1) return true;
    // Only the field's last characters can begin a delimiter that runs on into
    // the one written after it.
    const std::size_t keep = separator.size() - 1;
    std::string tail(text.substr(text.size() > keep ? text.size() - keep : 0));
    tail += separator;
    return tail.find(separator) == tail.size() - separator.size();
  }

  // What the line begins with can be wrong only when its first character is
  // that of a mark or of the prefix: a look at that one character spares
  // putting the start of every line together.
  bool MayStartBadly() const {
    char first = ' ';  // a column-specific line without a field at 1 begins with blanks
    if (separator_) {
      for (std::size_t i = 0; i < texts_.size(); ++i) {
        if (i > 0 && !separator_->empty()) {
          first = separator_->front();
          break;
        }
        if (!texts_[i].empty()) {
          first = texts_[i].front();
          break;
        }
      }
    } else if (first_ != std::string::npos) {
      if (texts_[first_].empty()) return true;
      first = texts_[first_].front();
    }
    return first == platform::kUtf8Mark.front() || (!prefix_.empty() && first == prefix_.front());
  }

  bool StartsBadly(std::size_t skip) const {
    const std::string start = Start(skip);
    const std::string_view unmarked = platform::WithoutLeadingMarks(start);
    return unmarked.size() != start.size() || (!prefix_.empty() && unmarked.starts_with(prefix_));
  }

  void Join(std::string& line) const {
    JoinFields(line, columns_, separator_,
               [this](std::size_t i) -> const std::string& { return texts_[i]; });
  }

  // Why the import would read the text of a number or an angle back as another
  // value, or refuse it; nothing when it reads back as the point's value.
  std::string WhyNotReadBack(const SurveyPoint& p, Field field, const std::string& text) const {
    if (text == "NaN" || text == "Inf" || text == "-Inf") return "is not a number.";
    const bool angle = IsAngle(field) && AngleValue(p, field, layout_) != NoValue;
    // The import reads a latitude or a longitude only in an angle format.
    if (angle && field != Field::Convergence && !IsAngleFormat(layout_.HorizontalUnits)) {
      return "can not be read back, since the horizontal units '" + layout_.HorizontalUnits +
             "' are no angle format.";
    }
    if (!SurelyReadsBack(field, text) && !ReadsBack(field, text, layout_)) {
      return "is not a number.";
    }
    // -99999 is every file's "no value", in degrees too.
    if (angle && text.starts_with("-99999") && platform::ParseNumber(text) == NoValue) {
      return "would be read back as no value.";
    }
    return {};
  }

  // `what` follows the column's kind in words: "the feature code was cut to ...".
  void Note(const SurveyPoint& p, std::size_t place, std::size_t i, const std::string& what,
            std::string_view before, std::string_view after) {
    std::string kind = *columns_[i].kind;
    for (char& c : kind) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    changed_.Note(TextOwner::Point(p.Name, place), "the " + kind + " " + what, before, after);
  }

  bool Refuse(const SurveyPoint& p, std::size_t i, const std::string& why) const {
    return RefuseWith(p, "Its " + *columns_[i].kind + " '" + texts_[i] + "' " + why);
  }

  bool RefuseStart(const SurveyPoint& p) const {
    return RefuseWith(p, prefix_.empty() || StartsWithMark()
                             ? std::string("Its line would begin with a UTF-8 mark, which is read "
                                           "as no part of it.")
                             : "Its line would begin with the header prefix '" + prefix_ +
                                   "' and be read back as a header line.");
  }

  bool StartsWithMark() const { return Start(0).starts_with(platform::kUtf8Mark); }

  static bool RefuseWith(const SurveyPoint& p, const std::string& why) {
    platform::MsgBox("Point '" + p.Name + "' can not be written in this format.  " + why,
                     Buttons::OK, Icon::Exclamation, "Invalid Field");
    return false;
  }

  const std::vector<ResolvedColumn>& columns_;
  const std::optional<std::string>& separator_;
  const ExportLayout& layout_;
  ChangedTexts& changed_;
  std::string prefix_;       // the header prefix, when a header is written
  std::vector<int> widths_;  // column-specific: the room of each field
  std::size_t first_ = 0;    // the field that begins the line, npos for none
  std::vector<std::string> texts_;
};

// The header block's lines as they go out: a line that would begin with a
// UTF-8 mark (no prefix before it) goes without it, and is noted.
void WriteHeaderBlock(platform::TextFileWriter& writer, const ExportLayout& l,
                      const FileHeader& header, ChangedTexts& changed) {
  for (const std::string& line : HeaderBlock(l, header)) {
    const std::string_view unmarked = platform::WithoutLeadingMarks(line);
    if (unmarked.size() != line.size()) {
      changed.Note(TextOwner::Header(),
                   unmarked.empty() ? "a line of nothing but UTF-8 marks was left out"
                                    : "a line was written without the UTF-8 marks at its start, "
                                      "which the import skips",
                   line, unmarked);
    }
    if (!unmarked.empty() || line.empty()) writer.WriteLine(unmarked);
  }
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

  // A point refused stops the file before it takes the target's place: the old
  // file stays as it was.
  ChangedTexts changed;
  LineBuilder builder(columns, separator, l, changed);
  platform::TextFileWriter writer(path);
  bool written = writer.Open();
  if (written) {
    if (l.WriteHeader) WriteHeaderBlock(writer, l, OutputHeader, changed);
    std::string line;
    for (std::size_t k = 0; k < points->size(); ++k) {
      if (!builder.Build((*points)[k], k, line)) return false;
      writer.WriteLine(line);
    }
    written = writer.Commit();
  }
  if (!written) {
    platform::MsgBox("The file '" + path + "' can not be written.", Buttons::OK, Icon::Exclamation,
                     "File Not Written");
    return false;
  }
  changed.Tell(path);
  if (converted) converted->Keep();
  return true;
}

}  // namespace marquill::flex
