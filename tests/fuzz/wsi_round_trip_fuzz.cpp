// The summary index writer over hostile point lists and headers, read back with
// the summary index reader.  A model of the format, written here from the file's
// layout and its reader's rules and apart from the writer, says which lists the
// writer must refuse and why, what must come back of every other, field by
// field, and exactly what the notice of changed texts must tell, laid out by
// the round-trip harnesses' own model of it (fuzz/notice_model.h), each point
// told apart by its place in the list.  What the format cannot hold is in
// tests/fuzz/ROUND_TRIPS.md.
// Dictionary: tests/fuzz/wsi.dict
// Seed: tests/data/formats/*.WSI

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/wsi_files.h"
#include "fuzz/hostile_texts.h"
#include "fuzz/notice_model.h"
#include "fuzz/round_trip_fuzz.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "model/translation_buffer.h"
#include "platform/numbers.h"
#include "platform/text_case.h"
#include "platform/text_files.h"

namespace marquill::fuzz {
namespace {

using platform::TrimEndSpaces;
using platform::TrimSpaces;

// ---------------------------------------------------------------------------
// The format

// Row columns: the name in 3-10, X in 13-26, Y in 29-41, Z in 44-56, the remark
// in 59-71, the accuracy codes after it in three columns each.
constexpr std::size_t kNameColumns = 8;
constexpr std::size_t kEastingColumns = 14;
constexpr std::size_t kNorthingColumns = 13;
constexpr std::size_t kHeightColumns = 13;
constexpr std::size_t kRemarkColumns = 13;
constexpr std::size_t kCodeColumns = 3;
constexpr std::string_view kHeightModernization =
    "CM:This is a Height Modernization Survey Station.";
constexpr std::string_view kRetrievalDate = "CM:Retrieval Date = ";

// The short codes of the position-source words of NGS data sheets.
std::optional<std::string_view> SourceCode(std::string_view upper) {
  static const std::unordered_map<std::string_view, std::string_view> kCodes{
      {"ADJUSTED", "ADJ"}, {"HD_HELD1", "HH1"}, {"HD_HELD2", "HH2"}, {"SCALED", "SCA"},
      {"ADJ UNCH", "ADU"}, {"POSTED", "PST"},   {"READJUST", "RAD"}, {"N HEIGHT", "NHT"},
      {"RESET", "RST"},    {"COMPUTED", "COM"}, {"GPSCONLV", "GPC"}, {"LEVELING", "LEV"},
      {"H LEVEL", "HLV"},  {"GPS OBS", "GPS"},  {"VERT ANG", "VAN"}, {"U HEIGHT", "UHT"},
      {"VERTCON", "VCN"}};
  const auto code = kCodes.find(upper);
  if (code == kCodes.end()) return std::nullopt;
  return code->second;
}

// What the notice says of each change, in the user's words.
constexpr std::string_view kLeftOutMarks =
    "a line of nothing but invisible UTF-8 marks was left out";
constexpr std::string_view kMarks =
    "lost the invisible UTF-8 marks at its start, which a summary index file skips";
constexpr std::string_view kBlanks =
    "was written beginning with one blank where it began with more, since a summary index file "
    "reads a line beginning with two blanks as a point's row";
constexpr std::string_view kJoined =
    "was written after a blank, since a summary index file could read \"AC:PR\" as the start of "
    "another file joined to it";
constexpr std::string_view kRecord =
    "was written after a blank, since a summary index file would read it as a record of its own "
    "(\"AC:PR\", \"HD:\", \"CS:\", \"ZN:\", \"VD:\", \"HT:\", \"UL:\" or \"GR:\")";
constexpr std::string_view kCodeCut =
    "the feature code was cut to the 13 columns a summary index file has for one";
constexpr std::string_view kCodeBlanks =
    "the feature code lost the blanks before it, which a summary index file does not keep";
constexpr std::string_view kCodeCutAndBlanks =
    "the feature code was cut to the 13 columns a summary index file has for one, and lost the "
    "blanks before it, which the file does not keep";
constexpr std::string_view kPointKeepsOne =
    "a line was left out, since a summary index file keeps one \"OW:\", one \"TY:\" and one "
    "\"NM:\" line for a point: the last";
constexpr std::string_view kHeaderKeepsOne =
    "a line was left out, since the header of a summary index file keeps one line of each of "
    "\"PR:\", \"HY:\", \"NM:\", \"ID:\", \"CL:\", \"CO:\", \"RE:\", \"DT:\" and \"I0:\" to "
    "\"I9:\": "
    "the last";
constexpr std::string_view kCounty =
    "the county line (\"CO:\") was left out, since a summary index file names the county its zone "
    "gives";

struct Accuracy {
  std::string_view tag;
  std::string_view leftOut;
  std::string_view cut;
};
constexpr Accuracy kAccuracies[] = {
    {"AH:",
     "a horizontal accuracy (\"AH:\") was left out, since a summary index file holds one for a "
     "point, the last it has, and none without a word",
     "the horizontal accuracy (\"AH:\") was cut to the 3 columns a summary index file has for it: "
     "its first three characters, in capitals"},
    {"AV:",
     "a vertical accuracy (\"AV:\") was left out, since a summary index file holds one for a "
     "point, the last it has, and none without a word",
     "the vertical accuracy (\"AV:\") was cut to the 3 columns a summary index file has for it: "
     "its first three characters, in capitals"}};

enum class Place { Header, Point };

// Whose text changed, as the notice must name it: the header, or a point by its
// place in the list (two points of one name, or of none, are two) and by its
// name as it stood.
struct Owner {
  NoticeModel::Kind kind;
  std::size_t record;
  std::string_view name;
};
constexpr Owner kTheHeader{NoticeModel::kHeader, 0, {}};

void Tell(NoticeModel& told, const Owner& owner, std::string_view why, std::string_view before,
          std::string_view after) {
  told.Note(owner.kind, owner.record, owner.name, why, before, after);
}

// A carried line as it must go out to read back as itself, and why it differs:
// the reader skips UTF-8 marks at the start of a line; a line of nothing else
// would be blank, which ends a group block; a point's line that begins with two
// blanks would be a row; "AC:PR" may start a joined file; in the header "HD:",
// "CS:", "ZN:", "VD:", "HT:", "UL:" and "GR:" are the reader's own records.
struct Carried {
  std::string written;  // empty: left out
  std::string why;      // empty: as it was (or blank, which reads as nothing anyway)
};

Carried CarriedForm(std::string_view line, Place place) {
  std::string_view rest = platform::WithoutLeadingMarks(line);
  const bool marks = rest.size() != line.size();
  if (TrimEndSpaces(rest).empty()) return {"", marks ? std::string(kLeftOutMarks) : ""};
  std::string written;
  bool blanks = false;
  if (place == Place::Point && rest.starts_with("  ")) {
    rest.remove_prefix(rest.find_first_not_of(' '));
    written = " ";
    blanks = true;
  }
  written += rest;
  const std::string_view tag = rest.substr(0, 3);
  const bool record = tag == "HD:" || tag == "CS:" || tag == "ZN:" || tag == "VD:" ||
                      tag == "HT:" || tag == "UL:" || tag == "GR:";
  const bool lead =
      !blanks && (TrimEndSpaces(rest) == "AC:PR" || (place == Place::Header && record));
  if (lead) written.insert(0, " ");
  // Everything that happened to the line, in the order it happened.
  std::string why;
  const auto happened = [&why](std::string_view what) {
    why += why.empty() ? "a line " : ", and ";
    why += what;
  };
  if (marks) happened(kMarks);
  if (blanks) happened(kBlanks);
  if (lead) happened(place == Place::Point ? kJoined : kRecord);
  return {written, why};
}

// The lines of `lines` that begin with `tag`, taken out of it, in order.
std::vector<std::string> TakeAll(std::vector<std::string>& lines, std::string_view tag) {
  std::vector<std::string> taken;
  std::vector<std::string> kept;
  for (std::string& line : lines) (line.starts_with(tag) ? taken : kept).push_back(std::move(line));
  lines = std::move(kept);
  return taken;
}

// The last line of the tag, the others left out and told.
std::string TakeLast(std::vector<std::string>& lines, std::string_view tag, NoticeModel& told,
                     const Owner& owner, std::string_view why) {
  std::vector<std::string> taken = TakeAll(lines, tag);
  if (taken.empty()) return {};
  for (std::size_t k = 0; k + 1 < taken.size(); ++k) Tell(told, owner, why, taken[k], {});
  return taken.back();
}

// Coordinate system and zone names are "code - description"; the file has the code.
std::string_view CodeOf(std::string_view name) {
  return TrimSpaces(name.substr(0, name.find('-')));
}

// The file's one unit: the header's horizontal unit, or its vertical one where
// the horizontal unit is an angle format; a length unit by its name or its
// letter has a letter, any other text none (the lengths then go out as held).
struct FileUnit {
  std::string letter;
  const char* back;  // the unit the file reads back in
};

FileUnit FileUnitOf(const CoordinateReference& reference) {
  const std::string& unit = reference.HorizontalUnits.starts_with("DDD")
                                ? reference.VerticalUnits
                                : reference.HorizontalUnits;
  if (unit == kUnitMeters || unit == "M") return {"M", kUnitMeters};
  if (unit == kUnitUSSurveyFeet || unit == "F") return {"F", kUnitUSSurveyFeet};
  if (unit == kUnitInternationalFeet || unit == "I") return {"I", kUnitInternationalFeet};
  return {"", kUnitMeters};
}

double InFileUnit(double value, std::string_view from, const FileUnit& file) {
  return file.letter.empty() ? value : Distances_CONVERT_Units(value, from, file.letter);
}

// ---------------------------------------------------------------------------
// What the writer must refuse

void ExpectRefusals(const FileHeader& header, const std::vector<SurveyPoint>& points,
                    const FileUnit& unit, Refusals& model) {
  if (header.Reference.CoordinateSystem == kGeographicCoordinateSystem) {
    model.Add("A Tavrenia Summary Index File must contain plane coordinates.");
  }
  if (points.empty()) model.Add("Invalid WSI File.  The file holds no points.");
  for (const SurveyPoint& p : points) {
    const std::string its =
        "Point '" + p.Name.str() + "' can not be written to a summary index file.  Its ";
    if (p.Name.size() > kNameColumns) {
      model.Add(its + "point name '" + p.Name.str() + "' is wider than its 8 columns.");
    }
    const auto column = [&](const char* field, double value, std::string_view units,
                            std::size_t width) {
      const double inFile = InFileUnit(value, units, unit);
      const std::string text = platform::FormatFixed(inFile, 3);
      if (text.size() > width) {
        model.Add(its + field + " '" + text + "' is wider than its " + std::to_string(width) +
                  " columns.");
      } else if (!platform::ValueOfFixed(inFile, 3)) {
        model.Add(its + field + " '" + text + "' is not a number.");
      }
    };
    if (p.Easting != NoValue) {
      column("easting", p.Easting, p.HorizontalUnits, kEastingColumns);
      column("northing", p.Northing, p.HorizontalUnits, kNorthingColumns);
    }
    if (p.Elevation != NoValue) column("elevation", p.Elevation, p.VerticalUnits, kHeightColumns);
  }
}

// ---------------------------------------------------------------------------
// What must come back

FileHeader HeaderBack(const FileHeader& header, const FileUnit& unit, NoticeModel& told) {
  const Owner& owner = kTheHeader;
  std::vector<std::string> lines = LinesOf(header.HeaderLines);
  std::vector<std::string> back;
  const auto placed = [&](const std::string& line) {
    if (!line.empty()) back.emplace_back(TrimEndSpaces(line));
  };
  const auto last = [&](std::string_view tag) {
    return TakeLast(lines, tag, told, owner, kHeaderKeepsOne);
  };
  TakeAll(lines, "AC:");
  // A KOVA project line, where the header lines hold one of their own (KOVA
  // files joined), is one of them, the first.
  const bool ownProjectLine = header.ProjectLine.starts_with("PR:");
  if (ownProjectLine && std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("PR:");
      })) {
    Tell(told, owner, kHeaderKeepsOne, header.ProjectLine, {});
  }
  const std::string project = last("PR:");
  placed(project.empty() && ownProjectLine ? header.ProjectLine : project);
  for (const char* tag : {"HY:", "NM:", "ID:", "CL:"}) placed(last(tag));
  const CoordinateReference& reference = header.Reference;
  const std::string_view system = CodeOf(reference.CoordinateSystem);
  const std::size_t dash = reference.Zone.find('-');
  const std::string_view county =
      (system == "WISCRS" || system == "WCCS") && dash != std::string::npos
          ? TrimSpaces(std::string_view(reference.Zone).substr(dash + 1))
          : std::string_view();
  if (county.empty()) {
    placed(last("CO:"));
  } else {
    const std::string countyLine = "CO:" + std::string(county);
    for (const std::string& line : TakeAll(lines, "CO:")) {
      if (TrimEndSpaces(line) != countyLine) Tell(told, owner, kCounty, line, {});
    }
    placed(countyLine);
  }
  for (const char* tag : {"HD:", "CS:", "ZN:", "VD:", "HT:", "UL:", "VR:"}) TakeAll(lines, tag);
  back.emplace_back("HT:ORTHO");
  placed(last("RE:"));
  placed(last("DT:"));
  for (char digit = '0'; digit <= '9'; ++digit) placed(last(std::string{'I', digit, ':'}));
  for (const std::string& line : lines) {
    const Carried form = CarriedForm(line, Place::Header);
    if (!form.why.empty()) Tell(told, owner, form.why, line, form.written);
    if (!form.written.empty()) back.emplace_back(TrimEndSpaces(form.written));
  }
  back.push_back("VR:" + platform::AppTitleWithVersion());
  back.push_back("DT:" + std::string(kFileDate));

  FileHeader expected;
  expected.HeaderLines = Joined(back);
  CoordinateReference& r = expected.Reference;
  r.CoordinateSystem = system;
  r.Zone = CodeOf(reference.Zone);
  r.HorizontalDatum = TrimEndSpaces(reference.HorizontalDatum);
  r.VerticalDatum = TrimEndSpaces(reference.VerticalDatum);
  r.HorizontalUnits = r.VerticalUnits = unit.back;
  return expected;
}

double NumberBack(double value, std::string_view units, const FileUnit& unit) {
  return *platform::ValueOfFixed(InFileUnit(value, units, unit), 3);
}

// `record`: the point's place in the list written.
SurveyPoint PointBack(const SurveyPoint& p, std::size_t record, const FileUnit& unit,
                      NoticeModel& told) {
  const Owner owner{NoticeModel::kPoint, record, p.Name.view()};
  SurveyPoint back;
  back.Name = TrimSpaces(p.Name);
  back.Group = p.Group.empty() ? std::string_view("UNCLASSIFIED POINTS") : TrimEndSpaces(p.Group);
  if (p.Easting != NoValue) {
    back.Easting = NumberBack(p.Easting, p.HorizontalUnits, unit);
    back.Northing = NumberBack(p.Northing, p.HorizontalUnits, unit);
  }
  if (p.Elevation != NoValue) back.Elevation = NumberBack(p.Elevation, p.VerticalUnits, unit);
  back.HorizontalUnits = back.VerticalUnits = unit.back;

  std::vector<std::string> extra = LinesOf(p.ExtraLines);
  // The remark: the feature code in its columns, or "HMOD" for the first line
  // that is the height-modernization comment, which then leaves the point.
  if (!p.FeatureCode.empty()) {
    const std::string_view code = p.FeatureCode;
    back.FeatureCode = TrimSpaces(code.substr(0, kRemarkColumns));
    if (back.FeatureCode.view() != TrimEndSpaces(code)) {
      const bool cut = TrimEndSpaces(code).size() > kRemarkColumns;
      const bool blanks = code.starts_with(' ');
      Tell(told, owner,
           cut && blanks ? kCodeCutAndBlanks
           : cut         ? kCodeCut
                         : kCodeBlanks,
           code, back.FeatureCode.view());
    }
  } else {
    for (auto line = extra.begin(); line != extra.end(); ++line) {
      if (*line != kHeightModernization) continue;
      extra.erase(line);
      back.FeatureCode = "HMOD";
      break;
    }
  }

  // The accuracy codes: of the last line of each, its word in capitals, as the
  // table has it or its first three characters.
  std::vector<std::string> extraBack;
  for (const Accuracy& accuracy : kAccuracies) {
    const std::string line = TakeLast(extra, accuracy.tag, told, owner, accuracy.leftOut);
    if (line.empty()) continue;
    const std::string_view word = TrimSpaces(std::string_view(line).substr(3));
    const std::string upper = platform::ToUpper1252(word);
    const std::optional<std::string_view> known = SourceCode(upper);
    const std::string code(known ? *known
                           : word.size() > kCodeColumns
                               ? std::string_view(upper).substr(0, kCodeColumns)
                               : word);
    const std::string_view codeBack = TrimSpaces(code);
    if (codeBack.empty()) {
      Tell(told, owner, accuracy.leftOut, line, {});
      continue;
    }
    if (!known && codeBack != word) {
      Tell(told, owner, accuracy.cut, line, std::string(accuracy.tag) + std::string(codeBack));
    }
    extraBack.push_back(std::string(accuracy.tag) + std::string(codeBack));
  }

  // The lines after the row: its "OW:", "TY:" and "NM:" lines, its description,
  // its other lines, each "CM:Retrieval Date = " in them as "RE:".
  std::vector<std::string> carried;
  for (const char* tag : {"OW:", "TY:", "NM:"}) {
    std::string line = TakeLast(extra, tag, told, owner, kPointKeepsOne);
    if (!line.empty()) carried.push_back(std::move(line));
  }
  for (std::string& line : LinesOf(p.DescriptionLines)) carried.push_back(std::move(line));
  for (std::string& line : extra) {
    for (std::size_t at = line.find(kRetrievalDate); at != std::string::npos;
         at = line.find(kRetrievalDate, at + 3)) {
      line.replace(at, kRetrievalDate.size(), "RE:");
    }
    carried.push_back(std::move(line));
  }
  std::vector<std::string> descriptionBack;
  for (const std::string& line : carried) {
    const Carried form = CarriedForm(line, Place::Point);
    if (!form.why.empty()) Tell(told, owner, form.why, line, form.written);
    if (form.written.empty()) continue;
    const std::string_view read = TrimEndSpaces(form.written);
    (read.starts_with("PD:") ? descriptionBack : extraBack).emplace_back(read);
  }
  back.DescriptionLines = Joined(descriptionBack);
  back.ExtraLines = Joined(extraBack);
  return back;
}

void CheckReadBack(const std::string& path, const FileHeader& header,
                   const std::vector<SurveyPoint>& points, const FileUnit& unit) {
  NoticeModel told;
  const FileHeader expected = HeaderBack(header, unit, told);
  Expect(InputHeader.HeaderLines == expected.HeaderLines, "the header lines");
  Expect(InputHeader.Reference == expected.Reference, "the coordinate reference");
  Expect(InputHeader.ProjectLine.empty(), "the project line");

  // The groups in the order they first come, the points without one last.
  std::vector<std::string_view> groups;
  std::unordered_map<std::string_view, std::vector<std::size_t>> members;
  for (std::size_t k = 0; k < points.size(); ++k) {
    auto [entry, added] = members.try_emplace(points[k].Group.view());
    if (added && !points[k].Group.empty()) groups.push_back(points[k].Group.view());
    entry->second.push_back(k);
  }
  if (members.count("")) groups.push_back("");
  Expect(InputPoints.size() == points.size(), "the number of points");
  std::size_t at = 0;
  for (std::string_view group : groups) {
    for (std::size_t k : members[group]) {
      const SurveyPoint want = PointBack(points[k], k, unit, told);
      const SurveyPoint& got = InputPoints[at++];
      Expect(got.Name == want.Name, "a point's name");
      Expect(got.Group == want.Group, "a point's group");
      Expect(got.Easting == want.Easting, "a point's easting");
      Expect(got.Northing == want.Northing, "a point's northing");
      Expect(got.Elevation == want.Elevation, "a point's elevation");
      Expect(got.EllipsoidHeight == NoValue, "a point's ellipsoid height");
      Expect(got.FeatureCode == want.FeatureCode, "a point's feature code");
      Expect(got.DescriptionLines == want.DescriptionLines, "a point's description lines");
      Expect(got.ExtraLines == want.ExtraLines, "a point's further lines");
      Expect(got.HorizontalUnits == want.HorizontalUnits && got.VerticalUnits == want.VerticalUnits,
             "a point's units");
    }
  }

  // One notice, exactly when a text changed, word for word as the model lays it out.
  std::vector<std::string> notices;
  for (const auto& shown : QuietMessages().Shown()) {
    if (shown.title == "Texts Changed") notices.push_back(shown.text);
  }
  Expect(notices.size() == (told.Any() ? 1u : 0u), "the number of notices of changed texts");
  Expect(notices.empty() || notices.front() == told.Text(path), "the notice of changed texts");
}

// ---------------------------------------------------------------------------
// Hostile lists

// Units a header or a point may name: those every harness draws, or a length
// unit by its letter.
std::string UnitsOrLetter(HostileTexts& h) {
  static const char* const kLetters[] = {"M", "F", "I"};
  return h.Flag() ? kLetters[h.Below(std::size(kLetters))] : Units(h);
}

void BuildHeader(HostileTexts& h) {
  static const char* const kSystems[] = {"SPC83 - State Plane NAD 83", "WISCRS - Wisconsin", "WCCS",
                                         "", "GCS - Geographic Coordinates"};
  CoordinateReference& reference = OutputHeader.Reference;
  reference.CoordinateSystem = h.Flag() ? kSystems[h.Below(std::size(kSystems))] : h.Text(3);
  reference.Zone = h.Flag() ? "ADAMS - 0101" : h.Text(3);
  reference.HorizontalDatum = h.Text(2);
  reference.VerticalDatum = h.Flag() ? "None" : h.Text(2);
  reference.HorizontalUnits = UnitsOrLetter(h);
  reference.VerticalUnits = UnitsOrLetter(h);
  OutputHeader.ProjectLine = h.Flag() ? "PR:" + h.Text(2) : h.Text(2);
  OutputHeader.HeaderLines = h.Lines(6);
}

SurveyPoint NewPoint(HostileTexts& h) {
  SurveyPoint point;
  point.Name = h.Text(3);
  if (h.Flag()) point.Name = point.Name.view().substr(0, kNameColumns);
  point.Northing = h.Number();
  point.Easting = h.Flag() ? NoValue : h.Number();
  point.Elevation = h.Flag() ? NoValue : h.Number();
  point.HorizontalUnits = UnitsOrLetter(h);
  point.VerticalUnits = UnitsOrLetter(h);
  point.FeatureCode = h.Text(3);
  static const char* const kGroups[] = {"", "10", "1", "A B", "UNCLASSIFIED POINTS"};
  point.Group = h.Flag() ? kGroups[h.Below(std::size(kGroups))] : h.Text(2);
  point.DescriptionLines = h.Lines(3);
  point.ExtraLines = h.Lines(5);
  return point;
}

// A few points of their own, or a longer list in which most points repeat the
// one before them: so that one change is often told of more than ten points,
// among them runs of one name side by side and points without a name.
void BuildPoints(HostileTexts& h) {
  const std::uint8_t shape = h.Byte();
  const bool runs = (shape & 1) != 0;
  const std::size_t count = runs ? h.Below(25) : h.Below(6);
  for (std::size_t k = 0; k < count && !h.Empty(); ++k) {
    // In a longer list, a point of its own one time in eight.
    const std::uint8_t how = runs && !OutputPoints.empty() ? h.Byte() : 0;
    if (how % 8 == 0) {
      OutputPoints.push_back(NewPoint(h));
      continue;
    }
    SurveyPoint point = OutputPoints.back();
    switch (how / 8 % 4) {
      case 0:
        point.Name = std::string_view();
        break;
      case 1:
        point.Name = h.Text(1).substr(0, kNameColumns);
        break;
      default:
        break;  // the name of the point before
    }
    OutputPoints.push_back(std::move(point));
  }
}

}  // namespace
}  // namespace marquill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  fuzz::FixedDate();
  fuzz::HostileTexts h(fuzz::Bytes(data, size),
                       {"GR:UNCLASSIFIED POINTS", "HT:ORTHO", "  ", "AH:ADJUSTED", "AV:N HEIGHT",
                        "AH: readjust ", "AV:gps obs", "AH:0.012 m", "AV:SECOND ORDER CLASS II",
                        "AH:ab", "CO:", "I9:", "ID:", "CL:"});
  ResetTranslationBuffer();
  fuzz::BuildHeader(h);
  fuzz::BuildPoints(h);
  const FileHeader header = OutputHeader;
  const std::vector<SurveyPoint> points = OutputPoints;
  const fuzz::FileUnit unit = fuzz::FileUnitOf(header.Reference);
  fuzz::Refusals refusals;
  fuzz::ExpectRefusals(header, points, unit, refusals);
  const std::string path = fuzz::OldOutputAt("written.WSI");
  const bool written = WSIFiles_WRITE_File(path);
  fuzz::CheckOutcome(written, path, refusals);
  if (written) {
    ClearInputSide();
    fuzz::Expect(WSIFiles_READ_File(path), "a written file read at all");
    fuzz::CheckReadBack(path, header, points, unit);
  }
  ResetTranslationBuffer();
  fuzz::Forget();
  return 0;
}
