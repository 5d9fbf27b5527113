// Reader and writer of summary index files.

#include "formats/wsi_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/format_text.h"
#include "model/changed_texts.h"
#include "model/conversion_settings.h"
#include "model/joined_reference.h"
#include "model/survey_records.h"
#include "model/translation_buffer.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_case.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

using formats::AppendLine;
using formats::Columns;
using formats::kCrLf;
using formats::TrimSpaces;
using platform::Buttons;
using platform::Icon;

constexpr std::string_view kHeadingRow =
    "     PT ID           X              Y              Z      REMARKS        AH  AV";
constexpr std::string_view kUnclassifiedGroup = "UNCLASSIFIED POINTS";
constexpr std::string_view kHeightModernization =
    "CM:This is a Height Modernization Survey Station.";

// Row columns: name, X, Y, Z and remark, each after two blanks; the accuracy
// codes after them.
constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kEastingWidth = 14;
constexpr std::size_t kNorthingWidth = 13;
constexpr std::size_t kHeightWidth = 13;
constexpr std::size_t kRemarkWidth = 13;
constexpr std::size_t kCodeWidth = 3;

// Lines of a tag a point or the header holds one of, and the header's county
// line, which Wisconsin's county systems take from the zone.
constexpr std::string_view kOneOfThePointsTags =
    "a line was left out, since a summary index file keeps one \"OW:\", one \"TY:\" and one "
    "\"NM:\" line for a point: the last";
constexpr std::string_view kOneOfTheHeadersTags =
    "a line was left out, since the header of a summary index file keeps one line of each of "
    "\"PR:\", \"HY:\", \"NM:\", \"ID:\", \"CL:\", \"CO:\", \"RE:\", \"DT:\" and \"I0:\" to "
    "\"I9:\": the last";
constexpr std::string_view kCountyOfTheZone =
    "the county line (\"CO:\") was left out, since a summary index file names the county its "
    "zone gives";

// The short codes of the position-source words of NGS data sheets; null for any
// other word (`upper`: trimmed, in capitals).
const std::string_view* SourceCodeOf(std::string_view upper) {
  static const std::unordered_map<std::string_view, std::string_view> kCodes{
      {"ADJUSTED", "ADJ"}, {"HD_HELD1", "HH1"}, {"HD_HELD2", "HH2"}, {"SCALED", "SCA"},
      {"ADJ UNCH", "ADU"}, {"POSTED", "PST"},   {"READJUST", "RAD"}, {"N HEIGHT", "NHT"},
      {"RESET", "RST"},    {"COMPUTED", "COM"}, {"GPSCONLV", "GPC"}, {"LEVELING", "LEV"},
      {"H LEVEL", "HLV"},  {"GPS OBS", "GPS"},  {"VERT ANG", "VAN"}, {"U HEIGHT", "UHT"},
      {"VERTCON", "VCN"},
  };
  const auto code = kCodes.find(upper);
  return code == kCodes.end() ? nullptr : &code->second;
}

bool IsSourceWord(std::string_view word) {
  return SourceCodeOf(platform::ToUpper1252(TrimSpaces(word))) != nullptr;
}

const std::string& RefusalNoPoints() {
  static const std::string text = "Invalid WSI File.  The file holds no points.";
  return text;
}

// ---------------------------------------------------------------------------
// Reader

// What a line of the header block does to the reading; the reader and its look
// ahead from an "AC:PR" take a line alike.
struct HeaderEffect {
  enum Kind { kNone, kReference, kEllipsoid, kHeights, kUnits, kGroup, kProject };
  Kind kind = kNone;
  JoinedReference::Field field = JoinedReference::kCoordinateSystem;
  std::string_view value;
};

HeaderEffect EffectOf(std::string_view line) {
  const std::string_view tag = line.substr(0, 3);
  const std::string_view value = line.size() > 3 ? line.substr(3) : std::string_view{};
  using J = JoinedReference;
  if (tag == "HD:") return {HeaderEffect::kReference, J::kHorizontalDatum, value};
  if (tag == "CS:") return {HeaderEffect::kReference, J::kCoordinateSystem, value};
  if (tag == "ZN:") return {HeaderEffect::kReference, J::kZone, value};
  if (tag == "VD:") return {HeaderEffect::kReference, J::kVerticalDatum, value};
  if (tag == "HT:") {
    return {value == "ELLIP" ? HeaderEffect::kEllipsoid : HeaderEffect::kHeights,
            J::kVerticalDatum,
            {}};
  }
  if (tag == "UL:") return {HeaderEffect::kUnits, J::kCoordinateSystem, value};
  if (tag == "GR:") return {HeaderEffect::kGroup, J::kCoordinateSystem, value};
  if (line == "AC:PR") return {HeaderEffect::kProject, J::kCoordinateSystem, {}};
  return {};
}

// Whose a line after an "AC:PR" in a group block may be.  A header is what the
// writer lays out in one: "AC:PR", then lines of the tags "PR:", "HY:", "NM:",
// "ID:", "CL:", "CO:", "HD:", "CS:", "ZN:", "VD:", "HT:", "UL:", "RE:", "DT:",
// "I0:" to "I9:" and "VR:".  Of these, a point carries "NM:" and "RE:" as the
// writer writes them after a row, "HD:" and "VD:" as an NGS data sheet gives a
// station its own datums, "CL:" as a KOVA file gives a point its class, and an
// "AC:PR" as files written before carried it: those may be either's.  Every
// other line ("PD:", "CM:", "OW:", "TY:", "AH:", "AV:", a line of no tag, of
// any other tag or after a blank) is a point's and no header's.
enum class LineOwner { kHeader, kEither, kPoint };

LineOwner OwnerOf(std::string_view line) {
  if (line == "AC:PR") return LineOwner::kEither;
  if (line.size() < 3 || line[2] != ':') return LineOwner::kPoint;
  const std::string_view tag = line.substr(0, 3);
  if (tag[0] == 'I' && tag[1] >= '0' && tag[1] <= '9') return LineOwner::kHeader;
  for (std::string_view own :
       {"PR:", "HY:", "ID:", "CO:", "CS:", "ZN:", "HT:", "UL:", "DT:", "VR:"}) {
    if (tag == own) return LineOwner::kHeader;
  }
  for (std::string_view either : {"NM:", "RE:", "HD:", "VD:", "CL:"}) {
    if (tag == either) return LineOwner::kEither;
  }
  return LineOwner::kPoint;
}

// What the header lines read so far give the rows after them: the coordinate
// reference of the file being read and of the files joined before it, the
// file's units among them, and whether its heights are ellipsoid heights.  The
// reader keeps one; where an "AC:PR" in a group block may be read two ways, its
// look ahead keeps one for each.
class RowSettings {
 public:
  enum class Refusal { kNone, kUnits, kOtherReference };

  RowSettings() : reference_(kUnitMeters, JoinedReference::JoinedUnits::kDefault) {}

  // A header line, numbered `number`, that names units, heights, a coordinate
  // system, zone or datum; other lines set nothing.
  Refusal Take(const HeaderEffect& effect, std::string_view line, std::size_t number) {
    switch (effect.kind) {
      case HeaderEffect::kUnits:
        if (const char* unit = formats::UnitOfLetter(effect.value)) {
          reference_.File().HorizontalUnits = unit;
          reference_.File().VerticalUnits = unit;
          return Refusal::kNone;
        }
        return Refusal::kUnits;
      case HeaderEffect::kEllipsoid:
        // Ellipsoid heights have no vertical datum.
        ellipsoid_ = true;
        return Name(JoinedReference::kVerticalDatum, {}, line, number);
      case HeaderEffect::kReference:
        return Name(effect.field, effect.value, line, number);
      default:
        return Refusal::kNone;
    }
  }

  // A row of the file being read.
  Refusal TakeRow() { return reference_.TakePoint() ? Refusal::kNone : Refusal::kOtherReference; }

  // A joined file's header opens: the file reads in its own units, metres
  // without a units line, and in elevations without "HT:ELLIP", as a file alone.
  void StartFile() {
    reference_.StartFile();
    ellipsoid_ = false;
  }

  bool FileHoldsPoints() const { return reference_.FileHoldsPoints(); }
  const std::string& Units() const { return reference_.File().HorizontalUnits; }
  bool Ellipsoid() const { return ellipsoid_; }
  const JoinedReference& Reference() const { return reference_; }

  // The value of `field` that holds for the rows after the lines read.
  std::string_view InForce(JoinedReference::Field field) const {
    return reference_.InForce(field, JoinedReference::FieldOf(reference_.File(), field));
  }

 private:
  Refusal Name(JoinedReference::Field field, std::string_view value, std::string_view line,
               std::size_t number) {
    return reference_.Name(field, value, static_cast<std::int64_t>(number), line)
               ? Refusal::kNone
               : Refusal::kOtherReference;
  }

  JoinedReference reference_;
  bool ellipsoid_ = false;
};

// A line of the file and its number.
struct NumberedLine {
  std::string_view text;
  std::size_t number = 0;
};

class WsiReader {
 public:
  explicit WsiReader(const std::string& path) : path_(path) {}

  bool Read() {
    const std::optional<std::string> bytes = formats::ReadInputFile(path_, "File Not Found");
    if (!bytes) return false;
    // Room for every row at once: a point record is large, and growing the list
    // would move all of them again and again.  A row begins with two blanks and
    // holds something after them; a blank line claims no room.
    points_.ReserveAhead(formats::CountLinesWith(*bytes, "  ", 2));
    platform::LineCursor lines(*bytes, platform::LineMarks::Skipped);
    std::string_view line;
    while (Next(lines, line)) {
      if (!ReadHeaderLine(lines, line)) return false;
    }

    if (!havePoint_) {
      platform::MsgBox(RefusalNoPoints(), Buttons::OK, Icon::Exclamation, platform::kAppTitle);
      return false;
    }
    StorePoint();
    header_.Reference = settings_.Reference().Agreed();
    InputHeader = std::move(header_);
    InputPoints = points_.Take();
    return true;
  }

 private:
  // The next line, blanks at its end dropped, counted; past the end of the file
  // an empty line and false.
  bool Next(platform::LineCursor& lines, std::string_view& line) {
    if (!lines.Next(line)) {
      line = {};
      return false;
    }
    ++lineNumber_;
    line = formats::TrimEndSpaces(line);
    return true;
  }

  // A line outside a group block, where it stands: a header line of the file
  // being read, also after its points.
  bool ReadHeaderLine(platform::LineCursor& lines, std::string_view line) {
    const HeaderEffect effect = EffectOf(line);
    switch (effect.kind) {
      case HeaderEffect::kEllipsoid:
        AppendLine(header_.HeaderLines, line);
        [[fallthrough]];
      case HeaderEffect::kReference:
      case HeaderEffect::kUnits:
        return Settle(settings_.Take(effect, line, lineNumber_));
      case HeaderEffect::kHeights:
        AppendLine(header_.HeaderLines, line);
        return true;
      case HeaderEffect::kGroup: {
        group_ = effect.value;
        // The blank line, the heading row and the ruler.
        std::string_view skipped;
        for (int k = 0; k < 3; ++k) Next(lines, skipped);
        return ReadGroup(lines, skipped);
      }
      case HeaderEffect::kProject:
        // After points of its own file, the header of a file joined after it.
        if (settings_.FileHoldsPoints()) settings_.StartFile();
        return true;
      case HeaderEffect::kNone:
        break;
    }
    if (!line.empty()) AppendLine(header_.HeaderLines, line);
    return true;
  }

  bool Settle(RowSettings::Refusal refusal) {
    switch (refusal) {
      case RowSettings::Refusal::kNone:
        return true;
      case RowSettings::Refusal::kUnits:
        platform::MsgBox("Invalid WSI File.  Unknown units.", Buttons::OK, Icon::Exclamation,
                         platform::kAppTitle);
        return false;
      case RowSettings::Refusal::kOtherReference:
        break;
    }
    const JoinedReference& reference = settings_.Reference();
    platform::MsgBox("Invalid WSI File.  Line " + platform::FormatInteger(reference.RefusedLine()) +
                         " '" + reference.RefusedText() + "' " +
                         std::string(JoinedReference::kConflict),
                     Buttons::OK, Icon::Exclamation, platform::kAppTitle);
    return false;
  }

  // Rows and their lines up to a blank line.  `last` is the last line read
  // before the block (the ruler).  An "AC:PR" that opens the header of a file
  // joined after this one ends the block too.
  bool ReadGroup(platform::LineCursor& lines, std::string_view last) {
    std::string_view line = last;
    while (!line.empty() && Next(lines, line)) {
      if (line.empty()) break;
      if (line == "AC:PR" && settings_.FileHoldsPoints()) {
        switch (ReadingOf(lines)) {
          case Reading::kJoined:
            settings_.StartFile();
            return true;
          case Reading::kRefused:
            return RefuseTwoReadings();
          case Reading::kPointsLine:
            break;
        }
      }
      if (line.starts_with("  ")) {
        if (!ReadRow(line)) return false;
      } else if (line.starts_with("PD:")) {
        AppendLine(point_.DescriptionLines, line);
      } else {
        AppendLine(point_.ExtraLines, line);
      }
    }
    return true;
  }

  // An "AC:PR" in a group block after a row of the file being read is a line of
  // that point, as files written before carried it, or the header of a file
  // joined after this one, which ended without a blank line.  Neither is
  // guessed (DecideReading).
  enum class Reading { kPointsLine, kJoined, kRefused };

  Reading ReadingOf(const platform::LineCursor& lines) {
    if (lineNumber_ >= ahead_.end) LookAhead(lines);
    if (lineNumber_ >= decision_.until) DecideReading();
    return decision_.reading;
  }

  // What the lines after an "AC:PR" in a group block give each reading, read
  // once for every "AC:PR" of the block after its last row: to the blank line
  // that ends the block, or to a row before it; and from there, where no row
  // came, on to the next row, as the reader would read it.
  void LookAhead(platform::LineCursor lines) {
    ahead_ = {};
    Ahead& a = ahead_;
    std::size_t number = lineNumber_;
    std::string_view line;
    const auto next = [&] {
      if (!lines.Next(line)) return false;
      ++number;
      line = formats::TrimEndSpaces(line);
      return true;
    };
    // What a joined file's header would take from the block's lines is checked
    // against the files before it, the one holding the point among them.
    RowSettings joined = settings_;
    joined.StartFile();
    const JoinedReference& before = joined.Reference();
    for (;;) {
      if (!next()) {
        a.end = number + 1;
        return;
      }
      a.end = number;
      if (line.empty()) break;
      if (line.starts_with("  ")) {
        a.row = true;
        return;
      }
      if (line != "AC:PR") a.lastLine = number;
      switch (OwnerOf(line)) {
        case LineOwner::kHeader:
          a.lastHeaderLine = number;
          break;
        case LineOwner::kPoint:
          a.lastPointLine = number;
          break;
        case LineOwner::kEither:
          break;
      }
      const HeaderEffect effect = EffectOf(line);
      switch (effect.kind) {
        case HeaderEffect::kGroup:
          a.lastGroup = number;
          break;
        case HeaderEffect::kUnits:
          a.last[Ahead::kUnitsLine] = {line, number};
          if (formats::UnitOfLetter(effect.value) == nullptr) a.lastUnknownUnits = {line, number};
          break;
        case HeaderEffect::kEllipsoid:
          a.last[Ahead::kEllipsoidLine] = {line, number};
          a.last[Ahead::kFieldLines + effect.field] = {line, number};
          break;
        case HeaderEffect::kReference:
          a.last[Ahead::kFieldLines + effect.field] = {line, number};
          if (JoinedReference::Differs(effect.field,
                                       JoinedReference::FieldOf(before.Before(), effect.field),
                                       effect.value)) {
            a.lastOtherValue = {line, number};
          }
          break;
        default:
          break;
      }
    }

    // After the block both readings are at header level; only the lines that
    // set something, and a header's "AC:PR", read differently in them.
    bool pointsFileHolds = true;  // in the point's reading, until another file starts
    bool first = true;
    for (;;) {
      if (!next()) return;
      const HeaderEffect effect = EffectOf(line);
      if (first && !line.empty()) {
        a.groupFollows = effect.kind == HeaderEffect::kGroup && number == a.end + 1;
        first = false;
      }
      switch (effect.kind) {
        case HeaderEffect::kGroup: {
          std::string_view ruler;
          for (int k = 0; k < 3; ++k) {
            if (!next()) return;
            ruler = line;
          }
          if (ruler.empty()) continue;
          while (next() && !line.empty()) {
            if (line.starts_with("  ")) {
              a.restEnd = Ahead::RestEnd::kRow;
              return;
            }
            // The point's reading decides this one on its own when it comes.
            if (line == "AC:PR" && pointsFileHolds) {
              a.restEnd = Ahead::RestEnd::kProjectInGroup;
              return;
            }
          }
          continue;
        }
        case HeaderEffect::kProject:
          pointsFileHolds = false;
          [[fallthrough]];
        case HeaderEffect::kUnits:
        case HeaderEffect::kEllipsoid:
        case HeaderEffect::kReference:
          a.rest.push_back({line, number});
          break;
        default:
          break;
      }
    }
  }

  // Where the two readings of an "AC:PR" in a group block give every row after
  // it the same coordinates and heights, in the same units, coordinate system
  // and datum, and neither refuses where the other reads, it is read as a
  // joined file's header where the lines after it are laid out as a file
  // starts: a group line right after the blank line, and before it nothing
  // but "AC:PR" or lines a header holds, one at least that no point carries;
  // else as the point's line, which keeps the lines with the point they
  // follow.  A lone "AC:PR" so reads as a header where a file's start follows:
  // as a point's line it would be a line no KOVA file can carry.  Where the readings differ, the
  // file is refused.  What a reading takes depends on which of the block's lines stand after the
  // "AC:PR", so the decision holds until the next "AC:PR" passes one of them.
  void DecideReading() {
    const Ahead& a = ahead_;
    const std::size_t at = lineNumber_;
    decision_.until = a.end;
    if (a.row) {
      decision_.reading = Reading::kPointsLine;
      return;
    }
    const auto after = [&](std::size_t number) {
      if (number > at) decision_.until = std::min(decision_.until, number);
      return number > at;
    };
    decision_.difference = DifferenceOfReadings(after);
    const bool headerLike = a.groupFollows && !after(a.lastPointLine) &&
                            (after(a.lastHeaderLine) || !after(a.lastLine));
    decision_.reading = !decision_.difference.empty() ? Reading::kRefused
                        : headerLike                  ? Reading::kJoined
                                                      : Reading::kPointsLine;
  }

  // What tells the two readings apart, in the user's words; empty where they
  // read alike.  `after(n)`: whether the block's line n stands after the
  // "AC:PR", so that a joined file's header holds it.
  template <typename After>
  std::string DifferenceOfReadings(const After& after) const {
    const Ahead& a = ahead_;
    if (after(a.lastGroup)) {
      return "a group line follows it in its block, which starts a group in a joined file's "
             "header and not among the point's lines";
    }
    Way points(settings_);
    Way joined(settings_);
    joined.settings.StartFile();
    // The lines of the block a joined file's header takes: the last of each
    // setting, and lines it refuses, of units it does not know and of another
    // value than the files before it (which refuses the file when a row comes,
    // whatever follows).
    std::vector<NumberedLine> header;
    for (const NumberedLine& line : a.last) {
      if (after(line.number)) header.push_back(line);
    }
    for (const NumberedLine& line : {a.lastUnknownUnits, a.lastOtherValue}) {
      if (after(line.number)) header.push_back(line);
    }
    std::sort(header.begin(), header.end(),
              [](const NumberedLine& x, const NumberedLine& y) { return x.number < y.number; });
    for (const NumberedLine& line : header) joined.Take(line);
    for (const NumberedLine& line : a.rest) {
      points.Take(line);
      joined.Take(line);
    }
    if (a.restEnd == Ahead::RestEnd::kRow) {
      points.TakeRow();
      joined.TakeRow();
    }

    if (points.Refused() != joined.Refused()) {
      return points.Refused() ? "read as a line of the point, " + points.Refusal()
                              : "read as a joined file's header, " + joined.Refusal();
    }
    if (points.Refused()) return {};  // refused either way
    const RowSettings& p = points.settings;
    const RowSettings& j = joined.settings;
    if (a.restEnd == Ahead::RestEnd::kEnd) {
      // No row follows: the rows before it are in what the header names.
      const CoordinateReference pointsHeader = p.Reference().Agreed();
      const CoordinateReference joinedHeader = j.Reference().Agreed();
      for (std::size_t k = 0; k < JoinedReference::kFields; ++k) {
        const auto field = static_cast<JoinedReference::Field>(k);
        if (JoinedReference::Differs(field, JoinedReference::FieldOf(pointsHeader, field),
                                     JoinedReference::FieldOf(joinedHeader, field))) {
          return std::string(kOtherReferenceOfTheRows);
        }
      }
      return {};
    }
    if (p.Units() != j.Units()) {
      return "read as a line of the point, the rows after it are in " + p.Units() +
             "; read as a joined file's header, in " + j.Units();
    }
    if (p.Ellipsoid() != j.Ellipsoid()) {
      const auto heights = [](bool ellipsoid) {
        return ellipsoid ? "ellipsoid heights" : "elevations";
      };
      return std::string("read as a line of the point, the heights of the rows after it are ") +
             heights(p.Ellipsoid()) + "; read as a joined file's header, " + heights(j.Ellipsoid());
    }
    for (std::size_t k = 0; k < JoinedReference::kFields; ++k) {
      const auto field = static_cast<JoinedReference::Field>(k);
      if (JoinedReference::Differs(field, p.InForce(field), j.InForce(field))) {
        return std::string(kOtherReferenceOfTheRows);
      }
    }
    return {};
  }

  static constexpr std::string_view kOtherReferenceOfTheRows =
      "the rows after it are in another coordinate system, zone or datum read as a line of the "
      "point than read as a joined file's header";

  // One way of reading an "AC:PR" in a group block, from its line on.
  struct Way {
    explicit Way(const RowSettings& from) : settings(from) {}

    RowSettings settings;
    RowSettings::Refusal refusal = RowSettings::Refusal::kNone;
    NumberedLine refusedAt;  // the line of units it does not know

    bool Refused() const { return refusal != RowSettings::Refusal::kNone; }

    void Take(const NumberedLine& line) {
      if (Refused()) return;
      const HeaderEffect effect = EffectOf(line.text);
      if (effect.kind == HeaderEffect::kProject) {
        if (settings.FileHoldsPoints()) settings.StartFile();
        return;
      }
      refusal = settings.Take(effect, line.text, line.number);
      refusedAt = line;
    }

    void TakeRow() {
      if (!Refused()) refusal = settings.TakeRow();
    }

    // Why it refuses the file, in the user's words.
    std::string Refusal() const {
      if (refusal == RowSettings::Refusal::kUnits) {
        return "line " + platform::FormatInteger(refusedAt.number) + " '" +
               ShownInMessage(refusedAt.text) + "' names units the reader does not know";
      }
      const JoinedReference& reference = settings.Reference();
      return "line " + platform::FormatInteger(reference.RefusedLine()) + " '" +
             ShownInMessage(reference.RefusedText()) +
             "' names another coordinate system, zone or datum than a file before it";
    }
  };

  bool RefuseTwoReadings() {
    platform::MsgBox(
        "Invalid WSI File.  Line " + platform::FormatInteger(lineNumber_) +
            " 'AC:PR' may start the header of another file joined to this one or belong to "
            "point '" +
            ShownInMessage(point_.Name) +
            "' before it, and the two readings differ: " + decision_.difference +
            ".  A blank line before 'AC:PR' makes it the start of a joined file; a blank at "
            "its start keeps it a line of the point.",
        Buttons::OK, Icon::Exclamation, platform::kAppTitle);
    return false;
  }

  static void ReadNumber(std::string_view text, double& field) {
    if (const std::optional<double> value = platform::ParseNumber(text)) field = *value;
  }

  bool ReadRow(std::string_view row) {
    if (!Settle(settings_.TakeRow())) return false;
    if (havePoint_) StorePoint();
    havePoint_ = true;
    CoordConvert_INIT_Point(point_);
    point_.Name = TrimSpaces(Columns(row, 3, 10));
    point_.Group = group_;
    ReadNumber(Columns(row, 13, 26), point_.Easting);
    ReadNumber(Columns(row, 29, 41), point_.Northing);
    ReadNumber(Columns(row, 44, 56),
               settings_.Ellipsoid() ? point_.EllipsoidHeight : point_.Elevation);
    const std::string_view remark = TrimSpaces(Columns(row, 59, 72));
    if (!remark.empty()) point_.FeatureCode = remark;
    const std::string_view horizontal = TrimSpaces(Columns(row, 74, 76));
    const std::string_view vertical = TrimSpaces(Columns(row, 77, 80));
    if (!horizontal.empty()) AppendLine(point_.ExtraLines, "AH:" + std::string(horizontal));
    if (!vertical.empty()) AppendLine(point_.ExtraLines, "AV:" + std::string(vertical));
    point_.HorizontalUnits = settings_.Units();
    point_.VerticalUnits = settings_.Units();
    return true;
  }

  void StorePoint() { points_.Add(std::move(point_)); }

  const std::string& path_;
  FileHeader header_;
  RowSettings settings_;
  platform::ListFilledAhead<SurveyPoint> points_;
  SurveyPoint point_;
  bool havePoint_ = false;
  std::string group_;
  std::size_t lineNumber_ = 0;

  // The last look ahead from an "AC:PR" in a group block.  The lines are views
  // of the file's bytes, which outlive the read.
  struct Ahead {
    // The line that ended the look in the block: a row, the blank line that
    // ends the block, or one past the end of the file.
    std::size_t end = 0;
    bool row = false;  // a row came before the block's end
    // In the block, by number (0: none): the last line of each setting (units,
    // heights, then the reference's fields), the last of units the reader does
    // not know, the last naming another value than the files before a joined
    // file, the last group line, the last line other than "AC:PR", the last
    // only a header holds and the last only a point carries.
    static constexpr std::size_t kUnitsLine = 0;
    static constexpr std::size_t kEllipsoidLine = 1;
    static constexpr std::size_t kFieldLines = 2;  // then one for each field
    std::array<NumberedLine, kFieldLines + JoinedReference::kFields> last{};
    NumberedLine lastUnknownUnits;
    NumberedLine lastOtherValue;
    std::size_t lastGroup = 0;
    std::size_t lastLine = 0;
    std::size_t lastHeaderLine = 0;
    std::size_t lastPointLine = 0;
    // After the block: whether a group line follows its blank line at once, the
    // lines that set something up to the next row, and what ended them.
    bool groupFollows = false;
    std::vector<NumberedLine> rest;
    enum class RestEnd { kEnd, kRow, kProjectInGroup };
    RestEnd restEnd = RestEnd::kEnd;
  } ahead_;

  // The reading of the "AC:PR" lines of the block up to line `until`.
  struct Decision {
    std::size_t until = 0;
    Reading reading = Reading::kPointsLine;
    std::string difference;  // of the readings, where they differ
  } decision_;
};

// ---------------------------------------------------------------------------
// Carried lines

// The records the reader takes for its own in the header block: their values go
// into the coordinate reference, or a group block starts, and the line is not kept.
bool IsHeaderRecord(std::string_view line) {
  const std::string_view tag = line.substr(0, 3);
  return tag == "HD:" || tag == "CS:" || tag == "ZN:" || tag == "VD:" || tag == "HT:" ||
         tag == "UL:" || tag == "GR:";
}

// A carried line as it goes out: `lead` (nothing, or one blank) before `rest`, a
// part of the line itself, so that a long line is never copied.
struct LineForm {
  std::string_view lead;
  std::string_view rest;

  bool LeftOut() const { return lead.empty() && rest.empty(); }
  bool Unchanged(std::string_view line) const { return lead.empty() && rest.size() == line.size(); }
};

LineForm FormOf(std::string_view line, WsiPlace place) {
  std::string_view rest = platform::WithoutLeadingMarks(line);
  if (formats::TrimEndSpaces(rest).empty()) return {};
  if (place == WsiPlace::Point && rest.starts_with("  ")) {
    rest.remove_prefix(rest.find_first_not_of(' ') - 1);
  }
  // "AC:PR" may start the header of a file joined after this one, wherever it
  // stands.
  const bool readersOwn = formats::TrimEndSpaces(rest) == "AC:PR" ||
                          (place == WsiPlace::Header && IsHeaderRecord(rest));
  return {readersOwn ? " " : "", rest};
}

// Why a carried line went out in `form`, in the user's terms: everything that
// happened to it, for a line may lose its marks and then need a blank before it.
std::string WhyChanged(std::string_view line, const LineForm& form, WsiPlace place) {
  if (form.LeftOut()) return "a line of nothing but invisible UTF-8 marks was left out";
  const std::string_view unmarked = platform::WithoutLeadingMarks(line);
  std::string why = "a line";
  bool first = true;
  const auto clause = [&why, &first](std::string_view text) {
    why += first ? " " : ", and ";
    why += text;
    first = false;
  };
  if (unmarked.size() != line.size()) {
    clause("lost the invisible UTF-8 marks at its start, which a summary index file skips");
  }
  if (form.rest.size() != unmarked.size()) {
    clause(
        "was written beginning with one blank where it began with more, since a summary "
        "index file reads a line beginning with two blanks as a point's row");
  }
  if (!form.lead.empty()) {
    clause(place == WsiPlace::Point
               ? "was written after a blank, since a summary index file could read \"AC:PR\" as "
                 "the start of another file joined to it"
               : "was written after a blank, since a summary index file would read it as a "
                 "record of its own (\"AC:PR\", \"HD:\", \"CS:\", \"ZN:\", \"VD:\", \"HT:\", "
                 "\"UL:\" or \"GR:\")");
  }
  return why;
}

// Writes the lines of a block (joined by CR LF) in the forms the reader takes
// back.  A line that had to change is noted for `where`, a function that names
// the record, called only then.  A line of blanks alone is left out unnoted:
// it would read back as nothing, as it always has.
template <class Where>
void WriteCarried(platform::TextFileWriter& file, std::string_view block, WsiPlace place,
                  ChangedTexts& changed, const Where& where) {
  formats::ForEachLineOf(block, [&](std::string_view line) {
    const LineForm form = FormOf(line, place);
    if (!form.LeftOut()) {
      file.Write(form.lead);
      file.WriteLine(form.rest);
    }
    if (!form.Unchanged(line) && !formats::TrimEndSpaces(line).empty()) {
      // The note shows the start of a text only: no long line is copied for it.
      std::string after(form.lead);
      after += form.rest.substr(0, 64);
      changed.Note(where(), WhyChanged(line, form, place), line, after);
    }
  });
}

// The last line of `block` that begins with `tag`, whole, which every line of
// the tag leaves.  The lines before the last are left out, and noted for `where`
// with `why`.
template <class Block, class Where>
std::string TakeLast(Block& block, std::string_view tag, ChangedTexts& changed,
                     std::string_view why, const Where& where) {
  std::string_view last;
  bool found = false;
  formats::ForEachLineOf(block, [&](std::string_view line) {
    if (!line.starts_with(tag)) return;
    if (found) changed.Note(where(), why, last, {});
    last = line;
    found = true;
  });
  return found ? WSIFiles_GET_TagValue(block, tag, true, true) : std::string();
}

// ---------------------------------------------------------------------------
// Writer

std::string RightAligned(std::string_view text, std::size_t width) {
  std::string field(width > text.size() ? width - text.size() : 0, ' ');
  field += text;
  return field;
}

std::string LeftAligned(std::string_view text, std::size_t width) {
  std::string field(text);
  if (field.size() < width) field.append(width - field.size(), ' ');
  return field;
}

// The reader takes every field from fixed columns, so a field wider than its
// columns would shift the rest of the row and be read as something else.  Such a
// point is refused before anything is written.
bool RefuseWide(const SurveyPoint& point, std::string_view field, std::string_view text,
                std::size_t width) {
  platform::MsgBox("Point '" + point.Name + "' can not be written to a summary index file.  Its " +
                       std::string(field) + " '" + std::string(text) + "' is wider than its " +
                       platform::FormatInteger(static_cast<long long>(width)) + " columns.",
                   Buttons::OK, Icon::Exclamation, "Invalid WSI Data");
  return false;
}

// A coordinate beyond every number ("Inf", "NaN"), as one in metres can become in
// feet, would read back as no value at all.
bool RefuseNoNumber(const SurveyPoint& point, std::string_view field, std::string_view text) {
  platform::MsgBox("Point '" + point.Name + "' can not be written to a summary index file.  Its " +
                       std::string(field) + " '" + std::string(text) + "' is not a number.",
                   Buttons::OK, Icon::Exclamation, "Invalid WSI Data");
  return false;
}

// The X, Y and Z texts of a row, in the file's unit; empty when the row leaves the
// columns blank.
struct RowNumbers {
  double easting = NoValue;
  double northing = NoValue;
  double elevation = NoValue;
  std::string eastingText;
  std::string northingText;
  std::string elevationText;
};

RowNumbers NumbersOf(const SurveyPoint& point, std::string_view outputUnit) {
  RowNumbers numbers;
  if (!IsNoValue(point.Easting)) {
    numbers.northing = formats::ToFileUnit(point.Northing, point.HorizontalUnits, outputUnit);
    numbers.easting = formats::ToFileUnit(point.Easting, point.HorizontalUnits, outputUnit);
    numbers.eastingText = platform::FormatFixed(numbers.easting, 3);
    numbers.northingText = platform::FormatFixed(numbers.northing, 3);
  }
  if (!IsNoValue(point.Elevation)) {
    numbers.elevation = formats::ToFileUnit(point.Elevation, point.VerticalUnits, outputUnit);
    numbers.elevationText = platform::FormatFixed(numbers.elevation, 3);
  }
  return numbers;
}

bool CheckNumbers(const SurveyPoint& point, const RowNumbers& numbers) {
  if (point.Name.size() > kNameWidth) {
    return RefuseWide(point, "point name", point.Name, kNameWidth);
  }
  const struct {
    const char* field;
    double value;
    const std::string& text;
    std::size_t width;
  } fields[] = {{"easting", numbers.easting, numbers.eastingText, kEastingWidth},
                {"northing", numbers.northing, numbers.northingText, kNorthingWidth},
                {"elevation", numbers.elevation, numbers.elevationText, kHeightWidth}};
  for (const auto& f : fields) {
    if (f.text.empty()) continue;
    if (f.text.size() > f.width) return RefuseWide(point, f.field, f.text, f.width);
    if (!platform::ValueOfFixed(f.value, 3)) return RefuseNoNumber(point, f.field, f.text);
  }
  return true;
}

// Where the first of several CR LF-joined lines equals `line` whole: a text that
// only contains it is another line.
std::size_t FindWholeLine(std::string_view lines, std::string_view line) {
  for (std::size_t at = lines.find(line); at != std::string_view::npos;
       at = lines.find(line, at + 1)) {
    const std::size_t end = at + line.size();
    const bool startsLine = at == 0 || (at >= 2 && lines.substr(at - 2, 2) == kCrLf);
    const bool endsLine = end == lines.size() || lines.substr(end, 2) == kCrLf;
    if (startsLine && endsLine) return at;
  }
  return std::string_view::npos;
}

// The remark column: the feature code, cut to its columns (a wider one would
// shift the accuracy codes), or "HMOD" for a height-modernization station, whose
// comment line then leaves the point.  The comment is the data sheet's own line:
// a line that only holds its words keeps them, and is not joined to the next.
std::string RemarkOf(SurveyPoint& point) {
  if (!point.FeatureCode.empty()) return point.FeatureCode.substr(0, kRemarkWidth);
  const std::size_t at = FindWholeLine(point.ExtraLines, kHeightModernization);
  if (at == std::string::npos) return {};
  std::string lines(point.ExtraLines);
  const std::size_t end = at + kHeightModernization.size();
  if (lines.compare(end, 2, kCrLf) == 0) {
    lines.erase(at, kHeightModernization.size() + 2);
  } else if (at >= 2 && lines.compare(at - 2, 2, kCrLf) == 0) {
    lines.erase(at - 2, kHeightModernization.size() + 2);
  } else {
    lines.erase(at, kHeightModernization.size());
  }
  point.ExtraLines = lines;
  return "HMOD";
}

// Why a feature code reads back otherwise, in the user's terms.
std::string_view WhyRemarkChanged(std::string_view code) {
  const bool cut = formats::TrimEndSpaces(code).size() > kRemarkWidth;
  const bool blanksBefore = code.starts_with(' ');
  if (cut && blanksBefore) {
    return "the feature code was cut to the 13 columns a summary index file has for one, and "
           "lost the blanks before it, which the file does not keep";
  }
  if (cut) return "the feature code was cut to the 13 columns a summary index file has for one";
  return "the feature code lost the blanks before it, which a summary index file does not keep";
}

// An accuracy of the row: the point's lines of one tag, and what the user is
// told of them.
struct Accuracy {
  std::string_view tag;
  std::string_view leftOut;
  std::string_view cut;
};
constexpr Accuracy kHorizontalAccuracy{
    "AH:",
    "a horizontal accuracy (\"AH:\") was left out, since a summary index file holds one for a "
    "point, the last it has, and none without a word",
    "the horizontal accuracy (\"AH:\") was cut to the 3 columns a summary index file has for "
    "it: its first three characters, in capitals"};
constexpr Accuracy kVerticalAccuracy{
    "AV:",
    "a vertical accuracy (\"AV:\") was left out, since a summary index file holds one for a "
    "point, the last it has, and none without a word",
    "the vertical accuracy (\"AV:\") was cut to the 3 columns a summary index file has for "
    "it: its first three characters, in capitals"};

// The code of the point's last line of the accuracy, which every line of it
// leaves.  The codes of the position-source words of the table are the file's
// own way of writing those words, and go untold; any other word that does not
// read back as it is (blanks around it aside) is told, and so is every line
// that does not read back at all: those before the last, and a last one without
// a word.
template <class Where>
std::string AccuracyCode(SurveyPoint& point, const Accuracy& accuracy, ChangedTexts& changed,
                         const Where& where) {
  const std::string line =
      TakeLast(point.ExtraLines, accuracy.tag, changed, accuracy.leftOut, where);
  if (line.size() <= accuracy.tag.size()) {
    if (!line.empty()) changed.Note(where(), accuracy.leftOut, line, {});
    return {};
  }
  const std::string_view word = std::string_view(line).substr(accuracy.tag.size());
  std::string code = WSIFiles_GET_SourceCode(word);
  const std::string_view back = TrimSpaces(code);
  if (back.empty()) {
    changed.Note(where(), accuracy.leftOut, line, {});
  } else if (!IsSourceWord(word) && back != TrimSpaces(word)) {
    changed.Note(where(), accuracy.cut, line, std::string(accuracy.tag) + std::string(back));
  }
  return code;
}

// `where` names the point in the notes of what was changed.
template <class Where>
void WritePoint(platform::TextFileWriter& file, SurveyPoint& point, const RowNumbers& numbers,
                ChangedTexts& changed, const Where& where) {
  std::string row = "  " + RightAligned(point.Name, kNameWidth);
  if (!IsNoValue(point.Easting)) {
    point.Northing = numbers.northing;
    point.Easting = numbers.easting;
    row += "  " + RightAligned(numbers.eastingText, kEastingWidth);
    row += "  " + RightAligned(numbers.northingText, kNorthingWidth);
  } else {
    row.append(31, ' ');
  }
  const std::size_t heightAt = row.size();
  if (!IsNoValue(point.Elevation)) {
    point.Elevation = numbers.elevation;
    row += "  " + RightAligned(numbers.elevationText, kHeightWidth);
  } else {
    row.append(15, ' ');
  }
  const std::string remark = RemarkOf(point);
  row += remark.empty() ? std::string(15, ' ') : "  " + LeftAligned(remark, kRemarkWidth);
  // The reader trims the remark: the blanks after it are lost as those at the
  // end of any line are; anything else, the blanks before it too, is told.
  const std::string_view remarkBack = TrimSpaces(remark);
  if (!point.FeatureCode.empty() && remarkBack != formats::TrimEndSpaces(point.FeatureCode)) {
    changed.Note(where(), WhyRemarkChanged(point.FeatureCode), point.FeatureCode, remarkBack);
  }
  // A short code is padded to its three columns, so the vertical code stays in
  // the columns the reader takes it from.
  const std::string horizontal = AccuracyCode(point, kHorizontalAccuracy, changed, where);
  row += horizontal.empty() ? std::string(4, ' ') : "  " + LeftAligned(horizontal, kCodeWidth);
  const std::string vertical = AccuracyCode(point, kVerticalAccuracy, changed, where);
  row += vertical.empty() ? std::string(3, ' ') : " " + vertical;
  // A row of blanks alone would be read as the blank line that ends the block:
  // a point with nothing in its columns carries its missing height as the number
  // every file writes for no value, which reads back as none.
  if (row.find_first_not_of(' ') == std::string::npos) {
    row.replace(heightAt, 15, "  " + RightAligned(platform::FormatFixed(NoValue, 3), kHeightWidth));
  }
  file.WriteLine(row);

  for (const char* tag : {"OW:", "TY:", "NM:"}) {
    const std::string line = TakeLast(point.ExtraLines, tag, changed, kOneOfThePointsTags, where);
    if (!line.empty()) WriteCarried(file, line, WsiPlace::Point, changed, where);
  }
  if (!point.DescriptionLines.empty()) {
    WriteCarried(file, point.DescriptionLines, WsiPlace::Point, changed, where);
  }
  if (!point.ExtraLines.empty()) {
    constexpr std::string_view from = "CM:Retrieval Date = ";
    if (point.ExtraLines.find(from) != std::string::npos) {
      std::string lines(point.ExtraLines);
      for (std::size_t at = lines.find(from); at != std::string::npos; at = lines.find(from, at)) {
        lines.replace(at, from.size(), "RE:");
        at += 3;
      }
      point.ExtraLines = lines;
    }
    WriteCarried(file, point.ExtraLines, WsiPlace::Point, changed, where);
  }
}

void WriteHeader(platform::TextFileWriter& file, FileHeader& header, const std::string& outputUnit,
                 ChangedTexts& changed) {
  std::string& lines = header.HeaderLines;
  const CoordinateReference& reference = header.Reference;
  const auto theHeader = [] { return TextOwner::Header(); };
  // The records the file writes itself, from the coordinate reference or anew.
  const auto take = [&lines](std::string_view tag) {
    return WSIFiles_GET_TagValue(lines, tag, true, true);
  };
  // The lines the header holds one of: the last.
  const auto takeLast = [&](std::string_view tag) {
    return TakeLast(lines, tag, changed, kOneOfTheHeadersTags, theHeader);
  };
  const auto print = [&file](const std::string& line) {
    if (!line.empty()) file.WriteLine(line);
  };

  take("AC:");
  file.WriteLine("AC:PR");
  // A file read from a KOVA file holds its project name as the project line, not
  // among the header lines: it goes where a summary index file names its project.
  // KOVA files joined one after another keep the first file's there and the
  // later files' among the header lines: the last goes out.
  const bool ownProjectLine = header.ProjectLine.starts_with("PR:");
  if (ownProjectLine && !WSIFiles_GET_TagValue(lines, "PR:", true, false).empty()) {
    changed.Note(theHeader(), kOneOfTheHeadersTags, header.ProjectLine, {});
  }
  const std::string project = takeLast("PR:");
  print(project.empty() && ownProjectLine ? header.ProjectLine : project);
  for (const char* tag : {"HY:", "NM:", "ID:", "CL:"}) print(takeLast(tag));
  const std::string_view system = formats::CodeOf(reference.CoordinateSystem);
  // Wisconsin's county systems name the county after the zone's code.
  std::string county;
  if ((system == "WISCRS" || system == "WCCS") && reference.Zone.find('-') != std::string::npos) {
    county = formats::AfterDash(reference.Zone);
  }
  if (county.empty()) {
    print(takeLast("CO:"));
  } else {
    const std::string countyLine = "CO:" + county;
    formats::ForEachLineOf(lines, [&](std::string_view line) {
      if (line.starts_with("CO:") && formats::TrimEndSpaces(line) != countyLine) {
        changed.Note(theHeader(), kCountyOfTheZone, line, {});
      }
    });
    take("CO:");
    file.WriteLine(countyLine);
  }
  take("HD:");
  if (!reference.HorizontalDatum.empty()) file.WriteLine("HD:" + reference.HorizontalDatum);
  take("CS:");
  file.WriteLine("CS:" + std::string(system));
  take("ZN:");
  file.WriteLine("ZN:" + std::string(formats::CodeOf(reference.Zone)));
  take("VD:");
  if (!reference.VerticalDatum.empty()) file.WriteLine("VD:" + reference.VerticalDatum);
  take("HT:");
  file.WriteLine("HT:ORTHO");
  take("UL:");
  // A unit the file has no letter for is none to it: written, its first letter
  // could name another ("Fathoms" feet), and the coordinates are not converted.
  if (!formats::UnitCodeOf(outputUnit).empty()) file.WriteLine("UL:" + reference.HorizontalUnits);
  take("VR:");
  print(takeLast("RE:"));
  print(takeLast("DT:"));
  for (char digit = '0'; digit <= '9'; ++digit) print(takeLast(std::string{'I', digit, ':'}));
  if (!lines.empty()) WriteCarried(file, lines, WsiPlace::Header, changed, theHeader);
  file.WriteLine("VR:" + platform::AppTitleWithVersion());
  file.WriteLine("DT:" + formats::FileDate(platform::CurrentClock().Now()));
}

}  // namespace

namespace {

// Lines of the header (a string) and of a point (a point's own text) alike.
template <class Block>
std::string TagValue(Block& block, std::string_view tag, bool wholeLine, bool remove) {
  if (block.empty() || tag.empty()) return {};
  std::string result;
  std::string kept;
  bool keptAny = false;
  bool matched = false;
  formats::ForEachLineOf(block, [&](std::string_view line) {
    if (line.starts_with(tag)) {
      matched = true;
      result = wholeLine ? line : line.substr(std::min<std::size_t>(3, line.size()));
    } else if (remove) {
      // Kept lines keep their order and the empty ones among them.
      if (keptAny) kept += kCrLf;
      kept += line;
      keptAny = true;
    }
  });
  if (remove && matched) block = std::move(kept);
  return result;
}

}  // namespace

std::string WSIFiles_GET_TagValue(std::string& block, std::string_view tag, bool wholeLine,
                                  bool remove) {
  return TagValue(block, tag, wholeLine, remove);
}

std::string WSIFiles_GET_TagValue(PointText& block, std::string_view tag, bool wholeLine,
                                  bool remove) {
  return TagValue(block, tag, wholeLine, remove);
}

std::string WSIFiles_GET_SourceCode(std::string_view word) {
  const std::string_view trimmed = TrimSpaces(word);
  const std::string upper = platform::ToUpper1252(trimmed);
  if (const std::string_view* code = SourceCodeOf(upper)) return std::string(*code);
  if (trimmed.size() > kCodeWidth) return upper.substr(0, kCodeWidth);
  return std::string(trimmed);
}

std::string WsiLineAsWritten(std::string_view line, WsiPlace place) {
  const LineForm form = FormOf(line, place);
  return std::string(form.lead) + std::string(form.rest);
}

bool WSIFiles_READ_File(const std::string& path) {
  return platform::ReadRefusingWhatCannotBeHeld([&] { return WsiReader(path).Read(); });
}

bool WSIFiles_WRITE_File(const std::string& path) {
  FileHeader& header = OutputHeader;
  if (header.Reference.CoordinateSystem == kGeographicCoordinateSystem) {
    platform::MsgBox("A Tavrenia Summary Index File must contain plane coordinates.", Buttons::OK,
                     Icon::Exclamation, "Plane Coordiantes Required");
    return false;
  }
  // The reader refuses a file without a point row; so does the writer.
  if (OutputPoints.empty()) {
    platform::MsgBox(RefusalNoPoints(), Buttons::OK, Icon::Exclamation, platform::kAppTitle);
    return false;
  }
  const std::string outputUnit =
      formats::OutputUnitOf(header.Reference.HorizontalUnits, header.Reference.VerticalUnits);
  // Every row's numbers first: a field too wide refuses the file before a line of
  // it is written.
  std::vector<RowNumbers> numbers;
  numbers.reserve(OutputPoints.size());
  for (const SurveyPoint& point : OutputPoints) {
    numbers.push_back(NumbersOf(point, outputUnit));
    if (!CheckNumbers(point, numbers.back())) return false;
  }
  const std::string_view code = formats::UnitCodeOf(outputUnit);
  if (!code.empty()) header.Reference.HorizontalUnits = code;

  platform::TextFileWriter file(path);
  if (!file.Open()) return formats::ReportCannotWrite(path);
  ChangedTexts changed;
  WriteHeader(file, header, outputUnit, changed);

  // Groups in the order they first appear, the points without one last.
  std::vector<std::string_view> groups;
  std::unordered_map<std::string_view, std::vector<std::size_t>> members;
  std::vector<std::size_t> ungrouped;
  for (std::size_t k = 0; k < OutputPoints.size(); ++k) {
    const std::string_view group = OutputPoints[k].Group;
    if (group.empty()) {
      ungrouped.push_back(k);
      continue;
    }
    auto [entry, added] = members.try_emplace(group);
    if (added) groups.push_back(group);
    entry->second.push_back(k);
  }
  const auto writeGroup = [&](std::string_view name, const std::vector<std::size_t>& points) {
    file.WriteLine("");
    file.WriteLine("GR:" + std::string(name.empty() ? kUnclassifiedGroup : name));
    file.WriteLine("");
    file.WriteLine(kHeadingRow);
    file.WriteLine(std::string(80, '='));
    for (std::size_t k : points) {
      SurveyPoint& point = OutputPoints[k];
      WritePoint(file, point, numbers[k], changed,
                 [&point, k] { return TextOwner::Point(point.Name, k); });
    }
  };
  for (std::string_view group : groups) writeGroup(group, members[group]);
  if (!ungrouped.empty()) writeGroup({}, ungrouped);
  // The blank line that ends a block ends the last one too: what follows it, a
  // file joined after this one, is a header again.
  file.WriteLine("");

  if (!file.Commit()) return formats::ReportCannotWrite(path);
  changed.Tell(path);
  return true;
}

}  // namespace marquill
