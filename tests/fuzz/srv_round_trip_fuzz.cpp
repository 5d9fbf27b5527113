// The SRV writer over hostile point lists, chains and headers, read back with
// the SRV reader.  A model of the file, written here apart from the writer from
// the file's layout and the reader's rules, says what the writer must do with
// the list: refuse it, for a reason the model names, leaving the old file; or
// write it so that every point, chain and header text comes back exactly as the
// model has it, and tell once, naming every point and chain whose text could
// not go out as it was, word for word as the shared notice model
// (fuzz/notice_model.h) lays out the notes this model makes.  What the format
// cannot hold is in tests/fuzz/ROUND_TRIPS.md.
// Dictionary: tests/fuzz/srv.dict
// Seed: tests/data/formats/*.SRV

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/srv_files.h"
#include "fuzz/hostile_texts.h"
#include "fuzz/notice_model.h"
#include "fuzz/round_trip_fuzz.h"
#include "model/distances.h"
#include "model/translation_buffer.h"
#include "platform/app_info.h"
#include "platform/numbers.h"

namespace marquill::fuzz {
namespace {

// ---------------------------------------------------------------------------
// The hostile list

// Words a description, a name or a code may hold that a reader of a point line
// takes for something else, or that hold a tag, beside words of every kind.
constexpr const char* kTrickyWords[] = {
    "P",    "c",    "G",     "f",    "X",   "u",      "BEGIN", "end",   "#7",   "#",
    "12",   "-3",   "1.5",   "1e5",  "-1",  "PD:",    "PD:X",  "CD:",   "CD:Y", "PL:",
    "+",    "12+34", "1e+5", "\t5",  "A+B", "IRON",   "PIN",   "GAP",   "gap",  "W"};

std::string Tricky(HostileTexts& h) {
  return kTrickyWords[h.Below(std::size(kTrickyWords))];
}

// A text without blanks, or now and then one as it comes.
std::string Word(HostileTexts& h, std::size_t pieces) {
  std::string text = h.Text(pieces);
  if (h.Below(4) != 0) std::erase(text, ' ');
  return text;
}

std::string Choice(HostileTexts& h, std::initializer_list<const char*> choices,
                   std::size_t pieces) {
  if (!h.Flag()) return Word(h, pieces);
  return *(choices.begin() + h.Below(choices.size()));
}

// A coordinate: mostly one a survey holds, else any value at all (the ends of
// the ranges, what is no number), which may refuse the list.
double Coordinate(HostileTexts& h) {
  static constexpr double kValues[] = {2000123.4567, 6000456.7891, -12.25, 0.00005, 101.234,
                                       -99999.0,     0.0,          1.0,    609601.219, 1e9};
  return h.Below(8) == 0 ? h.Number() : kValues[h.Below(std::size(kValues))];
}

// Units a header or a point may name: the lengths by name and by letter, or
// what Units gives (none, an angle format, any text).
std::string UnitOf(HostileTexts& h) {
  static const char* const kLetters[] = {"M", "F", "I"};
  return h.Below(8) == 0 ? kLetters[h.Below(3)] : Units(h);
}

// Lines of words, most of them under `tag`, the words apart by one blank or more.
std::string WordLines(HostileTexts& h, std::string_view tag) {
  std::string lines;
  const std::size_t count = h.Below(4);
  for (std::size_t k = 0; k < count && !h.Empty(); ++k) {
    if (k > 0) lines += "\r\n";
    if (h.Below(6) != 0) lines += tag;
    const std::size_t words = h.Below(6);
    for (std::size_t w = 0; w < words; ++w) {
      if (w > 0 || h.Below(4) == 0) lines += h.Below(4) == 0 ? "  " : " ";
      lines += h.Flag() ? Tricky(h) : h.Text(2);
    }
  }
  return lines;
}

// A description longer than a message shows of it: plain words, now and then
// over two lines, then words the reader may take for something else, and maybe
// a plain one after them, so that what is left out lies far from the start.
std::string LongWordLines(HostileTexts& h, std::string_view tag) {
  static const char* const kPlain[] = {"IRON", "PIN",       "FOUND",  "IN", "MONUMENT", "BOX",
                                       "AT",   "NORTHEAST", "CORNER", "OF", "LOT",      "FENCE"};
  std::string lines(tag);
  const std::size_t words = 10 + h.Below(8);
  const std::uint8_t pattern = h.Byte();
  for (std::size_t w = 0; w < words; ++w) {
    if (w > 0) lines += w == words / 2 && (pattern & 1) != 0 ? "\r\n" + std::string(tag) : " ";
    lines += kPlain[(pattern + w * 5) % std::size(kPlain)];
  }
  const std::size_t tricky = 1 + h.Below(3);
  for (std::size_t w = 0; w < tricky; ++w) lines += " " + Tricky(h);
  if (h.Flag()) lines += " TAIL";
  return lines;
}

std::string Description(HostileTexts& h, std::string_view tag) {
  return h.Below(6) == 0 ? LongWordLines(h, tag) : WordLines(h, tag);
}

// A header line: one of the reader's own records or of the lines the writer
// takes out, in any case and behind blanks, or a line of any kind.
std::string HeaderLine(HostileTexts& h) {
  static const char* const kStarts[] = {
      "CS:", "HD:", "ZN:", "VD:", "UL:", "UL:F", "AC:PR", "ac:pr", "CM:START DATA",
      "cm:start  data ", "AV:1.000000", "CO:", "co:", "VR:", "DT:", "RE:CREATED BY DRAVIK",
      "re:created by dravik", "OB:", "PR:", "#"};
  std::string line;
  if (h.Below(4) == 0) line += h.Flag() ? " " : "  ";
  if (h.Flag()) line += kStarts[h.Below(std::size(kStarts))];
  return line + h.Text(3);
}

// A county line: the county one of the zones below gives, another, one that
// differs from it only in blanks or case, none, or any text.
std::string CountyLine(HostileTexts& h) {
  static const char* const kCounties[] = {"0101", "0130", "Dane", "", " 0101", "0101  ", "dane"};
  return "CO:" +
         (h.Below(4) != 0 ? std::string(kCounties[h.Below(std::size(kCounties))]) : h.Text(2));
}

std::string HeaderLines(HostileTexts& h) {
  std::string lines;
  const std::size_t count = h.Below(7);
  for (std::size_t k = 0; k < count && !h.Empty(); ++k) {
    if (k > 0) lines += "\r\n";
    lines += h.Below(4) == 0 ? CountyLine(h) : HeaderLine(h);
  }
  return lines;
}

// A copy's text: its original's, cut to a few hundred bytes, so that many
// copies of a long one do not make each write slow.  A line end is not cut
// in two: no reader gives a text a CR of its own.
std::string Short(std::string text) {
  if (text.size() > 300) text.resize(300);
  if (text.ends_with('\r')) text.pop_back();
  return text;
}

// A point made of the bytes, named `name`.
SurveyPoint NewPoint(HostileTexts& h, std::string name) {
  SurveyPoint point;
  point.Name = std::move(name);
  point.Geometry = Choice(h, {"P", "C", "p", "X", ""}, 1);
  point.Class = Choice(h, {"G", "F", "x", "U", "", "P"}, 1);
  point.GroupNumber = Choice(h, {"", "7", "-3", "07", "2147483648", "1.5"}, 1);
  point.Group = Choice(h, {"", "3", "A", "-32769", "2.5"}, 1);
  point.Easting = Coordinate(h);
  point.Northing = Coordinate(h);
  point.Elevation = Coordinate(h);
  point.HorizontalUnits = UnitOf(h);
  point.VerticalUnits = UnitOf(h);
  if (h.Flag()) {
    point.FeatureCode = Choice(h, {"", "EP", "-1", "TC", "12", "P"}, 2);
  }
  point.DescriptionLines = Description(h, "PD:");
  // Texts an SRV file has no place for, which must not turn up anywhere.
  if (h.Below(4) == 0) {
    point.ExtraLines = "CM:" + h.Text(1);
    point.ActivityCode = "OS";
    point.Latitude = 0.5;
    point.GeoidModel = "GEOID18";
  }
  return point;
}

// The list: first its shape, how many points and how the chains run through
// them, so that the first bytes of the input give the file its shape; then the
// header, the points and the chains' texts.  A quarter of the lists hold more
// points than the notice names, most of them copies of the first few under
// names of their own, of their neighbour's or alike in what a message shows of
// them, two bytes a copy; a quarter of those hold eleven chains more, copied
// the same way.
void Build(HostileTexts& h) {
  const std::uint8_t shape = h.Byte();
  const bool many = shape % 4 == 0;
  const bool manyChains = many && (shape & 0xC0) == 0xC0;
  const std::size_t count = many ? 11 + shape / 4 % 6 : h.Below(8);
  const std::size_t made = many ? 1 + h.Below(3) : count;
  struct Skeleton {
    std::vector<std::uint8_t> picks;  // a point, a gap, an empty name or none
    std::vector<std::uint8_t> breaks;
    bool keep = true;
  };
  std::vector<Skeleton> skeletons(h.Below(4));
  for (Skeleton& skeleton : skeletons) {
    skeleton.keep = h.Below(8) != 0;
    const std::size_t names = h.Below(7);
    for (std::size_t n = 0; n < names; ++n) {
      skeleton.picks.push_back(static_cast<std::uint8_t>(h.Byte() % (count + 3)));
      skeleton.breaks.push_back(h.Byte());
    }
  }
  // Names made of it look alike as far as a message shows them.
  const std::string stem(60 + h.Below(3), "SLX"[h.Below(3)]);

  static const char* const kSystems[] = {
      "SPC83 - State Plane NAD 83",  "WISCRS - Wisconsin", "WCCS", "WCCS - Wisconsin County", "",
      "GCS - Geographic Coordinates"};
  static const char* const kZones[] = {"ADAMS - 0101", "Dane - 0130", "Dane -", "Dane-0130  ",
                                       "0101"};
  CoordinateReference& reference = OutputHeader.Reference;
  reference.CoordinateSystem = h.Flag() ? kSystems[h.Below(std::size(kSystems))] : h.Text(3);
  reference.Zone = h.Flag() ? kZones[h.Below(std::size(kZones))] : h.Text(3);
  reference.HorizontalDatum = h.Text(2);
  reference.VerticalDatum = h.Flag() ? "None" : h.Text(2);
  reference.HorizontalUnits = UnitOf(h);
  reference.VerticalUnits = UnitOf(h);
  OutputHeader.ProjectLine = h.Flag() ? "PR:" + h.Text(2) : HeaderLine(h);
  OutputHeader.HeaderLines = HeaderLines(h);

  for (std::size_t k = 0; k < made && !h.Empty(); ++k) {
    std::string name;
    if (k > 0 && h.Below(6) == 0) {
      name = OutputPoints[h.Below(k)].Name.str();  // a name twice
    } else if (h.Below(8) == 0) {
      name = stem + std::to_string(k);
    } else if (h.Below(4) != 0) {
      name = "N" + std::to_string(k);
    } else {
      name = h.Flag() ? Tricky(h) : Word(h, 2);
      if (name.empty() && h.Below(4) != 0) name = "E" + std::to_string(k);
    }
    OutputPoints.push_back(NewPoint(h, std::move(name)));
  }
  // The copies go on when the bytes are spent: a short input still makes many.
  const std::size_t originals = OutputPoints.size();
  for (std::size_t k = originals; many && k < count && originals > 0; ++k) {
    const std::uint8_t from = h.Byte();
    const std::uint8_t how = h.Byte();
    SurveyPoint point = OutputPoints[from % originals];
    point.DescriptionLines = Short(point.DescriptionLines.str());
    switch (how % 8) {
      case 4:
        point.Name = OutputPoints[k - 1].Name;  // a run of one name
        break;
      case 5:
        point.Name = stem + std::to_string(how / 8 % 3);
        break;
      case 6:
        point.Name = stem;
        break;
      case 7:
        point.Name = OutputPoints[how / 8 % k].Name;
        break;
      default:
        point.Name = "N" + std::to_string(k);
        break;
    }
    OutputPoints.push_back(std::move(point));
  }

  for (const Skeleton& skeleton : skeletons) {
    ChainRecord chain;
    chain.Keep = skeleton.keep;
    std::string list;
    for (std::size_t n = 0; n < skeleton.picks.size(); ++n) {
      if (n > 0) {
        const std::uint8_t brk = skeleton.breaks[n] % 6;
        list += brk < 4 ? "," : brk == 4 ? ",\r\nPL:" : "\r\n";
      }
      const std::size_t pick = skeleton.picks[n];
      if (pick < OutputPoints.size()) {
        list += OutputPoints[pick].Name.view();
      } else {
        list += pick == count ? "GAP" : pick == count + 1 ? "" : "NONE";
      }
    }
    if (!skeleton.picks.empty()) chain.PointListLines = "PL:" + list;
    chain.ChainName = h.Flag() ? std::string() : Word(h, 1);
    chain.FigureCode = h.Flag() ? std::string() : Word(h, 1);
    chain.ChainNumberLines = h.Below(4) == 0 ? h.Lines(2, 2) : h.Flag() ? "" : "CH:" + Word(h, 1);
    chain.Class = Choice(h, {"F", "G", "g", "", "P"}, 1);
    chain.Group = Choice(h, {"", "4", "40000", "-7", "1.5"}, 1);
    chain.FeatureCode = Choice(h, {"", "EP", "TC", "EP", "-1"}, 1);
    chain.Attribute = Choice(h, {"", "12+34.5", "1e+5", "+", "A +B"}, 2);
    chain.DescriptionLines = Description(h, "CD:");
    chain.ExtraLines = h.Flag() ? std::string() : h.Text(1);
    chain.FileSource = h.Flag() ? std::string() : "IN.PAC";
    OutputChains.push_back(std::move(chain));
  }
  // Copies of the chains, each through two points, copies where there are
  // (their descriptions are short): three bytes a copy.
  const std::size_t chains = OutputChains.size();
  const std::size_t first = originals < OutputPoints.size() ? originals : 0;
  const auto through = [&](std::uint8_t pick) {
    return OutputPoints[first + pick % (OutputPoints.size() - first)].Name.str();
  };
  for (std::size_t c = 0; manyChains && c < 11 && chains > 0 && !OutputPoints.empty(); ++c) {
    const std::uint8_t how = h.Byte();
    ChainRecord chain = OutputChains[how % chains];
    chain.DescriptionLines = Short(chain.DescriptionLines);
    chain.ExtraLines = Short(chain.ExtraLines);
    switch (how / 4 % 4) {
      case 1:
        chain.ChainName = OutputChains.back().ChainName;  // a run of one name
        chain.FigureCode = OutputChains.back().FigureCode;
        chain.ChainNumberLines = OutputChains.back().ChainNumberLines;
        break;
      case 2:
        chain.ChainName = stem + std::to_string(how / 16 % 3);
        break;
      case 3:
        chain.ChainName = "CHAIN" + std::to_string(c);
        break;
      default:
        break;
    }
    chain.PointListLines = "PL:" + through(h.Byte());
    chain.PointListLines += "," + through(h.Byte());
    OutputChains.push_back(std::move(chain));
  }
}

// ---------------------------------------------------------------------------
// The reader's rules

// A line as the reader takes it: blanks at its end dropped, then in one pass
// every two blanks side by side made one.  Its words are what is between blanks.
std::string AsRead(std::string_view line) {
  const std::string_view trimmed = platform::TrimEndSpaces(line);
  std::string read;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    read += trimmed[i];
    if (trimmed[i] == ' ' && i + 1 < trimmed.size() && trimmed[i + 1] == ' ') ++i;
  }
  return read;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Letter case aside: only ASCII letters have capitals among ASCII letters.
bool SameUpper(std::string_view text, std::string_view capitals) {
  if (text.size() != capitals.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Upper(text[i]) != capitals[i]) return false;
  }
  return true;
}

bool IsNumber(std::string_view word) { return platform::ParseNumber(word).has_value(); }

// Exactly the plain decimal text of a whole number from `low` to `high`.
bool IsPlainWhole(std::string_view word, long long low, long long high) {
  if (word.empty() || word.size() > 12) return false;
  const bool negative = word[0] == '-';
  const std::size_t first = negative ? 1 : 0;
  if (first == word.size() || (word[first] == '0' && word.size() > first + 1)) return false;
  long long value = 0;
  for (std::size_t i = first; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    value = value * 10 + (word[i] - '0');
  }
  if (negative && value == 0) return false;
  if (negative) value = -value;
  return value >= low && value <= high;
}

bool IsWhole32(std::string_view word) { return IsPlainWhole(word, -2147483648LL, 2147483647LL); }
bool IsWhole16(std::string_view word) { return IsPlainWhole(word, -32768, 32767); }

bool IsOneOf(std::string_view word, std::string_view letters) {
  return word.size() == 1 && letters.find(word[0]) != std::string_view::npos;
}

bool HasBlank(std::string_view text) { return text.find_first_of(" \r\n") != std::string_view::npos; }

// A word of a point line the reader takes for a description word: none of
// "BEGIN", "END", a geometry or a class letter (in either case), a header
// record ("#") or a number.
bool IsDescriptionWord(std::string_view word) {
  return !SameUpper(word, "BEGIN") && !SameUpper(word, "END") && !IsOneOf(word, "PCpcGFXUgfxu") &&
         !word.starts_with('#') && !IsNumber(word);
}

// A word of a "BEGIN" line after the name that the reader takes for a code or a
// description word: not a class (capitals only), a number or a station ("+").
bool IsChainWord(std::string_view word) {
  return !HasBlank(word) && !IsOneOf(word, "FGXU") && !IsNumber(word) &&
         word.find('+') == std::string_view::npos;
}

// The words of description lines: each line without the tag that begins it,
// cut at blanks, empty words dropped.
std::vector<std::string_view> WordsOf(std::string_view lines, std::string_view tag) {
  std::vector<std::string_view> words;
  for (std::size_t start = 0; start <= lines.size();) {
    std::size_t end = lines.find("\r\n", start);
    if (end == std::string_view::npos) end = lines.size();
    std::string_view line = lines.substr(start, end - start);
    if (line.starts_with(tag)) line.remove_prefix(tag.size());
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t blank = std::min(line.find(' ', at), line.size());
      if (blank > at) words.push_back(line.substr(at, blank - at));
      at = blank + 1;
    }
    start = end + 2;
  }
  return words;
}

// A description as it must come back: its words that the reader takes back as
// such under one tag, single blanks between them; `leftOut` when one was not.
// The notice shows the words as the file carries them, one blank between them
// and no tag: all of them (`untold`) and those kept (`told`).
struct WordsBack {
  std::string text;
  bool leftOut = false;
  std::string untold;
  std::string told;
};

template <class Kept>
WordsBack Back(std::string_view lines, std::string_view tag, const Kept& kept) {
  WordsBack back;
  for (const std::string_view word : WordsOf(lines, tag)) {
    back.untold += back.untold.empty() ? "" : " ";
    back.untold += word;
    if (!kept(word, back.text.empty())) {
      back.leftOut = true;
      continue;
    }
    back.text += back.text.empty() ? std::string(tag) : std::string(" ");
    back.text += word;
    back.told += back.told.empty() ? "" : " ";
    back.told += word;
  }
  return back;
}

// A point's words: the first after the id whatever it looks like, the others
// when they look like nothing else.
WordsBack PointWordsBack(std::string_view lines) {
  return Back(lines, "PD:",
              [](std::string_view word, bool first) { return first || IsDescriptionWord(word); });
}

// A chain's words stand after its code; without one, the first would be read as it.
WordsBack ChainWordsBack(const ChainRecord& chain) {
  const bool code = !chain.FeatureCode.empty();
  return Back(chain.DescriptionLines, "CD:",
              [code](std::string_view word, bool) { return code && IsChainWord(word); });
}

// The reader takes a word with "+" that is no number for the chain's station.
bool IsStation(std::string_view attribute) {
  return attribute.find('+') != std::string_view::npos && !HasBlank(attribute) &&
         !IsNumber(attribute);
}

// Without the blanks around it (tabs are part of a name).
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Coordinate system and zone names are "code - description"; the file holds the code.
std::string_view CodePart(std::string_view name) {
  return Trimmed(name.substr(0, name.find('-')));
}

// ---------------------------------------------------------------------------
// Units

struct FileUnit {
  std::string unit;  // what lengths are converted to; empty: none, as they are
  std::string name;  // what the reader makes of the letter of "#UL:"
};

FileUnit FileUnitOf(const CoordinateReference& reference) {
  const std::string unit = reference.HorizontalUnits.starts_with("DDD") ? reference.VerticalUnits
                                                                       : reference.HorizontalUnits;
  const struct {
    const char* name;
    const char* letter;
  } kUnits[] = {{kUnitMeters, "M"}, {kUnitUSSurveyFeet, "F"}, {kUnitInternationalFeet, "I"}};
  for (const auto& u : kUnits) {
    if (unit == u.name || unit == u.letter) return {unit, u.name};
  }
  return {};
}

double InFile(double value, std::string_view from, const FileUnit& file) {
  return file.unit.empty() ? value : Distances_CONVERT_Units(value, from, file.unit);
}

// ---------------------------------------------------------------------------
// The notice of texts written in another form

constexpr std::string_view kWhyNoFeatureCode =
    "a feature code \"-1\" was left out, since an SRV file writes \"-1\" for a point "
    "without a feature code and reads it back as none";
constexpr std::string_view kWhyPointWords =
    "description words that an SRV file would take for something else were left out: after "
    "the first word, numbers, \"BEGIN\", \"END\" and the one-letter words P, C, G, F, X and U, "
    "in either case, and words beginning with \"#\"";
constexpr std::string_view kWhyChainWords =
    "description words that an SRV file would take for something else were left out: "
    "numbers, the one-letter words F, G, X and U, words holding \"+\", and every word of a "
    "chain without a feature code";
constexpr std::string_view kWhyAttribute =
    "the attribute was left out, since an SRV file takes a chain's attribute only for its "
    "starting station, one word holding \"+\" that is no number (such as 12+34.50)";
constexpr std::string_view kWhyHeaderLine =
    "lines that an SRV file would take for one of its own records (CS:, HD:, ZN:, VD:, UL:, "
    "AC:PR, CM:START DATA, AV:1.000000) were written after a blank";
constexpr std::string_view kWhyCountyOfTheZone =
    "the county line (\"CO:\") was left out, since an SRV file names the county its zone "
    "gives";
constexpr std::string_view kWhyOneCounty =
    "a line was left out, since the header of an SRV file keeps one county line (\"CO:\"): "
    "the last";

// ---------------------------------------------------------------------------
// The model of one write

struct Model {
  Refusals refusals;
  NoticeModel notice;
  FileHeader header;
  std::vector<SurveyPoint> points;  // in the order the file holds them
  std::vector<ChainRecord> chains;  // one a block
};

// What the writer must refuse, before anything is written: what the reader
// would read otherwise in a name, a code or a number.
void Refusing(Model& model, const FileUnit& file) {
  const std::string kCannot = "' can not be written to a CAiCE SRV File.  ";
  const std::string kOtherwise = "' would be read back as something else.";
  if (OutputHeader.Reference.CoordinateSystem == "GCS - Geographic Coordinates") {
    model.refusals.Add("A Caice SRV File must contain plane coordinates.");
    return;
  }
  for (const SurveyPoint& p : OutputPoints) {
    const std::string who = "Point '" + p.Name.str() + kCannot;
    if (p.Name.empty() || HasBlank(p.Name)) {
      model.refusals.Add(who + "Its point id '" + p.Name.str() + kOtherwise);
    }
    if (HasBlank(p.FeatureCode)) {
      model.refusals.Add(who + "Its feature code '" + p.FeatureCode.str() + kOtherwise);
    }
    const struct {
      const char* field;
      double value;
      std::string_view units;
    } lengths[] = {{"easting", p.Easting, p.HorizontalUnits},
                   {"northing", p.Northing, p.HorizontalUnits},
                   {"elevation", p.Elevation, p.VerticalUnits}};
    for (const auto& l : lengths) {
      const double value = InFile(l.value, l.units, file);
      if (!platform::ValueOfFixed(value, 4)) {
        model.refusals.Add(who + "Its " + l.field + " '" + platform::FormatFixed(value, 4) +
                           kOtherwise);
      }
    }
  }
  for (std::size_t c = 0; c < OutputChains.size(); ++c) {
    const ChainRecord& chain = OutputChains[c];
    const std::string name = !chain.ChainName.empty()   ? chain.ChainName
                             : !chain.FigureCode.empty() ? chain.FigureCode
                                                         : chain.ChainNumberLines;
    if (HasBlank(name)) {
      if (chain.ChainName.empty() && chain.FigureCode.empty()) {
        model.refusals.Add("Chain " + std::to_string(c + 1) + " '" + LinesOf(name).front() +
                           kCannot + "It is named by its lines");
      } else {
        model.refusals.Add("Chain '" + name + kCannot + "Its chain name '" + name + kOtherwise);
      }
    }
    if (!chain.FeatureCode.empty() && !IsChainWord(chain.FeatureCode)) {
      model.refusals.Add("Chain '" + name + kCannot + "Its feature code '" + chain.FeatureCode +
                         kOtherwise);
    }
  }
}

// The header as it comes back: the project line and the header lines as the
// reader takes "#" and the line, but for its own records, which go out after a
// blank; the county, then the writer's own lines.
void ModelHeader(Model& model, const FileUnit& file) {
  const FileHeader& written = OutputHeader;
  const CoordinateReference& reference = written.Reference;
  std::vector<std::string> back;
  const auto line = [&](std::string_view text) {
    const std::string read = AsRead("#" + std::string(text));
    if (read == "#") return;  // blanks alone, which carry nothing
    const std::string_view record = std::string_view(read).substr(1);
    const bool own = read.starts_with("#CS:") || read.starts_with("#HD:") ||
                     read.starts_with("#ZN:") || read.starts_with("#VD:") ||
                     read.starts_with("#UL:") || SameUpper(record, "AC:PR") ||
                     SameUpper(record, "CM:START DATA") || SameUpper(record, "AV:1.000000");
    if (!own) {
      back.emplace_back(record);
      return;
    }
    const std::string blank = " " + std::string(text);
    model.notice.Note(NoticeModel::kHeader, 0, "", kWhyHeaderLine, text, blank);
    back.push_back(AsRead("#" + blank).substr(1));
  };
  if (!written.ProjectLine.empty()) line(written.ProjectLine);
  // The county: the one Wisconsin's county systems give after the zone's "-",
  // where there is one there; else the last "CO:" line's.  The county lines are
  // looked over before the other lines go out, and every one lost is told: one
  // that names another county than the zone's, or one before the last.
  const std::string_view system = CodePart(reference.CoordinateSystem);
  std::string zoneCounty;
  if ((system == "WISCRS" || system == "WCCS") && reference.Zone.find('-') != std::string::npos) {
    zoneCounty = Trimmed(std::string_view(reference.Zone).substr(reference.Zone.find('-') + 1));
  }
  std::vector<std::string> counties;
  std::vector<std::string> lines;
  for (const std::string& text : LinesOf(written.HeaderLines)) {
    if (text.starts_with("CO:")) {
      counties.push_back(text);
    } else if (!text.starts_with("VR:") && !text.starts_with("DT:")) {
      lines.push_back(text);
    }
  }
  for (std::size_t k = 0; k < counties.size(); ++k) {
    if (!zoneCounty.empty()) {
      if (platform::TrimEndSpaces(std::string_view(counties[k]).substr(3)) != zoneCounty) {
        model.notice.Note(NoticeModel::kHeader, 0, "", kWhyCountyOfTheZone, counties[k], "");
      }
    } else if (k + 1 < counties.size()) {
      model.notice.Note(NoticeModel::kHeader, 0, "", kWhyOneCounty, counties[k], "");
    }
  }
  const std::string county = !zoneCounty.empty() ? zoneCounty
                             : counties.empty()  ? std::string()
                                                 : counties.back().substr(3);
  for (const std::string& text : lines) {
    if (!SameUpper(text, "RE:CREATED BY DRAVIK")) line(text);
  }
  if (!county.empty()) back.push_back(AsRead("#CO:" + county).substr(1));
  back.push_back("CM:OUTPUT FROM");
  back.push_back("VR:" + platform::AppTitleWithVersion());
  back.push_back("DT:" + std::string(kFileDate));
  model.header.HeaderLines = Joined(back);

  CoordinateReference& got = model.header.Reference;
  const auto value = [](std::string_view tag, std::string_view text) {
    return AsRead("#" + std::string(tag) + std::string(text)).substr(4);
  };
  if (!reference.CoordinateSystem.empty()) got.CoordinateSystem = value("CS:", system);
  if (!reference.Zone.empty()) got.Zone = value("ZN:", CodePart(reference.Zone));
  if (!reference.HorizontalDatum.empty()) {
    got.HorizontalDatum = value("HD:", reference.HorizontalDatum);
  }
  if (!reference.VerticalDatum.empty() && reference.VerticalDatum != "None") {
    got.VerticalDatum = value("VD:", reference.VerticalDatum);
  }
  got.HorizontalUnits = got.VerticalUnits = file.name;
}

// The words before the coordinates as the point's record holds them: the
// geometry "P" when it has none, the class "G", the group "1" when it has
// neither group number nor group; one the reader would take for something
// else is not written.
std::string GeometryWritten(const SurveyPoint& p) {
  if (p.Geometry.empty()) return "P";
  return IsOneOf(p.Geometry, "PCpc") ? p.Geometry.str() : "";
}
std::string ClassWritten(const SurveyPoint& p) {
  if (p.Class.empty()) return "G";
  return IsOneOf(p.Class, "GFXUgfxu") ? p.Class.str() : "";
}
std::string GroupWritten(const SurveyPoint& p) {
  if (p.GroupNumber.empty() && p.Group.empty()) return "1";
  const std::string group = p.GroupNumber.empty() ? p.Group.str() : p.GroupNumber.str();
  return IsWhole32(group) ? group : "";
}

// A point as the reader gives it back from its record, in a block of a chain
// with the code `blockCode` or on its own.
SurveyPoint PointBack(const SurveyPoint& p, const FileUnit& file, std::string_view blockCode) {
  SurveyPoint back;  // the empty state the reader starts each point from
  back.Name = p.Name;
  if (const std::string geometry = GeometryWritten(p); !geometry.empty()) back.Geometry = geometry;
  back.Class = ClassWritten(p);
  back.GroupNumber = GroupWritten(p);
  back.Easting = *platform::ValueOfFixed(InFile(p.Easting, p.HorizontalUnits, file), 4);
  back.Northing = *platform::ValueOfFixed(InFile(p.Northing, p.HorizontalUnits, file), 4);
  back.Elevation = *platform::ValueOfFixed(InFile(p.Elevation, p.VerticalUnits, file), 4);
  const std::string_view own = p.FeatureCode == "-1" ? std::string_view() : p.FeatureCode.view();
  back.FeatureCode = blockCode.empty() ? own : blockCode;
  back.DescriptionLines = PointWordsBack(p.DescriptionLines).text;
  back.HorizontalUnits = back.VerticalUnits = file.name;
  return back;
}

// One block of a chain as the file holds it.
struct Block {
  std::size_t chain;
  std::string name;
  std::vector<std::size_t> points;
};

bool IsGap(std::string_view name) { return name.empty() || SameUpper(name, "GAP"); }

// The blocks of the chains written: each point list cut at every gap, a block
// named like its chain or, without a name, "CH" and a counter of the file; each
// name the first point of the name from where the one before it was found, or
// the first of the name at all.  A block without points is not written; a
// chain of fewer than two points, or one not to be kept, is not written at all,
// and its points go out on their own.
std::vector<Block> BlocksOf(std::vector<char>& inBlock) {
  std::map<std::string, std::vector<std::size_t>, std::less<>> byName;
  for (std::size_t k = 0; k < OutputPoints.size(); ++k) {
    byName[OutputPoints[k].Name.str()].push_back(k);
  }
  std::vector<Block> written;
  int counter = 1;
  for (std::size_t c = 0; c < OutputChains.size(); ++c) {
    const ChainRecord& chain = OutputChains[c];
    const std::string own = !chain.ChainName.empty()   ? chain.ChainName
                            : !chain.FigureCode.empty() ? chain.FigureCode
                                                        : chain.ChainNumberLines;
    const auto name = [&] { return own.empty() ? "CH" + std::to_string(counter++) : own; };
    Block block{c, name(), {}};
    if (chain.PointListLines.empty()) continue;
    // The names: the list's lines, each without the "PL:" that begins it and
    // without a "," that ends it, joined by ",".
    std::string all;
    const std::vector<std::string> lines = LinesOf(chain.PointListLines);
    for (std::size_t l = 0; l < lines.size(); ++l) {
      std::string_view text = lines[l];
      if (text.starts_with("PL:")) text.remove_prefix(3);
      if (l + 1 < lines.size() && text.ends_with(',')) text.remove_suffix(1);
      if (l > 0) all += ',';
      all += text;
    }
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
        block.name = name();
        from = 0;
        continue;
      }
      const auto found = byName.find(names[n]);
      if (found == byName.end()) continue;
      std::size_t k = found->second.front();
      for (const std::size_t candidate : found->second) {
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
    if (total < 2 || !chain.Keep) continue;
    for (Block& b : blocks) {
      for (const std::size_t k : b.points) inBlock[k] = 1;
      written.push_back(std::move(b));
    }
  }
  return written;
}

// The points and chains as they come back, and the notice of what changed: the
// points on their own, then each chain written with the points of its blocks.
void ModelRecords(Model& model, const FileUnit& file) {
  std::vector<char> inBlock(OutputPoints.size(), 0);
  const std::vector<Block> blocks = BlocksOf(inBlock);
  std::vector<char> told(OutputPoints.size(), 0);
  const auto point = [&](std::size_t k, std::string_view blockCode) {
    const SurveyPoint& p = OutputPoints[k];
    model.points.push_back(PointBack(p, file, blockCode));
    if (told[k]) return;
    told[k] = 1;
    if (p.FeatureCode == "-1")
      model.notice.Note(NoticeModel::kPoint, k, p.Name, kWhyNoFeatureCode, "-1", "");
    const WordsBack words = PointWordsBack(p.DescriptionLines);
    if (words.leftOut) {
      model.notice.Note(NoticeModel::kPoint, k, p.Name, kWhyPointWords, words.untold, words.told);
    }
  };
  for (std::size_t k = 0; k < OutputPoints.size(); ++k) {
    if (!inBlock[k]) point(k, {});
  }
  // A block's class and group are its line's, or else the block's before it;
  // the class and group words of its points are the chain's too, the last
  // holding.
  std::string chainClass;
  std::string chainGroup;
  std::size_t lastChain = OutputChains.size();
  for (const Block& block : blocks) {
    const ChainRecord& chain = OutputChains[block.chain];
    const WordsBack words = ChainWordsBack(chain);
    if (block.chain != lastChain) {
      lastChain = block.chain;
      if (!chain.Attribute.empty() && !IsStation(chain.Attribute)) {
        model.notice.Note(NoticeModel::kChain, block.chain, block.name, kWhyAttribute,
                          chain.Attribute, "");
      }
      if (words.leftOut) {
        model.notice.Note(NoticeModel::kChain, block.chain, block.name, kWhyChainWords,
                          words.untold, words.told);
      }
    }
    if (IsOneOf(chain.Class, "FGXU")) chainClass = chain.Class;
    if (IsWhole16(chain.Group)) chainGroup = chain.Group;
    ChainRecord back;
    back.ChainName = back.FigureCode = block.name;
    back.FeatureCode = chain.FeatureCode;
    back.DescriptionLines = words.text;
    if (IsStation(chain.Attribute)) back.Attribute = chain.Attribute;
    for (const std::size_t k : block.points) {
      const SurveyPoint& p = OutputPoints[k];
      point(k, chain.FeatureCode);
      if (const std::string word = ClassWritten(p); !word.empty()) chainClass = word;
      if (const std::string word = GroupWritten(p); !word.empty()) chainGroup = word;
      back.PointListLines += (back.PointListLines.empty() ? "PL:" : ",") + p.Name.str();
    }
    back.Class = chainClass;
    back.Group = chainGroup;
    back.Keep = true;
    model.chains.push_back(std::move(back));
  }
}

Model ModelOf() {
  Model model;
  const FileUnit file = FileUnitOf(OutputHeader.Reference);
  Refusing(model, file);
  if (model.refusals.Expected()) return model;
  ModelHeader(model, file);
  ModelRecords(model, file);
  return model;
}

// ---------------------------------------------------------------------------
// The checks

// A text shown with its bytes past ASCII and its line ends escaped.
std::string Escaped(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, 400)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

// Texts that differ are shown, what came back first.
void ExpectText(std::string_view got, std::string_view expected, std::string_view what) {
  if (got == expected) return;
  std::fprintf(stderr, "got:      %s\nexpected: %s\n", Escaped(got).c_str(),
               Escaped(expected).c_str());
  Differs(what);
}

void CheckPoint(const SurveyPoint& got, const SurveyPoint& expected) {
  ExpectText(got.Name, expected.Name, "a point's id");
  Expect(got.Geometry == expected.Geometry, "a point's geometry");
  Expect(got.Class == expected.Class, "a point's class");
  Expect(got.GroupNumber == expected.GroupNumber, "a point's group number");
  Expect(got.Easting == expected.Easting, "a point's easting");
  Expect(got.Northing == expected.Northing, "a point's northing");
  Expect(got.Elevation == expected.Elevation, "a point's elevation");
  ExpectText(got.FeatureCode, expected.FeatureCode, "a point's feature code");
  ExpectText(got.DescriptionLines, expected.DescriptionLines, "a point's description");
  Expect(got.HorizontalUnits == expected.HorizontalUnits &&
             got.VerticalUnits == expected.VerticalUnits,
         "a point's units");
  Expect(got == expected, "a point's other fields");
}

void CheckChain(const ChainRecord& got, const ChainRecord& expected) {
  Expect(got.ChainName == expected.ChainName && got.FigureCode == expected.FigureCode,
         "a chain's name");
  ExpectText(got.FeatureCode, expected.FeatureCode, "a chain's feature code");
  ExpectText(got.DescriptionLines, expected.DescriptionLines, "a chain's description");
  Expect(got.Attribute == expected.Attribute, "a chain's attribute");
  Expect(got.Class == expected.Class, "a chain's class");
  Expect(got.Group == expected.Group, "a chain's group");
  Expect(got.PointListLines == expected.PointListLines, "a chain's point list");
  Expect(got == expected, "a chain's other fields");
}

void CheckWritten(const Model& model, const std::string& path) {
  const auto& shown = QuietMessages().Shown();
  CheckTold(ChangedNotices(), model.notice.Any());
  Expect(shown.size() == (model.notice.Any() ? 1u : 0u), "the messages of a write");
  if (model.notice.Any()) ExpectText(shown.front().text, model.notice.Text(path), "the notice");

  ClearInputSide();
  Expect(SRVFiles_READ_File(path), "a written file read at all");
  Expect(shown.size() == (model.notice.Any() ? 1u : 0u), "the messages of the read");
  ExpectText(InputHeader.HeaderLines, model.header.HeaderLines, "the header lines");
  Expect(InputHeader.Reference == model.header.Reference, "the coordinate reference");
  Expect(InputHeader == model.header, "the header's other fields");
  Expect(InputPoints.size() == model.points.size(), "the number of points");
  for (std::size_t k = 0; k < model.points.size(); ++k) CheckPoint(InputPoints[k], model.points[k]);
  Expect(InputChains.size() == model.chains.size(), "the number of chain blocks");
  for (std::size_t c = 0; c < model.chains.size(); ++c) CheckChain(InputChains[c], model.chains[c]);
}

}  // namespace
}  // namespace marquill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  fuzz::FixedDate();
  fuzz::HostileTexts h(fuzz::Bytes(data, size),
                       {"#", "BEGIN", "END", "#CS:", "#UL:F", "CM:START DATA", "AV:1.000000", "GAP",
                        "1.5", "12+34", "re:created by dravik", "-1", "P", "G", "CD:", "c"});
  ResetTranslationBuffer();
  fuzz::Build(h);
  const fuzz::Model model = fuzz::ModelOf();
  const std::string path = fuzz::OldOutputAt("written.SRV");
  const bool written = SRVFiles_WRITE_File(path);
  fuzz::CheckOutcome(written, path, model.refusals);
  if (written) fuzz::CheckWritten(model, path);
  ResetTranslationBuffer();
  fuzz::Forget();
  return 0;
}
