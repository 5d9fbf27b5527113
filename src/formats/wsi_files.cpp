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

// What the header lines of a stretch of the file set: for each, the number of
// the last line that set it (0: none) and its value.
struct HeaderSettings {
  std::size_t unitsLine = 0;
  std::string_view units;  // empty: a letter the reader refuses
  std::size_t ellipsoidLine = 0;
  std::array<std::size_t, JoinedReference::kFields> line{};
  std::array<std::string_view, JoinedReference::kFields> value{};

  void Take(const HeaderEffect& effect, std::size_t number) {
    switch (effect.kind) {
      case HeaderEffect::kUnits: {
        const char* unit = formats::UnitOfLetter(effect.value);
        unitsLine = number;
        units = unit == nullptr ? std::string_view{} : unit;
        break;
      }
      case HeaderEffect::kEllipsoid:
        ellipsoidLine = number;
        [[fallthrough]];
      case HeaderEffect::kReference:
        line[effect.field] = number;
        value[effect.field] = effect.value;
        break;
      default:
        break;
    }
  }
};

class WsiReader {
 public:
  explicit WsiReader(const std::string& path)
      : path_(path), reference_(kUnitMeters, JoinedReference::JoinedUnits::kDefault) {}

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
    if (!TakeLaterReference()) return false;
    StorePoint();
    header_.Reference = reference_.Agreed();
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

  bool ReadHeaderLine(platform::LineCursor& lines, std::string_view line) {
    const HeaderEffect effect = EffectOf(line);
    switch (effect.kind) {
      case HeaderEffect::kEllipsoid:
      case HeaderEffect::kReference:
      case HeaderEffect::kUnits:
        if (effect.kind == HeaderEffect::kEllipsoid) AppendLine(header_.HeaderLines, line);
        if (effect.kind == HeaderEffect::kUnits && !ReadUnits(effect.value, false)) return false;
        // After the file's points, such a line may begin the header of a file
        // joined after it, whose "AC:PR" follows: the next line that does
        // something tells.
        if (reference_.FileHoldsPoints()) {
          laterReference_.push_back({line, lineNumber_});
          return true;
        }
        return TakeReferenceLine(effect, line, lineNumber_);
      case HeaderEffect::kHeights:
        AppendLine(header_.HeaderLines, line);
        return true;
      case HeaderEffect::kGroup: {
        if (!TakeLaterReference()) return false;
        group_ = effect.value;
        // The blank line, the heading row and the ruler.
        std::string_view skipped;
        for (int k = 0; k < 3; ++k) Next(lines, skipped);
        return ReadGroup(lines, skipped);
      }
      case HeaderEffect::kProject:
        // After points of its own file, the header of a file joined after it.
        if (reference_.FileHoldsPoints()) StartFile();
        return TakeLaterReference();
      case HeaderEffect::kNone:
        break;
    }
    if (!line.empty()) AppendLine(header_.HeaderLines, line);
    return true;
  }

  // A units, heights, system, zone or datum line, numbered `number`, of the
  // file being read.
  bool TakeReferenceLine(const HeaderEffect& effect, std::string_view line, std::size_t number) {
    switch (effect.kind) {
      case HeaderEffect::kUnits:
        return ReadUnits(effect.value, true);
      case HeaderEffect::kEllipsoid:
        // Ellipsoid heights have no vertical datum.
        ellipsoidHeights_ = true;
        return Name(JoinedReference::kVerticalDatum, {}, line, number);
      default:
        return Name(effect.field, effect.value, line, number);
    }
  }

  // The lines held back after a file's points, in their order: the joined
  // file's where its "AC:PR" came, else their own file's, as if read in their
  // place, since no row stands between.
  bool TakeLaterReference() {
    for (const auto& [line, number] : laterReference_) {
      if (!TakeReferenceLine(EffectOf(line), line, number)) return false;
    }
    laterReference_.clear();
    return true;
  }

  // `take`: the unit becomes the file's; else the letter is only checked.
  bool ReadUnits(std::string_view value, bool take) {
    const char* unit = formats::UnitOfLetter(value);
    if (unit == nullptr) {
      platform::MsgBox("Invalid WSI File.  Unknown units.", Buttons::OK, Icon::Exclamation,
                       platform::kAppTitle);
      return false;
    }
    if (take) {
      reference_.File().HorizontalUnits = unit;
      reference_.File().VerticalUnits = unit;
    }
    return true;
  }

  bool Name(JoinedReference::Field field, std::string_view value, std::string_view line,
            std::size_t number) {
    if (reference_.Name(field, value, static_cast<std::int64_t>(number), line)) return true;
    return RefuseOtherReference();
  }

  bool RefuseOtherReference() {
    platform::MsgBox("Invalid WSI File.  Line " +
                         platform::FormatInteger(reference_.RefusedLine()) + " '" +
                         reference_.RefusedText() + "' " + std::string(JoinedReference::kConflict),
                     Buttons::OK, Icon::Exclamation, platform::kAppTitle);
    return false;
  }

  // A joined file reads in its own units and heights, as a file alone does.
  void StartFile() {
    reference_.StartFile();
    ellipsoidHeights_ = false;
    ahead_.blockEnd = 0;
  }

  // Rows and their lines up to a blank line.  `last` is the last line read
  // before the block (the ruler).  An "AC:PR" that opens the header of a file
  // joined after this one ends the block too, so that the joined file's lines
  // hold for the points after it.
  bool ReadGroup(platform::LineCursor& lines, std::string_view last) {
    std::string_view line = last;
    while (!line.empty() && Next(lines, line)) {
      if (line.empty()) break;
      if (line == "AC:PR" && reference_.FileHoldsPoints()) {
        switch (ReadingOf(lines)) {
          case Reading::kJoined:
            StartFile();
            return true;
          case Reading::kUndecided:
            return RefuseUndecided();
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

  // An "AC:PR" in a group block after a row of its file: a line of that point,
  // as files written before carried it, or the header of a file joined after
  // this one, which ends with no blank line.
  enum class Reading { kPointsLine, kJoined, kUndecided };

  // The first of these that applies decides.  A header holds no row, so a row
  // before the blank line that ends the block makes the line the point's (no
  // row is ever lost to a header); an "HT:" line, which no point carries and
  // every header the writer writes holds, makes it a header.  Where no row
  // follows anywhere, it is the point's.  So it is where nothing but "AC:PR"
  // and blank lines stands between it and the next group line, with a blank
  // line before that: nothing is there to read as a header, and older files
  // carried a lone "AC:PR" after a point's other lines.  Where the lines after
  // it up to the blank line are one or more lines of a header (OwnerOf), at
  // least one of them no point's, the blank line is followed by a group line,
  // as a file's start is laid out, and both readings give the points after it
  // the same units, heights and coordinate system, it is a header: its lines go
  // where the joined file read alone puts them, not onto the point before it.
  // Otherwise it is the point's where both readings read alike, a header where
  // the lines after it name units, a datum, a coordinate system or a zone, as
  // a header written without its "HT:" line does; else the file is refused,
  // for either reading may be wrong.
  Reading ReadingOf(const platform::LineCursor& lines) {
    if (lineNumber_ >= ahead_.blockEnd) LookAhead(lines);
    const Ahead& a = ahead_;
    const std::size_t at = lineNumber_;
    if (a.row) return Reading::kPointsLine;
    if (a.heights > at) return Reading::kJoined;
    const bool restKnown = a.rest != Ahead::Rest::kUnknown && a.group <= at;
    if (restKnown && a.rest == Ahead::Rest::kEnd) return Reading::kPointsLine;
    // A group line after the block is seen only where the block ended at a
    // blank line.
    if (a.notProject <= at && a.groupAfter != 0 && a.headerLevel == 0) {
      return Reading::kPointsLine;
    }
    const bool alike = restKnown && JoinedReadsAlike(at);
    if (alike && a.notHeaders <= at && a.headersOnly > at && a.groupAfter == a.blockEnd + 1) {
      return Reading::kJoined;
    }
    if (alike) return Reading::kPointsLine;
    if (a.own > at) return Reading::kJoined;
    return Reading::kUndecided;
  }

  bool RefuseUndecided() {
    platform::MsgBox("Invalid WSI File.  Line " + platform::FormatInteger(lineNumber_) +
                         " 'AC:PR' may start the header of another file joined to this one or "
                         "belong to point '" +
                         point_.Name.str() +
                         "' before it, and the lines after it do not tell which.",
                     Buttons::OK, Icon::Exclamation, platform::kAppTitle);
    return false;
  }

  // Whether the points after the block read alike when the "AC:PR" at line `at`
  // opens a joined file's header as when it is a line of the point before it:
  // in the same units, heights and coordinate system, and neither reading
  // refused.
  bool JoinedReadsAlike(std::size_t at) const {
    const Ahead& a = ahead_;
    if (a.restRefused || a.carried.refused || a.restRefusesJoined || a.conflict > at ||
        a.badUnits > at) {
      return false;
    }
    const HeaderSettings& block = a.block;
    const HeaderSettings& rest = a.restSettings;
    const std::string_view units = rest.unitsLine != 0    ? rest.units
                                   : block.unitsLine > at ? block.units
                                                          : std::string_view(kUnitMeters);
    const bool ellipsoid = rest.ellipsoidLine != 0 || block.ellipsoidLine > at;
    if (units != a.carried.units || ellipsoid != a.carried.ellipsoid) return false;
    for (std::size_t k = 0; k < JoinedReference::kFields; ++k) {
      const std::string_view named = rest.line[k] != 0    ? rest.value[k]
                                     : block.line[k] > at ? block.value[k]
                                                          : std::string_view{};
      if (JoinedReference::InForce(named, a.joinedBefore[k]) != a.carried.reference[k]) {
        return false;
      }
    }
    return true;
  }

  // Reads ahead from an "AC:PR" in a group block, once for every "AC:PR" of the
  // block after its last row: to the blank line that ends the block, and when
  // neither a row nor an "HT:" or "GR:" line stands before it, on to the next
  // row, as the reader would read it.  The rest stops at an "AC:PR" in a group
  // block, which has its own look ahead; so no line is looked at more than once.
  void LookAhead(platform::LineCursor lines) {
    ahead_ = {};
    Ahead& a = ahead_;
    const CoordinateReference& file = reference_.File();
    const CoordinateReference& before = reference_.Before();
    // What the joined file finds named before it, and what the point's reading
    // has named so far.
    for (std::size_t k = 0; k < JoinedReference::kFields; ++k) {
      const auto field = static_cast<JoinedReference::Field>(k);
      a.joinedBefore[k] = reference_.InForce(field, JoinedReference::FieldOf(file, field));
    }
    std::size_t number = lineNumber_;
    std::string_view line;
    const auto next = [&] {
      if (!lines.Next(line)) return false;
      ++number;
      line = formats::TrimEndSpaces(line);
      return true;
    };

    for (;;) {
      if (!next()) {
        a.blockEnd = number + 1;
        break;
      }
      a.blockEnd = number;
      if (line.empty()) break;
      if (line.starts_with("  ")) {
        a.row = true;
        return;
      }
      if (line != "AC:PR") a.notProject = number;
      switch (OwnerOf(line)) {
        case LineOwner::kHeader:
          a.headersOnly = number;
          break;
        case LineOwner::kPoint:
          a.notHeaders = number;
          break;
        case LineOwner::kEither:
          break;
      }
      const HeaderEffect effect = EffectOf(line);
      a.block.Take(effect, number);
      switch (effect.kind) {
        case HeaderEffect::kHeights:
        case HeaderEffect::kEllipsoid:
          a.heights = number;
          break;
        case HeaderEffect::kGroup:
          a.group = number;
          break;
        case HeaderEffect::kUnits:
          a.own = number;
          if (formats::UnitOfLetter(effect.value) == nullptr) a.badUnits = number;
          break;
        case HeaderEffect::kReference:
          a.own = number;
          if (JoinedReference::Differs(effect.field, a.joinedBefore[effect.field], effect.value)) {
            a.conflict = number;
          }
          break;
        default:
          break;
      }
    }
    if (a.heights != 0 || a.group != 0) return;

    // The rest of the file up to the next row.  The point's reading is in the
    // file that holds the point, whose own "AC:PR" after a blank line starts
    // another file; the joined reading is in a file without a point yet, to
    // which such a line is one more line of its header.
    HeaderSettings beforeReset;  // the point's reading, before its reset
    HeaderSettings afterReset;
    bool reset = false;
    std::array<std::string_view, JoinedReference::kFields> held{};  // of the point's file
    const auto heldBy = [&](const HeaderSettings& settings) {
      for (std::size_t k = 0; k < JoinedReference::kFields; ++k) {
        const auto field = static_cast<JoinedReference::Field>(k);
        const std::string_view own = settings.line[k] != 0
                                         ? settings.value[k]
                                         : std::string_view(JoinedReference::FieldOf(file, field));
        held[k] = reference_.InForce(field, own);
      }
    };
    // In the point's reading its file holds points, so the reader holds back
    // the reference lines after them until the next line tells whose they
    // are: the file a header line after them starts, else the point's.
    std::vector<std::pair<HeaderEffect, std::size_t>> later;
    const auto settle = [&](bool joined) {
      for (const auto& [effect, at] : later) {
        (joined ? afterReset : beforeReset).Take(effect, at);
        if (effect.kind != HeaderEffect::kReference) continue;
        const std::size_t k = effect.field;
        const std::string_view carriedBefore =
            joined ? held[k] : std::string_view(JoinedReference::FieldOf(before, effect.field));
        if (JoinedReference::Differs(effect.field, carriedBefore, effect.value)) {
          a.carried.refused = true;
        }
      }
      later.clear();
    };
    bool inGroup = false;
    a.rest = Ahead::Rest::kUnknown;
    for (;;) {
      if (!next()) {
        if (!reset) settle(false);
        a.rest = Ahead::Rest::kEnd;
        break;
      }
      if (inGroup) {
        if (line.empty()) {
          inGroup = false;
        } else if (line.starts_with("  ")) {
          a.rest = Ahead::Rest::kRow;
          break;
        } else if (line == "AC:PR") {
          return;
        }
        continue;
      }
      const HeaderEffect effect = EffectOf(line);
      if (effect.kind == HeaderEffect::kGroup && a.groupAfter == 0) a.groupAfter = number;
      if (a.groupAfter == 0 && !line.empty() && line != "AC:PR") a.headerLevel = number;
      if (effect.kind == HeaderEffect::kGroup) {
        if (!reset) settle(false);
        bool more = true;
        for (int k = 0; k < 3 && more; ++k) more = next();
        if (!more) {
          a.rest = Ahead::Rest::kEnd;
          break;
        }
        inGroup = !line.empty();
        continue;
      }
      if (effect.kind == HeaderEffect::kProject) {
        if (!reset) {
          heldBy(beforeReset);
          reset = true;
          settle(true);
        }
        continue;
      }
      a.restSettings.Take(effect, number);
      if (effect.kind == HeaderEffect::kUnits && formats::UnitOfLetter(effect.value) == nullptr) {
        a.restRefused = true;
      }
      if (effect.kind == HeaderEffect::kReference &&
          JoinedReference::Differs(effect.field, a.joinedBefore[effect.field], effect.value)) {
        a.restRefusesJoined = true;
      }
      const bool referenceLine = effect.kind == HeaderEffect::kReference ||
                                 effect.kind == HeaderEffect::kEllipsoid ||
                                 effect.kind == HeaderEffect::kUnits;
      if (!referenceLine) continue;
      later.emplace_back(effect, number);
      // After the reset the point's reading is in a file that holds no point:
      // nothing is held back.
      if (reset) settle(true);
    }
    // The point's reading at the next row.
    Carried& carried = a.carried;
    if (!reset) {
      heldBy(beforeReset);
      carried.units =
          beforeReset.unitsLine != 0 ? beforeReset.units : std::string_view(file.HorizontalUnits);
      carried.ellipsoid = ellipsoidHeights_ || beforeReset.ellipsoidLine != 0;
      carried.reference = held;
    } else {
      carried.units = afterReset.unitsLine != 0 ? afterReset.units : kUnitMeters;
      carried.ellipsoid = afterReset.ellipsoidLine != 0;
      for (std::size_t k = 0; k < JoinedReference::kFields; ++k) {
        const std::string_view named = afterReset.value[k];
        carried.reference[k] = JoinedReference::InForce(named, held[k]);
      }
    }
  }

  static void ReadNumber(std::string_view text, double& field) {
    if (const std::optional<double> value = platform::ParseNumber(text)) field = *value;
  }

  bool ReadRow(std::string_view row) {
    if (!reference_.TakePoint()) return RefuseOtherReference();
    if (havePoint_) StorePoint();
    havePoint_ = true;
    CoordConvert_INIT_Point(point_);
    point_.Name = TrimSpaces(Columns(row, 3, 10));
    point_.Group = group_;
    ReadNumber(Columns(row, 13, 26), point_.Easting);
    ReadNumber(Columns(row, 29, 41), point_.Northing);
    ReadNumber(Columns(row, 44, 56), ellipsoidHeights_ ? point_.EllipsoidHeight : point_.Elevation);
    const std::string_view remark = TrimSpaces(Columns(row, 59, 72));
    if (!remark.empty()) point_.FeatureCode = remark;
    const std::string_view horizontal = TrimSpaces(Columns(row, 74, 76));
    const std::string_view vertical = TrimSpaces(Columns(row, 77, 80));
    if (!horizontal.empty()) AppendLine(point_.ExtraLines, "AH:" + std::string(horizontal));
    if (!vertical.empty()) AppendLine(point_.ExtraLines, "AV:" + std::string(vertical));
    point_.HorizontalUnits = reference_.File().HorizontalUnits;
    point_.VerticalUnits = reference_.File().VerticalUnits;
    return true;
  }

  void StorePoint() { points_.Add(std::move(point_)); }

  const std::string& path_;
  FileHeader header_;
  JoinedReference reference_;
  platform::ListFilledAhead<SurveyPoint> points_;
  SurveyPoint point_;
  bool havePoint_ = false;
  std::string group_;
  bool ellipsoidHeights_ = false;  // of the file being read
  std::size_t lineNumber_ = 0;
  // Header lines after the points of the file being read, held back with their
  // numbers: they are views of the file's bytes, which outlive the read.
  std::vector<std::pair<std::string_view, std::size_t>> laterReference_;

  // The point's reading at the next row after the block: its units, heights and
  // coordinate system, and whether it refused the file.
  struct Carried {
    std::string_view units;
    bool ellipsoid = false;
    std::array<std::string_view, JoinedReference::kFields> reference{};
    bool refused = false;
  };
  // The last look ahead from an "AC:PR" in a group block: the line that ended
  // the block (a blank line, a row, or one past the end); whether at a row; in
  // the block, the last line (by number, 0 for none) of: an "HT:" line, a "GR:"
  // line, one of the lines a joined header is known by ("UL:", "HD:", "CS:",
  // "ZN:", "VD:"), one naming another value than the files before the joined
  // one, a "UL:" of a letter the reader refuses, a line other than "AC:PR", a
  // line no header holds, a header's line no point carries; and what its lines
  // set.  After the block: the first group line and the last line before it
  // other than a blank line or "AC:PR".
  struct Ahead {
    std::size_t blockEnd = 0;
    bool row = false;
    std::size_t heights = 0;
    std::size_t group = 0;
    std::size_t own = 0;
    std::size_t conflict = 0;
    std::size_t badUnits = 0;
    std::size_t notProject = 0;
    std::size_t notHeaders = 0;
    std::size_t headersOnly = 0;
    HeaderSettings block;
    std::size_t groupAfter = 0;
    std::size_t headerLevel = 0;
    // The rest of the file to the next row: whether one comes, what its lines
    // set, whether they refuse the file in both readings (a "UL:" of an
    // unknown letter) or in the joined one.
    enum class Rest { kUnknown, kRow, kEnd };
    Rest rest = Rest::kUnknown;
    HeaderSettings restSettings;
    bool restRefused = false;
    bool restRefusesJoined = false;
    std::array<std::string_view, JoinedReference::kFields> joinedBefore{};
    Carried carried;
  } ahead_;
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
  const std::string project = takeLast("PR:");
  print(project.empty() && header.ProjectLine.starts_with("PR:") ? header.ProjectLine : project);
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
