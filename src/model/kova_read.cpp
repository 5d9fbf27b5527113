// Readers of the KOVA tagged-record files.  The three file types share one reader;
// they differ in the coordinate records they accept, in the chain list (which a
// control file does not have), in activity codes (kept by project files only) and
// in the wording of their messages.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/angles.h"
#include "model/distances.h"
#include "model/joined_reference.h"
#include "model/kova_format.h"
#include "model/kova_records.h"
#include "model/survey_records.h"
#include "model/translation_buffer.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;

constexpr std::string_view kCrLf = "\r\n";

// How each file type names itself in its messages.
struct KovaReaderWords {
  const char* title;        // also the first words of the text
  const char* blankDetail;  // the sentence for a blank line
};

KovaReaderWords WordsOf(KovaFileKind kind) {
  switch (kind) {
    case KovaFileKind::Control:
      return {kova_words::kControlTitle, kova_words::kControlBlankLine};
    case KovaFileKind::PointsAndChains:
      return {kova_words::kPointsAndChainsTitle, kova_words::kPointsAndChainsBlankLine};
    case KovaFileKind::Project:
      break;
  }
  // Project, edited project and calculated files alike.
  return {kova_words::kProjectTitle, kova_words::kProjectBlankLine};
}

using Tag = KovaTag;

// Kept lines are joined by CR LF; the first goes in without one, in a string of
// its own size: growing an empty string would give it room for twice as much,
// in every point of the file.
void AppendLine(std::string& lines, std::string_view line) {
  if (lines.empty()) {
    lines = std::string(line);
    return;
  }
  lines += kCrLf;
  lines += line;
}

// A point as a reader starts it.
const SurveyPoint& FreshPoint() {
  static const SurveyPoint fresh = [] {
    SurveyPoint point;
    CoordConvert_INIT_Point(point);
    return point;
  }();
  return fresh;
}

class KovaReader {
 public:
  KovaReader(KovaFileKind kind, const std::string& path)
      : kind_(kind),
        words_(WordsOf(kind)),
        path_(path),
        reference_("", JoinedReference::JoinedUnits::kInForce) {
    CoordConvert_INIT_Point(point_);
  }

  bool Read() {
    if (!platform::FileExists(path_)) {
      platform::MsgBox("The file '" + path_ + "' can not be found.", Buttons::OK, Icon::Exclamation,
                       "File Not Found");
      return false;
    }
    // Room for every point at once: a point record is large, and growing the list
    // record by record would move all of them again and again.  The file is read
    // in blocks, once to count and once to read, and never held whole: its points
    // take more than twice its size already.  The lines that begin with "AC:" are
    // an upper bound of the points.  Files joined one after another keep each
    // one's UTF-8 mark before its first record.
    const std::optional<std::size_t> openers =
        platform::CountLinesStartingWith(path_, "AC:", platform::LineMarks::Skipped);
    platform::FileLineReader lines(path_, platform::LineMarks::Skipped);
    if (!openers || !lines.Open()) return CannotOpen();
    points_.ReserveAhead(*openers + 1);
    std::string_view raw;
    while (lines.Next(raw)) {
      ++lineNumber_;
      const std::string_view line = platform::TrimEndSpaces(raw);
      if (line.empty()) return LineError(words_.blankDetail);
      line_ = line;
      if (!HandleRecord(line)) return false;
    }
    if (lines.Failed()) return CannotOpen();

    PlaceHeldProjectLine();
    // The last point is stored at the end of the file, also after a chain list;
    // a header block that ends the file (files joined, the last with no point)
    // adds no empty point after those it closed.
    if ((!laterHeader_ || pointOpened_ || point_ != FreshPoint()) && !StorePoint()) return false;
    if (chainMode_) StoreChain();

    header_.Reference = reference_.Agreed();
    InputHeader = std::move(header_);
    InputPoints = points_.Take();
    if (kind_ != KovaFileKind::Control) InputChains = std::move(chains_);
    return true;
  }

 private:
  // Lines kept whole are filed as the writers expect them to be (KovaKeptAs);
  // every other record is placed.
  bool HandleRecord(std::string_view line) {
    const Tag tag = KovaTagOf(line);
    const std::string_view value = line.size() > 3 ? line.substr(3) : std::string_view{};
    // A project line held back is the file's that the next line's "AC:PR" opens,
    // if it opens one; else it is where it stands.
    if (!heldProject_.empty() && !(tag == Tag::AC && value.starts_with("PR"))) {
      PlaceHeldProjectLine();
    }
    switch (KovaKeptAs(kind_, headerMode_, chainMode_, tag)) {
      case KovaKept::None:
        return PlaceRecord(tag, value);
      case KovaKept::HeaderPointLines:
        return KeepHeaderPointRecord(tag, line, value);
      case KovaKept::ProjectLine:
        // After a file's points, a project line may stand right before the
        // "AC:PR" of a file joined after it, whose project it names.
        if (headerMode_) {
          PlaceProjectLine(line);
        } else {
          heldProject_ = line;
        }
        return true;
      case KovaKept::HeaderLines:
        AppendLine(header_.HeaderLines, line);
        return true;
      case KovaKept::PointDescription:
        AppendLine(point_.DescriptionLines, line);
        return true;
      case KovaKept::PointExtra:
        AppendLine(point_.ExtraLines, line);
        return true;
      case KovaKept::ChainDescription:
        AppendLine(chain_.DescriptionLines, line);
        return true;
      case KovaKept::ChainPointList:
        AppendLine(chain_.PointListLines, line);
        return true;
      case KovaKept::ChainNumbers:
        AppendLine(chain_.ChainNumberLines, line);
        return true;
      case KovaKept::ChainExtra:
        AppendLine(chain_.ExtraLines, line);
        return true;
    }
    return true;
  }

  // A points-and-chains or project file starts every point afresh at its "AC:",
  // so a point record in the header block has no point to go to.  It is checked
  // as a point's record is, with the same message, and kept whole with the header.
  bool KeepHeaderPointRecord(Tag tag, std::string_view line, std::string_view value) {
    SurveyPoint checked;
    CoordConvert_INIT_Point(checked);
    std::swap(checked, point_);
    const bool valid = PlaceRecord(tag, value);
    std::swap(checked, point_);
    if (!valid) return false;
    AppendLine(header_.HeaderPointLines, line);
    header_.HeaderPointLinesType = kind_ == KovaFileKind::PointsAndChains
                                       ? kKovaPointsAndChainsFilesLabel
                                       : kKovaProjectFilesLabel;
    return true;
  }

  bool PlaceRecord(Tag tag, std::string_view value) {
    switch (tag) {
      case Tag::AC:
        return OpenBlock(value);
      case Tag::PN:
        if (value.size() > kKovaNameWidth) return FieldError(kova_words::kNameTooLong);
        point_.Name = value;
        return true;

      case Tag::LT:
        return ReadAngle(value, point_.Latitude, kova_words::kLatitude);
      case Tag::LG:
        return ReadAngle(value, point_.Longitude, kova_words::kLongitude);
      case Tag::CA:
        return ReadAngle(value, point_.ConvergenceAngle, kova_words::kConvergence);
      case Tag::SX:
        return ReadSingle(value, point_.EastingError, kova_words::kEastingError);
      case Tag::SY:
        return ReadSingle(value, point_.NorthingError, kova_words::kNorthingError);
      case Tag::SZ:
        return ReadSingle(value, point_.HeightError, kova_words::kElevationError);
      case Tag::HE:
        return ReadDouble(value, point_.EllipsoidHeight, kova_words::kEllipsoidHeight);
      case Tag::HG:
        return ReadDouble(value, point_.GeoidHeight, kova_words::kGeoidHeight);
      case Tag::SF:
        return ReadDouble(value, point_.ScaleFactor, kova_words::kScaleFactor);

      case Tag::GM:
        point_.Geometry = value;
        return true;
      case Tag::FE:
        if (chainMode_) {
          chain_.FeatureCode = value;
        } else {
          point_.FeatureCode = value;
        }
        return true;
      case Tag::GR:
        if (chainMode_) {
          chain_.Group = value;
        } else {
          point_.Group = value;
        }
        return true;
      case Tag::CL:
        if (chainMode_) {
          chain_.Class = value;
        } else {
          point_.Class = value;
        }
        return true;

      case Tag::CS:
        return Name(JoinedReference::kCoordinateSystem, value);
      case Tag::ZN:
        return Name(JoinedReference::kZone, value);
      case Tag::HD:
        return Name(JoinedReference::kHorizontalDatum, value);
      case Tag::VD:
        return Name(JoinedReference::kVerticalDatum, value);
      case Tag::UL:
        ReadUnits(value);
        return true;

      case Tag::XC:
      case Tag::YC:
      case Tag::ZC:
        if (kind_ == KovaFileKind::PointsAndChains)
          return LineError(kova_words::kControlCoordinates);
        return ReadCoordinate(tag, value, true);
      case Tag::XX:
      case Tag::YY:
      case Tag::ZZ:
        if (kind_ == KovaFileKind::Control) return LineError(kova_words::kComputedCoordinates);
        return ReadCoordinate(tag, value, false);

      case Tag::BG:
      case Tag::CP:
        // The writers make these afresh from the chains they write.
        return true;
      case Tag::EG:
        if (chainMode_) {
          StoreChain();
          chainMode_ = false;
        }
        return true;
      case Tag::FG:
        chain_.FigureCode = value;
        return true;

      // Kept whole wherever they stand (HandleRecord); here only a header block's
      // description comes, to be checked as a point's record.
      case Tag::PR:
      case Tag::PD:
      case Tag::CD:
      case Tag::PL:
      case Tag::CH:
      case Tag::Other:
        return true;
    }
    return true;
  }

  // "AC:" opens the header block, a chain or a point; only the first two
  // characters of its value count.
  bool OpenBlock(std::string_view value) {
    if (value.starts_with("PR")) {
      // A header block after points (files joined one after another) closes the
      // point under construction as any block opener does.  The block then stands
      // as the first one does: in a control file its point records name the point
      // its "AC:" opens, its other records are the header's; and the file it
      // opens reads in its own coordinate system, and in the units in force
      // until a units line of its own.
      if (!headerMode_ && (pointOpened_ || (laterHeader_ && point_ != FreshPoint()))) {
        if (!StorePoint()) return false;
        CoordConvert_INIT_Point(point_);
        laterHeader_ = true;
        pointOpened_ = false;
        reference_.StartFile();
      }
      headerMode_ = true;
      PlaceHeldProjectLine();
      return true;
    }
    if (kind_ != KovaFileKind::Control && value.starts_with("CH")) {
      if (chainMode_) StoreChain();
      // Every chain starts empty: a chain without a group or class of its own must
      // not take those of the chain before it.
      chain_ = ChainRecord{};
      chain_.Keep = true;
      chainMode_ = true;
      headerMode_ = false;
      return true;
    }
    if (!headerMode_) {
      // Before the first block there is a point only when records stood there: a
      // file that begins with a point's own "AC:" gains no empty point.
      if ((pointOpened_ || point_ != SurveyPoint{}) && !StorePoint()) return false;
      CoordConvert_INIT_Point(point_);
    } else if (kind_ != KovaFileKind::Control) {
      // A control file lets the records of a header block name the point that
      // follows it; the other types start every point afresh.
      CoordConvert_INIT_Point(point_);
    }
    headerMode_ = false;
    pointOpened_ = true;
    if (kind_ == KovaFileKind::Project) point_.ActivityCode = value;
    return reference_.TakePoint() || RefuseOtherReference();
  }

  // Each file joined in the read keeps its project line: the first file's is
  // the project line, a later file's goes among the header lines, as the other
  // readers keep it, so that a writer writes it or tells of it.  Within the
  // first file a later project line replaces the one before, as in a file alone.
  void PlaceProjectLine(std::string_view line) {
    if (laterHeader_) {
      AppendLine(header_.HeaderLines, line);
    } else {
      header_.ProjectLine = line;
    }
  }

  void PlaceHeldProjectLine() {
    if (heldProject_.empty()) return;
    PlaceProjectLine(heldProject_);
    heldProject_.clear();
  }

  // A point carries the units in force when it is stored.
  bool StorePoint() {
    point_.HorizontalUnits = units_;
    point_.VerticalUnits = units_;
    points_.Add(std::move(point_));
    point_.ActivityCode.clear();
    return reference_.TakePoint() || RefuseOtherReference();
  }

  bool Name(JoinedReference::Field field, std::string_view value) {
    return reference_.Name(field, value, lineNumber_, line_) || RefuseOtherReference();
  }

  bool RefuseOtherReference() {
    return LineError(
        "The line '" + reference_.RefusedText() + "' " + std::string(JoinedReference::kConflict),
        reference_.RefusedLine());
  }

  // The next chain starts from an empty record, so the chain can move.  Its point
  // list, grown line by line, gives back the room it did not fill.
  void StoreChain() {
    chain_.PointListLines.shrink_to_fit();
    chains_.push_back(std::move(chain_));
  }

  // One unit serves horizontal and vertical lengths; a value the reader does not
  // know leaves the horizontal unit as it was.
  void ReadUnits(std::string_view value) {
    CoordinateReference& reference = reference_.File();
    if (!value.empty()) {
      switch (value.front()) {
        case 'M':
          reference.HorizontalUnits = kUnitMeters;
          break;
        case 'F':
          reference.HorizontalUnits = kUnitUSSurveyFeet;
          break;
        case 'I':
          reference.HorizontalUnits = kUnitInternationalFeet;
          break;
        default:
          break;
      }
    }
    reference.VerticalUnits = reference.HorizontalUnits;
    units_ = reference.HorizontalUnits;
  }

  bool ReadCoordinate(Tag tag, std::string_view value, bool known) {
    switch (tag) {
      case Tag::XC:
      case Tag::XX:
        if (!ReadDouble(value, point_.Easting, kova_words::kEasting)) return false;
        point_.HorizontalControl = known;
        return true;
      case Tag::YC:
      case Tag::YY:
        if (!ReadDouble(value, point_.Northing, kova_words::kNorthing)) return false;
        point_.HorizontalControl = known;
        return true;
      default: {
        // The project reader titles this one message differently from its others.
        const char* title = known && kind_ == KovaFileKind::Project
                                ? kova_words::kProjectKnownElevationTitle
                                : words_.title;
        if (!ReadDouble(value, point_.Elevation, kova_words::kElevation, title)) return false;
        point_.VerticalControl = known;
        return true;
      }
    }
  }

  bool ReadDouble(std::string_view value, double& field, const char* detail,
                  const char* title = nullptr) {
    const std::optional<double> number = platform::ParseNumber(value);
    if (!number) return FieldError(detail, title);
    field = *number;
    return true;
  }

  // Error estimates are single precision; a value beyond its range is refused like
  // any other value the field cannot hold.
  bool ReadSingle(std::string_view value, float& field, const char* detail) {
    const std::optional<double> number = platform::ParseNumber(value);
    if (!number || std::fabs(*number) > FLT_MAX) return FieldError(detail);
    field = static_cast<float>(*number);
    return true;
  }

  // Angles are packed "DDD.MMSSssss".  The angle parser reports a value it cannot
  // take apart itself and gives NoValue; reading goes on; the parser leaves out
  // the spaces and tabs around the value, which the numeric test allows.
  bool ReadAngle(std::string_view value, double& field, const char* detail) {
    if (const std::optional<double> plain = ReadPlainPackedDMS(value)) {
      field = *plain;
      return true;
    }
    if (!platform::ParseNumber(value)) return FieldError(detail);
    field = Angles_PARSE_PackedDMS(value);
    return true;
  }

  bool CannotOpen() {
    platform::MsgBox("The file '" + path_ + "' can not be opened.", Buttons::OK, Icon::Exclamation,
                     words_.title);
    return false;
  }

  // "Invalid KOVA Control File '<path>'." / "Error on line 12." / detail; the
  // line read when no other is given.
  bool LineError(std::string_view detail, std::int64_t lineNumber = 0) {
    std::string text = std::string(words_.title) + " '" + path_ + "'.";
    text += kCrLf;
    text += "Error on line " + platform::FormatInteger(lineNumber == 0 ? lineNumber_ : lineNumber) +
            ".";
    text += kCrLf;
    text += detail;
    platform::MsgBox(text, Buttons::OK, Icon::Exclamation, words_.title);
    return false;
  }

  // A value the record cannot take.  The control reader words these as its other
  // errors; the other two as "Invalid KOVA File: '<path>'" / "Error on Line: 12".
  bool FieldError(std::string_view detail, const char* title = nullptr) {
    if (kind_ == KovaFileKind::Control) return LineError(detail);
    std::string text = std::string(words_.title) + ": '" + path_ + "'";
    text += kCrLf;
    text += "Error on Line: " + platform::FormatInteger(lineNumber_);
    text += kCrLf;
    text += detail;
    platform::MsgBox(text, Buttons::OK, Icon::Exclamation, title ? title : words_.title);
    return false;
  }

  const KovaFileKind kind_;
  const KovaReaderWords words_;
  const std::string& path_;

  FileHeader header_;
  JoinedReference reference_;  // of each file joined in the one read
  std::string_view line_;      // the line read, for a refusal that names it
  std::string heldProject_;    // a project line after points, not yet placed
  UnitName units_;             // of the header, horizontal and vertical alike
  SurveyPoint point_;
  platform::ListFilledAhead<SurveyPoint> points_;
  ChainRecord chain_;
  std::vector<ChainRecord> chains_;
  bool headerMode_ = false;
  bool chainMode_ = false;
  bool pointOpened_ = false;  // an "AC:" has opened the point under construction
  bool laterHeader_ = false;  // a header block has closed a point: no first block now
  std::int64_t lineNumber_ = 0;
};

bool ReadKovaFile(KovaFileKind kind, const std::string& path) {
  return platform::ReadRefusingWhatCannotBeHeld([&] { return KovaReader(kind, path).Read(); });
}

}  // namespace

bool KOVAFiles_READ_ControlFile(const std::string& path) {
  return ReadKovaFile(KovaFileKind::Control, path);
}

bool KOVAFiles_READ_PointsAndChainsFile(const std::string& path) {
  return ReadKovaFile(KovaFileKind::PointsAndChains, path);
}

bool KOVAFiles_READ_ProjectFile(const std::string& path) {
  return ReadKovaFile(KovaFileKind::Project, path);
}

}  // namespace marquill
