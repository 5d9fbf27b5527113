// The SRV writer over hostile point lists, chains and headers, read back with
// the SRV reader: what comes back equals what was written, or the writer refused
// and the old file stayed.  What the format cannot hold is in
// tests/fuzz/ROUND_TRIPS.md.
// Dictionary: tests/fuzz/srv.dict
// Seed: tests/data/formats/*.SRV

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_text.h"
#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "fuzz/hostile_texts.h"
#include "fuzz/round_trip_fuzz.h"
#include "model/conversion_settings.h"
#include "model/translation_buffer.h"
#include "platform/numbers.h"
#include "platform/text_case.h"
#include "platform/text_files.h"

namespace marquill::fuzz {
namespace {

using formats::TrimEndSpaces;

// A text without blanks, or one as it comes.
std::string Word(HostileTexts& h, std::size_t pieces) {
  std::string text = h.Text(pieces);
  if (h.Flag()) std::erase(text, ' ');
  return text;
}

std::string Choice(HostileTexts& h, std::initializer_list<const char*> choices,
                   std::size_t pieces) {
  if (!h.Flag()) return Word(h, pieces);
  return *(choices.begin() + h.Below(choices.size()));
}

void Build(HostileTexts& h) {
  static const char* const kSystems[] = {"SPC83 - State Plane NAD 83", "WISCRS - Wisconsin", "",
                                         "GCS - Geographic Coordinates"};
  CoordinateReference& reference = OutputHeader.Reference;
  reference.CoordinateSystem = h.Flag() ? kSystems[h.Below(std::size(kSystems))] : h.Text(3);
  reference.Zone = h.Flag() ? "ADAMS - 0101" : h.Text(3);
  reference.HorizontalDatum = h.Text(2);
  reference.VerticalDatum = h.Flag() ? "None" : h.Text(2);
  reference.HorizontalUnits = Units(h);
  reference.VerticalUnits = Units(h);
  OutputHeader.ProjectLine = h.Text(2);
  OutputHeader.HeaderLines = h.Lines(6);

  const std::size_t count = h.Below(7);
  for (std::size_t k = 0; k < count && !h.Empty(); ++k) {
    SurveyPoint point;
    point.Name = h.Flag() ? "N" + std::to_string(k) : Word(h, 2);
    point.Geometry = Choice(h, {"P", "C", "p", "X", ""}, 1);
    point.Class = Choice(h, {"G", "F", "x", "U", ""}, 1);
    point.GroupNumber = Choice(h, {"", "7", "-3", "07", "2147483648"}, 1);
    point.Group = Choice(h, {"", "3", "A", "-32769"}, 1);
    point.Easting = h.Number();
    point.Northing = h.Number();
    point.Elevation = h.Number();
    point.HorizontalUnits = Units(h);
    point.VerticalUnits = Units(h);
    point.FeatureCode = Choice(h, {"", "EP", "-1", "TC"}, 2);
    point.DescriptionLines = h.Lines(3);
    OutputPoints.push_back(std::move(point));
  }
  const std::size_t chains = h.Below(4);
  for (std::size_t c = 0; c < chains && !h.Empty(); ++c) {
    ChainRecord chain;
    chain.ChainName = h.Flag() ? std::string() : Word(h, 1);
    chain.FigureCode = h.Flag() ? std::string() : Word(h, 1);
    chain.ChainNumberLines = h.Flag() ? std::string() : h.Lines(2, 2);
    chain.Class = Choice(h, {"F", "G", "g", ""}, 1);
    chain.Group = Choice(h, {"", "4", "40000", "-7"}, 1);
    chain.FeatureCode = Choice(h, {"", "EP", "TC"}, 1);
    chain.Attribute = Choice(h, {"", "12+34.5", "1e+5", "+"}, 2);
    chain.DescriptionLines = h.Lines(2, 3);
    chain.ExtraLines = h.Flag() ? std::string() : h.Text(1);
    chain.Keep = true;
    const std::size_t names = h.Below(6);
    std::string list;
    for (std::size_t n = 0; n < names; ++n) {
      if (n > 0) list += h.Flag() ? "," : ",\r\nPL:";
      const std::size_t pick = h.Below(OutputPoints.size() + 3);
      if (pick < OutputPoints.size()) {
        list += OutputPoints[pick].Name.view();
      } else {
        list += pick == OutputPoints.size() ? "GAP" : pick == OutputPoints.size() + 1 ? "" : "NONE";
      }
    }
    if (names > 0) chain.PointListLines = "PL:" + list;
    OutputChains.push_back(std::move(chain));
  }
}

// A line read as the reader reads every line: blanks at its end dropped, then in
// one pass every two blanks side by side made one.
std::string AsRead(std::string_view line) {
  const std::string_view trimmed = TrimEndSpaces(line);
  std::string read;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    read += trimmed[i];
    if (trimmed[i] == ' ' && i + 1 < trimmed.size() && trimmed[i + 1] == ' ') ++i;
  }
  return read;
}

// The words a description holds, as the file lays them out: every tag removed,
// line ends read as blanks.
std::vector<std::string> WordsOf(std::string_view lines, std::string_view tag) {
  std::string text;
  for (std::size_t i = 0; i < lines.size();) {
    if (lines.substr(i, tag.size()) == tag) {
      i += tag.size();
    } else if (lines.substr(i, 2) == "\r\n") {
      text += ' ';
      i += 2;
    } else {
      text += lines[i++];
    }
  }
  std::vector<std::string> words;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    if (blank > start) words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

// A description back: some of its words in their order, under its tag.  The
// words left out are those the reader would take for something else; the checks
// here are that no word comes back that was not written, none changes, and the
// user is told when one was left out.
void CheckDescription(std::string_view back, std::string_view written, std::string_view tag,
                      bool& changed, std::string_view what) {
  const std::vector<std::string> words = WordsOf(written, tag);
  const std::vector<std::string> backWords = WordsOf(back, tag);
  Expect(back.empty() ? backWords.empty() : back.starts_with(tag), what);
  Expect(IsLeftOf(backWords, words), what);
  if (backWords.size() != words.size()) changed = true;
}

// Every `from` replaced in one pass from the left, as the lists are made.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

bool IsGap(std::string_view name) {
  return name.empty() || platform::EqualsIgnoreCase1252(name, "GAP");
}

std::string NameOf(const ChainRecord& chain) {
  if (!chain.ChainName.empty()) return chain.ChainName;
  if (!chain.FigureCode.empty()) return chain.FigureCode;
  return chain.ChainNumberLines;
}

// One block of a chain as the file holds it.
struct Block {
  std::size_t chain;
  std::string name;
  std::vector<std::size_t> points;
};

// The blocks the chains make: their point lists cut at each gap, each name the
// first point of the name after the one before it (or the first of all), a
// chain of fewer than two points dropped, its points then written on their own.
std::vector<Block> BlocksOf(const std::vector<ChainRecord>& chains,
                            const std::vector<SurveyPoint>& points, std::vector<char>& inBlock) {
  std::map<std::string, std::vector<std::size_t>, std::less<>> byName;
  for (std::size_t k = 0; k < points.size(); ++k) byName[points[k].Name.str()].push_back(k);
  std::vector<Block> kept;
  int counter = 1;
  const auto name = [&counter](const ChainRecord& chain) {
    const std::string own = NameOf(chain);
    return own.empty() ? "CH" + std::to_string(counter++) : own;
  };
  for (std::size_t c = 0; c < chains.size(); ++c) {
    const ChainRecord& chain = chains[c];
    Block block{c, name(chain), {}};
    if (chain.PointListLines.empty()) continue;
    const std::string all =
        Replaced(Replaced(Replaced(chain.PointListLines, ",\r\n", "\r\n"), "PL:", ""), "\r\n", ",");
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
      const std::size_t comma = all.find(',', start);
      names.push_back(all.substr(start, comma == std::string::npos ? comma : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    std::vector<Block> blocks;
    std::size_t total = 0;
    std::size_t from = 0;
    for (std::size_t n = 0; n < names.size(); ++n) {
      if (IsGap(names[n])) {
        if (!block.points.empty()) blocks.push_back(block);
        block.points.clear();
        if (n + 1 == names.size()) break;
        block.name = name(chain);
        from = 0;
        continue;
      }
      const auto found = byName.find(names[n]);
      if (found == byName.end()) continue;
      std::size_t k = found->second.front();
      for (std::size_t candidate : found->second) {
        if (candidate >= from) {
          k = candidate;
          break;
        }
      }
      block.points.push_back(k);
      from = k;
      ++total;
    }
    if (!block.points.empty()) blocks.push_back(block);
    if (total < 2) continue;
    for (Block& b : blocks) {
      for (std::size_t k : b.points) inBlock[k] = 1;
      kept.push_back(std::move(b));
    }
  }
  return kept;
}

const char* UnitBack(std::string_view code) {
  if (code == "M") return kUnitMeters;
  if (code == "F") return kUnitUSSurveyFeet;
  if (code == "I") return kUnitInternationalFeet;
  return "";
}

double NumberBack(double value, std::string_view from, std::string_view fileUnit) {
  return platform::ValueOfFixed(formats::ToFileUnit(value, from, fileUnit), 4).value_or(1.5e308);
}

bool IsLetter(std::string_view word, std::string_view letters) {
  return word.size() == 1 && letters.find(word[0]) != std::string_view::npos;
}

bool IsWhole(std::string_view word, long long low, long long high) {
  if (word.empty() || word.size() > 12) return false;
  long long value = 0;
  std::size_t i = word[0] == '-' ? 1 : 0;
  if (i == word.size() || (word[i] == '0' && word.size() > i + 1)) return false;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    value = value * 10 + (word[i] - '0');
  }
  if (word[0] == '-') value = -value;
  return value >= low && value <= high && word != "-0";
}

std::string_view GeometryBack(const SurveyPoint& p) {
  return IsLetter(p.Geometry, "PCpc") ? p.Geometry.view() : std::string_view("P");
}
std::string_view ClassWord(const SurveyPoint& p) {
  if (p.Class.empty()) return "G";
  return IsLetter(p.Class, "GFXUgfxu") ? p.Class.view() : std::string_view();
}
std::string_view GroupWord(const SurveyPoint& p) {
  const std::string_view group = p.GroupNumber.empty() ? p.Group.view() : p.GroupNumber.view();
  if (p.GroupNumber.empty() && p.Group.empty()) return "1";
  return IsWhole(group, -2147483648LL, 2147483647LL) ? group : std::string_view();
}

void CheckPoint(const SurveyPoint& got, const SurveyPoint& p, std::string_view fileUnit,
                std::string_view blockCode, bool& changed) {
  Expect(got.Name == p.Name, "a point's id");
  Expect(got.Geometry == GeometryBack(p), "a point's geometry");
  Expect(got.Class == ClassWord(p), "a point's class");
  Expect(got.GroupNumber == GroupWord(p), "a point's group number");
  Expect(got.Group.empty(), "a point's group");
  Expect(got.Easting == NumberBack(p.Easting, p.HorizontalUnits, fileUnit), "a point's easting");
  Expect(got.Northing == NumberBack(p.Northing, p.HorizontalUnits, fileUnit), "a point's northing");
  Expect(got.Elevation == NumberBack(p.Elevation, p.VerticalUnits, fileUnit),
         "a point's elevation");
  const std::string_view own = p.FeatureCode == "-1" ? std::string_view() : p.FeatureCode.view();
  Expect(got.FeatureCode == (blockCode.empty() ? own : blockCode), "a point's feature code");
  if (p.FeatureCode == "-1") changed = true;
  const std::string_view units = UnitBack(formats::UnitCodeOf(fileUnit));
  Expect(got.HorizontalUnits == units && got.VerticalUnits == units, "a point's units");
  CheckDescription(got.DescriptionLines, p.DescriptionLines, "PD:", changed,
                   "a point's description");
}

std::string HeaderBack(FileHeader header, bool& changed) {
  std::vector<std::string> back;
  const auto line = [&back, &changed](std::string_view text) {
    const std::string written = SrvHeaderLineAsWritten(text);
    if (written.size() != text.size() && !TrimEndSpaces(text).empty()) changed = true;
    if (!written.empty()) back.push_back(AsRead(written));
  };
  if (!header.ProjectLine.empty()) line(header.ProjectLine);
  const std::string countyLine = WSIFiles_GET_TagValue(header.HeaderLines, "CO:", true, true);
  std::string county = countyLine.size() > 3 ? countyLine.substr(3) : std::string();
  WSIFiles_GET_TagValue(header.HeaderLines, "VR:", true, true);
  WSIFiles_GET_TagValue(header.HeaderLines, "DT:", true, true);
  for (const std::string& text : LinesOf(header.HeaderLines)) {
    if (platform::ToUpper1252(text) != "RE:CREATED BY DRAVIK") line(text);
  }
  const std::string_view system = formats::CodeOf(header.Reference.CoordinateSystem);
  if (!header.Reference.Zone.empty() && (system == "WISCRS" || system == "WCCS") &&
      header.Reference.Zone.find('-') != std::string::npos) {
    county = formats::AfterDash(header.Reference.Zone);
  }
  if (!county.empty()) back.push_back(AsRead("CO:" + county));
  back.push_back("CM:OUTPUT FROM");
  back.push_back("VR:" + platform::AppTitleWithVersion());
  back.push_back("DT:" + std::string(kFileDate));
  return Joined(back);
}

void CheckReadBack(const FileHeader& header, const std::vector<SurveyPoint>& points,
                   const std::vector<ChainRecord>& chains, std::size_t notices) {
  bool changed = false;
  const CoordinateReference& written = header.Reference;
  const std::string fileUnit =
      formats::OutputUnitOf(written.HorizontalUnits, written.VerticalUnits);
  Expect(InputHeader.HeaderLines == HeaderBack(header, changed), "the header lines");
  Expect(InputHeader.ProjectLine.empty(), "the project line");
  CoordinateReference back;
  if (!written.CoordinateSystem.empty())
    back.CoordinateSystem = AsRead(formats::CodeOf(written.CoordinateSystem));
  if (!written.Zone.empty()) back.Zone = AsRead(formats::CodeOf(written.Zone));
  if (!written.HorizontalDatum.empty()) back.HorizontalDatum = AsRead(written.HorizontalDatum);
  if (!written.VerticalDatum.empty() && written.VerticalDatum != "None") {
    back.VerticalDatum = AsRead(written.VerticalDatum);
  }
  back.HorizontalUnits = back.VerticalUnits = UnitBack(formats::UnitCodeOf(fileUnit));
  Expect(InputHeader.Reference == back, "the coordinate reference");

  std::vector<char> inBlock(points.size(), 0);
  const std::vector<Block> blocks = BlocksOf(chains, points, inBlock);
  std::size_t at = 0;
  std::size_t expectedPoints = 0;
  for (std::size_t k = 0; k < points.size(); ++k) expectedPoints += !inBlock[k];
  for (const Block& block : blocks) expectedPoints += block.points.size();
  Expect(InputPoints.size() == expectedPoints, "the number of points");
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (!inBlock[k]) CheckPoint(InputPoints[at++], points[k], fileUnit, {}, changed);
  }
  Expect(InputChains.size() == blocks.size(), "the number of chain blocks");
  std::string chainClass;
  std::string chainGroup;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const Block& block = blocks[b];
    const ChainRecord& chain = chains[block.chain];
    const ChainRecord& got = InputChains[b];
    Expect(got.ChainName == block.name && got.FigureCode == block.name, "a chain's name");
    Expect(got.FeatureCode == chain.FeatureCode, "a chain's feature code");
    const bool attribute = chain.Attribute.find('+') != std::string::npos &&
                           chain.Attribute.find_first_of(" \r\n") == std::string::npos &&
                           !platform::ParseNumber(chain.Attribute);
    Expect(got.Attribute == (attribute ? chain.Attribute : ""), "a chain's attribute");
    if (!chain.Attribute.empty() && !attribute) changed = true;
    CheckDescription(got.DescriptionLines, chain.DescriptionLines, "CD:", changed,
                     "a chain's description");
    if (!chain.FeatureCode.empty() && !got.DescriptionLines.empty()) {
      Expect(got.DescriptionLines.starts_with("CD:"), "a chain's description");
    }
    // A block's class and group are its line's, or the block's before it; its
    // points' words are the chain's too, the last of them holding.
    if (IsLetter(chain.Class, "FGXU")) chainClass = chain.Class;
    if (IsWhole(chain.Group, -32768, 32767)) chainGroup = chain.Group;
    std::string list;
    for (std::size_t k : block.points) {
      const SurveyPoint& p = points[k];
      CheckPoint(InputPoints[at++], p, fileUnit, chain.FeatureCode, changed);
      if (!ClassWord(p).empty()) chainClass = ClassWord(p);
      if (!GroupWord(p).empty()) chainGroup = GroupWord(p);
      list += (list.empty() ? "PL:" : ",") + p.Name.str();
    }
    Expect(got.Class == chainClass, "a chain's class");
    Expect(got.Group == chainGroup, "a chain's group");
    Expect(got.PointListLines == list, "a chain's point list");
    Expect(got.ExtraLines.empty() && got.ChainNumberLines.empty(), "a chain's other lines");
  }
  CheckTold(notices, changed);
}

}  // namespace
}  // namespace marquill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  fuzz::FixedDate();
  fuzz::HostileTexts h(fuzz::Bytes(data, size),
                       {"#", "BEGIN", "END", "#CS:", "#UL:F", "CM:START DATA", "AV:1.000000", "GAP",
                        "1.5", "12+34", "re:created by dravik", "-1", "P", "G"});
  ResetTranslationBuffer();
  fuzz::Build(h);
  const FileHeader header = OutputHeader;
  const std::vector<SurveyPoint> points = OutputPoints;
  const std::vector<ChainRecord> chains = OutputChains;
  const std::string path = fuzz::OldOutputAt("written.SRV");
  if (!SRVFiles_WRITE_File(path)) {
    fuzz::CheckRefused(path);
  } else {
    const std::size_t notices = fuzz::ChangedNotices();
    ClearInputSide();
    fuzz::Expect(SRVFiles_READ_File(path), "a written file read at all");
    fuzz::CheckReadBack(header, points, chains, notices);
  }
  ResetTranslationBuffer();
  fuzz::Forget();
  return 0;
}
