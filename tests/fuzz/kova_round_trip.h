#pragma once
// Round trips through the KOVA writers.  The fuzzer's bytes choose a translation
// buffer as hard on a writer as any file can make it (hostile_texts.h: every tag
// of the tag dictionary at the start of a line, marks, blanks, tabs, long texts;
// numbers of every kind); the writer of the type writes it over an old file; then
// either the writer refused with a message and the old file is as it was, or the
// type's reader reads the file back without a word and gives every field the
// type holds as it was written, after the transformations the writers document
// (units, decimals, packed angles, the nearest forms they tell of).  What a type
// cannot hold is listed in ROUND_TRIPS.md.  Any difference aborts, naming the field.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/hostile_texts.h"
#include "fuzz/round_trip_fuzz.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "model/kova_format.h"
#include "model/kova_records.h"
#include "model/tag_dictionary.h"
#include "model/translation_buffer.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill::fuzz {

struct KovaRoundTrip {
  KovaFileKind kind;
  bool (*write)(const std::string&);
  bool (*read)(const std::string&);
  std::vector<std::string_view> extensions;  // the types that share the writer
};

namespace kova_round_trip {

// The harnesses' report of a difference, the record's place beside the field.
[[noreturn]] inline void Differs(const char* field, std::size_t index = 0) {
  fuzz::Differs(std::string(field) + " (" + std::to_string(index) + ")");
}

inline void Expect(bool same, const char* field, std::size_t index = 0) {
  if (!same) Differs(field, index);
}

inline bool SameNumber(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// A text as the note shows it: its start, control bytes and bytes past ASCII escaped.
inline std::string Noted(std::string_view text) {
  std::string noted;
  for (const char c : text.substr(0, 120)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      noted += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      noted += escaped;
    }
  }
  return noted;
}

// Texts that differ are shown in the note, what came back first.
inline void ExpectText(std::string_view back, std::string_view expected, const char* field,
                       std::size_t index = 0) {
  if (back == expected) return;
  std::fprintf(stderr, "back:     '%s'\nexpected: '%s'\n", Noted(back).c_str(),
               Noted(expected).c_str());
  Differs(field, index);
}

constexpr std::string_view kMark = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";

// The records the KOVA readers tell apart: pieces of the texts beside those every
// format gets.
// clang-format off
constexpr std::initializer_list<std::string_view> kKovaPieces = {
    "PR:", "AC:", "AC:CH", "AC:PRX", "PN:", "LT:", "LG:", "CA:", "SX:", "SY:", "SZ:", "HE:",
    "HG:", "SF:", "GM:", "CL:", "XX:", "YY:", "ZZ:", "BG:", "EG:", "CP:", "CD:", "FG:",
    "HD:NAD 83", "VD:NAVD 88", "CM:HORIZONTAL DATUM = "};
// clang-format on

// A line a file may carry: as often as not it begins with a tag of the dictionary.
inline std::string Line(HostileTexts& in) {
  const std::span<const RecordTag> tags = RecordTagDictionary();
  std::string line;
  if (in.Flag()) line = tags[in.Below(tags.size())].Tag;
  line += in.Text();
  return line;
}

// Carried lines, CR LF-joined as the records keep them.
inline std::string Lines(HostileTexts& in, std::size_t maxLines = 4) {
  std::string lines;
  const std::size_t count = in.Below(maxLines + 1);
  for (std::size_t k = 0; k < count && !in.Empty(); ++k) {
    if (k > 0) lines += kCrLf;
    lines += Line(in);
  }
  return lines;
}

template <std::size_t N>
std::string_view OneOf(HostileTexts& in, const std::string_view (&choices)[N]) {
  return choices[in.Below(N)];
}

// Lines as a writer puts them out (and its reader takes them back): split at
// every line end (one at the end ends a blank line), past the UTF-8 marks at
// their start, blanks at their ends dropped as the reader drops them, and left
// out when blank.  `changed` counts the lines the writer tells of: every one
// whose marks were dropped (a line blank as it stood is left out without a word).
inline std::vector<std::string> AsWritten(std::string_view lines, std::size_t& changed) {
  std::vector<std::string> written;
  if (lines.empty()) return written;
  std::vector<std::string> split = platform::SplitLines(lines);
  if (lines.back() == '\r' || lines.back() == '\n') split.emplace_back();
  for (const std::string& line : split) {
    const std::string_view past = platform::WithoutLeadingMarks(line);
    const std::string_view kept = platform::TrimEndSpaces(past);
    if (past.size() != line.size()) ++changed;
    if (!kept.empty()) written.emplace_back(kept);
  }
  return written;
}

inline std::string TrimmedEnd(std::string_view text) {
  return std::string(platform::TrimEndSpaces(text));
}

// Coordinate system and zone names go out as their code, before any "-".
inline std::string CodeOf(std::string_view name) {
  const std::size_t dash = name.find('-');
  return std::string(dash == std::string_view::npos ? name
                                                    : platform::TrimSpaces(name.substr(0, dash)));
}

// A carried line of a point or a chain is read back among its description when it
// carries the description's tag, else among the other lines.
struct TwoFields {
  std::vector<std::string> description;
  std::vector<std::string> other;
};
inline void SplitByTag(const std::vector<std::string>& lines, KovaTag descriptionTag,
                       TwoFields& into) {
  for (const std::string& line : lines) {
    (KovaTagOf(line) == descriptionTag ? into.description : into.other).push_back(line);
  }
}

class Case {
 public:
  Case(const KovaRoundTrip& type, std::string_view bytes) : type_(type), in_(bytes, kKovaPieces) {}

  void Run() {
    Build();
    const std::string folder = Folder().File("out");
    std::filesystem::create_directories(folder);
    const std::string path = OldOutputAt("out/OUT." + std::string(extension_));
    Forget();
    const bool written = type_.write(path);
    const std::vector<platform::MessageBoxRequest> shown = QuietMessages().Shown();
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    Expect(files == 1, "files beside the output");
    if (!written) {
      // Refused: a message, and the old file as it was.
      Expect(!shown.empty() && shown.back().icon == platform::Icon::Exclamation, "refusal");
      CheckRefused(path);
    } else {
      CheckWritten(path, shown);
    }
    std::filesystem::remove(path);
    ResetTranslationBuffer();
    ResetConversionSettings();
    Forget();
  }

 private:
  static std::string ReadFileBytes(const std::string& path) {
    return platform::ReadFileBytes(path).value_or(std::string("\0", 1));
  }

  void Build() {
    ResetTranslationBuffer();
    ResetConversionSettings();
    extension_ = type_.extensions[in_.Below(type_.extensions.size())];
    ReprojectionFlag = in_.Flag();
    ConversionSettings.ComputeLatLong = in_.Flag();
    ConversionSettings.ComputeScaleFactor = in_.Flag();
    ConversionSettings.ComputeConvergence = in_.Flag();

    static const std::string_view kSystems[] = {
        "",     "SPC83 - State Plane NAD 83", "WISCRS - Wisconsin County",
        "WCCS", kGeographicCoordinateSystem,  "UTM"};
    static const std::string_view kZones[] = {"", "0401 - California I", "Dane - Dane County",
                                              "17N", "- none"};
    static const std::string_view kAngular[] = {kAngleFormatDMS, kAngleFormatPackedDMS,
                                                kAngleFormatDecimalDegrees, kAngleFormatDM};
    FileHeader& header = OutputHeader;
    header.ProjectLine = in_.Flag() ? "PR:" + in_.Text() : Line(in_);
    if (in_.Flag()) header.ProjectLine.clear();
    header.HeaderLines = Lines(in_);
    header.HeaderPointLines = Lines(in_);
    static const std::string_view kTypes[] = {
        "", kKovaControlFilesLabel, kKovaPointsAndChainsFilesLabel, kKovaProjectFilesLabel};
    header.HeaderPointLinesType = OneOf(in_, kTypes);
    CoordinateReference& reference = header.Reference;
    reference.CoordinateSystem = in_.Flag() ? std::string(OneOf(in_, kSystems)) : in_.Text();
    reference.Zone = in_.Flag() ? std::string(OneOf(in_, kZones)) : in_.Text();
    reference.HorizontalDatum = in_.Text(3);
    reference.VerticalDatum = in_.Flag() ? "None" : in_.Text(3);
    reference.HorizontalUnits = in_.Flag() ? OneOf(in_, kAngular) : Length();
    reference.VerticalUnits = Length();

    for (std::size_t k = in_.Below(4); k > 0 && !in_.Empty(); --k) OutputPoints.push_back(Point());
    for (std::size_t k = in_.Below(3); k > 0 && !in_.Empty(); --k) OutputChains.push_back(Chain());
  }

  std::string Length() {
    static const std::string_view kLengths[] = {"", kUnitMeters, kUnitUSSurveyFeet,
                                                kUnitInternationalFeet};
    return std::string(OneOf(in_, kLengths));
  }

  // A value a survey holds (absent, or of no more than 15 figures), or, when
  // `hostile`, any value at all.
  double Value(bool hostile) {
    const double value = in_.Number();
    if (hostile || (std::isfinite(value) && std::fabs(value) <= 1e15)) return value;
    return NoValue;
  }

  // A point whose every part may be hostile would nearly always be refused: a
  // byte says which parts are, so that most points reach the reader too.
  SurveyPoint Point() {
    const CoordinateReference& reference = OutputHeader.Reference;
    const std::uint8_t hostile = in_.Byte();
    const bool hostileNumbers = (hostile & 1) != 0;
    SurveyPoint p;
    p.Name = in_.Text(3);
    if ((hostile & 2) == 0) p.Name = p.Name.view().substr(0, kKovaNameWidth);
    p.Geometry = in_.Flag() ? std::string("P") : in_.Text(2);
    p.Class = in_.Text(2);
    p.FeatureCode = in_.Text(2);
    p.GroupNumber = in_.Text(2);
    p.Group = in_.Flag() ? std::string() : in_.Text(2);
    p.DescriptionLines = Lines(in_);
    p.ExtraLines = Lines(in_);
    p.Northing = Value(hostileNumbers);
    p.Easting = Value(hostileNumbers);
    p.Elevation = Value(hostileNumbers);
    p.NorthingError = static_cast<float>(Value(hostileNumbers));
    p.EastingError = static_cast<float>(Value(hostileNumbers));
    p.HeightError = static_cast<float>(Value(hostileNumbers));
    p.IsGeographic = in_.Flag();
    p.PendingOutput = in_.Flag();
    p.HorizontalControl = in_.Flag();
    p.VerticalControl = in_.Flag();
    p.Latitude = Value(hostileNumbers);
    p.Longitude = Value(hostileNumbers);
    p.EllipsoidHeight = Value(hostileNumbers);
    p.GeoidHeight = Value(hostileNumbers);
    p.GeoidModel = in_.Text(1);
    p.ConvergenceAngle = Value(hostileNumbers);
    p.ScaleFactor = Value(hostileNumbers);
    p.FileSource = in_.Text(1);
    // A point's units are most often the file's.
    p.HorizontalUnits = in_.Flag() ? UnitName(reference.HorizontalUnits) : UnitName(Length());
    p.VerticalUnits = in_.Flag() ? UnitName(reference.VerticalUnits) : UnitName(Length());
    static const std::string_view kNorthSouth[] = {"N", "S"};
    static const std::string_view kEastWest[] = {"W", "E", "-W"};
    p.LatitudeDirection = OneOf(in_, kNorthSouth);
    p.LongitudeDirection = OneOf(in_, kEastWest);
    p.ActivityCode = in_.Flag() ? std::string("OS") : in_.Text(2);
    return p;
  }

  ChainRecord Chain() {
    ChainRecord c;
    c.ChainName = in_.Text(2);
    c.Class = in_.Text(2);
    c.Group = in_.Text(2);
    c.FeatureCode = in_.Text(2);
    c.DescriptionLines = Lines(in_);
    c.FigureCode = in_.Text(2);
    if (in_.Flag()) {
      // Point names, often more than a line holds.
      c.PointListLines = "PL:";
      for (std::size_t k = in_.Below(40); k > 0 && !in_.Empty(); --k) {
        c.PointListLines += in_.Text(2);
        if (k > 1) c.PointListLines += ',';
      }
    } else {
      c.PointListLines = Lines(in_);
    }
    c.ChainNumberLines = Lines(in_);
    c.ExtraLines = Lines(in_);
    c.Keep = in_.Flag();
    c.FileSource = in_.Text(1);
    c.Attribute = in_.Text(1);
    return c;
  }

  void CheckWritten(const std::string& path,
                    const std::vector<platform::MessageBoxRequest>& shown) {
    // No line begins with a mark: every reader would skip it.
    const std::string bytes = ReadFileBytes(path);
    Expect(!bytes.starts_with(kMark) &&
               bytes.find(std::string("\n") + std::string(kMark)) == std::string::npos,
           "mark at a line start");
    Expect(bytes.ends_with(kCrLf), "last line end");

    Expectation expected = Expected();
    // The notice of the angle format, then one note of the texts changed.
    std::size_t at = 0;
    const std::string& horizontal = OutputHeader.Reference.HorizontalUnits;
    if (ReprojectionFlag && horizontal.starts_with("DDD") && horizontal != kAngleFormatPackedDMS) {
      Expect(at < shown.size() && shown[at].title == "Angle Format", "angle format notice");
      ++at;
    }
    if (expected.changed > 0) {
      Expect(at < shown.size() && shown[at].title == "Texts Changed", "texts changed told");
      const std::string count =
          expected.changed == 1
              ? std::string("but one text ")
              : "but " + platform::FormatInteger(static_cast<std::int64_t>(expected.changed)) +
                    " texts ";
      Expect(shown[at].text.find(count) != std::string::npos, "texts changed counted",
             expected.changed);
      ++at;
    }
    Expect(at == shown.size(), "messages of a write");

    Forget();
    ClearInputSide();
    Expect(type_.read(path), "read back");
    Expect(QuietMessages().Shown().empty(), "messages of the read");
    Compare(expected);
  }

  struct Expectation {
    FileHeader header;
    std::vector<SurveyPoint> points;
    std::vector<ChainRecord> chains;
    std::size_t changed = 0;
  };

  // Which records carrying conversion results go out.
  struct Flags {
    bool latLong = true;
    bool scaleFactor = true;
    bool convergence = true;
  };

  Expectation Expected() const {
    Expectation e;
    const FileHeader& header = OutputHeader;
    const CoordinateReference& reference = header.Reference;
    const bool control = type_.kind == KovaFileKind::Control;
    const bool pac = type_.kind == KovaFileKind::PointsAndChains;
    const bool project = type_.kind == KovaFileKind::Project;

    Flags flags;
    if (ReprojectionFlag) {
      flags.latLong = ConversionSettings.ComputeLatLong;
      flags.scaleFactor = ConversionSettings.ComputeScaleFactor;
      flags.convergence = ConversionSettings.ComputeConvergence;
    }
    if (project && reference.CoordinateSystem == kGeographicCoordinateSystem) flags.latLong = true;
    const std::string fileUnit = reference.HorizontalUnits.starts_with("DDD")
                                     ? reference.VerticalUnits
                                     : reference.HorizontalUnits;

    // The header: the project line, or one among the header lines when it has none.
    const std::vector<std::string> projectLine = AsWritten(header.ProjectLine, e.changed);
    std::vector<std::string> headerLines = AsWritten(header.HeaderLines, e.changed);
    if (!projectLine.empty()) {
      e.header.ProjectLine = projectLine.front();
    } else {
      for (auto line = headerLines.begin(); line != headerLines.end(); ++line) {
        if (KovaTagOf(*line) != KovaTag::PR) continue;
        e.header.ProjectLine = *line;
        headerLines.erase(line);
        break;
      }
    }
    const std::string system = CodeOf(reference.CoordinateSystem);
    const std::size_t dash = reference.Zone.find('-');
    if (dash != std::string::npos && (system == "WISCRS" || system == "WCCS")) {
      const std::string county(
          platform::TrimSpaces(std::string_view(reference.Zone).substr(dash + 1)));
      if (!county.empty()) headerLines.push_back("CO:" + county);
    }
    headerLines.push_back("VR:" + TrimmedEnd(platform::AppTitleWithVersion()));
    headerLines.push_back("DT:" + std::string(kFileDate));
    e.header.HeaderLines = Joined(headerLines);
    const char* ownLabel = pac ? kKovaPointsAndChainsFilesLabel : kKovaProjectFilesLabel;
    if (!control && header.HeaderPointLinesType == ownLabel) {
      e.header.HeaderPointLines = Joined(AsWritten(header.HeaderPointLines, e.changed));
      if (!e.header.HeaderPointLines.empty()) e.header.HeaderPointLinesType = ownLabel;
    }
    CoordinateReference& back = e.header.Reference;
    back.CoordinateSystem = TrimmedEnd(system);
    back.Zone = TrimmedEnd(CodeOf(reference.Zone));
    back.HorizontalDatum = TrimmedEnd(reference.HorizontalDatum);
    back.VerticalDatum =
        reference.VerticalDatum == "None" ? "" : TrimmedEnd(reference.VerticalDatum);
    back.HorizontalUnits = back.VerticalUnits = fileUnit;

    const auto inFileUnit = [&fileUnit](double value, std::string_view units) {
      return Distances_IS_Unit(fileUnit) ? Distances_CONVERT_Units(value, units, fileUnit) : value;
    };
    const auto fixed = [](double value, int decimals) {
      return platform::ParseNumber(platform::FormatFixed(value, decimals)).value_or(NAN);
    };
    const auto angle = [](double radians, int decimals) {
      if (IsNoValue(radians)) return NoValue;
      return ReadPlainPackedDMS(Angles_FORMAT_PackedDMS(radians, decimals)).value_or(NAN);
    };
    const std::string horizontalDatum = TrimmedEnd(reference.HorizontalDatum);
    const std::string verticalDatum =
        reference.VerticalDatum == "None" ? "" : TrimmedEnd(reference.VerticalDatum);

    for (const SurveyPoint& p : OutputPoints) {
      SurveyPoint b;
      b.Name = TrimmedEnd(p.Name);
      if (!control && !p.Geometry.empty()) b.Geometry = TrimmedEnd(p.Geometry);
      b.Class = TrimmedEnd(p.Class);
      b.FeatureCode = TrimmedEnd(p.FeatureCode);
      b.Group = TrimmedEnd(!p.Group.empty() || !pac ? p.Group.view() : p.GroupNumber.view());
      if (project) b.ActivityCode = TrimmedEnd(p.ActivityCode);

      // A station's own datums: left out where the header says the same, else a comment.
      TwoFields lines;
      for (const std::string_view field : {p.DescriptionLines.view(), p.ExtraLines.view()}) {
        std::vector<std::string> written;
        for (std::string& line : AsWritten(field, e.changed)) {
          const KovaTag tag = KovaTagOf(line);
          if (tag == KovaTag::HD || tag == KovaTag::VD) {
            const std::string datum = line.substr(3);
            if (datum == (tag == KovaTag::HD ? horizontalDatum : verticalDatum)) continue;
            line = TrimmedEnd(
                (tag == KovaTag::HD ? "CM:HORIZONTAL DATUM = " : "CM:VERTICAL DATUM = ") + datum);
          }
          written.push_back(line);
        }
        SplitByTag(written, KovaTag::PD, lines);
      }
      b.DescriptionLines = Joined(lines.description);
      b.ExtraLines = Joined(lines.other);

      const bool knownPlane = control || (project && p.HorizontalControl);
      const bool knownHeight = control || (project && p.VerticalControl);
      const double elevation = fixed(inFileUnit(p.Elevation, p.VerticalUnits), 4);
      if (!p.IsGeographic) {
        b.Northing = fixed(inFileUnit(p.Northing, p.HorizontalUnits), 4);
        b.Easting = fixed(inFileUnit(p.Easting, p.HorizontalUnits), 4);
        b.Elevation = elevation;
        b.HorizontalControl = knownPlane;
        b.VerticalControl = knownHeight;
      } else if (control) {
        if (!IsNoValue(p.Elevation)) {
          b.Elevation = elevation;
          b.VerticalControl = true;
        }
      } else {
        b.HorizontalControl = knownPlane;
        b.VerticalControl = knownHeight;
        if (!IsNoValue(p.Elevation)) b.Elevation = elevation;
      }
      if (flags.latLong) {
        b.Latitude = angle(Angles_CONVERT_Direction(p.Latitude, p.LatitudeDirection, "N"), 5);
        b.Longitude = angle(Angles_CONVERT_Direction(p.Longitude, p.LongitudeDirection, "W"), 5);
      }
      if (!IsNoValue(p.EllipsoidHeight)) {
        b.EllipsoidHeight = fixed(inFileUnit(p.EllipsoidHeight, p.VerticalUnits), 3);
      }
      if (!IsNoValue(p.GeoidHeight)) {
        b.GeoidHeight = fixed(inFileUnit(p.GeoidHeight, p.VerticalUnits), 3);
      }
      if (flags.scaleFactor && !IsNoValue(p.ScaleFactor)) b.ScaleFactor = fixed(p.ScaleFactor, 8);
      if (flags.convergence) b.ConvergenceAngle = angle(p.ConvergenceAngle, 1);
      const auto error = [&](float value, std::string_view units) {
        if (IsNoValue(value)) return NoValueSingle;
        return static_cast<float>(fixed(inFileUnit(static_cast<double>(value), units), 4));
      };
      b.NorthingError = error(p.NorthingError, p.HorizontalUnits);
      b.EastingError = error(p.EastingError, p.HorizontalUnits);
      b.HeightError = error(p.HeightError, p.VerticalUnits);
      b.HorizontalUnits = b.VerticalUnits = UnitName(fileUnit);
      e.points.push_back(std::move(b));
    }
    // A file without points reads back as one empty point.
    if (e.points.empty()) {
      SurveyPoint empty;
      empty.HorizontalUnits = empty.VerticalUnits = UnitName(fileUnit);
      e.points.push_back(std::move(empty));
    }

    if (control) return e;
    for (const ChainRecord& c : OutputChains) {
      ChainRecord b;
      b.Class = TrimmedEnd(c.Class);
      b.Group = TrimmedEnd(c.Group);
      b.FeatureCode = TrimmedEnd(c.FeatureCode);
      b.FigureCode = TrimmedEnd(c.FigureCode);
      TwoFields lines;
      SplitByTag(AsWritten(c.DescriptionLines, e.changed), KovaTag::CD, lines);
      const std::string pointList =
          c.PointListLines.empty() ? std::string() : KOVAFiles_WRAP_PointList(c.PointListLines);
      b.PointListLines = Joined(AsWritten(pointList, e.changed));
      b.ChainNumberLines = Joined(AsWritten(c.ChainNumberLines, e.changed));
      SplitByTag(AsWritten(c.ExtraLines, e.changed), KovaTag::CD, lines);
      b.DescriptionLines = Joined(lines.description);
      b.ExtraLines = Joined(lines.other);
      b.Keep = true;
      e.chains.push_back(std::move(b));
    }
    return e;
  }

  static void Compare(const Expectation& e) {
    const FileHeader& h = InputHeader;
    ExpectText(h.ProjectLine, e.header.ProjectLine, "project line");
    ExpectText(h.HeaderLines, e.header.HeaderLines, "header lines");
    ExpectText(h.HeaderPointLines, e.header.HeaderPointLines, "header point lines");
    Expect(h.HeaderPointLinesType == e.header.HeaderPointLinesType, "header point lines type");
    Expect(h.Reference.CoordinateSystem == e.header.Reference.CoordinateSystem,
           "coordinate system");
    Expect(h.Reference.Zone == e.header.Reference.Zone, "zone");
    Expect(h.Reference.HorizontalDatum == e.header.Reference.HorizontalDatum, "horizontal datum");
    Expect(h.Reference.VerticalDatum == e.header.Reference.VerticalDatum, "vertical datum");
    Expect(h.Reference.HorizontalUnits == e.header.Reference.HorizontalUnits, "horizontal units");
    Expect(h.Reference.VerticalUnits == e.header.Reference.VerticalUnits, "vertical units");

    Expect(InputPoints.size() == e.points.size(), "point count", InputPoints.size());
    for (std::size_t k = 0; k < e.points.size(); ++k) {
      const SurveyPoint& b = InputPoints[k];
      const SurveyPoint& x = e.points[k];
      ExpectText(b.Name, x.Name, "name", k);
      Expect(b.Geometry == x.Geometry, "geometry", k);
      Expect(b.Class == x.Class, "class", k);
      Expect(b.FeatureCode == x.FeatureCode, "feature code", k);
      Expect(b.GroupNumber == x.GroupNumber, "group number", k);
      Expect(b.Group == x.Group, "group", k);
      Expect(b.ActivityCode == x.ActivityCode, "activity code", k);
      ExpectText(b.DescriptionLines, x.DescriptionLines, "description lines", k);
      ExpectText(b.ExtraLines, x.ExtraLines, "extra lines", k);
      Expect(SameNumber(b.Northing, x.Northing), "northing", k);
      Expect(SameNumber(b.Easting, x.Easting), "easting", k);
      Expect(SameNumber(b.Elevation, x.Elevation), "elevation", k);
      Expect(SameNumber(b.NorthingError, x.NorthingError), "northing error", k);
      Expect(SameNumber(b.EastingError, x.EastingError), "easting error", k);
      Expect(SameNumber(b.HeightError, x.HeightError), "height error", k);
      Expect(SameNumber(b.Latitude, x.Latitude), "latitude", k);
      Expect(SameNumber(b.Longitude, x.Longitude), "longitude", k);
      Expect(SameNumber(b.EllipsoidHeight, x.EllipsoidHeight), "ellipsoid height", k);
      Expect(SameNumber(b.GeoidHeight, x.GeoidHeight), "geoid height", k);
      Expect(SameNumber(b.ConvergenceAngle, x.ConvergenceAngle), "convergence", k);
      Expect(SameNumber(b.ScaleFactor, x.ScaleFactor), "scale factor", k);
      Expect(b.HorizontalControl == x.HorizontalControl, "horizontal control", k);
      Expect(b.VerticalControl == x.VerticalControl, "vertical control", k);
      Expect(b.IsGeographic == x.IsGeographic && b.PendingOutput == x.PendingOutput, "flags", k);
      Expect(b.GeoidModel == x.GeoidModel && b.FileSource == x.FileSource, "texts not held", k);
      Expect(b.HorizontalUnits == x.HorizontalUnits, "point horizontal units", k);
      Expect(b.VerticalUnits == x.VerticalUnits, "point vertical units", k);
      Expect(b.LatitudeDirection == x.LatitudeDirection &&
                 b.LongitudeDirection == x.LongitudeDirection,
             "directions", k);
    }

    Expect(InputChains.size() == e.chains.size(), "chain count", InputChains.size());
    for (std::size_t k = 0; k < e.chains.size(); ++k) {
      const ChainRecord& b = InputChains[k];
      const ChainRecord& x = e.chains[k];
      Expect(
          b.ChainName == x.ChainName && b.Attribute == x.Attribute && b.FileSource == x.FileSource,
          "chain texts not held", k);
      Expect(b.Class == x.Class, "chain class", k);
      Expect(b.Group == x.Group, "chain group", k);
      Expect(b.FeatureCode == x.FeatureCode, "chain feature code", k);
      Expect(b.FigureCode == x.FigureCode, "chain figure code", k);
      ExpectText(b.DescriptionLines, x.DescriptionLines, "chain description lines", k);
      ExpectText(b.PointListLines, x.PointListLines, "chain point list", k);
      ExpectText(b.ChainNumberLines, x.ChainNumberLines, "chain numbers", k);
      ExpectText(b.ExtraLines, x.ExtraLines, "chain extra lines", k);
      Expect(b.Keep == x.Keep, "chain kept", k);
    }
  }

  const KovaRoundTrip& type_;
  HostileTexts in_;
  std::string_view extension_;
};

}  // namespace kova_round_trip

inline void RoundTripKova(const KovaRoundTrip& type, const std::uint8_t* data, std::size_t size) {
  QuietMessages();
  // The writers date the files they write: one date, so that the header reads back
  // as it is known to be written.
  FixedDate();
  kova_round_trip::Case(type, Bytes(data, size)).Run();
}

}  // namespace marquill::fuzz
