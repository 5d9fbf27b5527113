// The summary index writer over hostile point lists and headers, read back with
// the summary index reader: what comes back equals what was written, or the
// writer refused and the old file stayed.  What the format cannot hold is in
// tests/fuzz/ROUND_TRIPS.md.
// Dictionary: tests/fuzz/wsi.dict
// Seed: tests/data/formats/*.WSI

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/format_text.h"
#include "formats/wsi_files.h"
#include "fuzz/hostile_texts.h"
#include "fuzz/round_trip_fuzz.h"
#include "model/conversion_settings.h"
#include "model/translation_buffer.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill::fuzz {
namespace {

using formats::TrimEndSpaces;
using formats::TrimSpaces;

constexpr std::string_view kHeightModernization =
    "CM:This is a Height Modernization Survey Station.";
constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kRemarkWidth = 13;

void BuildHeader(HostileTexts& h) {
  static const char* const kSystems[] = {"SPC83 - State Plane NAD 83", "WISCRS - Wisconsin", "WCCS",
                                         "", "GCS - Geographic Coordinates"};
  CoordinateReference& reference = OutputHeader.Reference;
  reference.CoordinateSystem = h.Flag() ? kSystems[h.Below(std::size(kSystems))] : h.Text(3);
  reference.Zone = h.Flag() ? "ADAMS - 0101" : h.Text(3);
  reference.HorizontalDatum = h.Text(2);
  reference.VerticalDatum = h.Flag() ? "None" : h.Text(2);
  reference.HorizontalUnits = Units(h);
  reference.VerticalUnits = Units(h);
  OutputHeader.ProjectLine = h.Flag() ? "PR:" + h.Text(2) : h.Text(2);
  OutputHeader.HeaderLines = h.Lines(6);
}

void BuildPoints(HostileTexts& h) {
  const std::size_t count = h.Below(6);
  for (std::size_t k = 0; k < count && !h.Empty(); ++k) {
    SurveyPoint point;
    point.Name = h.Text(3);
    if (h.Flag()) point.Name = point.Name.substr(0, kNameWidth);
    point.Northing = h.Number();
    point.Easting = h.Flag() ? NoValue : h.Number();
    point.Elevation = h.Flag() ? NoValue : h.Number();
    point.HorizontalUnits = Units(h);
    point.VerticalUnits = Units(h);
    point.FeatureCode = h.Text(3);
    static const char* const kGroups[] = {"", "10", "1", "A B", "UNCLASSIFIED POINTS"};
    point.Group = h.Flag() ? kGroups[h.Below(std::size(kGroups))] : h.Text(2);
    point.DescriptionLines = h.Lines(3);
    point.ExtraLines = h.Lines(5);
    OutputPoints.push_back(std::move(point));
  }
}

// A line as it comes back after the writer put it out in `place`: in the writer's
// nearest form, less the blanks at its end, or not at all.  `changed` is set when
// the form differs from the line (a line of blanks alone goes unnoticed).
std::optional<std::string> Back(std::string_view line, WsiPlace place, bool& changed) {
  const std::string written = WsiLineAsWritten(line, place);
  if (written != line && !TrimEndSpaces(line).empty()) changed = true;
  if (written.empty()) return std::nullopt;
  return std::string(TrimEndSpaces(written));
}

// The header lines as they come back: those the writer places first, in its
// order, then the rest in the nearest forms, then its own version and date.
std::string HeaderBack(FileHeader header, bool& changed) {
  std::string& lines = header.HeaderLines;
  const auto take = [&lines](std::string_view tag) {
    return WSIFiles_GET_TagValue(lines, tag, true, true);
  };
  std::vector<std::string> back;
  const auto placed = [&back](const std::string& line) {
    if (!line.empty()) back.emplace_back(TrimEndSpaces(line));
  };
  take("AC:");
  const std::string project = take("PR:");
  placed(project.empty() && header.ProjectLine.starts_with("PR:") ? header.ProjectLine : project);
  for (const char* tag : {"HY:", "NM:", "ID:", "CL:"}) placed(take(tag));
  const std::string_view system = formats::CodeOf(header.Reference.CoordinateSystem);
  std::string county;
  if ((system == "WISCRS" || system == "WCCS") &&
      header.Reference.Zone.find('-') != std::string::npos) {
    county = formats::AfterDash(header.Reference.Zone);
  }
  const std::string countyLine = take("CO:");
  placed(county.empty() ? countyLine : "CO:" + county);
  for (const char* tag : {"HD:", "CS:", "ZN:", "VD:", "HT:", "UL:", "VR:"}) take(tag);
  back.emplace_back("HT:ORTHO");
  placed(take("RE:"));
  placed(take("DT:"));
  for (char digit = '0'; digit <= '9'; ++digit) placed(take(std::string{'I', digit, ':'}));
  for (const std::string& line : LinesOf(lines)) {
    if (std::optional<std::string> b = Back(line, WsiPlace::Header, changed)) back.push_back(*b);
  }
  back.push_back("VR:" + platform::AppTitleWithVersion());
  back.push_back("DT:" + std::string(kFileDate));
  return Joined(back);
}

// Removes the first whole line equal to `line` with one line end beside it, as
// the writer does with the height-modernization comment; false when none is.
bool RemoveWholeLine(std::string& lines, std::string_view line) {
  for (std::size_t at = lines.find(line); at != std::string::npos; at = lines.find(line, at + 1)) {
    const std::size_t end = at + line.size();
    const bool starts = at == 0 || (at >= 2 && lines.compare(at - 2, 2, "\r\n") == 0);
    const bool ends = end == lines.size() || lines.compare(end, 2, "\r\n") == 0;
    if (!starts || !ends) continue;
    if (end < lines.size()) {
      lines.erase(at, line.size() + 2);
    } else if (at >= 2) {
      lines.erase(at - 2, line.size() + 2);
    } else {
      lines.erase(at, line.size());
    }
    return true;
  }
  return false;
}

const char* UnitBack(std::string_view code) {
  if (code == "F") return kUnitUSSurveyFeet;
  if (code == "I") return kUnitInternationalFeet;
  return kUnitMeters;
}

double NumberBack(double value, std::string_view from, std::string_view fileUnit) {
  return platform::ValueOfFixed(formats::ToFileUnit(value, from, fileUnit), 3).value_or(1.5e308);
}

// The point as it comes back, and whether the writer changed one of its texts.
SurveyPoint PointBack(const SurveyPoint& p, std::string_view fileUnit, bool& changed) {
  SurveyPoint back;
  back.Name = TrimSpaces(p.Name);
  back.Group = p.Group.empty() ? std::string_view("UNCLASSIFIED POINTS") : TrimEndSpaces(p.Group);
  if (!IsNoValue(p.Easting)) {
    back.Easting = NumberBack(p.Easting, p.HorizontalUnits, fileUnit);
    back.Northing = NumberBack(p.Northing, p.HorizontalUnits, fileUnit);
  }
  if (!IsNoValue(p.Elevation)) back.Elevation = NumberBack(p.Elevation, p.VerticalUnits, fileUnit);
  back.HorizontalUnits = back.VerticalUnits = UnitBack(formats::UnitCodeOf(fileUnit));

  std::string extra(p.ExtraLines);
  if (!p.FeatureCode.empty()) {
    back.FeatureCode = TrimSpaces(p.FeatureCode.view().substr(0, kRemarkWidth));
    if (back.FeatureCode.view() != TrimEndSpaces(p.FeatureCode)) changed = true;
  } else if (RemoveWholeLine(extra, kHeightModernization)) {
    back.FeatureCode = "HMOD";
  }
  std::vector<std::string> extraBack;
  for (const char* tag : {"AH:", "AV:"}) {
    const std::string word = WSIFiles_GET_TagValue(extra, tag, false, true);
    const std::string sourceCode = WSIFiles_GET_SourceCode(word);
    const std::string_view code = TrimSpaces(sourceCode);
    if (!word.empty() && !code.empty()) extraBack.push_back(tag + std::string(code));
  }
  std::vector<std::string> carried;
  for (const char* tag : {"OW:", "TY:", "NM:"}) {
    const std::string line = WSIFiles_GET_TagValue(extra, tag, true, true);
    if (!line.empty()) carried.push_back(line);
  }
  for (std::string& line : LinesOf(p.DescriptionLines)) carried.push_back(std::move(line));
  for (std::size_t at = extra.find("CM:Retrieval Date = "); at != std::string::npos;
       at = extra.find("CM:Retrieval Date = ", at + 3)) {
    extra.replace(at, 20, "RE:");
  }
  for (std::string& line : LinesOf(extra)) carried.push_back(std::move(line));
  std::vector<std::string> descriptionBack;
  for (const std::string& line : carried) {
    std::optional<std::string> b = Back(line, WsiPlace::Point, changed);
    if (!b) continue;
    (b->starts_with("PD:") ? descriptionBack : extraBack).push_back(std::move(*b));
  }
  back.DescriptionLines = Joined(descriptionBack);
  back.ExtraLines = Joined(extraBack);
  return back;
}

// `notices` is how many notices of changed texts the write gave.
void CheckReadBack(const FileHeader& header, const std::vector<SurveyPoint>& points,
                   std::size_t notices) {
  const std::string fileUnit =
      formats::OutputUnitOf(header.Reference.HorizontalUnits, header.Reference.VerticalUnits);
  bool changed = false;
  FileHeader back;
  back.HeaderLines = HeaderBack(header, changed);
  const CoordinateReference& written = header.Reference;
  back.Reference.CoordinateSystem = formats::CodeOf(written.CoordinateSystem);
  back.Reference.Zone = formats::CodeOf(written.Zone);
  back.Reference.HorizontalDatum = TrimEndSpaces(written.HorizontalDatum);
  back.Reference.VerticalDatum = TrimEndSpaces(written.VerticalDatum);
  back.Reference.HorizontalUnits = back.Reference.VerticalUnits =
      UnitBack(formats::UnitCodeOf(fileUnit));
  Expect(InputHeader.HeaderLines == back.HeaderLines, "the header lines");
  Expect(InputHeader.Reference == back.Reference, "the coordinate reference");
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
  std::size_t at = 0;
  Expect(InputPoints.size() == points.size(), "the number of points");
  for (std::string_view group : groups) {
    for (std::size_t k : members[group]) {
      const SurveyPoint expected = PointBack(points[k], fileUnit, changed);
      const SurveyPoint& got = InputPoints[at++];
      Expect(got.Name == expected.Name, "a point's name");
      Expect(got.Group == expected.Group, "a point's group");
      Expect(got.Easting == expected.Easting, "a point's easting");
      Expect(got.Northing == expected.Northing, "a point's northing");
      Expect(got.Elevation == expected.Elevation, "a point's elevation");
      Expect(IsNoValue(got.EllipsoidHeight), "a point's ellipsoid height");
      Expect(got.FeatureCode == expected.FeatureCode, "a point's feature code");
      Expect(got.DescriptionLines == expected.DescriptionLines, "a point's description lines");
      Expect(got.ExtraLines == expected.ExtraLines, "a point's further lines");
      Expect(got.HorizontalUnits == expected.HorizontalUnits &&
                 got.VerticalUnits == expected.VerticalUnits,
             "a point's units");
    }
  }
  CheckTold(notices, changed);
}

}  // namespace
}  // namespace marquill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  fuzz::FixedDate();
  fuzz::HostileTexts h(fuzz::Bytes(data, size), {"GR:UNCLASSIFIED POINTS", "HT:ORTHO", "  ",
                                                 "AH:ADJUSTED", "AV:N HEIGHT", "CO:", "I9:"});
  ResetTranslationBuffer();
  fuzz::BuildHeader(h);
  fuzz::BuildPoints(h);
  const FileHeader header = OutputHeader;
  const std::vector<SurveyPoint> points = OutputPoints;
  const std::string path = fuzz::OldOutputAt("written.WSI");
  if (!WSIFiles_WRITE_File(path)) {
    fuzz::CheckRefused(path);
  } else {
    const std::size_t notices = fuzz::ChangedNotices();
    ClearInputSide();
    fuzz::Expect(WSIFiles_READ_File(path), "a written file read at all");
    fuzz::CheckReadBack(header, points, notices);
  }
  ResetTranslationBuffer();
  fuzz::Forget();
  return 0;
}
