#pragma once
// Round trips through the KOVA writers.  The fuzzer's bytes choose a translation
// buffer as hard on a writer as any file can make it (hostile_texts.h: every tag
// of the tag dictionary at the start of a line, marks, blanks, tabs, long texts;
// numbers of every kind); the writer of the type writes it over an old file.
//
// A model of the file type, written here from the file layout and the reader's
// rules and apart from the writer, says beforehand what must become of the list:
// either the reasons the writer must refuse it (a value its reader would refuse
// or read otherwise, a carried line its reader would take as a record of its own
// or keep elsewhere, a point name wider than its field, an activity code that
// would open another block), or the header, points and chains that must come
// back, every text exactly, with the one notice of the texts that went out
// changed, naming each record they belong to.  A refusal must give one of the
// model's reasons and leave the old file as it was; a written file must read back
// without a word as the model says.  What a type cannot hold is listed in
// ROUND_TRIPS.md.  Any difference aborts, naming the field.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/hostile_texts.h"
#include "fuzz/notice_model.h"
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
  for (const char c : text.substr(0, 400)) {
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

// Values a record of the readers may hold: numbers, packed angles and what only
// looks like one ("45.7" has 70 minutes), ends of the ranges.
constexpr std::string_view kValueShapes[] = {
    "45.3015", "359.59599999", "45.7",  "12.3099", "1.5e5",  "1e5",       " 12.3045 ",
    "-0",      ".5",           "1e308", "3.5e38",  "-99999", "123456789", "6000999.000"};

// ---------------------------------------------------------------------------
// The file type as its layout and its reader's rules give it, written here apart
// from the program's own lookups.

// The records the readers tell apart by the first three characters of a line.
// clang-format off
enum class Tag {
  Other,
  PR, AC, PN, LT, LG, CA, SX, SY, SZ, HE, HG, SF, PD, GM, FE, GR, CL,
  CS, ZN, HD, VD, UL, XC, YC, ZC, XX, YY, ZZ, BG, EG, CP, CD, FG, PL, CH,
};
// clang-format on

struct TagName {
  std::string_view name;
  Tag tag;
};
inline constexpr TagName kReaderTags[] = {
    {"PR:", Tag::PR}, {"AC:", Tag::AC}, {"PN:", Tag::PN}, {"LT:", Tag::LT}, {"LG:", Tag::LG},
    {"CA:", Tag::CA}, {"SX:", Tag::SX}, {"SY:", Tag::SY}, {"SZ:", Tag::SZ}, {"HE:", Tag::HE},
    {"HG:", Tag::HG}, {"SF:", Tag::SF}, {"PD:", Tag::PD}, {"GM:", Tag::GM}, {"FE:", Tag::FE},
    {"GR:", Tag::GR}, {"CL:", Tag::CL}, {"CS:", Tag::CS}, {"ZN:", Tag::ZN}, {"HD:", Tag::HD},
    {"VD:", Tag::VD}, {"UL:", Tag::UL}, {"XC:", Tag::XC}, {"YC:", Tag::YC}, {"ZC:", Tag::ZC},
    {"XX:", Tag::XX}, {"YY:", Tag::YY}, {"ZZ:", Tag::ZZ}, {"BG:", Tag::BG}, {"EG:", Tag::EG},
    {"CP:", Tag::CP}, {"CD:", Tag::CD}, {"FG:", Tag::FG}, {"PL:", Tag::PL}, {"CH:", Tag::CH},
};

inline Tag TagOf(std::string_view line) {
  if (line.size() < 3) return Tag::Other;
  for (const TagName& known : kReaderTags) {
    if (line.substr(0, 3) == known.name) return known.tag;
  }
  return Tag::Other;
}

// Where the reader is when a line goes out: in the header block, in a chain block
// or in a point's.
enum class Block { Header, Point, Chain };

// Where the reader keeps a line whole; `Placed`: it takes the record's value into
// a field of its own, acts on it or drops it, and the line as such is gone.
enum class Kept {
  Placed,
  ProjectLine,
  HeaderLines,
  HeaderPointLines,
  PointDescription,
  PointExtra,
  ChainDescription,
  ChainPointList,
  ChainNumbers,
  ChainExtra,
};

// A point record in the header block of a points-and-chains or project file: the
// next "AC:" starts its point afresh, so the reader keeps it with the header.
inline bool PointRecordOfAHeader(KovaFileKind kind, Tag tag) {
  switch (tag) {
    case Tag::PN:
    case Tag::LT:
    case Tag::LG:
    case Tag::CA:
    case Tag::SX:
    case Tag::SY:
    case Tag::SZ:
    case Tag::HE:
    case Tag::HG:
    case Tag::SF:
    case Tag::PD:
    case Tag::GM:
    case Tag::FE:
    case Tag::GR:
    case Tag::CL:
    case Tag::XX:
    case Tag::YY:
    case Tag::ZZ:
      return true;
    case Tag::XC:
    case Tag::YC:
    case Tag::ZC:
      // An error in a points-and-chains file wherever it stands.
      return kind != KovaFileKind::PointsAndChains;
    default:
      return false;
  }
}

inline Kept KeptAs(KovaFileKind kind, Block block, Tag tag) {
  const bool chainList = kind != KovaFileKind::Control;
  // What no field takes stays with the block it stands in.
  const Kept own = block == Block::Header  ? Kept::HeaderLines
                   : block == Block::Chain ? Kept::ChainExtra
                                           : Kept::PointExtra;
  if (tag == Tag::Other) return own;
  if (tag == Tag::PR) return Kept::ProjectLine;
  if (block == Block::Header && chainList && PointRecordOfAHeader(kind, tag)) {
    return Kept::HeaderPointLines;
  }
  if (tag == Tag::PD) return Kept::PointDescription;
  switch (tag) {
    case Tag::BG:
    case Tag::EG:
    case Tag::CP:
      // A control file has no chain list: they are lines like any other there.
      return chainList ? Kept::Placed : own;
    case Tag::CD:
    case Tag::FG:
    case Tag::PL:
    case Tag::CH:
      // Outside a chain block there is no chain to take them.
      if (!chainList || block != Block::Chain) return own;
      return tag == Tag::CD   ? Kept::ChainDescription
             : tag == Tag::PL ? Kept::ChainPointList
             : tag == Tag::CH ? Kept::ChainNumbers
                              : Kept::Placed;
    default:
      return Kept::Placed;
  }
}

// The reader's words for a record whose value it refuses, whatever block it stands in.
inline const char* ValueRefused(KovaFileKind kind, Tag tag, std::string_view value) {
  const std::optional<double> number = platform::ParseNumber(value);
  const auto numeric = [&number](const char* words) { return number ? nullptr : words; };
  const bool control = kind == KovaFileKind::Control;
  const bool pointsAndChains = kind == KovaFileKind::PointsAndChains;
  switch (tag) {
    case Tag::PN:
      return value.size() > 8 ? "Point Name can not exceeed 8 characters." : nullptr;
    case Tag::LT:
      return numeric("Latitude must be numeric.");
    case Tag::LG:
      return numeric("Longitude must be numeric.");
    case Tag::CA:
      return numeric("Convergance Angle must be numeric.");
    case Tag::SX:
    case Tag::SY:
    case Tag::SZ:
      // Error estimates are single precision.
      if (number && std::fabs(*number) <= FLT_MAX) return nullptr;
      return tag == Tag::SX   ? "Easting Error Estimate must be numeric."
             : tag == Tag::SY ? "Northing Error Estimate must be numeric."
                              : "Elevation Error Estimate must be numeric.";
    case Tag::HE:
      return numeric("Ellipsoid Height must be numeric.");
    case Tag::HG:
      return numeric("Geoid Height must be numeric.");
    case Tag::SF:
      return numeric("Scale Factor must be numeric.");
    case Tag::XC:
    case Tag::YC:
    case Tag::ZC:
      if (pointsAndChains) {
        return "An KOVA Points and Chains File can not contain control coordinates.";
      }
      break;
    case Tag::XX:
    case Tag::YY:
    case Tag::ZZ:
      if (control) return "An KOVA Control File can not contain computed coordinates.";
      break;
    default:
      return nullptr;
  }
  return numeric(tag == Tag::XC || tag == Tag::XX   ? "Easting Coordinate must be numeric."
                 : tag == Tag::YC || tag == Tag::YY ? "Northing Coordinate must be numeric."
                                                    : "Elevation Coordinate must be numeric.");
}

// A place where carried lines go out, and what the reader must keep them as there.
// A point's description and its other lines are both its carried lines, and so
// are a chain's: a line that goes out among the one and comes back among the
// other loses nothing.
struct Place {
  Block block;
  Kept as;
  Kept orAs;
};
constexpr Place kProjectLinePlace{Block::Point, Kept::ProjectLine, Kept::ProjectLine};
constexpr Place kHeaderLinesPlace{Block::Header, Kept::HeaderLines, Kept::HeaderLines};
constexpr Place kHeaderPointLinesPlace{Block::Header, Kept::HeaderPointLines,
                                       Kept::HeaderPointLines};
constexpr Place kPointLinesPlace{Block::Point, Kept::PointDescription, Kept::PointExtra};
constexpr Place kChainLinesPlace{Block::Chain, Kept::ChainDescription, Kept::ChainExtra};
constexpr Place kPointListPlace{Block::Chain, Kept::ChainPointList, Kept::ChainPointList};
constexpr Place kChainNumbersPlace{Block::Chain, Kept::ChainNumbers, Kept::ChainNumbers};

// A text as the writers' messages show it, as the notice does.
inline std::string Shown(std::string_view text) {
  return NoticeModel::Shown(text);
}

inline const char* FileSubject(KovaFileKind kind) {
  return kind == KovaFileKind::Control           ? "An KOVA Control File"
         : kind == KovaFileKind::PointsAndChains ? "An KOVA Points and Chains File"
                                                 : "An KOVA File";
}

// How a refusal tells of a line its reader would not keep where it stands.
inline std::string Misplaced(KovaFileKind kind, std::string_view line) {
  return ".\r\n" + std::string(FileSubject(kind)) + " can not carry the line '" + Shown(line) +
         "' there: it would not be read back as it is.";
}

// Why a carried line (blanks at its end removed) refuses the file, after the
// record it belongs to: the reader would refuse its value, or not keep it whole
// at its place.  Nothing when the reader keeps it there.
inline std::optional<std::string> LineRefused(KovaFileKind kind, const Place& place,
                                              std::string_view line) {
  const Tag tag = TagOf(line);
  const std::string_view value = line.size() > 3 ? line.substr(3) : std::string_view{};
  if (const char* words = ValueRefused(kind, tag, value)) {
    return ", on the line '" + Shown(line) + "'.\r\n" + words;
  }
  const Kept kept = KeptAs(kind, place.block, tag);
  if (kept == place.as || kept == place.orAs) return std::nullopt;
  return Misplaced(kind, line);
}

// The packed angle form "DDD.MMSSssss" as the reader takes it whole: a sign, up
// to 15 figures of degrees, a point, two of minutes, two of seconds and their
// decimals, no more than 17 figures after the point, minutes and seconds below 60.
inline bool PlainPacked(std::string_view text) {
  const auto digits = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || point == start || point - start > 15) return false;
  const std::string_view after = text.substr(point + 1);
  if (!digits(text.substr(start, point - start)) || !digits(after) || after.size() > 17) {
    return false;
  }
  if (after.size() >= 2 && after.substr(0, 2) > "59") return false;
  if (after.size() == 1 && after[0] > '5') return false;
  return after.size() < 4 || after.substr(2, 2) < "60";
}

// A chain's point list laid out in lines of at most 80 characters: broken after
// the last comma within them, the piece without the blanks around it, every line
// but the first beginning "PL:"; a break at the end of a line goes on in the new
// line, which has its tag; where no comma allows a break the rest stays whole.
inline std::string PointListLaidOut(std::string_view list) {
  constexpr std::size_t kWidth = 80;
  if (list.size() <= kWidth) return std::string(list);
  std::string laidOut;
  std::string rest(list);
  bool broken = false;
  while (rest.size() > kWidth) {
    const std::size_t comma = rest.substr(0, kWidth).rfind(',');
    if (comma == std::string::npos) break;
    if (broken) laidOut += kCrLf;
    laidOut += platform::TrimSpaces(std::string_view(rest).substr(0, comma + 1));
    std::string_view after = platform::TrimSpaces(std::string_view(rest).substr(comma + 1));
    while (after.starts_with("\r\nPL:")) after = platform::TrimSpaces(after.substr(5));
    rest = "PL:" + std::string(after);
    broken = true;
  }
  if (!broken) return std::string(list);
  return laidOut + std::string(kCrLf) + rest;
}

// Why a carried line went out changed, in the notice's words.
constexpr std::string_view kMarksDropped =
    "a line was written without the UTF-8 marks at its start, which are skipped there when a "
    "KOVA file is read";
constexpr std::string_view kOneProjectLine =
    "a line was left out, since a KOVA file keeps one project line (\"PR:\"): the last";
constexpr std::string_view kMarksLineLeftOut =
    "a line of nothing but UTF-8 marks and blanks was left out, since a KOVA file can hold no "
    "blank line";

// What names a chain in the notice: the value of its first chain-number line, as
// the file has it; else the name its own file gave it; else nothing, and the
// notice names it by its place in the list.
inline std::string ChainNoticeName(const ChainRecord& chain) {
  for (const std::string& line : platform::SplitLines(chain.ChainNumberLines)) {
    const std::string_view record = platform::TrimEndSpaces(platform::WithoutLeadingMarks(line));
    if (record.size() > 3 && TagOf(record) == Tag::CH) return std::string(record.substr(3));
  }
  return chain.ChainName;
}

// ---------------------------------------------------------------------------

template <std::size_t N>
std::string_view OneOf(HostileTexts& in, const std::string_view (&choices)[N]) {
  return choices[in.Below(N)];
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

// Whose carried lines go out, as the notice must name them: the header, or a
// point or a chain by its place in its list, with the name the notice shows.
struct Whose {
  NoticeModel::Kind kind;
  std::size_t record;
  std::string name;
};

// What the model says of one list.
struct Model {
  Refusals refusals;
  NoticeModel notice;  // the notes the writer must give, in its order
  // Angles of a header block's point records that are numbers but not packed
  // angles the reader takes whole ("LT:45.7"): the reader keeps the line and
  // hands the value to the angle parser, which may tell of it as it did when the
  // line was first read.
  std::vector<std::string> angleComplaints;
  FileHeader header;
  std::vector<SurveyPoint> points;
  std::vector<ChainRecord> chains;
};

class Case {
 public:
  Case(const KovaRoundTrip& type, std::string_view bytes) : type_(type), in_(bytes, kKovaPieces) {}

  void Run() {
    Build();
    const std::string folder = Folder().File("out");
    std::filesystem::create_directories(folder);
    const std::string path = OldOutputAt("out/OUT." + std::string(extension_));
    Model model = ModelOf();
    Forget();
    const bool written = type_.write(path);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    Expect(files == 1, "files beside the output");
    PastTheAngleFormatNotice();
    CheckOutcome(written, path, model.refusals);
    if (written) {
      CheckWritten(path, model);
    } else {
      const auto& shown = QuietMessages().Shown();
      Expect(shown.size() == 1 && shown[0].icon == platform::Icon::Exclamation,
             "the boxes of a refusal");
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

  // A carried line whose own tag where it goes out is `own`.  As a rule a tame
  // one: its own tag, or blanks (which must come back as they were); as often as
  // the list's hostility says (`hostility_` in eighths), one that begins with a
  // tag of the dictionary, one the KOVA readers tell apart, or anything.  Either
  // may begin with UTF-8 marks.
  std::string Line(std::string_view own) {
    const std::span<const RecordTag> tags = RecordTagDictionary();
    const std::uint8_t start = in_.Byte();
    std::string line;
    if ((start & 0xC0) == 0xC0) {
      line = kMark;
      if ((start & 0x20) != 0) line += kMark;
    }
    const unsigned choice = (start >> 3) & 3;
    if ((start & 7) < hostility_) {
      if (choice == 0) line += tags[in_.Below(tags.size())].Tag;
      if (choice == 1) {
        line += kReaderTags[in_.Below(std::size(kReaderTags))].name;
        if ((start & 0x20) == 0) line += kValueShapes[in_.Below(std::size(kValueShapes))];
      }
    } else if (choice == 0) {
      line.append(1 + in_.Below(3), ' ');
    } else {
      line += own;
    }
    line += in_.Text();
    return line;
  }

  // Carried lines, CR LF-joined as the records keep them.
  std::string Lines(std::string_view own, std::size_t maxLines = 4) {
    std::string lines;
    const std::size_t count = in_.Below(maxLines + 1);
    for (std::size_t k = 0; k < count && !in_.Empty(); ++k) {
      if (k > 0) lines += kCrLf;
      lines += Line(own);
    }
    return lines;
  }

  void Build() {
    ResetTranslationBuffer();
    ResetConversionSettings();
    // Most lists hold a few lines that refuse the file, some none, some many.
    static constexpr unsigned kHostility[] = {0, 1, 1, 2, 4, 8};
    hostility_ = kHostility[in_.Below(std::size(kHostility))];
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
    header.ProjectLine = Line("PR:");
    if (in_.Flag()) header.ProjectLine.clear();
    header.HeaderLines = Lines("CM:");
    header.HeaderPointLines = Lines("GM:");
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

    // Most lists are short.  A long one is mostly of records like the one before
    // them but for their names (the same, none, another; for a chain one alike in
    // its first 60 characters): a reason then touches more records than the notice
    // names, and records that their names, as a message shows them, do not tell
    // apart.
    const bool longList = in_.Byte() < 64;
    const std::size_t points = longList ? 10 + in_.Below(6) : in_.Below(4);
    for (std::size_t k = 0; k < points && !in_.Empty(); ++k) {
      const bool like = longList && k > 0 && (in_.Byte() & 7) != 0;
      OutputPoints.push_back(like ? PointLike(OutputPoints.back()) : Point());
    }
    const std::size_t chains = in_.Below(longList ? 5 : 3);
    for (std::size_t k = 0; k < chains && !in_.Empty(); ++k) {
      // The first of them like a chain that holds nothing.
      const bool like = longList && (in_.Byte() & 7) != 0;
      OutputChains.push_back(!like    ? Chain()
                             : k == 0 ? ChainLike(ChainRecord{})
                                      : ChainLike(OutputChains.back()));
    }
  }

  // A point like the one before it (`last`) but for its name: the same, none or
  // another.
  SurveyPoint PointLike(const SurveyPoint& last) {
    SurveyPoint p = last;
    const std::uint8_t choice = in_.Byte();
    if ((choice & 3) == 1) p.Name = std::string();
    if ((choice & 3) >= 2) p.Name = in_.Text(2).substr(0, kKovaNameWidth);
    // Often a line whose marks go: the reason then touches this one too.
    if ((choice & 4) != 0) p.ExtraLines = std::string(kMark) + Line("CM:");
    return p;
  }

  // A chain like the one before it (`last`) but for what names it
  // in the notice: the same chain number, one alike in its first 60 characters,
  // another, or none, when its own name (the same, alike, or none: its place) does;
  // often with a line whose marks go, as a point like the one before it.
  ChainRecord ChainLike(const ChainRecord& last) {
    ChainRecord c = last;
    const std::uint8_t choice = in_.Byte();
    if ((choice & 8) != 0) c.ExtraLines = std::string(kMark) + Line("CM:");
    if ((choice & 3) == 0) return c;
    const std::string lastName = ChainNoticeName(last);
    std::string name;
    if ((choice & 4) != 0) {
      static constexpr std::string_view kLong =
          "NORTH RIGHT OF WAY LINE OF COUNTY ROAD 12, STATIONS 10 TO 40";
      name = (lastName.size() >= kLong.size() ? lastName.substr(0, kLong.size())
                                              : std::string(kLong)) +
             in_.Text(1);
    } else {
      name = in_.Text(2);
    }
    if ((choice & 3) == 1) {
      c.ChainNumberLines = "CH:" + name;
    } else {
      c.ChainNumberLines.clear();
      c.ChainName = (choice & 3) == 2 ? name : std::string();
    }
    return c;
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
    const bool hostileNumbers = (hostile & 7) == 0;
    SurveyPoint p;
    p.Name = in_.Text(3);
    if ((hostile & 0x38) != 0) p.Name = p.Name.view().substr(0, kKovaNameWidth);
    p.Geometry = in_.Flag() ? std::string("P") : in_.Text(2);
    p.Class = in_.Text(2);
    p.FeatureCode = in_.Text(2);
    p.GroupNumber = in_.Text(2);
    p.Group = in_.Flag() ? std::string() : in_.Text(2);
    p.DescriptionLines = Lines("PD:");
    p.ExtraLines = Lines("CM:");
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
    c.DescriptionLines = Lines("CD:");
    c.FigureCode = in_.Text(2);
    if (in_.Flag()) {
      // Point names, often more than a line holds.
      c.PointListLines = "PL:";
      for (std::size_t k = in_.Below(40); k > 0 && !in_.Empty(); --k) {
        c.PointListLines += in_.Text(2);
        if (k > 1) c.PointListLines += ',';
      }
    } else {
      c.PointListLines = Lines("PL:");
    }
    c.ChainNumberLines = Lines("CH:");
    c.ExtraLines = Lines("CM:");
    c.Keep = in_.Flag();
    c.FileSource = in_.Text(1);
    c.Attribute = in_.Text(1);
    return c;
  }

  // ---- The model.

  // Carried lines as they go out, blanks at their ends removed as the reader
  // removes them: split at every line end (one at the end ends a blank line), past
  // the UTF-8 marks at their start, which every reader skips there, and left out
  // when blank.  A point's own datum lines (`datums`) are left out where the
  // header gives the same datum and go out as comments otherwise.  Each line whose
  // marks went is noted for `owner` as it went out, but one that is left out as a
  // datum the header gives; a line blank as it stood is left out untold.
  std::vector<std::string> GoOut(std::string_view lines, const Whose& owner, bool datums,
                                 Model& m) const {
    std::vector<std::string> out;
    if (lines.empty()) return out;
    std::vector<std::string> split = platform::SplitLines(lines);
    if (lines.back() == '\r' || lines.back() == '\n') split.emplace_back();
    for (const std::string& line : split) {
      const std::string_view past = platform::WithoutLeadingMarks(line);
      const bool marked = past.size() != line.size();
      std::string wentOut(past);
      const std::string_view record = platform::TrimEndSpaces(past);
      if (record.empty()) {
        if (marked)
          m.notice.Note(owner.kind, owner.record, owner.name, kMarksLineLeftOut, line, {});
        continue;
      }
      const Tag tag = TagOf(record);
      if (datums && (tag == Tag::HD || tag == Tag::VD)) {
        const std::string_view datum = record.substr(3);
        if (datum == (tag == Tag::HD ? horizontalDatum_ : verticalDatum_)) continue;
        wentOut = (tag == Tag::HD ? "CM:HORIZONTAL DATUM = " : "CM:VERTICAL DATUM = ") +
                  std::string(datum);
      }
      if (marked) {
        m.notice.Note(owner.kind, owner.record, owner.name, kMarksDropped, line, wentOut);
      }
      out.push_back(TrimmedEnd(wentOut));
    }
    return out;
  }

  // The lines that must refuse the file, each a reason of the model.
  void RefuseLines(const std::vector<std::string>& lines, const Place& place,
                   const std::string& where, Model& m) const {
    for (const std::string& line : lines) {
      if (const std::optional<std::string> why = LineRefused(type_.kind, place, line)) {
        m.refusals.Add("Error in " + where + *why);
      }
    }
  }

  static void Refuse(Model& m, const std::string& where, std::string_view words) {
    m.refusals.Add("Error in " + where + ".\r\n" + std::string(words));
  }

  // Which records carrying conversion results go out.
  struct Flags {
    bool latLong = true;
    bool scaleFactor = true;
    bool convergence = true;
  };

  Model ModelOf() {
    Model m;
    const FileHeader& header = OutputHeader;
    const CoordinateReference& reference = header.Reference;
    const KovaFileKind kind = type_.kind;
    const bool control = kind == KovaFileKind::Control;
    const bool pac = kind == KovaFileKind::PointsAndChains;
    const bool project = kind == KovaFileKind::Project;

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
    horizontalDatum_ = TrimmedEnd(reference.HorizontalDatum);
    verticalDatum_ = reference.VerticalDatum == "None" ? "" : TrimmedEnd(reference.VerticalDatum);

    // The header: one project line, the last: the last "PR:" line among the
    // header lines, else the project line; any other is left out and told, the
    // project line first, the others in their place among the header lines.  The
    // point records of a header block only in their own type.
    const Whose theHeader{NoticeModel::kHeader, 0, {}};
    const std::string inHeader = "the header";
    // The header lines as the writer meets them: past their marks, the blank
    // ones aside.
    struct HeaderLine {
      std::string line;  // as it stood
      std::string past;  // past its marks
      bool project;
    };
    std::vector<HeaderLine> lines;
    if (!header.HeaderLines.empty()) {
      std::vector<std::string> split = platform::SplitLines(header.HeaderLines);
      const char last = header.HeaderLines.back();
      if (last == '\r' || last == '\n') split.emplace_back();
      for (std::string& line : split) {
        std::string past(platform::WithoutLeadingMarks(line));
        const std::string_view record = platform::TrimEndSpaces(past);
        const bool project =
            !record.empty() && KeptAs(kind, Block::Header, TagOf(record)) == Kept::ProjectLine;
        lines.push_back({std::move(line), std::move(past), project});
      }
    }
    const std::size_t projectLines = static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const HeaderLine& l) { return l.project; }));
    if (projectLines == 0) {
      const std::vector<std::string> projectLine = GoOut(header.ProjectLine, theHeader, false, m);
      for (std::size_t k = 0; k < projectLine.size(); ++k) {
        std::optional<std::string> why = LineRefused(kind, kProjectLinePlace, projectLine[k]);
        if (!why && k > 0) why = Misplaced(kind, projectLine[k]);
        if (why) m.refusals.Add("Error in " + inHeader + *why);
      }
      if (!projectLine.empty()) m.header.ProjectLine = projectLine.front();
    } else if (!header.ProjectLine.empty()) {
      std::vector<std::string> split = platform::SplitLines(header.ProjectLine);
      const char last = header.ProjectLine.back();
      if (last == '\r' || last == '\n') split.emplace_back();
      for (const std::string& line : split) {
        const std::string_view past = platform::WithoutLeadingMarks(line);
        if (platform::TrimEndSpaces(past).empty()) continue;
        m.notice.Note(NoticeModel::kHeader, 0, {}, kOneProjectLine, past, {});
      }
    }
    std::vector<std::string> headerLines;
    std::size_t projectSeen = 0;
    for (HeaderLine& l : lines) {
      const bool marked = l.past.size() != l.line.size();
      if (platform::TrimEndSpaces(l.past).empty()) {
        if (marked) m.notice.Note(NoticeModel::kHeader, 0, {}, kMarksLineLeftOut, l.line, {});
        continue;
      }
      if (l.project && ++projectSeen < projectLines) {
        m.notice.Note(NoticeModel::kHeader, 0, {}, kOneProjectLine, l.past, {});
        continue;
      }
      if (marked) m.notice.Note(NoticeModel::kHeader, 0, {}, kMarksDropped, l.line, l.past);
      std::string line = TrimmedEnd(l.past);
      if (l.project) {
        m.header.ProjectLine = std::move(line);
        continue;
      }
      RefuseLines({line}, kHeaderLinesPlace, inHeader, m);
      headerLines.push_back(std::move(line));
    }
    const char* ownLabel = pac ? kKovaPointsAndChainsFilesLabel : kKovaProjectFilesLabel;
    if (!control && header.HeaderPointLinesType == ownLabel) {
      const std::vector<std::string> lines = GoOut(header.HeaderPointLines, theHeader, false, m);
      RefuseLines(lines, kHeaderPointLinesPlace, inHeader, m);
      for (const std::string& line : lines) {
        const Tag tag = TagOf(line);
        if (tag != Tag::LT && tag != Tag::LG && tag != Tag::CA) continue;
        const std::string_view value = platform::TrimBlanks(std::string_view(line).substr(3));
        if (platform::ParseNumber(value) && !PlainPacked(value)) {
          m.angleComplaints.emplace_back(value);
        }
      }
      m.header.HeaderPointLines = Joined(lines);
      if (!lines.empty()) m.header.HeaderPointLinesType = ownLabel;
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
    m.header.HeaderLines = Joined(headerLines);
    CoordinateReference& back = m.header.Reference;
    back.CoordinateSystem = TrimmedEnd(system);
    back.Zone = TrimmedEnd(CodeOf(reference.Zone));
    back.HorizontalDatum = horizontalDatum_;
    back.VerticalDatum = verticalDatum_;
    back.HorizontalUnits = back.VerticalUnits = fileUnit;

    // Numbers as the file has them (fixed decimals, packed angles) and the reader
    // takes them back; nothing when it would refuse them or read them otherwise.
    const bool lengthUnit = Distances_IS_Unit(fileUnit);
    const auto length = [&](double value, std::string_view units,
                            int decimals) -> std::optional<double> {
      const double held = lengthUnit ? Distances_CONVERT_Units(value, units, fileUnit) : value;
      return platform::ParseNumber(platform::FormatFixed(held, decimals));
    };
    const auto single = [&](float value, std::string_view units) -> std::optional<float> {
      const std::optional<double> read = length(static_cast<double>(value), units, 4);
      if (!read || std::fabs(*read) > FLT_MAX) return std::nullopt;
      return static_cast<float>(*read);
    };
    const auto angle = [](double radians, int decimals) -> std::optional<double> {
      if (!std::isfinite(radians)) return std::nullopt;
      const std::string text = Angles_FORMAT_PackedDMS(radians, decimals);
      if (!PlainPacked(text)) return std::nullopt;
      const double read = Angles_PARSE_PackedDMS(text);
      // Within the decimals of the seconds (and the degrees' rounding before
      // them) of the angle held.
      const double unit = std::pow(10.0, -decimals) / 3600 * kDegreesToRadians;
      Expect(std::fabs(radians) > 100 ||
                 std::fabs(read - radians) <= 0.7 * unit + 1e-14 * (1 + std::fabs(radians)),
             "a packed angle's value");
      return read;
    };

    for (std::size_t k = 0; k < OutputPoints.size(); ++k) {
      const SurveyPoint& p = OutputPoints[k];
      const std::string where = "point " + std::to_string(k + 1) + " '" + Shown(p.Name) + "'";
      SurveyPoint b;
      if (project &&
          (p.ActivityCode.view().starts_with("PR") || p.ActivityCode.view().starts_with("CH"))) {
        m.refusals.Add("Error in " + where + Misplaced(kind, "AC:" + p.ActivityCode.str()));
      }
      if (p.Name.size() > 8) Refuse(m, where, "Point Name can not exceeed 8 characters.");
      b.Name = TrimmedEnd(p.Name);
      if (!control && !p.Geometry.empty()) b.Geometry = TrimmedEnd(p.Geometry);
      b.Class = TrimmedEnd(p.Class);
      b.FeatureCode = TrimmedEnd(p.FeatureCode);
      b.Group = TrimmedEnd(!p.Group.empty() || !pac ? p.Group.view() : p.GroupNumber.view());
      if (project) b.ActivityCode = TrimmedEnd(p.ActivityCode);

      // Its carried lines come back each in the field its tag says.
      const Whose owner{NoticeModel::kPoint, k, p.Name.str()};
      std::vector<std::string> description;
      std::vector<std::string> other;
      for (const std::string_view field : {p.DescriptionLines.view(), p.ExtraLines.view()}) {
        const std::vector<std::string> lines = GoOut(field, owner, true, m);
        RefuseLines(lines, kPointLinesPlace, where, m);
        for (const std::string& line : lines) {
          (TagOf(line) == Tag::PD ? description : other).push_back(line);
        }
      }
      b.DescriptionLines = Joined(description);
      b.ExtraLines = Joined(other);

      const auto lengthOf = [&](double value, std::string_view units, int decimals,
                                const char* words) {
        const std::optional<double> read = length(value, units, decimals);
        if (!read) Refuse(m, where, words);
        return read.value_or(NAN);
      };
      const bool knownPlane = control || (project && p.HorizontalControl);
      const bool knownHeight = control || (project && p.VerticalControl);
      const char* elevationWords = "Elevation Coordinate must be numeric.";
      if (!p.IsGeographic) {
        b.Northing =
            lengthOf(p.Northing, p.HorizontalUnits, 4, "Northing Coordinate must be numeric.");
        b.Easting =
            lengthOf(p.Easting, p.HorizontalUnits, 4, "Easting Coordinate must be numeric.");
        b.Elevation = lengthOf(p.Elevation, p.VerticalUnits, 4, elevationWords);
        b.HorizontalControl = knownPlane;
        b.VerticalControl = knownHeight;
      } else {
        // No plane coordinates: a control file gives the elevation alone, when
        // there is one; the others the fixed absent records.
        if (!IsNoValue(p.Elevation)) {
          b.Elevation = lengthOf(p.Elevation, p.VerticalUnits, 4, elevationWords);
        }
        b.VerticalControl = knownHeight && (!control || !IsNoValue(p.Elevation));
        b.HorizontalControl = !control && knownPlane;
      }
      const auto angleOf = [&](double radians, int decimals, const char* words) {
        if (IsNoValue(radians)) return NoValue;
        const std::optional<double> read = angle(radians, decimals);
        if (!read) Refuse(m, where, words);
        return read.value_or(NAN);
      };
      if (flags.latLong) {
        b.Latitude = angleOf(Angles_CONVERT_Direction(p.Latitude, p.LatitudeDirection, "N"), 5,
                             "Latitude must be numeric.");
        b.Longitude = angleOf(Angles_CONVERT_Direction(p.Longitude, p.LongitudeDirection, "W"), 5,
                              "Longitude must be numeric.");
      }
      if (!IsNoValue(p.EllipsoidHeight)) {
        b.EllipsoidHeight =
            lengthOf(p.EllipsoidHeight, p.VerticalUnits, 3, "Ellipsoid Height must be numeric.");
      }
      if (!IsNoValue(p.GeoidHeight)) {
        b.GeoidHeight =
            lengthOf(p.GeoidHeight, p.VerticalUnits, 3, "Geoid Height must be numeric.");
      }
      if (flags.scaleFactor && !IsNoValue(p.ScaleFactor)) {
        const std::optional<double> read =
            platform::ParseNumber(platform::FormatFixed(p.ScaleFactor, 8));
        if (!read) Refuse(m, where, "Scale Factor must be numeric.");
        b.ScaleFactor = read.value_or(NAN);
      }
      if (flags.convergence) {
        b.ConvergenceAngle = angleOf(p.ConvergenceAngle, 1, "Convergance Angle must be numeric.");
      }
      const auto errorOf = [&](float value, std::string_view units, const char* words) {
        if (IsNoValue(value)) return NoValueSingle;
        const std::optional<float> read = single(value, units);
        if (!read) Refuse(m, where, words);
        return read.value_or(NAN);
      };
      b.NorthingError =
          errorOf(p.NorthingError, p.HorizontalUnits, "Northing Error Estimate must be numeric.");
      b.EastingError =
          errorOf(p.EastingError, p.HorizontalUnits, "Easting Error Estimate must be numeric.");
      b.HeightError =
          errorOf(p.HeightError, p.VerticalUnits, "Elevation Error Estimate must be numeric.");
      b.HorizontalUnits = b.VerticalUnits = UnitName(fileUnit);
      m.points.push_back(std::move(b));
    }
    // A file without points reads back as one empty point.
    if (m.points.empty()) {
      SurveyPoint empty;
      empty.HorizontalUnits = empty.VerticalUnits = UnitName(fileUnit);
      m.points.push_back(std::move(empty));
    }

    if (control) return m;
    for (std::size_t k = 0; k < OutputChains.size(); ++k) {
      const ChainRecord& c = OutputChains[k];
      const std::string where = "chain " + std::to_string(k + 1) + " '" + Shown(c.ChainName) + "'";
      const Whose owner{NoticeModel::kChain, k, ChainNoticeName(c)};
      ChainRecord b;
      b.Class = TrimmedEnd(c.Class);
      b.Group = TrimmedEnd(c.Group);
      b.FeatureCode = TrimmedEnd(c.FeatureCode);
      b.FigureCode = TrimmedEnd(c.FigureCode);
      const std::vector<std::string> description = GoOut(c.DescriptionLines, owner, false, m);
      const std::vector<std::string> pointList =
          GoOut(PointListLaidOut(c.PointListLines), owner, false, m);
      const std::vector<std::string> numbers = GoOut(c.ChainNumberLines, owner, false, m);
      const std::vector<std::string> extra = GoOut(c.ExtraLines, owner, false, m);
      RefuseLines(description, kChainLinesPlace, where, m);
      RefuseLines(pointList, kPointListPlace, where, m);
      RefuseLines(numbers, kChainNumbersPlace, where, m);
      RefuseLines(extra, kChainLinesPlace, where, m);
      std::vector<std::string> descriptionBack;
      std::vector<std::string> otherBack;
      for (const auto* lines : {&description, &extra}) {
        for (const std::string& line : *lines) {
          (TagOf(line) == Tag::CD ? descriptionBack : otherBack).push_back(line);
        }
      }
      b.DescriptionLines = Joined(descriptionBack);
      b.PointListLines = Joined(pointList);
      b.ChainNumberLines = Joined(numbers);
      b.ExtraLines = Joined(otherBack);
      b.Keep = true;
      m.chains.push_back(std::move(b));
    }
    return m;
  }

  // ---- The checks.

  // The notice of the angle format comes before anything else, also before a
  // refusal; what follows it is the write's own.
  void PastTheAngleFormatNotice() const {
    const std::string& horizontal = OutputHeader.Reference.HorizontalUnits;
    if (!ReprojectionFlag || !horizontal.starts_with("DDD") ||
        horizontal == kAngleFormatPackedDMS) {
      return;
    }
    const std::vector<platform::MessageBoxRequest> shown = QuietMessages().Shown();
    Expect(!shown.empty() && shown[0].title == "Angle Format" &&
               shown[0].icon == platform::Icon::Information &&
               shown[0].text ==
                   "KOVA File Format specifies Latitudes and Longitudes be written in the "
                   "'DDD.MMSSssss' format.  Latitudes and Longitudes will be converted to this "
                   "format.",
           "angle format notice");
    Forget();
    for (std::size_t k = 1; k < shown.size(); ++k) QuietMessages().Show(shown[k]);
  }

  void CheckWritten(const std::string& path, const Model& model) {
    // No line begins with a mark: every reader would skip it.
    const std::string bytes = ReadFileBytes(path);
    Expect(!bytes.starts_with(kMark) &&
               bytes.find(std::string("\n") + std::string(kMark)) == std::string::npos,
           "mark at a line start");
    Expect(bytes.ends_with(kCrLf), "last line end");

    // One notice of the texts changed, naming every record whose text changed,
    // exactly when one did.
    const std::vector<platform::MessageBoxRequest> shown = QuietMessages().Shown();
    if (model.notice.Any()) {
      Expect(shown.size() == 1 && shown[0].title == "Texts Changed" &&
                 shown[0].icon == platform::Icon::Information,
             "texts changed told");
      ExpectText(shown[0].text, model.notice.Text(path), "the notice of changed texts");
    } else {
      Expect(shown.empty(), "messages of a write");
    }

    Forget();
    ClearInputSide();
    Expect(type_.read(path), "read back");
    // Nothing told but what the angle parser may say of a header block's angle.
    std::size_t complaint = 0;
    for (const platform::MessageBoxRequest& box : QuietMessages().Shown()) {
      while (
          complaint < model.angleComplaints.size() &&
          !(box.title == "Invalid Angle" &&
            box.text.starts_with("Invalid Angle '" + model.angleComplaints[complaint] + "'. "))) {
        ++complaint;
      }
      Expect(complaint < model.angleComplaints.size(), "messages of the read");
      ++complaint;
    }
    Compare(model);
  }

  static void Compare(const Model& e) {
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
      ExpectText(b.Geometry, x.Geometry, "geometry", k);
      ExpectText(b.Class, x.Class, "class", k);
      ExpectText(b.FeatureCode, x.FeatureCode, "feature code", k);
      ExpectText(b.GroupNumber, x.GroupNumber, "group number", k);
      ExpectText(b.Group, x.Group, "group", k);
      ExpectText(b.ActivityCode, x.ActivityCode, "activity code", k);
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
      ExpectText(b.Class, x.Class, "chain class", k);
      ExpectText(b.Group, x.Group, "chain group", k);
      ExpectText(b.FeatureCode, x.FeatureCode, "chain feature code", k);
      ExpectText(b.FigureCode, x.FigureCode, "chain figure code", k);
      ExpectText(b.DescriptionLines, x.DescriptionLines, "chain description lines", k);
      ExpectText(b.PointListLines, x.PointListLines, "chain point list", k);
      ExpectText(b.ChainNumberLines, x.ChainNumberLines, "chain numbers", k);
      ExpectText(b.ExtraLines, x.ExtraLines, "chain extra lines", k);
      Expect(b.Keep == x.Keep, "chain kept", k);
    }
  }

  const KovaRoundTrip& type_;
  HostileTexts in_;
  unsigned hostility_ = 0;
  std::string_view extension_;
  // The datums the header gives the file, as the reader takes them back.
  std::string horizontalDatum_;
  std::string verticalDatum_;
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
