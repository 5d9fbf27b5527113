// Reader and writer of CAiCE SRV files.

#include "formats/srv_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/format_text.h"
#include "formats/wsi_files.h"
#include "model/changed_texts.h"
#include "model/conversion_settings.h"
#include "model/joined_reference.h"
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
  // A file names no unit until its "#UL:" record.
  explicit SrvReader(const std::string& path)
      : path_(path), reference_("", JoinedReference::JoinedUnits::kInForce) {
    CoordConvert_INIT_Point(point_);
  }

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
    header_.Reference = reference_.Agreed();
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
          return ReadHeaderRecord(words, i, line);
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
    if (!reference_.TakePoint()) return RefuseOtherReference();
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

  // `line`: the whole line, for a refusal that names it.
  bool ReadHeaderRecord(const std::vector<std::string_view>& words, std::size_t i,
                        std::string_view line) {
    std::string record(words[i]);
    for (std::size_t k = i + 1; k < words.size(); ++k) {
      record += ' ';
      record += words[k];
    }
    if (IsReferenceRecord(record)) return TakeReference(record, line);
    const std::string_view text = std::string_view(record).substr(1);
    const std::string upper = platform::ToUpper1252(text);
    if (upper == "AC:PR") {
      // After points of its own file, the header of a file joined after it,
      // which reads in its own coordinate system, and in the units in force
      // until a units line of its own.  A point on this line stands before
      // the record, in the file before.
      if (reference_.FileHoldsPoints()) reference_.StartFile();
      return true;
    }
    if (upper != "CM:START DATA" && upper != "AV:1.000000") AppendLine(header_.HeaderLines, text);
    return true;
  }

  static bool IsReferenceRecord(std::string_view record) {
    return record.starts_with("#CS:") || record.starts_with("#HD:") || record.starts_with("#ZN:") ||
           record.starts_with("#VD:") || record.starts_with("#UL:");
  }

  // A units, system, zone or datum record (`record`, its words joined by one
  // blank) of the line `line`.  A point on the line takes its units, since it
  // goes into the list when the next line starts.
  bool TakeReference(std::string_view record, std::string_view line) {
    const std::string_view value = record.substr(std::min<std::size_t>(4, record.size()));
    const auto name = [&](JoinedReference::Field field) {
      return reference_.Name(field, value, lineNumber_, line) || RefuseOtherReference();
    };
    if (record.starts_with("#CS:")) return name(JoinedReference::kCoordinateSystem);
    if (record.starts_with("#HD:")) return name(JoinedReference::kHorizontalDatum);
    if (record.starts_with("#ZN:")) return name(JoinedReference::kZone);
    if (record.starts_with("#VD:")) return name(JoinedReference::kVerticalDatum);
    if (const char* unit = formats::UnitOfLetter(value)) {
      CoordinateReference& reference = reference_.File();
      reference.HorizontalUnits = unit;
      reference.VerticalUnits = unit;
    }
    return true;
  }

  // A point goes into the list when the next line starts or the file ends, with
  // the file's unit when one was named by then.
  void CommitPoint() {
    if (!pending_) return;
    const std::string& units = reference_.File().HorizontalUnits;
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

  // `detail` follows the line number (the line read when none is given), its
  // own closing quote (or none) first.
  bool Fail(const char* title, std::string_view detail, long long lineNumber = 0) {
    platform::MsgBox("Invalid CAiCE SRV File '" + path_ + ".  An error occurred on line '" +
                         platform::FormatInteger(lineNumber == 0 ? lineNumber_ : lineNumber) +
                         std::string(detail),
                     Buttons::OK, Icon::Exclamation, title);
    return false;
  }

  bool RefuseOtherReference() {
    return Fail("Invalid SRV File",
                "'.  The line '" + reference_.RefusedText() + "' " +
                    std::string(JoinedReference::kConflict),
                reference_.RefusedLine());
  }

  const std::string& path_;
  FileHeader header_;
  JoinedReference reference_;  // of each file joined in the one read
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

// The words of description lines as the reader gets them back: the tag that
// begins a line removed, line ends taken as blanks, empty words dropped.  A tag
// anywhere else is part of a word ("PD:IRON PD: PIN" keeps its second "PD:"),
// which the reader gives back as it stands.  Each word is a view of the text: a
// description of hundreds of megabytes is never copied whole, nor held again as
// a list of its words.
class DescriptionWords {
 public:
  DescriptionWords(std::string_view lines, std::string_view tag) : lines_(lines), tag_(tag) {}

  bool Next(std::string_view& word) {
    while (at_ < lines_.size()) {
      if (lineStart_ && lines_.substr(at_, tag_.size()) == tag_) {
        at_ += tag_.size();
        lineStart_ = false;
      } else if (lines_[at_] == ' ') {
        ++at_;
        lineStart_ = false;
      } else if (IsLineEnd()) {
        at_ += kCrLf.size();
        lineStart_ = true;
      } else {
        break;
      }
    }
    if (at_ >= lines_.size()) return false;
    lineStart_ = false;
    const std::size_t start = at_;
    while (at_ < lines_.size() && lines_[at_] != ' ' && !IsLineEnd()) ++at_;
    word = lines_.substr(start, at_ - start);
    return true;
  }

 private:
  bool IsLineEnd() const { return lines_.substr(at_, kCrLf.size()) == kCrLf; }

  std::string_view lines_;
  std::string_view tag_;
  std::size_t at_ = 0;
  bool lineStart_ = true;
};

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

// The reader takes a word with "+" for the chain's starting station, unless it
// is a number ("1e+5"), which it passes over.
bool IsAttributeKept(std::string_view attribute) {
  return attribute.find('+') != std::string_view::npos && !HasBreak(attribute) &&
         !IsNumber(attribute);
}

// Without a feature code before them, the first would be read as the code.
bool IsChainWordKept(std::string_view word, const ChainRecord& chain) {
  return !chain.FeatureCode.empty() && !IsChainWordMisread(word);
}

// The description words of a chain's "BEGIN" line, each handed to `add`; true
// when a word was left out.
template <class Add>
bool ChainWords(const ChainRecord& chain, const Add& add) {
  bool leftOut = false;
  DescriptionWords words(chain.DescriptionLines, "CD:");
  for (std::string_view word; words.Next(word);) {
    if (IsChainWordKept(word, chain)) {
      add(word);
    } else {
      leftOut = true;
    }
  }
  return leftOut;
}

// A description as an SRV file carries it, its words joined by one blank after
// the record's other words: every word (`untold`) and those that go out
// (`told`).  The notice compares the two, so that it shows where a word went,
// which may be anywhere in the description; the lines as they stood, with their
// tags, would differ from what went out from the first tag on.
struct CarriedWords {
  std::string untold;
  std::string told;
};

void AddWord(std::string& words, std::string_view word) {
  if (!words.empty()) words += ' ';
  words += word;
}

CarriedWords PointWordsCarried(const SurveyPoint& point) {
  CarriedWords carried;
  DescriptionWords words(point.DescriptionLines, "PD:");
  for (std::string_view word; words.Next(word);) {
    AddWord(carried.untold, word);
    if (IsPointWordKept(word, carried.told.empty())) AddWord(carried.told, word);
  }
  return carried;
}

CarriedWords ChainWordsCarried(const ChainRecord& chain) {
  CarriedWords carried;
  DescriptionWords words(chain.DescriptionLines, "CD:");
  for (std::string_view word; words.Next(word);) {
    AddWord(carried.untold, word);
    if (IsChainWordKept(word, chain)) AddWord(carried.told, word);
  }
  return carried;
}

// Names, codes and coordinates go out bare and are read back word by word.  One
// that would be read as something else is refused before anything is written,
// naming the point or chain, the field and the word.
class RecordCheck {
 public:
  explicit RecordCheck(std::string outputUnit) : outputUnit_(std::move(outputUnit)) {}

  bool Point(const SurveyPoint& point) {
    const auto who = [&point] { return "Point '" + point.Name + "'"; };
    if (point.Name.empty() || HasBreak(point.Name)) return Refuse(who(), "point id", point.Name);
    if (HasBreak(point.FeatureCode)) return Refuse(who(), "feature code", point.FeatureCode);
    // A coordinate beyond every number ("Inf", "NaN", as one in metres can become
    // in feet) or beyond a double once written would be read as a description word.
    const struct {
      const char* field;
      double value;
      std::string_view units;
    } coordinates[] = {{"easting", point.Easting, point.HorizontalUnits},
                       {"northing", point.Northing, point.HorizontalUnits},
                       {"elevation", point.Elevation, point.VerticalUnits}};
    for (const auto& c : coordinates) {
      const double value = formats::ToFileUnit(c.value, c.units, outputUnit_);
      // Far below the largest double no rounding of its text reaches past it.
      if (std::fabs(value) < 1e300) continue;
      if (!platform::ValueOfFixed(value, 4)) {
        return Refuse(who(), c.field, platform::FormatFixed(value, 4));
      }
    }
    return true;
  }

  // `index` is the chain's place in OutputChains.
  bool Chain(const ChainRecord& chain, std::size_t index) {
    const std::string name = ChainName(chain);
    if (HasBreak(name)) {
      if (chain.ChainName.empty() && chain.FigureCode.empty()) {
        return RefuseNumberLines(chain, index);
      }
      return Refuse("Chain '" + name + "'", "chain name", name);
    }
    if (!chain.FeatureCode.empty() && IsChainWordMisread(chain.FeatureCode)) {
      return Refuse("Chain '" + name + "'", "feature code", chain.FeatureCode);
    }
    return true;
  }

 private:
  static bool Refuse(const std::string& who, std::string_view field, std::string_view word) {
    platform::MsgBox(who + " can not be written to a CAiCE SRV File.  Its " + std::string(field) +
                         " '" + std::string(word) + "' would be read back as something else.",
                     Buttons::OK, Icon::Exclamation, "Invalid SRV Data");
    return false;
  }

  // A chain without a name or figure code is named by its "CH:" lines, which then
  // must make one word: the message names the line that does not.
  static bool RefuseNumberLines(const ChainRecord& chain, std::size_t index) {
    const std::vector<std::string> lines = platform::SplitLines(chain.ChainNumberLines);
    std::string line = lines.empty() ? std::string() : lines.front();
    if (!HasBreak(line) && lines.size() > 1) line = lines[1];
    const std::string first = lines.empty() ? std::string() : lines.front();
    platform::MsgBox("Chain " + platform::FormatInteger(static_cast<long long>(index + 1)) + " '" +
                         first +
                         "' can not be written to a CAiCE SRV File.  It is named by its lines, and "
                         "its name can not carry the line '" +
                         line + "': it would not be read back as it is.",
                     Buttons::OK, Icon::Exclamation, "Invalid SRV Data");
    return false;
  }

  std::string outputUnit_;
};

// Why a text went out in another form, as the notice tells it after the names
// of the points and chains it touched.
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

// What the user hears of once the file is written: every text that went out in
// another form, each point's once, whichever of its records wrote it, in the
// order of the file.  Chain blocks are formatted before the points on their own
// are written, but follow them in the file: what they changed is told after.
class WriteNotes {
 public:
  explicit WriteNotes(std::size_t points) : noted_(points, 0) {}

  // `leftOut`: the record of point `k` left words of its description out.
  void Point(std::size_t k, bool leftOut) {
    const SurveyPoint& point = OutputPoints[k];
    const bool noCode = point.FeatureCode == kNoFeatureCode;
    if (noted_[k] || (!leftOut && !noCode)) return;
    noted_[k] = 1;
    const TextOwner owner = TextOwner::Point(point.Name, k);
    if (noCode) texts.Note(owner, kWhyNoFeatureCode, point.FeatureCode, "");
    if (leftOut) {
      // Laid out only for the note the notice shows: a description may be long.
      const CarriedWords words =
          texts.Shows(kWhyPointWords) ? PointWordsCarried(point) : CarriedWords{};
      texts.Note(owner, kWhyPointWords, words.untold, words.told);
    }
  }

  // The blocks of chain `c` (its place in OutputChains) are formatted next; the
  // points formatted after belong to them.  `leftOut`: its line leaves words of
  // its description out.
  void Chain(std::size_t c, bool leftOut) { later_.push_back({c, true, leftOut}); }

  void PointInBlock(std::size_t k, bool leftOut) {
    if (leftOut || OutputPoints[k].FeatureCode == kNoFeatureCode) {
      later_.push_back({k, false, leftOut});
    }
  }

  // What the chain blocks changed, once the points on their own are written.
  // Told only of chains the file holds, each by the name the file gives it (its
  // first block's, `names`), and of their points; the points of a chain left out
  // went out on their own and were told of there.
  void BlocksWritten(const std::vector<std::string>& names) {
    bool kept = false;
    for (const Later& later : later_) {
      if (!later.chain) {
        if (kept) Point(later.index, later.leftOut);
        continue;
      }
      const ChainRecord& chain = OutputChains[later.index];
      kept = chain.Keep;
      if (!kept) continue;
      const TextOwner owner = TextOwner::Chain(names[later.index], later.index);
      if (!chain.Attribute.empty() && !IsAttributeKept(chain.Attribute)) {
        texts.Note(owner, kWhyAttribute, chain.Attribute, "");
      }
      if (later.leftOut) {
        const CarriedWords words =
            texts.Shows(kWhyChainWords) ? ChainWordsCarried(chain) : CarriedWords{};
        texts.Note(owner, kWhyChainWords, words.untold, words.told);
      }
    }
    later_.clear();
  }

  ChangedTexts texts;

 private:
  struct Later {
    std::size_t index;  // in OutputChains or OutputPoints
    bool chain;
    bool leftOut;
  };
  std::vector<char> noted_;
  std::vector<Later> later_;
};

// One point record, its words with single blanks between them, handed piece by
// piece to `out` (a point's description may be hundreds of megabytes: it is never
// put together whole).  Description words the reader would not give back as
// such are left out: true when one was.  `head` is room for the words before
// the description, kept from one record to the next.
template <class Out>
bool AppendPoint(const Out& out, const SurveyPoint& point, std::string_view outputUnit,
                 std::string& head) {
  head.clear();
  const auto add = [&head](std::string_view word) {
    if (word.empty()) return;
    if (!head.empty()) head += ' ';
    head += word;
  };
  const auto addLength = [&head](double value, std::string_view from, std::string_view to) {
    if (!head.empty()) head += ' ';
    platform::AppendFixed(head, formats::ToFileUnit(value, from, to), 4);
  };
  add(GeometryWord(point));
  add(ClassWord(point));
  add(GroupWord(point));
  addLength(point.Easting, point.HorizontalUnits, outputUnit);
  addLength(point.Northing, point.HorizontalUnits, outputUnit);
  addLength(point.Elevation, point.VerticalUnits, outputUnit);
  add(point.FeatureCode.empty() ? kNoFeatureCode : std::string_view(point.FeatureCode));
  add(point.Name);
  out(head);
  bool leftOut = false;
  bool anyKept = false;
  DescriptionWords words(point.DescriptionLines, "PD:");
  for (std::string_view word; words.Next(word);) {
    if (!IsPointWordKept(word, !anyKept)) {
      leftOut = true;
      continue;
    }
    out(" ");
    out(word);
    anyKept = true;
  }
  return leftOut;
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
  if (IsAttributeKept(chain.Attribute)) add(chain.Attribute);
  add(chain.FeatureCode);
  ChainWords(chain, add);
  return line;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// The names of a point list, joined by ",": its lines without the "PL:" that
// begins each.  A "PL:" inside a name is part of it.
std::string NameList(std::string_view lines) {
  std::string list;
  bool first = true;
  formats::ForEachLineOf(lines, [&](std::string_view line) {
    if (!first) list += ',';
    first = false;
    list += line.starts_with("PL:") ? line.substr(3) : line;
  });
  return list;
}

// Formats chain blocks from OutputPoints, finding point names through an index.
class ChainFormatter {
 public:
  // The points in the order of their names, points of one name in list order.
  // `notes`, when given, hears of every point formatted.
  explicit ChainFormatter(std::string outputUnit, WriteNotes* notes = nullptr)
      : outputUnit_(std::move(outputUnit)), notes_(notes), byName_(OutputPoints.size()) {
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
    const std::string list = NameList(chain.PointListLines);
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
      const bool leftOut = AppendPoint([&block](std::string_view piece) { block += piece; }, point,
                                       outputUnit_, head_);
      if (notes_ != nullptr) notes_->PointInBlock(*found, leftOut);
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
  WriteNotes* notes_;
  std::vector<std::size_t> byName_;
  std::string head_;
};

// The reader's own header records: it takes their values into the coordinate
// reference, or drops them, rather than keep the line.  What it compares is the
// line as it reads it back, blanks at its end dropped and each two blanks side
// by side made one; the longest record it drops has 13 characters, which no
// line of more than 26 can read back as.
bool IsReadersHeaderRecord(std::string_view line) {
  const std::string_view trimmed = formats::TrimEndSpaces(line);
  std::string start;
  for (std::size_t i = 0; i < trimmed.size() && start.size() < 32; ++i) {
    start += trimmed[i];
    if (trimmed[i] == ' ' && i + 1 < trimmed.size() && trimmed[i + 1] == ' ') ++i;
  }
  for (const char* tag : {"CS:", "HD:", "ZN:", "VD:", "UL:"}) {
    if (start.starts_with(tag)) return true;
  }
  if (trimmed.size() > 26) return false;
  const std::string upper = platform::ToUpper1252(start);
  return upper == "AC:PR" || upper == "CM:START DATA" || upper == "AV:1.000000";
}

// Writes "#" and a header line in the form the reader takes back, and notes a
// change for the header.
void WriteHeaderLine(platform::TextFileWriter& file, std::string_view line, ChangedTexts& changed) {
  const std::string written = SrvHeaderLineAsWritten(line);
  if (written.empty()) return;
  file.Write("#");
  file.WriteLine(written);
  if (written.size() != line.size()) {
    changed.Note(TextOwner::Header(), kWhyHeaderLine, line, written);
  }
}

void WriteHeader(platform::TextFileWriter& file, FileHeader& header, const std::string& outputUnit,
                 ChangedTexts& changed) {
  const CoordinateReference& reference = header.Reference;
  file.WriteLine("#AC:PR");
  if (!header.ProjectLine.empty()) WriteHeaderLine(file, header.ProjectLine, changed);
  // Wisconsin's county systems name the county after the zone's code, in place
  // of any county line; else the last county line is the county.
  const std::string_view system = formats::CodeOf(reference.CoordinateSystem);
  std::string_view zoneCounty;
  if ((system == "WISCRS" || system == "WCCS") && reference.Zone.find('-') != std::string::npos) {
    zoneCounty = formats::AfterDash(reference.Zone);
  }
  std::string_view lastCounty;
  formats::ForEachLineOf(header.HeaderLines, [&](std::string_view line) {
    if (!line.starts_with("CO:")) return;
    if (!zoneCounty.empty()) {
      if (formats::TrimEndSpaces(line.substr(3)) != zoneCounty) {
        changed.Note(TextOwner::Header(), kWhyCountyOfTheZone, line, {});
      }
    } else if (!lastCounty.empty()) {
      changed.Note(TextOwner::Header(), kWhyOneCounty, lastCounty, {});
    }
    lastCounty = line;
  });
  const std::string countyLine = WSIFiles_GET_TagValue(header.HeaderLines, "CO:", true, true);
  const std::string county = zoneCounty.empty()
                                 ? countyLine.substr(std::min<std::size_t>(3, countyLine.size()))
                                 : std::string(zoneCounty);
  WSIFiles_GET_TagValue(header.HeaderLines, "VR:", true, true);
  WSIFiles_GET_TagValue(header.HeaderLines, "DT:", true, true);
  if (!header.HeaderLines.empty()) {
    formats::ForEachLineOf(header.HeaderLines, [&](std::string_view line) {
      if (platform::ToUpper1252(line) != "RE:CREATED BY DRAVIK") {
        WriteHeaderLine(file, line, changed);
      }
    });
  }
  if (!reference.CoordinateSystem.empty()) file.WriteLine("#CS:" + std::string(system));
  if (!reference.Zone.empty())
    file.WriteLine("#ZN:" + std::string(formats::CodeOf(reference.Zone)));
  if (!county.empty()) file.WriteLine("#CO:" + county);
  if (!reference.HorizontalDatum.empty()) file.WriteLine("#HD:" + reference.HorizontalDatum);
  if (!reference.VerticalDatum.empty() && reference.VerticalDatum != "None") {
    file.WriteLine("#VD:" + reference.VerticalDatum);
  }
  // A unit the file has no letter for is none to it: written, its first letter
  // could name another ("Fathoms" feet), and the coordinates are not converted.
  const std::string_view letter = formats::UnitCodeOf(outputUnit);
  if (!letter.empty()) file.WriteLine("#UL:" + std::string(letter));
  file.WriteLine("#CM:OUTPUT FROM");
  file.WriteLine("#VR:" + platform::AppTitleWithVersion());
  file.WriteLine("#DT:" + formats::FileDate(platform::CurrentClock().Now()));
  file.WriteLine("#CM:START DATA");
}

}  // namespace

std::string SrvHeaderLineAsWritten(std::string_view line) {
  if (formats::TrimEndSpaces(line).empty()) return {};
  std::string written;
  if (IsReadersHeaderRecord(line)) written = " ";
  written += line;
  return written;
}

bool SRVFiles_READ_File(const std::string& path) {
  return platform::ReadRefusingWhatCannotBeHeld([&] { return SrvReader(path).Read(); });
}

std::string SRVFiles_FORMAT_Point(SurveyPoint& point, const std::string& outputUnit, bool force) {
  if (!point.PendingOutput && !force) return {};
  std::string record;
  std::string head;
  AppendPoint([&record](std::string_view piece) { record += piece; }, point, outputUnit, head);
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
  const std::string outputUnit =
      formats::OutputUnitOf(header.Reference.HorizontalUnits, header.Reference.VerticalUnits);
  RecordCheck check(outputUnit);
  for (const SurveyPoint& point : OutputPoints) {
    if (!check.Point(point)) return false;
  }
  for (std::size_t c = 0; c < OutputChains.size(); ++c) {
    if (!check.Chain(OutputChains[c], c)) return false;
  }

  const std::string_view code = formats::UnitCodeOf(outputUnit);
  if (!code.empty()) header.Reference.HorizontalUnits = code;

  platform::TextFileWriter file(path);
  if (!file.Open()) return formats::ReportCannotWrite(path);
  WriteNotes notes(OutputPoints.size());
  WriteHeader(file, header, outputUnit, notes.texts);

  // Chain blocks are formatted first, so that the points they hold are no longer
  // pending when the points on their own are written.
  std::vector<std::size_t> blocksFrom(OutputChains.size(), std::string::npos);
  std::vector<std::string> chainNames(OutputChains.size());
  if (!OutputChains.empty()) {
    ChainFormatter formatter(outputUnit, &notes);
    std::vector<char> keptWrote(OutputPoints.size(), 0);
    std::vector<std::size_t> droppedWrote;
    int chainCounter = 1;
    for (std::size_t c = 0; c < OutputChains.size(); ++c) {
      ChainRecord& chain = OutputChains[c];
      // The chain's line comes before its points in the file, and so does its note.
      notes.Chain(c, ChainWords(chain, [](std::string_view) {}));
      std::vector<std::size_t> written;
      std::vector<std::string> blockNames;
      blocksFrom[c] = formatter.Format(chain, chainCounter, written, blockNames);
      chainNames[c] = std::move(blockNames.front());
      if (chain.Keep) {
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

  std::string head;
  for (std::size_t k = 0; k < OutputPoints.size(); ++k) {
    const SurveyPoint& point = OutputPoints[k];
    if (!point.PendingOutput) continue;
    const bool leftOut = AppendPoint([&file](std::string_view piece) { file.Write(piece); }, point,
                                     outputUnit, head);
    file.Write(kCrLf);
    notes.Point(k, leftOut);
  }
  notes.BlocksWritten(chainNames);
  // Only the blocks made here: what a chain's ExtraLines held before is no SRV.
  for (std::size_t c = 0; c < OutputChains.size(); ++c) {
    if (!OutputChains[c].Keep || blocksFrom[c] == std::string::npos) continue;
    file.WriteLine(std::string_view(OutputChains[c].ExtraLines).substr(blocksFrom[c]));
  }
  if (!file.Commit()) return formats::ReportCannotWrite(path);
  notes.texts.Tell(path);
  return true;
}

}  // namespace marquill
