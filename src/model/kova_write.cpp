// Writers of the KOVA tagged-record files.  Control, points-and-chains and project
// files share one layout: a header block, one block per point and, but for
// control files, a chain list.  All lengths go out in the one unit of the file,
// angles in the packed "DDD.MMSSssss" form, latitudes positive north and
// longitudes positive west.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/angles.h"
#include "model/changed_texts.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "model/kova_format.h"
#include "model/kova_records.h"
#include "model/survey_records.h"
#include "model/translation_buffer.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;

constexpr std::string_view kCrLf = "\r\n";
// The longest line a point list may take.
constexpr std::size_t kPointListWidth = 80;
// What the records of points gather before they go to the file: a block the
// size of the file writer's own goes out as it is, without another copy.
constexpr std::size_t kLinesBlockSize = 1 << 20;
// An absent plane coordinate of a geographic point.
constexpr std::string_view kNoValueText = "-99999";
// Values within these bounds always go out as text their reader takes back:
// lengths stay finite in any unit, angles keep their degrees to fewer figures
// than the reader's plain form allows.  Only a value beyond them (or not a
// number at all) is checked as the record it makes.
constexpr double kPlainLengthBound = 1e300;
constexpr double kPlainSingleBound = 1e30;
constexpr double kPlainAngleBound = 1e9;

// Why a carried line went out changed, as the notice tells it after the names of
// the header, points and chains it touched.
constexpr std::string_view kMarksDropped =
    "a line was written without the UTF-8 marks at its start, which are skipped there when a "
    "KOVA file is read";
// Files joined one after another may each name their project.
constexpr std::string_view kOneProjectLine =
    "a line was left out, since a KOVA file keeps one project line (\"PR:\"): the last";
constexpr std::string_view kMarksLineLeftOut =
    "a line of nothing but UTF-8 marks and blanks was left out, since a KOVA file can hold no "
    "blank line";

// Coordinate system and zone names are "code - description"; files carry the code.
std::string_view CodeOf(std::string_view name) {
  const std::size_t dash = name.find('-');
  return dash == std::string_view::npos ? name : platform::TrimSpaces(name.substr(0, dash));
}

std::string ZeroPadded(int value, std::size_t width) {
  std::string text = platform::FormatInteger(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// "mm/dd/yyyy", whatever the user's date settings: the file is read elsewhere.
std::string FileDate(const platform::DateTime& when) {
  return ZeroPadded(when.month, 2) + "/" + ZeroPadded(when.day, 2) + "/" + ZeroPadded(when.year, 4);
}

// "mm/dd/yyyy h:mm:ss", hours 0 to 23.
std::string FileDateTime(const platform::DateTime& when) {
  return FileDate(when) + " " + platform::FormatInteger(when.hour) + ":" +
         ZeroPadded(when.minute, 2) + ":" + ZeroPadded(when.second, 2);
}

// What a reader says when it refuses a record: its words, and its title where
// that is not the file type's own.  A carried line the reader takes but would not
// keep whole where it is written is refused too (`kMisplacedLine`).  Either way a
// refusal of a carried line names it (`line`): the words alone would read as if
// the record's own field were wrong.
struct ReaderRefusal {
  ReaderRefusal(const char* words = nullptr, const char* ownTitle = nullptr)
      : detail(words), title(ownTitle) {}
  static ReaderRefusal Misplaced(std::string_view line) {
    ReaderRefusal refusal(kMisplacedLine);
    refusal.line = ShownInMessage(line);
    return refusal;
  }
  static constexpr const char* kMisplacedLine = "misplaced";
  const char* detail;
  const char* title;
  std::string line;
};

// Where carried lines go out, and the lines their reader must keep them as there:
// `as`, or `orAs`.  A point's description and other lines are both its carried
// lines, and so are a chain's: a line written among the one and read back among
// the other loses nothing.  Every other place keeps only its own kind of line,
// since its reader gives the others a meaning of their own.  A point's lines may
// hold the datums of its station (`ownDatums`), which go out as the file has them
// (LinesAsWritten).
struct CarriedPlace {
  bool header;
  bool chain;
  KovaKept as;
  KovaKept orAs;
  bool ownDatums;
};
// A place that keeps only its own kind of line.
constexpr CarriedPlace Only(bool header, bool chain, KovaKept as) {
  return {header, chain, as, as, false};
}
constexpr CarriedPlace kProjectLinePlace = Only(false, false, KovaKept::ProjectLine);
constexpr CarriedPlace kHeaderLinesPlace = Only(true, false, KovaKept::HeaderLines);
constexpr CarriedPlace kProjectLineInHeaderPlace = Only(true, false, KovaKept::ProjectLine);
constexpr CarriedPlace kHeaderPointLinesPlace = Only(true, false, KovaKept::HeaderPointLines);
constexpr CarriedPlace kPointDescriptionPlace{false, false, KovaKept::PointDescription,
                                              KovaKept::PointExtra, true};
constexpr CarriedPlace kPointExtraPlace{false, false, KovaKept::PointExtra,
                                        KovaKept::PointDescription, true};
constexpr CarriedPlace kChainDescriptionPlace{false, true, KovaKept::ChainDescription,
                                              KovaKept::ChainExtra, false};
constexpr CarriedPlace kChainPointListPlace = Only(false, true, KovaKept::ChainPointList);
constexpr CarriedPlace kChainNumbersPlace = Only(false, true, KovaKept::ChainNumbers);
constexpr CarriedPlace kChainExtraPlace{false, true, KovaKept::ChainExtra,
                                        KovaKept::ChainDescription, false};

// A carried line (blanks at its end removed) that the reader of a `kind` file
// keeps whole again, as a carried line of the same record, where it is written.
bool KeptThere(KovaFileKind kind, CarriedPlace place, std::string_view line) {
  const KovaKept kept = KovaKeptAs(kind, place.header, place.chain, KovaTagOf(line));
  return kept == place.as || kept == place.orAs;
}

// A line of a point's carried lines that records a datum of its own station
// (an NGS data sheet's "HD:" and "VD:" lines).  As it is, the reader would take it
// for the datum of the whole file.
bool IsOwnDatumLine(std::string_view line) {
  const KovaTag tag = KovaTagOf(line);
  return tag == KovaTag::HD || tag == KovaTag::VD;
}

// One carried line as the reader of a `kind` file checks it, blanks at its end
// removed: the reader's words when it refuses the line, nothing when it takes it.
ReaderRefusal RecordRefusal(KovaFileKind kind, std::string_view line) {
  if (line.empty()) {
    return kind == KovaFileKind::Control           ? kova_words::kControlBlankLine
           : kind == KovaFileKind::PointsAndChains ? kova_words::kPointsAndChainsBlankLine
                                                   : kova_words::kProjectBlankLine;
  }
  const std::string_view value = line.size() > 3 ? line.substr(3) : std::string_view{};
  const auto number = [value](const char* detail) -> ReaderRefusal {
    return platform::ParseNumber(value) ? nullptr : detail;
  };
  const auto single = [value](const char* detail) -> ReaderRefusal {
    const std::optional<double> read = platform::ParseNumber(value);
    return read && std::fabs(*read) <= FLT_MAX ? nullptr : detail;
  };
  const auto angle = [value](const char* detail) -> ReaderRefusal {
    return ReadPlainPackedDMS(value) || platform::ParseNumber(value) ? nullptr : detail;
  };
  const bool control = kind == KovaFileKind::Control;
  const bool pointsAndChains = kind == KovaFileKind::PointsAndChains;
  switch (KovaTagOf(line)) {
    case KovaTag::PN:
      return value.size() > kKovaNameWidth ? kova_words::kNameTooLong : nullptr;
    case KovaTag::LT:
      return angle(kova_words::kLatitude);
    case KovaTag::LG:
      return angle(kova_words::kLongitude);
    case KovaTag::CA:
      return angle(kova_words::kConvergence);
    case KovaTag::SX:
      return single(kova_words::kEastingError);
    case KovaTag::SY:
      return single(kova_words::kNorthingError);
    case KovaTag::SZ:
      return single(kova_words::kElevationError);
    case KovaTag::HE:
      return number(kova_words::kEllipsoidHeight);
    case KovaTag::HG:
      return number(kova_words::kGeoidHeight);
    case KovaTag::SF:
      return number(kova_words::kScaleFactor);
    case KovaTag::XC:
      return pointsAndChains ? kova_words::kControlCoordinates : number(kova_words::kEasting);
    case KovaTag::YC:
      return pointsAndChains ? kova_words::kControlCoordinates : number(kova_words::kNorthing);
    case KovaTag::ZC:
      if (pointsAndChains) return kova_words::kControlCoordinates;
      if (platform::ParseNumber(value)) return {};
      return {kova_words::kElevation,
              kind == KovaFileKind::Project ? kova_words::kProjectKnownElevationTitle : nullptr};
    case KovaTag::XX:
      return control ? kova_words::kComputedCoordinates : number(kova_words::kEasting);
    case KovaTag::YY:
      return control ? kova_words::kComputedCoordinates : number(kova_words::kNorthing);
    case KovaTag::ZZ:
      return control ? kova_words::kComputedCoordinates : number(kova_words::kElevation);
    default:
      return {};
  }
}

// Every line of carried lines (kept whole from the file they were read from) is
// one the reader of a `kind` file keeps whole again where they are written, none
// is blank, and none ends but in CR LF (the reader takes a lone CR or LF for a
// line end too).  Most carried lines (descriptions, accuracy codes, comments)
// pass at a look at their tags; a point of a large file has one or two, so the
// line ends are found by memchr rather than character by character.  Of the
// lines kept whole only a header block's point records have values to check.  A
// point's own datum lines are not plain: they go out changed (LinesAsWritten).
[[gnu::noinline]] bool NoneRefused(KovaFileKind kind, CarriedPlace place, std::string_view lines) {
  const char* line = lines.data();
  const char* const end = line + lines.size();
  for (;;) {
    const void* cr = std::memchr(line, '\r', static_cast<std::size_t>(end - line));
    const char* lineEnd = cr ? static_cast<const char*>(cr) : end;
    const std::size_t length = static_cast<std::size_t>(lineEnd - line);
    if (std::memchr(line, '\n', length) != nullptr) return false;
    const std::string_view record = platform::TrimEndSpaces(std::string_view(line, length));
    // A line that begins with a mark goes out without it: the closer look sees to that.
    if (record.starts_with(platform::kUtf8Mark.front())) return false;
    if (record.empty() || !KeptThere(kind, place, record)) return false;
    if (place.as == KovaKept::HeaderPointLines && RecordRefusal(kind, record).detail != nullptr) {
      return false;
    }
    if (lineEnd == end) return true;
    if (lineEnd + 1 == end || lineEnd[1] != '\n') return false;
    line = lineEnd + kCrLf.size();
  }
}

// Carried lines that go out without a closer look: none, or only plain ones.
bool CarriedLinesPlain(KovaFileKind kind, CarriedPlace place, std::string_view lines) {
  return lines.empty() || NoneRefused(kind, place, lines);
}

// Which records that carry conversion results go out.
struct OutputFlags {
  bool latLong = true;
  bool scaleFactor = true;
  bool convergence = true;
};

class KovaWriter {
 public:
  KovaWriter(KovaFileKind kind, const std::string& path)
      : kind_(kind), path_(path), file_(path), reference_(OutputHeader.Reference) {}

  bool Write() {
    ChooseOutputFlags();
    ChooseFileUnit();
    TellOfAngleFormat();
    if (!CheckHeader()) return false;
    if (!file_.Open()) return CannotWrite();
    const platform::DateTime now = platform::CurrentClock().Now();

    WriteHeader(now);
    // Each point is checked as it comes, while its values are at hand: a pass of
    // its own over every point first costs a large file of plain points a quarter
    // more time.  A refused point leaves the file uncommitted, so the target
    // stays as it was and no part of the file is left anywhere.
    for (const SurveyPoint& point : OutputPoints) {
      if (TakenBack(point)) [[likely]] {
        WritePoint(point, point.DescriptionLines, point.ExtraLines);
      } else if (!WriteCheckedPoint(point)) {
        return false;
      }
      if (lines_.size() >= kLinesBlockSize) PassLinesOn();
    }
    if (kind_ != KovaFileKind::Control && !OutputChains.empty() && !WriteChainList(now)) {
      return false;
    }

    PassLinesOn();
    if (!file_.Commit()) return CannotWrite();
    changed_.Tell(path_);
    return true;
  }

 private:
  // After a reprojection the conversion settings say which results to write;
  // otherwise every result a point holds goes out.
  void ChooseOutputFlags() {
    if (ReprojectionFlag) {
      flags_.latLong = ConversionSettings.ComputeLatLong;
      flags_.scaleFactor = ConversionSettings.ComputeScaleFactor;
      flags_.convergence = ConversionSettings.ComputeConvergence;
    }
    if (kind_ == KovaFileKind::Project &&
        reference_.CoordinateSystem == kGeographicCoordinateSystem) {
      flags_.latLong = true;
    }
  }

  // Geographic data name an angle format as their horizontal unit; their lengths
  // are then heights, in the vertical unit.
  void ChooseFileUnit() {
    const std::string& horizontal = reference_.HorizontalUnits;
    const bool angular = horizontal.starts_with("DDD");
    fileUnit_ = angular ? reference_.VerticalUnits : horizontal;
    convertLengths_ = Distances_IS_Unit(fileUnit_);
  }

  void TellOfAngleFormat() const {
    const std::string& horizontal = reference_.HorizontalUnits;
    if (horizontal.starts_with("DDD") && horizontal != kAngleFormatPackedDMS && ReprojectionFlag) {
      platform::MsgBox(
          "KOVA File Format specifies Latitudes and Longitudes be written in the "
          "'DDD.MMSSssss' format.  Latitudes and Longitudes will be converted to this format.",
          Buttons::OK, Icon::Information, "Angle Format");
    }
  }

  // Point records of a header block go back only into the type of file that kept
  // them there: another reader would give them to the first point or refuse them,
  // and a control file's reader always gives them to its first point.
  bool TakesHeaderPointLines() const {
    const std::string& type = OutputHeader.HeaderPointLinesType;
    switch (kind_) {
      case KovaFileKind::Control:
        return false;
      case KovaFileKind::PointsAndChains:
        return type == kKovaPointsAndChainsFilesLabel;
      case KovaFileKind::Project:
        return type == kKovaProjectFilesLabel;
    }
    return false;
  }

  // A point that needs a closer look: written when its reader takes back every
  // record it makes, its carried lines as they read back (LinesAsWritten).
  [[gnu::noinline, gnu::cold]] bool WriteCheckedPoint(const SurveyPoint& point) {
    const std::size_t k = static_cast<std::size_t>(&point - OutputPoints.data());
    const std::string where = "point " + NumberInList(k) + " '" + ShownInMessage(point.Name) + "'";
    // Its records in the order they are written: the block opener first.
    if (kind_ == KovaFileKind::Project && OpensAnotherBlock(point.ActivityCode)) {
      return Refuse(where, ReaderRefusal::Misplaced("AC:" + point.ActivityCode.str()));
    }
    if (point.Name.size() > kKovaNameWidth) return Refuse(where, kova_words::kNameTooLong);
    const TextOwner owner = TextOwner::Point(point.Name, k);
    const std::string description =
        LinesAsWritten(point.DescriptionLines, kPointDescriptionPlace, &owner);
    const std::string extra = LinesAsWritten(point.ExtraLines, kPointExtraPlace, &owner);
    const ReaderRefusal refusal = ValueTheReaderRefuses(point, description, extra);
    if (refusal.detail != nullptr) return Refuse(where, refusal);
    WritePoint(point, description, extra);
    return true;
  }

  // A project file's point opens with its activity code, which the reader would
  // take for the header's ("PR...") or a chain's ("CH...") and not open a point.
  static bool OpensAnotherBlock(std::string_view activityCode) {
    return activityCode.starts_with("PR") || activityCode.starts_with("CH");
  }

  // Calls `each` with every line of carried lines as it goes out, so that it
  // reads back as itself: split as the reader splits them (at any line end), past
  // the UTF-8 marks at its start (the reader skips them there), and left out when
  // it is blank then (the reader refuses a blank line).  `each` gives back the
  // line as the file has it (empty: left out).  Every line whose marks are so
  // dropped is noted for the user, under `where` (none: the lines are only looked
  // at), as it went out; a line blank as it stood carries nothing and is left out
  // without a word, as every writer of the program leaves it, and so is a line
  // that `each` leaves out for a reason of its own.
  template <class Each>
  void EachLineAsWritten(std::string_view lines, const TextOwner* where, Each&& each) {
    if (lines.empty()) return;
    const auto one = [&](std::string_view line) {
      const std::string_view written = platform::WithoutLeadingMarks(line);
      const bool marked = where != nullptr && written.size() != line.size();
      if (platform::TrimEndSpaces(written).empty()) {
        if (marked) changed_.Note(*where, kMarksLineLeftOut, line, {});
        return;
      }
      const std::string_view wentOut = each(written);
      if (marked && !wentOut.empty()) changed_.Note(*where, kMarksDropped, line, wentOut);
    };
    platform::LineCursor cursor(lines);
    std::string_view line;
    while (cursor.Next(line)) one(line);
    // The lines go out with a line end after them: one at the end of the text
    // ends a line of its own, a blank one.
    if (lines.back() == '\r' || lines.back() == '\n') one({});
  }

  // Carried lines as they go out (EachLineAsWritten), CR LF-joined; a point's own
  // datum lines as the file has them (OwnDatumAsWritten).
  std::string LinesAsWritten(std::string_view lines, CarriedPlace place, const TextOwner* where) {
    std::string written;
    std::string comment;
    EachLineAsWritten(lines, where, [&](std::string_view line) {
      if (place.ownDatums && IsOwnDatumLine(line)) {
        if (!OwnDatumAsWritten(line, comment)) return std::string_view{};
        line = comment;
      }
      if (!written.empty()) written += kCrLf;
      written += line;
      return line;
    });
    return written;
  }

  // A point's carried "HD:" or "VD:" line records the datum of its own station
  // (an NGS data sheet keeps them so); the reader would take it for the whole
  // file's.  One that says what the header's line says for every point is left
  // out (false); one that differs (a station whose datum differed, points
  // reprojected to another datum) goes out as the comment the data sheet reader
  // itself gives a station's own datum (`comment`), and reads back as a line of
  // the point.  Either way the file reads back with every datum it was given.
  bool OwnDatumAsWritten(std::string_view line, std::string& comment) const {
    const std::string_view record = platform::TrimEndSpaces(line);
    const bool horizontal = KovaTagOf(record) == KovaTag::HD;
    const std::string_view datum = record.substr(3);
    if (datum == platform::TrimEndSpaces(HeaderDatum(horizontal))) return false;
    comment = (horizontal ? "CM:HORIZONTAL DATUM = " : "CM:VERTICAL DATUM = ") + std::string(datum);
    return true;
  }

  // The datum of each kind the header gives the file (none: no such line).
  std::string_view HeaderDatum(bool horizontal) const {
    if (horizontal) return reference_.HorizontalDatum;
    return reference_.VerticalDatum == "None" ? std::string_view{} : reference_.VerticalDatum;
  }

  // A few comparisons that pass for every point a survey gives, NoValue included
  // (NaN fails them), and a look at the tags of its carried lines: its reader
  // takes back every record it makes.
  bool TakenBack(const SurveyPoint& point) const {
    const auto length = [](double value) { return std::fabs(value) <= kPlainLengthBound; };
    const auto single = [](float value) { return std::fabs(value) <= kPlainSingleBound; };
    const auto angle = [](double value) { return std::fabs(value) <= kPlainAngleBound; };
    return point.Name.size() <= kKovaNameWidth && length(point.Northing) && length(point.Easting) &&
           length(point.Elevation) && length(point.EllipsoidHeight) && length(point.GeoidHeight) &&
           length(point.ScaleFactor) && single(point.NorthingError) && single(point.EastingError) &&
           single(point.HeightError) && angle(point.Latitude) && angle(point.Longitude) &&
           angle(point.ConvergenceAngle) &&
           (kind_ != KovaFileKind::Project || !OpensAnotherBlock(point.ActivityCode)) &&
           CarriedLinesPlain(kind_, kPointDescriptionPlace, point.DescriptionLines) &&
           CarriedLinesPlain(kind_, kPointExtraPlace, point.ExtraLines);
  }

  // The reader's words for the first record of the point it would refuse, as the
  // point's records are written, its carried lines as they go out; nothing when
  // it takes them all.
  [[gnu::noinline, gnu::cold]] ReaderRefusal ValueTheReaderRefuses(const SurveyPoint& point,
                                                                   std::string_view description,
                                                                   std::string_view extra) const {
    const auto length = [this](double value, const std::string& units, int decimals) {
      return platform::ParseNumber(platform::FormatFixed(InFileUnit(value, units), decimals))
          .has_value();
    };
    const auto single = [this](float value, const std::string& units) {
      if (IsNoValue(value)) return true;
      const std::optional<double> read = platform::ParseNumber(
          platform::FormatFixed(InFileUnit(static_cast<double>(value), units), 4));
      return read && std::fabs(*read) <= FLT_MAX;
    };
    const auto optional = [&length](double value, const std::string& units, int decimals) {
      return IsNoValue(value) || length(value, units, decimals);
    };
    const auto angle = [](double radians, int decimals) {
      if (IsNoValue(radians)) return true;
      if (!std::isfinite(radians)) return false;
      return ReadPlainPackedDMS(Angles_FORMAT_PackedDMS(radians, decimals)).has_value();
    };

    if (!point.IsGeographic) {
      if (!length(point.Northing, point.HorizontalUnits, 4)) return kova_words::kNorthing;
      if (!length(point.Easting, point.HorizontalUnits, 4)) return kova_words::kEasting;
    }
    if (!optional(point.Elevation, point.VerticalUnits, 4)) {
      // The project reader titles a known elevation's refusal on its own.
      const bool known = kind_ == KovaFileKind::Project && point.VerticalControl;
      return {kova_words::kElevation, known ? kova_words::kProjectKnownElevationTitle : nullptr};
    }
    if (flags_.latLong) {
      if (!angle(Angles_CONVERT_Direction(point.Latitude, point.LatitudeDirection, "N"), 5))
        return kova_words::kLatitude;
      if (!angle(Angles_CONVERT_Direction(point.Longitude, point.LongitudeDirection, "W"), 5))
        return kova_words::kLongitude;
    }
    if (!optional(point.EllipsoidHeight, point.VerticalUnits, 3))
      return kova_words::kEllipsoidHeight;
    if (ReaderRefusal refusal = CarriedLinesRefusal(description, kPointDescriptionPlace);
        refusal.detail)
      return refusal;
    if (!optional(point.GeoidHeight, point.VerticalUnits, 3)) return kova_words::kGeoidHeight;
    if (flags_.scaleFactor && !IsNoValue(point.ScaleFactor) &&
        !platform::ParseNumber(platform::FormatFixed(point.ScaleFactor, 8))) {
      return kova_words::kScaleFactor;
    }
    if (flags_.convergence && !angle(point.ConvergenceAngle, 1)) return kova_words::kConvergence;
    if (ReaderRefusal refusal = CarriedLinesRefusal(extra, kPointExtraPlace); refusal.detail)
      return refusal;
    if (!single(point.NorthingError, point.HorizontalUnits)) return kova_words::kNorthingError;
    if (!single(point.EastingError, point.HorizontalUnits)) return kova_words::kEastingError;
    if (!single(point.HeightError, point.VerticalUnits)) return kova_words::kElevationError;
    return nullptr;
  }

  // The header's carried lines are checked once, before the file is opened, as
  // they go out (EachLineAsWritten): its blank lines are left out, not refused.
  [[gnu::noinline, gnu::cold]] bool CheckHeader() {
    // Another file may keep its project line among the header lines (an SRV
    // header record "#PR:", a summary index file's "PR:"), and files joined one
    // after another may each have one.  The reader takes every one back as the
    // project line, a later one in place of the one before, so one goes out: the
    // last, as the reader of joined files keeps it.
    headerProjectLines_ = 0;
    ReaderRefusal refusal;
    EachLineAsWritten(OutputHeader.HeaderLines, nullptr, [&](std::string_view line) {
      if (IsProjectLineInHeader(line)) {
        ++headerProjectLines_;
      } else if (refusal.detail == nullptr) {
        refusal = CarriedLinesRefusal(line, kHeaderLinesPlace);
      }
      return line;
    });
    // The project line goes out before the header lines, so its refusal is the
    // one told.
    if (headerProjectLines_ == 0) {
      const std::string projectLine =
          LinesAsWritten(OutputHeader.ProjectLine, kProjectLinePlace, nullptr);
      if (ReaderRefusal own = CarriedLinesRefusal(projectLine, kProjectLinePlace, true);
          own.detail != nullptr) {
        refusal = own;
      }
    }
    if (refusal.detail == nullptr && TakesHeaderPointLines()) {
      refusal = CarriedLinesRefusal(
          LinesAsWritten(OutputHeader.HeaderPointLines, kHeaderPointLinesPlace, nullptr),
          kHeaderPointLinesPlace);
    }
    if (refusal.detail == nullptr) return true;
    return Refuse("the header", refusal);
  }

  bool IsProjectLineInHeader(std::string_view line) const {
    return KeptThere(kind_, kProjectLineInHeaderPlace, platform::TrimEndSpaces(line));
  }

  // A chain's carried lines, the point list as it is laid out.
  bool ChainTakenBack(const ChainRecord& chain, std::string_view pointList) const {
    return CarriedLinesPlain(kind_, kChainDescriptionPlace, chain.DescriptionLines) &&
           CarriedLinesPlain(kind_, kChainPointListPlace, pointList) &&
           CarriedLinesPlain(kind_, kChainNumbersPlace, chain.ChainNumberLines) &&
           CarriedLinesPlain(kind_, kChainExtraPlace, chain.ExtraLines);
  }

  // A chain that needs a closer look: written when its reader keeps every carried
  // line whole again, each as it goes out (LinesAsWritten); checked in the order
  // the lines are written.
  [[gnu::noinline, gnu::cold]] bool WriteCheckedChain(const ChainRecord& chain,
                                                      std::string_view pointList) {
    const std::size_t k = static_cast<std::size_t>(&chain - OutputChains.data());
    const std::string where =
        "chain " + NumberInList(k) + " '" + ShownInMessage(chain.ChainName) + "'";
    const CarriedPlace places[] = {kChainDescriptionPlace, kChainPointListPlace, kChainNumbersPlace,
                                   kChainExtraPlace};
    const std::string shownName = ChainShownName(chain);
    const TextOwner owner = TextOwner::Chain(shownName, k);
    const std::string lines[] = {
        LinesAsWritten(chain.DescriptionLines, places[0], &owner),
        LinesAsWritten(pointList, places[1], &owner),
        LinesAsWritten(chain.ChainNumberLines, places[2], &owner),
        LinesAsWritten(chain.ExtraLines, places[3], &owner),
    };
    for (std::size_t f = 0; f < std::size(lines); ++f) {
      const ReaderRefusal refusal = CarriedLinesRefusal(lines[f], places[f]);
      if (refusal.detail != nullptr) return Refuse(where, refusal);
    }
    WriteChain(chain, lines[0], lines[1], lines[2], lines[3]);
    return true;
  }

  // What names a chain to the user in the notice of changed texts.  A KOVA file
  // keeps no name for a chain: the user finds it by its chain number, the value of
  // its first "CH:" line as the file has it.  A chain without one is named as the
  // file it came from named it (an SRV chain's); one without that too is named
  // by the notice, by its place in the chain list.
  static std::string ChainShownName(const ChainRecord& chain) {
    platform::LineCursor cursor(chain.ChainNumberLines);
    std::string_view line;
    while (cursor.Next(line)) {
      const std::string_view record = platform::TrimEndSpaces(platform::WithoutLeadingMarks(line));
      if (KovaTagOf(record) == KovaTag::CH && record.size() > 3) {
        return std::string(record.substr(3));
      }
    }
    return chain.ChainName;
  }

  // The reader's words for the first of the carried lines (as they go out: CR LF
  // between them, none blank) that it would refuse, or the first it would not
  // keep whole there (`oneLine`: past the first line); nothing when it keeps them
  // all.
  [[gnu::noinline, gnu::cold]] ReaderRefusal CarriedLinesRefusal(std::string_view lines,
                                                                 CarriedPlace place,
                                                                 bool oneLine = false) const {
    platform::LineCursor cursor(lines);
    std::string_view line;
    for (bool first = true; cursor.Next(line); first = false) {
      const std::string_view record = platform::TrimEndSpaces(line);
      ReaderRefusal refusal = RecordRefusal(kind_, record);
      if (refusal.detail != nullptr) {
        refusal.line = ShownInMessage(record);
        return refusal;
      }
      if (!KeptThere(kind_, place, record) || (oneLine && !first)) {
        return ReaderRefusal::Misplaced(record);
      }
    }
    return {};
  }

  // A record's place in its list as the user counts it, from 1.
  static std::string NumberInList(std::size_t index) {
    return platform::FormatInteger(static_cast<std::int64_t>(index) + 1);
  }

  // The reader's message, with the point, chain or header (`where`) in place of
  // the line it would stand on, and the carried line its words are about.  A line
  // the reader would not keep whole is named in the manner of the reader's
  // sentences on what a file type can not contain.
  bool Refuse(std::string_view where, const ReaderRefusal& refusal) const {
    const char* fileTitle = kind_ == KovaFileKind::Control ? kova_words::kControlTitle
                            : kind_ == KovaFileKind::PointsAndChains
                                ? kova_words::kPointsAndChainsTitle
                                : kova_words::kProjectTitle;
    const bool misplaced = refusal.detail == ReaderRefusal::kMisplacedLine;
    std::string text = std::string(fileTitle) + " '" + path_ + "'.";
    text += kCrLf;
    text += "Error in ";
    text += where;
    if (!misplaced && !refusal.line.empty()) text += ", on the line '" + refusal.line + "'";
    text += ".";
    text += kCrLf;
    if (misplaced) {
      text += kind_ == KovaFileKind::Control           ? "An KOVA Control File"
              : kind_ == KovaFileKind::PointsAndChains ? "An KOVA Points and Chains File"
                                                       : "An KOVA File";
      text += " can not carry the line '" + refusal.line +
              "' there: it would not be read back as it is.";
    } else {
      text += refusal.detail;
    }
    platform::MsgBox(text, Buttons::OK, Icon::Exclamation,
                     refusal.title ? refusal.title : fileTitle);
    return false;
  }

  bool CannotWrite() {
    platform::MsgBox("The file '" + path_ + "' can not be written.", Buttons::OK, Icon::Exclamation,
                     "File Not Written");
    return false;
  }

  // Records are laid out in a block of lines that goes to the file whole: most
  // are a few bytes long, and a point has some twenty of them.
  void PassLinesOn() {
    file_.Write(lines_);
    lines_.clear();
  }

  void Record(std::string_view tag, std::string_view value) {
    lines_ += tag;
    lines_ += value;
    lines_ += kCrLf;
  }

  // Lines kept whole by a reader, CR LF-joined.
  void KeptLines(std::string_view lines) {
    if (lines.empty()) return;
    lines_ += lines;
    lines_ += kCrLf;
  }

  void NumberRecord(std::string_view tag, double value, int decimals) {
    lines_ += tag;
    platform::AppendFixed(lines_, value, decimals);
    lines_ += kCrLf;
  }

  void TextRecord(std::string_view tag, std::string_view value) {
    if (!value.empty()) Record(tag, value);
  }

  // A length in the file's unit.  Without a length unit for the file there is
  // nothing to convert to, and the value goes out as it is held.
  double InFileUnit(double value, const std::string& units) const {
    return convertLengths_ ? Distances_CONVERT_Units(value, units, fileUnit_) : value;
  }

  // Inlined into the point's records, as it was before the checks made the
  // compiler weigh it otherwise: a point writes up to eight lengths.
  [[gnu::always_inline]] void LengthRecord(std::string_view tag, double value,
                                           const std::string& units, int decimals) {
    NumberRecord(tag, InFileUnit(value, units), decimals);
  }

  void OptionalLength(std::string_view tag, double value, const std::string& units, int decimals) {
    if (!IsNoValue(value)) LengthRecord(tag, value, units, decimals);
  }

  void OptionalLength(std::string_view tag, float value, const std::string& units) {
    if (!IsNoValue(value)) LengthRecord(tag, static_cast<double>(value), units, 4);
  }

  std::string UnitRecordValue() const {
    if (fileUnit_ == kUnitMeters) return kUnitCodeMeters;
    if (fileUnit_ == kUnitUSSurveyFeet) return kUnitCodeUSSurveyFeet;
    if (fileUnit_ == kUnitInternationalFeet) return kUnitCodeInternationalFeet;
    return fileUnit_;
  }

  // The header's carried lines as they go out (EachLineAsWritten).  Header lines
  // kept from another type of file may hold a blank line (an SRV header record of
  // "#" alone), which carries nothing and is left out without a word.
  void WriteHeader(const platform::DateTime& now) {
    const TextOwner where = TextOwner::Header();
    if (headerProjectLines_ == 0) {
      TextRecord("", LinesAsWritten(OutputHeader.ProjectLine, kProjectLinePlace, &where));
    } else {
      EachLineAsWritten(OutputHeader.ProjectLine, nullptr, [&](std::string_view line) {
        changed_.Note(where, kOneProjectLine, line, {});
        return std::string_view{};
      });
    }
    Record("AC:", "PR");
    std::size_t projectLines = 0;
    EachLineAsWritten(OutputHeader.HeaderLines, &where, [&](std::string_view line) {
      if (IsProjectLineInHeader(line) && ++projectLines < headerProjectLines_) {
        changed_.Note(where, kOneProjectLine, line, {});
        return std::string_view{};
      }
      Record("", line);
      return line;
    });
    if (TakesHeaderPointLines()) {
      KeptLines(LinesAsWritten(OutputHeader.HeaderPointLines, kHeaderPointLinesPlace, &where));
    }

    std::string_view system;
    if (!reference_.CoordinateSystem.empty()) {
      system = CodeOf(reference_.CoordinateSystem);
      Record("CS:", system);
    }
    const std::string& zone = reference_.Zone;
    if (!zone.empty()) {
      Record("ZN:", CodeOf(zone));
      // Wisconsin's county systems name the county after the zone code.
      const std::size_t dash = zone.find('-');
      if (dash != std::string::npos && (system == "WISCRS" || system == "WCCS")) {
        TextRecord("CO:", platform::TrimSpaces(std::string_view(zone).substr(dash + 1)));
      }
    }
    TextRecord("HD:", HeaderDatum(true));
    TextRecord("VD:", HeaderDatum(false));
    if (!fileUnit_.empty()) Record("UL:", UnitRecordValue());
    Record("VR:", platform::AppTitleWithVersion());
    Record("DT:", FileDate(now));
  }

  // The point's carried lines as they go out.
  void WritePoint(const SurveyPoint& point, std::string_view descriptionLines,
                  std::string_view extraLines) {
    switch (kind_) {
      case KovaFileKind::Control:
        Record("AC:", "OS");
        break;
      case KovaFileKind::PointsAndChains:
        Record("AC:", "PD");
        break;
      case KovaFileKind::Project:
        Record("AC:", point.ActivityCode);
        break;
    }
    Record("PN:", point.Name);
    WriteCoordinates(point);

    if (flags_.latLong) {
      WriteAngle("LT:", Angles_CONVERT_Direction(point.Latitude, point.LatitudeDirection, "N"), 5);
      WriteAngle("LG:", Angles_CONVERT_Direction(point.Longitude, point.LongitudeDirection, "W"),
                 5);
    }
    OptionalLength("HE:", point.EllipsoidHeight, point.VerticalUnits, 3);
    KeptLines(descriptionLines);
    TextRecord("FE:", point.FeatureCode);
    if (kind_ != KovaFileKind::Control) TextRecord("GM:", point.Geometry);
    OptionalLength("HG:", point.GeoidHeight, point.VerticalUnits, 3);
    if (flags_.scaleFactor && !IsNoValue(point.ScaleFactor))
      NumberRecord("SF:", point.ScaleFactor, 8);
    if (flags_.convergence) WriteAngle("CA:", point.ConvergenceAngle, 1);
    TextRecord("GR:", point.Group);
    // SRV files give a point a group number; here it is the group.
    if (kind_ == KovaFileKind::PointsAndChains && point.Group.empty())
      TextRecord("GR:", point.GroupNumber);
    TextRecord("CL:", point.Class);
    KeptLines(extraLines);
    OptionalLength("SY:", point.NorthingError, point.HorizontalUnits);
    OptionalLength("SX:", point.EastingError, point.HorizontalUnits);
    OptionalLength("SZ:", point.HeightError, point.VerticalUnits);
  }

  // Plane coordinates always go out, -99999 for an absent one.  A geographic point
  // has none to give: it gets the fixed absent records, and its elevation.
  void WriteCoordinates(const SurveyPoint& point) {
    std::string_view northTag = "YY:";
    std::string_view eastTag = "XX:";
    std::string_view heightTag = "ZZ:";
    if (kind_ == KovaFileKind::Control ||
        (kind_ == KovaFileKind::Project && point.HorizontalControl)) {
      northTag = "YC:";
      eastTag = "XC:";
    }
    if (kind_ == KovaFileKind::Control ||
        (kind_ == KovaFileKind::Project && point.VerticalControl)) {
      heightTag = "ZC:";
    }

    if (!point.IsGeographic) {
      LengthRecord(northTag, point.Northing, point.HorizontalUnits, 4);
      LengthRecord(eastTag, point.Easting, point.HorizontalUnits, 4);
      LengthRecord(heightTag, point.Elevation, point.VerticalUnits, 4);
    } else if (kind_ == KovaFileKind::Control) {
      OptionalLength(heightTag, point.Elevation, point.VerticalUnits, 4);
    } else {
      Record(northTag, kNoValueText);
      Record(eastTag, kNoValueText);
      if (IsNoValue(point.Elevation)) {
        Record(heightTag, kNoValueText);
      } else {
        LengthRecord(heightTag, point.Elevation, point.VerticalUnits, 4);
      }
    }
  }

  // An angle that is absent, or whose direction letters do not convert, has no
  // record: "-99999" would read back as an angle of -99999 degrees.
  void WriteAngle(std::string_view tag, double radians, int decimals) {
    if (IsNoValue(radians)) return;
    lines_ += tag;
    AppendPackedDMS(lines_, radians, decimals);
    lines_ += kCrLf;
  }

  // False when a chain holds a line its reader would refuse.
  bool WriteChainList(const platform::DateTime& now) {
    Record("BG:", "BEGIN CHAIN LIST");
    std::string pointList;
    for (const ChainRecord& chain : OutputChains) {
      pointList.clear();
      if (!chain.PointListLines.empty()) pointList = KOVAFiles_WRAP_PointList(chain.PointListLines);
      if (ChainTakenBack(chain, pointList)) [[likely]] {
        WriteChain(chain, chain.DescriptionLines, pointList, chain.ChainNumberLines,
                   chain.ExtraLines);
      } else if (!WriteCheckedChain(chain, pointList)) {
        return false;
      }
      if (lines_.size() >= kLinesBlockSize) PassLinesOn();
    }
    Record("EG:", "END CHAIN LIST");
    Record("CP:", FileDateTime(now));
    return true;
  }

  // The chain's carried lines as they go out.
  void WriteChain(const ChainRecord& chain, std::string_view descriptionLines,
                  std::string_view pointList, std::string_view chainNumberLines,
                  std::string_view extraLines) {
    Record("AC:", "CH");
    TextRecord("FE:", chain.FeatureCode);
    KeptLines(descriptionLines);
    TextRecord("FG:", chain.FigureCode);
    KeptLines(pointList);
    KeptLines(chainNumberLines);
    KeptLines(extraLines);
    TextRecord("GR:", chain.Group);
    TextRecord("CL:", chain.Class);
  }

  const KovaFileKind kind_;
  const std::string& path_;
  platform::TextFileWriter file_;
  std::string lines_;
  const CoordinateReference& reference_;
  OutputFlags flags_;
  std::string fileUnit_;
  bool convertLengths_ = false;
  // The carried lines that went out changed, told once the file is written.
  ChangedTexts changed_;
  std::size_t headerProjectLines_ = 0;  // project lines among the header lines
};

}  // namespace

bool KOVAFiles_WRITE_ControlFile(const std::string& path) {
  return KovaWriter(KovaFileKind::Control, path).Write();
}

bool KOVAFiles_WRITE_PointsAndChainsFile(const std::string& path) {
  return KovaWriter(KovaFileKind::PointsAndChains, path).Write();
}

bool KOVAFiles_WRITE_ProjectFile(const std::string& path) {
  return KovaWriter(KovaFileKind::Project, path).Write();
}

std::string KOVAFiles_WRAP_PointList(std::string_view pointListLines) {
  if (pointListLines.size() <= kPointListWidth) return std::string(pointListLines);

  // The rest still to lay out is `rest`, after the tag a new line gets once the
  // first break is made; it stays a view into the text, so a list of any length
  // is laid out in one pass.
  constexpr std::string_view kTag = "PL:";
  std::string result;
  std::string_view rest = pointListLines;
  bool tagged = false;
  while ((tagged ? kTag.size() : 0) + rest.size() > kPointListWidth) {
    const std::size_t window = kPointListWidth - (tagged ? kTag.size() : 0);
    const std::size_t comma = rest.substr(0, window).rfind(',');
    // No comma to break at: the rest stays whole on its last line.
    if (comma == std::string_view::npos) break;
    if (tagged) {
      result += kCrLf;
      result += kTag;
      result += rest.substr(0, comma + 1);
    } else {
      result += platform::TrimSpaces(rest.substr(0, comma + 1));
    }
    rest = platform::TrimSpaces(rest.substr(comma + 1));
    // A break at the end of a line: the next line goes on in the new line, which
    // has its own tag.  Kept, its tag would stand alone as an empty "PL:" record,
    // and every later write would add another.
    while (rest.starts_with("\r\nPL:")) rest = platform::TrimSpaces(rest.substr(5));
    tagged = true;
  }
  if (!tagged) return std::string(pointListLines);
  result += kCrLf;
  result += kTag;
  result += rest;
  return result;
}

}  // namespace marquill
