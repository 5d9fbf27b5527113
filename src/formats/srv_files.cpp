// Reader and writer of CAiCE SRV files.

#include "formats/srv_files.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/format_text.h"
#include "formats/wsi_files.h"
#include "model/conversion_settings.h"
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
using formats::kCrLf;
using platform::Buttons;
using platform::Icon;

// ---------------------------------------------------------------------------
// Words

// The feature code written for a point without one.
constexpr std::string_view kNoFeatureCode = "-1";

bool IsNumber(std::string_view word) {
  return platform::ParseNumber(word).has_value();
}

// The word is exactly the plain decimal text of a whole number within the range:
// no sign but "-", no leading zeros, no point.  Such a word is a group number,
// every other number an easting.
bool IsPlainWhole(std::string_view word, long long low, long long high) {
  if (word.empty() || word.size() > 20) return false;
  long long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return false;
  return value >= low && value <= high && platform::FormatInteger(value) == word;
}

bool IsWholeNumber32(std::string_view word) {
  return IsPlainWhole(word, -2147483648LL, 2147483647LL);
}

bool IsWholeNumber16(std::string_view word) {
  return IsPlainWhole(word, -32768, 32767);
}

enum class WordKind { Begin, End, Geometry, Class, Group, Easting, Header, Description };

// What a word of a point line means, wherever it stands.  Keywords compare in
// capitals; the word's own text is what gets stored.
WordKind KindOf(std::string_view word) {
  if (word.size() == 1) {
    switch (platform::ToUpper1252(word[0])) {
      case 'P':
      case 'C':
        return WordKind::Geometry;
      case 'G':
      case 'F':
      case 'X':
      case 'U':
        return WordKind::Class;
      default:
        break;
    }
  } else if (word.size() == 3 || word.size() == 5) {
    const std::string upper = platform::ToUpper1252(word);
    if (upper == "END") return WordKind::End;
    if (upper == "BEGIN") return WordKind::Begin;
  }
  if (!word.empty() && word.front() == '#') return WordKind::Header;
  if (IsNumber(word)) return IsWholeNumber32(word) ? WordKind::Group : WordKind::Easting;
  return WordKind::Description;
}

// A chain's class on a "BEGIN" line: capitals only.
bool IsChainClass(std::string_view word) {
  return word == "F" || word == "G" || word == "X" || word == "U";
}

// The words of a line, views into `scratch`: blanks at its end dropped, then every two blanks side
// by side made one in a single pass, then split at each blank.  Three blanks in a row so leave an
// empty word, which counts like any other.
void WordsOf(std::string_view line, std::string& scratch, std::vector<std::string_view>& words) {
  scratch.clear();
  for (std::size_t i = 0; i < line.size(); ++i) {
    scratch.push_back(line[i]);
    if (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' ') ++i;
  }
  words.clear();
  const std::string_view text = scratch;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = text.find(' ', start);
    words.push_back(text.substr(start, blank == std::string_view::npos ? blank : blank - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
}

// ---------------------------------------------------------------------------
// Reader

class SrvReader {
 public:
  explicit SrvReader(const std::string& path) : path_(path) { CoordConvert_INIT_Point(point_); }

  bool Read() {
    const std::optional<std::string> bytes = formats::ReadInputFile(path_, "Invalid SRV File");
    if (!bytes) return false;
    // Room for every point at once: a point record is large, and growing the list
    // would move all of them again and again.  A point's line holds five words at
    // least (easting, northing, elevation, feature code and id), so four blanks
    // before its last word; a line that does not is no point, and claims no room,
    // nor does a header or comment line, whose first word begins with "#".
    points_.ReserveAhead(formats::CountLinesWith(*bytes, "", 4, "#"));

    // Lines may end in CR LF, LF or CR alike, so one line of a file is just its
    // first line: a file of one point record is read like any other.
    platform::LineCursor lines(*bytes, platform::LineMarks::Skipped);
    std::string_view raw;
    bool anyLine = false;
    while (lines.Next(raw)) {
      ++lineNumber_;
      const std::string_view line = formats::TrimEndSpaces(raw);
      if (line.empty()) continue;
      anyLine = true;
      if (!ReadLine(line)) return false;
    }
    if (!anyLine) {
      platform::MsgBox(
          "Invalid CAiCE SRV File '" + path_ + ". The file doesn't seem to contain any data.",
          Buttons::OK, Icon::Exclamation, "Invalid SRV File");
      return false;
    }

    CommitPoint();
    if (inChain_) chains_.push_back(std::move(chain_));
    InputHeader = std::move(header_);
    InputPoints = points_.Take();
    InputChains = std::move(chains_);
    return true;
  }

 private:
  bool ReadLine(std::string_view line) {
    CommitPoint();
    WordsOf(line, scratch_, words_);
    const std::vector<std::string_view>& words = words_;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string_view word = words[i];
      switch (KindOf(word)) {
        case WordKind::Begin:
          return ReadChainHeader(words, i);
        case WordKind::End:
          // An "END" with no block open closes nothing: it must not store the
          // previous chain a second time.
          if (inChain_) StoreChain();
          break;
        case WordKind::Geometry:
          point_.Geometry = word;
          break;
        case WordKind::Class:
          point_.Class = word;
          if (inChain_) chain_.Class = word;
          break;
        case WordKind::Group:
          point_.GroupNumber = word;
          if (inChain_) chain_.Group = word;
          break;
        case WordKind::Easting:
          if (!ReadCoordinates(words, i)) return false;
          i += 5;  // the id and the first description word are taken
          break;
        case WordKind::Header:
          ReadHeaderRecord(words, i);
          return true;
        case WordKind::Description:
          if (point_.DescriptionLines.empty()) {
            point_.DescriptionLines = "PD:";
            point_.DescriptionLines += word;
          } else {
            point_.DescriptionLines += ' ';
            point_.DescriptionLines += word;
          }
          break;
      }
    }
    return true;
  }

  // Six words from the easting on: easting, northing, elevation, feature code,
  // point id and, when there, the first description word.
  bool ReadCoordinates(const std::vector<std::string_view>& words, std::size_t i) {
    const auto word = [&](std::size_t k) {
      return i + k < words.size() ? words[i + k] : std::string_view{};
    };
    point_.Easting = *platform::ParseNumber(words[i]);
    const std::optional<double> northing = platform::ParseNumber(word(1));
    if (!northing) {
      return Fail("Invalid Northing", "'.  The northing coordinate must be numeric.");
    }
    point_.Northing = *northing;
    const std::optional<double> elevation = platform::ParseNumber(word(2));
    if (!elevation) return Fail("Invalid Elevation", "'.  The elevation must be numeric.");
    point_.Elevation = *elevation;
    if (word(3).empty()) return Fail("Invalid Feature Code", "'.  A feature code is required.");
    // The points of a block take the block's code; a block without one leaves
    // each point its own.  "-1" is the code of a point that has none.
    if (inChain_ && point_.FeatureCode.empty() && !chain_.FeatureCode.empty()) {
      point_.FeatureCode = chain_.FeatureCode;
    } else {
      point_.FeatureCode = word(3) == kNoFeatureCode ? std::string_view{} : word(3);
    }
    if (word(4).empty()) return Fail("Invalid Point ID", "'.  A point id is required.");
    point_.Name = word(4);
    if (inChain_) {
      chain_.PointListLines += chain_.PointListLines.empty() ? "PL:" : ",";
      chain_.PointListLines += word(4);
    }
    if (!word(5).empty()) {
      point_.DescriptionLines = "PD:";
      point_.DescriptionLines += word(5);
    }
    pending_ = true;
    return true;
  }

  bool ReadChainHeader(const std::vector<std::string_view>& words, std::size_t i) {
    // A block opened inside another closes that one first: its points are kept.
    if (inChain_) StoreChain();
    chain_.FeatureCode.clear();
    chain_.DescriptionLines.clear();
    chain_.FigureCode.clear();
    chain_.PointListLines.clear();
    chain_.ChainNumberLines.clear();
    chain_.ExtraLines.clear();
    chain_.Attribute.clear();
    chain_.Keep = true;
    if (i + 1 >= words.size() || words[i + 1].empty()) {
      return Fail("Invalid Chain Name", ".  A chain must have a name.");
    }
    chain_.ChainName = words[i + 1];
    if (words.size() > 1 && !words[1].empty()) chain_.FigureCode = words[1];
    bool haveFeatureCode = false;
    for (std::size_t k = i + 2; k < words.size(); ++k) {
      const std::string_view word = words[k];
      if (IsChainClass(word)) {
        chain_.Class = word;
      } else if (IsNumber(word)) {
        if (IsWholeNumber16(word)) chain_.Group = word;
      } else if (word.find('+') != std::string_view::npos) {
        chain_.Attribute = word;
      } else if (!haveFeatureCode) {
        chain_.FeatureCode = word;
        haveFeatureCode = true;
      } else {
        chain_.DescriptionLines += chain_.DescriptionLines.empty() ? "CD:" : " ";
        chain_.DescriptionLines += word;
      }
    }
    inChain_ = true;
    return true;
  }

  void ReadHeaderRecord(const std::vector<std::string_view>& words, std::size_t i) {
    std::string record(words[i]);
    for (std::size_t k = i + 1; k < words.size(); ++k) {
      record += ' ';
      record += words[k];
    }
    CoordinateReference& reference = header_.Reference;
    const std::string_view value =
        std::string_view(record).substr(std::min<std::size_t>(4, record.size()));
    if (record.starts_with("#CS:")) {
      reference.CoordinateSystem = value;
    } else if (record.starts_with("#HD:")) {
      reference.HorizontalDatum = value;
    } else if (record.starts_with("#ZN:")) {
      reference.Zone = value;
    } else if (record.starts_with("#VD:")) {
      reference.VerticalDatum = value;
    } else if (record.starts_with("#UL:")) {
      const char letter = value.empty() ? '\0' : value.front();
      const char* unit = letter == 'M'   ? kUnitMeters
                         : letter == 'F' ? kUnitUSSurveyFeet
                         : letter == 'I' ? kUnitInternationalFeet
                                         : nullptr;
      if (unit != nullptr) {
        reference.HorizontalUnits = unit;
        reference.VerticalUnits = unit;
      }
    } else {
      const std::string_view text = std::string_view(record).substr(1);
      const std::string upper = platform::ToUpper1252(text);
      if (upper != "AC:PR" && upper != "CM:START DATA" && upper != "AV:1.000000") {
        AppendLine(header_.HeaderLines, text);
      }
    }
  }

  // A point goes into the list when the next line starts or the file ends, with
  // the file's unit when one was named by then.
  void CommitPoint() {
    if (!pending_) return;
    const std::string& units = header_.Reference.HorizontalUnits;
    if (!units.empty()) {
      point_.HorizontalUnits = units;
      point_.VerticalUnits = units;
    }
    points_.Add(std::move(point_));
    CoordConvert_INIT_Point(point_);
    pending_ = false;
  }

  // A block's class, group and file source carry over to the next block.
  void StoreChain() {
    std::string chainClass = chain_.Class;
    std::string group = chain_.Group;
    std::string fileSource = chain_.FileSource;
    chains_.push_back(std::move(chain_));
    chain_ = ChainRecord{};
    chain_.Class = std::move(chainClass);
    chain_.Group = std::move(group);
    chain_.FileSource = std::move(fileSource);
    inChain_ = false;
  }

  // `detail` follows the line number, its own closing quote (or none) first.
  bool Fail(const char* title, std::string_view detail) {
    platform::MsgBox("Invalid CAiCE SRV File '" + path_ + ".  An error occurred on line '" +
                         platform::FormatInteger(lineNumber_) + std::string(detail),
                     Buttons::OK, Icon::Exclamation, title);
    return false;
  }

  const std::string& path_;
  FileHeader header_;
  SurveyPoint point_;
  bool pending_ = false;
  platform::ListFilledAhead<SurveyPoint> points_;
  ChainRecord chain_;
  bool inChain_ = false;
  std::vector<ChainRecord> chains_;
  long long lineNumber_ = 0;
  std::string scratch_;
  std::vector<std::string_view> words_;
};

// ---------------------------------------------------------------------------
// Writer: the words a record is made of

// The words of description lines: every tag removed, line ends taken as blanks,
// empty words dropped.  The words are views into `scratch`.
void SplitDescription(std::string_view lines, std::string_view tag, std::string& scratch,
                      std::vector<std::string_view>& words) {
  scratch.clear();
  for (std::size_t i = 0; i < lines.size();) {
    if (lines.substr(i, tag.size()) == tag) {
      i += tag.size();
    } else if (lines.substr(i, 2) == kCrLf) {
      scratch += ' ';
      i += 2;
    } else {
      scratch += lines[i++];
    }
  }
  words.clear();
  const std::string_view text = scratch;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    if (blank > start) words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
}

bool HasBreak(std::string_view word) {
  return word.find_first_of(" \r\n") != std::string_view::npos;
}

// A description word of a point goes out only where the reader takes it back as
// one: the first after the id whatever it looks like, a later one only when it
// looks like nothing else.
bool IsPointWordKept(std::string_view word, bool first) {
  return !HasBreak(word) && (first || KindOf(word) == WordKind::Description);
}

// The leading words of a point record.  One that the reader would not take back
// in its place (a geometry other than P or C, a class other than G, F, X or U, a
// group that is not a plain whole number) is left out, as a group that is no
// number is: written, it would turn into a description word or an easting.
std::string_view GeometryWord(const SurveyPoint& point) {
  if (point.Geometry.empty()) return "P";
  return KindOf(point.Geometry) == WordKind::Geometry ? point.Geometry.view() : std::string_view{};
}

std::string_view ClassWord(const SurveyPoint& point) {
  if (point.Class.empty()) return "G";
  return KindOf(point.Class) == WordKind::Class ? point.Class.view() : std::string_view{};
}

std::string_view GroupWord(const SurveyPoint& point) {
  if (!point.GroupNumber.empty()) {
    return IsWholeNumber32(point.GroupNumber) ? point.GroupNumber.view() : std::string_view{};
  }
  if (point.Group.empty()) return "1";
  return IsWholeNumber32(point.Group) ? point.Group.view() : std::string_view{};
}

std::string ChainName(const ChainRecord& chain) {
  if (!chain.ChainName.empty()) return chain.ChainName;
  if (!chain.FigureCode.empty()) return chain.FigureCode;
  return chain.ChainNumberLines;
}

// A word the reader of a "BEGIN" line takes for something else than a code or a
// description word.
bool IsChainWordMisread(std::string_view word) {
  return HasBreak(word) || IsChainClass(word) || IsNumber(word) ||
         word.find('+') != std::string_view::npos;
}

// Without a feature code before them, the first would be read as the code.
bool IsChainWordKept(std::string_view word, const ChainRecord& chain) {
  return !chain.FeatureCode.empty() && !IsChainWordMisread(word);
}

// "Point 'A': '2', 'FT'": the words a point or chain lost, the first ten of them.
std::string LeftOutLine(const std::string& who, const std::vector<std::string_view>& words) {
  constexpr std::size_t kWordsShown = 10;
  std::string line = who + ":";
  for (std::size_t k = 0; k < words.size() && k < kWordsShown; ++k) {
    line += k == 0 ? " '" : ", '";
    line += words[k];
    line += "'";
  }
  if (words.size() > kWordsShown) line += ", ...";
  return line;
}

// Names, codes and description words go out bare and are read back word by word.
// A name or code that would be read as something else is refused before anything
// is written, naming the point or chain, the field and the word.  A description
// word that would is left out of the file; the check lists it for the user.
class WordCheck {
 public:
  bool Point(const SurveyPoint& point) {
    if (point.Name.empty() || HasBreak(point.Name)) {
      return Refuse("Point '" + point.Name + "'", "point id", point.Name);
    }
    if (HasBreak(point.FeatureCode)) {
      return Refuse("Point '" + point.Name + "'", "feature code", point.FeatureCode);
    }
    SplitDescription(point.DescriptionLines, "PD:", scratch_, words_);
    leftOut_.clear();
    bool anyKept = false;
    for (std::string_view word : words_) {
      if (IsPointWordKept(word, !anyKept)) {
        anyKept = true;
      } else {
        leftOut_.push_back(word);
      }
    }
    if (!leftOut_.empty()) left_.Add(LeftOutLine("Point '" + point.Name + "'", leftOut_));
    return true;
  }

  // `index` is the chain's place in OutputChains.
  bool Chain(const ChainRecord& chain, std::size_t index) {
    const std::string name = ChainName(chain);
    const std::string who = "Chain '" + name + "'";
    if (HasBreak(name)) return Refuse(who, "chain name", name);
    if (!chain.FeatureCode.empty() && IsChainWordMisread(chain.FeatureCode)) {
      return Refuse(who, "feature code", chain.FeatureCode);
    }
    SplitDescription(chain.DescriptionLines, "CD:", scratch_, words_);
    leftOut_.clear();
    for (std::string_view word : words_) {
      if (!IsChainWordKept(word, chain)) leftOut_.push_back(word);
    }
    // A chain without a name gets one only as it is formatted: its line waits for it.
    if (!leftOut_.empty()) chainsLeft_.push_back({index, name, LeftOutLine("", leftOut_)});
    return true;
  }

  // Once the file is written: which points and chains lost which words.  A chain
  // without a name of its own is named as the file names its blocks
  // (`blockNames`, by the chain's place in OutputChains), a line for each.
  void TellOfWordsLeftOut(const std::string& path,
                          const std::vector<std::vector<std::string>>& blockNames) {
    for (const ChainWords& chain : chainsLeft_) {
      if (!chain.name.empty()) {
        left_.Add("Chain '" + chain.name + "'" + chain.words);
        continue;
      }
      for (const std::string& name : blockNames[chain.index]) {
        left_.Add("Chain '" + name + "'" + chain.words);
      }
    }
    if (left_.Empty()) return;
    platform::MsgBox("The file '" + path +
                         "' was written without these description words, which would have been "
                         "read back as something else:" +
                         left_.Lines(),
                     Buttons::OK, Icon::Exclamation, "Description Words Left Out");
  }

 private:
  static bool Refuse(const std::string& who, std::string_view field, std::string_view word) {
    platform::MsgBox(who + " can not be written to a CAiCE SRV File.  Its " + std::string(field) +
                         " '" + std::string(word) + "' would be read back as something else.",
                     Buttons::OK, Icon::Exclamation, "Invalid SRV Data");
    return false;
  }

  // The words a chain lost, its list as LeftOutLine gives it after the name.
  struct ChainWords {
    std::size_t index;
    std::string name;
    std::string words;
  };

  std::string scratch_;
  std::vector<std::string_view> words_;
  std::vector<std::string_view> leftOut_;
  std::vector<ChainWords> chainsLeft_;
  formats::ChangeList left_;
};

std::string FormatLength(double value, std::string_view fromUnits, std::string_view outputUnit) {
  return platform::FormatFixed(formats::ToFileUnit(value, fromUnits, outputUnit), 4);
}

// Appends one point record to `out`: its words, single blanks between them.
void AppendPoint(std::string& out, const SurveyPoint& point, std::string_view outputUnit) {
  const std::size_t start = out.size();
  const auto add = [&out, start](std::string_view word) {
    if (word.empty()) return;
    if (out.size() > start) out += ' ';
    out += word;
  };
  add(GeometryWord(point));
  add(ClassWord(point));
  add(GroupWord(point));
  add(FormatLength(point.Easting, point.HorizontalUnits, outputUnit));
  add(FormatLength(point.Northing, point.HorizontalUnits, outputUnit));
  add(FormatLength(point.Elevation, point.VerticalUnits, outputUnit));
  add(point.FeatureCode.empty() ? kNoFeatureCode : std::string_view(point.FeatureCode));
  add(point.Name);
  if (point.DescriptionLines.empty()) return;
  thread_local std::string scratch;
  thread_local std::vector<std::string_view> words;
  SplitDescription(point.DescriptionLines, "PD:", scratch, words);
  bool anyKept = false;
  for (std::string_view word : words) {
    if (!IsPointWordKept(word, !anyKept)) continue;
    add(word);
    anyKept = true;
  }
}

// "BEGIN", the name and the chain's words, each followed by one blank.  Words the
// reader would not give back in their place are left out, like the point's.
// `name` gets the name the line gives the block.
std::string ChainHeaderLine(const ChainRecord& chain, int& chainCounter, std::string& name) {
  name = ChainName(chain);
  if (name.empty()) name = "CH" + platform::FormatInteger(chainCounter++);
  std::string line = "BEGIN " + name + " ";
  const auto add = [&line](std::string_view word) {
    if (word.empty()) return;
    line += word;
    line += ' ';
  };
  if (IsChainClass(chain.Class)) add(chain.Class);
  if (IsWholeNumber16(chain.Group)) add(chain.Group);
  if (chain.Attribute.find('+') != std::string::npos && !HasBreak(chain.Attribute)) {
    add(chain.Attribute);
  }
  add(chain.FeatureCode);
  std::string scratch;
  std::vector<std::string_view> words;
  SplitDescription(chain.DescriptionLines, "CD:", scratch, words);
  for (std::string_view word : words) {
    if (IsChainWordKept(word, chain)) add(word);
  }
  return line;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// Formats chain blocks from OutputPoints, finding point names through an index.
class ChainFormatter {
 public:
  // The points in the order of their names, points of one name in list order.
  explicit ChainFormatter(std::string outputUnit)
      : outputUnit_(std::move(outputUnit)), byName_(OutputPoints.size()) {
    for (std::size_t k = 0; k < byName_.size(); ++k) byName_[k] = k;
    std::stable_sort(byName_.begin(), byName_.end(), [](std::size_t a, std::size_t b) {
      return OutputPoints[a].Name < OutputPoints[b].Name;
    });
  }

  // Formats the chain's blocks into its ExtraLines; `written` gets the index of
  // every point formatted into them, `blockNames` the name of each block stored
  // (the first block's alone when none is).  The result is where the blocks begin
  // in ExtraLines, or npos when there are none.
  std::size_t Format(ChainRecord& chain, int& chainCounter, std::vector<std::size_t>& written,
                     std::vector<std::string>& blockNames) {
    const std::size_t before = chain.ExtraLines.size();
    std::string blockName;
    std::string block = ChainHeaderLine(chain, chainCounter, blockName);
    blockNames.assign(1, blockName);
    if (chain.PointListLines.empty()) {
      chain.Keep = false;
      Store(chain, block);
      return BlocksFrom(chain, before);
    }
    bool anyStored = false;
    const auto store = [&] {
      if (!anyStored) blockNames.clear();
      anyStored = true;
      blockNames.push_back(blockName);
      Store(chain, block);
    };
    chain.PointListLines = ReplaceAll(std::move(chain.PointListLines), ",\r\n", kCrLf);
    const std::string list = ReplaceAll(ReplaceAll(chain.PointListLines, "PL:", ""), kCrLf, ",");
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
      const std::size_t comma = list.find(',', start);
      names.push_back(std::string_view(list).substr(
          start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    block.reserve(block.size() + names.size() * 72 + 8);

    std::size_t inChain = 0;  // points of all blocks of the chain
    std::size_t inBlock = 0;
    std::size_t searchFrom = 0;
    for (std::size_t n = 0; n < names.size(); ++n) {
      const std::string_view name = names[n];
      if (name.empty() || platform::EqualsIgnoreCase1252(name, "GAP")) {
        // The block ends here; the names after it make the next one, when there
        // are any: a trailing "GAP" adds no block and clears nothing.
        if (inBlock > 0) store();
        std::string rest;
        for (std::size_t r = n + 1; r < names.size(); ++r) {
          if (r > n + 1) rest += ',';
          rest += names[r];
        }
        chain.PointListLines = rest;
        inBlock = 0;
        if (n + 1 == names.size()) break;
        block = ChainHeaderLine(chain, chainCounter, blockName);
        searchFrom = 0;
        continue;
      }
      const std::optional<std::size_t> found = Find(name, searchFrom);
      if (!found) continue;
      SurveyPoint& point = OutputPoints[*found];
      block += kCrLf;
      AppendPoint(block, point, outputUnit_);
      point.PendingOutput = false;
      written.push_back(*found);
      searchFrom = *found;
      ++inBlock;
      ++inChain;
    }
    if (inBlock > 0) store();
    if (inChain < 2) chain.Keep = false;
    return BlocksFrom(chain, before);
  }

 private:
  // The first point of the name at or after `from`; failing that, the first
  // point of the name at all, so a figure closed on its first point stays closed.
  std::optional<std::size_t> Find(std::string_view name, std::size_t from) const {
    const auto [first, last] = std::equal_range(byName_.begin(), byName_.end(), name, NameOrder{});
    if (first == last) return std::nullopt;
    const auto next = std::lower_bound(first, last, from);
    return next != last ? *next : *first;
  }

  // Compares a point, by its index, with a name.
  struct NameOrder {
    bool operator()(std::size_t k, std::string_view name) const {
      return std::string_view(OutputPoints[k].Name) < name;
    }
    bool operator()(std::string_view name, std::size_t k) const {
      return name < std::string_view(OutputPoints[k].Name);
    }
  };

  // A block ends with "END" and follows what the chain's ExtraLines held.
  static void Store(ChainRecord& chain, std::string& block) {
    block += kCrLf;
    block += "END";
    if (chain.ExtraLines.empty()) {
      chain.ExtraLines = std::move(block);
    } else {
      chain.ExtraLines += kCrLf;
      chain.ExtraLines += block;
    }
    block.clear();
  }

  static std::size_t BlocksFrom(const ChainRecord& chain, std::size_t before) {
    if (chain.ExtraLines.size() == before) return std::string::npos;
    return before == 0 ? 0 : before + kCrLf.size();
  }

  std::string outputUnit_;
  std::vector<std::size_t> byName_;
};

void WriteHeader(platform::TextFileWriter& file, FileHeader& header,
                 const std::string& outputUnit) {
  const CoordinateReference& reference = header.Reference;
  file.WriteLine("#AC:PR");
  if (!header.ProjectLine.empty()) file.WriteLine("#" + header.ProjectLine);
  const std::string countyLine = WSIFiles_GET_TagValue(header.HeaderLines, "CO:", true, true);
  std::string county = countyLine.size() > 3 ? countyLine.substr(3) : std::string();
  WSIFiles_GET_TagValue(header.HeaderLines, "VR:", true, true);
  WSIFiles_GET_TagValue(header.HeaderLines, "DT:", true, true);
  if (!header.HeaderLines.empty()) {
    for (const std::string& line : platform::SplitLines(header.HeaderLines)) {
      if (platform::ToUpper1252(line) != "RE:CREATED BY DRAVIK") file.WriteLine("#" + line);
    }
  }
  const std::string_view system = formats::CodeOf(reference.CoordinateSystem);
  if (!reference.CoordinateSystem.empty()) file.WriteLine("#CS:" + std::string(system));
  if (!reference.Zone.empty()) {
    file.WriteLine("#ZN:" + std::string(formats::CodeOf(reference.Zone)));
    // Wisconsin's county systems name the county after the zone's code.
    if ((system == "WISCRS" || system == "WCCS") && reference.Zone.find('-') != std::string::npos) {
      county = formats::AfterDash(reference.Zone);
    }
  }
  if (!county.empty()) file.WriteLine("#CO:" + county);
  if (!reference.HorizontalDatum.empty()) file.WriteLine("#HD:" + reference.HorizontalDatum);
  if (!reference.VerticalDatum.empty() && reference.VerticalDatum != "None") {
    file.WriteLine("#VD:" + reference.VerticalDatum);
  }
  if (!outputUnit.empty()) file.WriteLine("#UL:" + reference.HorizontalUnits);
  file.WriteLine("#CM:OUTPUT FROM");
  file.WriteLine("#VR:" + platform::AppTitleWithVersion());
  file.WriteLine("#DT:" + formats::FileDate(platform::CurrentClock().Now()));
  file.WriteLine("#CM:START DATA");
}

}  // namespace

bool SRVFiles_READ_File(const std::string& path) {
  return platform::ReadRefusingWhatCannotBeHeld([&] { return SrvReader(path).Read(); });
}

std::string SRVFiles_FORMAT_Point(SurveyPoint& point, const std::string& outputUnit, bool force) {
  if (!point.PendingOutput && !force) return {};
  std::string record;
  AppendPoint(record, point, outputUnit);
  return record;
}

bool SRVFiles_FORMAT_Chain(ChainRecord& chain, const std::string& outputUnit, int& chainCounter) {
  std::vector<std::size_t> written;
  std::vector<std::string> names;
  ChainFormatter(outputUnit).Format(chain, chainCounter, written, names);
  return true;
}

bool SRVFiles_WRITE_File(const std::string& path) {
  FileHeader& header = OutputHeader;
  if (header.Reference.CoordinateSystem == kGeographicCoordinateSystem) {
    platform::MsgBox("A Caice SRV File must contain plane coordinates.", Buttons::OK,
                     Icon::Exclamation, "Plane Coordiantes Required");
    return false;
  }
  WordCheck check;
  for (const SurveyPoint& point : OutputPoints) {
    if (!check.Point(point)) return false;
  }
  for (std::size_t c = 0; c < OutputChains.size(); ++c) {
    if (!check.Chain(OutputChains[c], c)) return false;
  }

  const std::string outputUnit =
      formats::OutputUnitOf(header.Reference.HorizontalUnits, header.Reference.VerticalUnits);
  const std::string_view code = formats::UnitCodeOf(outputUnit);
  if (!code.empty()) header.Reference.HorizontalUnits = code;

  platform::TextFileWriter file(path);
  if (!file.Open()) return formats::ReportCannotWrite(path);
  WriteHeader(file, header, outputUnit);

  // Chain blocks are formatted first, so that the points they hold are no longer
  // pending when the points on their own are written.
  std::vector<std::size_t> blocksFrom(OutputChains.size(), std::string::npos);
  std::vector<std::vector<std::string>> blockNames(OutputChains.size());
  if (!OutputChains.empty()) {
    ChainFormatter formatter(outputUnit);
    std::vector<char> keptWrote(OutputPoints.size(), 0);
    std::vector<std::size_t> droppedWrote;
    int chainCounter = 1;
    for (std::size_t c = 0; c < OutputChains.size(); ++c) {
      std::vector<std::size_t> written;
      blocksFrom[c] = formatter.Format(OutputChains[c], chainCounter, written, blockNames[c]);
      if (OutputChains[c].Keep) {
        for (std::size_t k : written) keptWrote[k] = 1;
      } else {
        droppedWrote.insert(droppedWrote.end(), written.begin(), written.end());
      }
    }
    // A chain too short to keep still had points: they go out on their own.
    for (std::size_t k : droppedWrote) {
      if (!keptWrote[k]) OutputPoints[k].PendingOutput = true;
    }
  }

  std::string record;
  for (const SurveyPoint& point : OutputPoints) {
    if (!point.PendingOutput) continue;
    record.clear();
    AppendPoint(record, point, outputUnit);
    file.WriteLine(record);
  }
  // Only the blocks made here: what a chain's ExtraLines held before is no SRV.
  for (std::size_t c = 0; c < OutputChains.size(); ++c) {
    if (!OutputChains[c].Keep || blocksFrom[c] == std::string::npos) continue;
    file.WriteLine(std::string_view(OutputChains[c].ExtraLines).substr(blocksFrom[c]));
  }
  if (!file.Commit()) return formats::ReportCannotWrite(path);
  check.TellOfWordsLeftOut(path, blockNames);
  return true;
}

}  // namespace marquill
