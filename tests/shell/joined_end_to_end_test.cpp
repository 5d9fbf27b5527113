// Survey files joined one after another and converted with each "Convert"
// launch file of the input's type, then read back.  What the joined reading
// keeps of each file must reach the file written: each point in its own units,
// converted into the one unit of the file.  The cases worked out by hand go
// through the command line's translation itself; the table of every pair runs
// the reader and the writer the launch file names, the input side copied to
// the output side between them, as that translation does, without its checks
// of the files, which cost it more than the conversion.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "model/kova_format.h"
#include "model/survey_records.h"
#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "shell/batch.h"
#include "shell/catalogue.h"
#include "shell/dispatch.h"
#include "support/joined_files.h"
#include "support/program_folder.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using ReadFn = bool (*)(const std::string&);

using Format = test::SurveyFormat;
enum class Kova { kNone, kControl, kPointsAndChains, kProject };

// An input type: its launch files' name for it, how its files are laid out and
// how its reader words a refusal.
struct Type {
  const char* name;
  Format format;
  Kova kova;
  const char* title;      // of a KOVA reader's messages
  const char* blankLine;  // a KOVA reader's words for a blank line
};

const Type kWsi{"WSI", Format::kWsi, Kova::kNone, nullptr, nullptr};
const Type kSrv{"SRV", Format::kSrv, Kova::kNone, nullptr, nullptr};
const Type kControl{"CTL", Format::kKova, Kova::kControl, "Invalid KOVA Control File",
                    "An KOVA Control File can not contain blank lines."};
const Type kPointsAndChains{"PAC", Format::kKova, Kova::kPointsAndChains,
                            "Invalid KOVA Points and Chains File",
                            "An KOVA Points and Chains File can not contain blank lines."};
const Type kProject{"PRJ", Format::kKova, Kova::kProject, "Invalid KOVA File",
                    "An KOVA File can not contain blank lines."};

// A file written, read back with the reader of its type.
struct Output {
  const char* name;
  ReadFn read;
  bool keepsOrder;  // its points in the order of the list written
};

// A summary index file lays its points out group by group, and an SRV file
// writes a chain's points in the chain's block, after the points of no chain.
const Output kOutputs[] = {
    {"WSI", WSIFiles_READ_File, false},
    {"SRV", SRVFiles_READ_File, false},
    {"CTL", KOVAFiles_READ_ControlFile, true},
    {"PAC", KOVAFiles_READ_PointsAndChainsFile, true},
};

// ---------------------------------------------------------------------------
// Lengths

constexpr const char* kMetres = "Meters";
constexpr const char* kUsFeet = "U.S. Survey Feet";
constexpr const char* kInternationalFeet = "International Feet";

// The metres in one unit: a U.S. survey foot is 1200/3937 m, an international
// foot 0.3048 m.  A number without a unit stands as it is.
double MetresIn(const std::string& units) {
  if (units == kUsFeet) return 1200.0 / 3937.0;
  if (units == kInternationalFeet) return 0.3048;
  return 1.0;
}

double ToMetres(double value, const std::string& units) {
  return value == NoValue ? NoValue : value * MetresIn(units);
}

const char* UnitOfLetter(char letter) {
  switch (letter) {
    case 'M':
      return kMetres;
    case 'F':
      return kUsFeet;
    case 'I':
      return kInternationalFeet;
    default:
      return nullptr;
  }
}

// A point as a file written gives it back: its name, E, N and Z in metres, Z
// the elevation or else the ellipsoid height; NoValue where there is none.
struct Back {
  std::string name;
  double e;
  double n;
  double z;
};

std::string Shown(double value) {
  return value == NoValue ? "-" : platform::FormatFixed(value, 4);
}

std::string Shown(const Back& point) {
  return "'" + point.name + "' E " + Shown(point.e) + " N " + Shown(point.n) + " Z " +
         Shown(point.z);
}

// Metres: a summary index file keeps three decimals of its own unit.
constexpr double kTolerance = 0.001;

bool Near(double a, double b) {
  if (a == NoValue || b == NoValue) return a == b;
  return std::fabs(a - b) <= kTolerance;
}

bool Same(const Back& a, const Back& b) {
  return a.name == b.name && Near(a.e, b.e) && Near(a.n, b.n) && Near(a.z, b.z);
}

std::vector<Back> PointsRead() {
  std::vector<Back> points;
  for (const SurveyPoint& point : InputPoints) {
    const std::string horizontal = point.HorizontalUnits.str();
    const std::string vertical = point.VerticalUnits.str();
    const double z = point.Elevation != NoValue ? point.Elevation : point.EllipsoidHeight;
    points.push_back({point.Name.str(), ToMetres(point.Easting, horizontal),
                      ToMetres(point.Northing, horizontal), ToMetres(z, vertical)});
  }
  return points;
}

// What is wrong with the points read back against those expected; empty when
// nothing is.  Where the file's order is its own, every point expected must be
// there and nothing else; an SRV file may hold a point more than once, since a
// chain names its points and a joined file's later chain may take a point of
// that name from a file before it, but each such copy is a point expected.
std::string Compare(const Output& output, const std::vector<Back>& expected,
                    const std::vector<Back>& back) {
  std::string problem;
  if (output.keepsOrder) {
    for (std::size_t k = 0; k < std::max(expected.size(), back.size()); ++k) {
      if (k < expected.size() && k < back.size() && Same(expected[k], back[k])) continue;
      problem += " point " + std::to_string(k + 1) + ": " +
                 (k < back.size() ? Shown(back[k]) : std::string("none")) + ", expected " +
                 (k < expected.size() ? Shown(expected[k]) : std::string("none")) + ";";
    }
    return problem;
  }
  std::vector<bool> matched(back.size(), false);
  for (const Back& want : expected) {
    std::size_t k = 0;
    while (k < back.size() && (matched[k] || !Same(want, back[k]))) ++k;
    if (k < back.size()) {
      matched[k] = true;
    } else {
      problem += " missing " + Shown(want) + ";";
    }
  }
  for (std::size_t k = 0; k < back.size(); ++k) {
    if (matched[k]) continue;
    const bool copy = std::string(output.name) == "SRV" &&
                      std::any_of(expected.begin(), expected.end(),
                                  [&](const Back& want) { return Same(want, back[k]); });
    if (!copy) problem += " unexpected " + Shown(back[k]) + ";";
  }
  return problem;
}

// ---------------------------------------------------------------------------
// The model of the files' lines

// An SRV line's words: each two blanks side by side read as one, then split
// at every blank.
std::vector<std::string> WordsOf(const std::string& line) {
  std::string text;
  for (std::size_t k = 0; k < line.size(); ++k) {
    text += line[k];
    if (line[k] == ' ' && k + 1 < line.size() && line[k + 1] == ' ') ++k;
  }
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t blank; (blank = text.find(' ', start)) != std::string::npos; start = blank + 1) {
    words.push_back(text.substr(start, blank - start));
  }
  words.push_back(text.substr(start));
  return words;
}

// An SRV word written as a whole number is a group number, not an easting.
bool IsWholeNumber(const std::string& word) {
  const std::size_t digits = word.starts_with("-") ? 1 : 0;
  return word.size() > digits && word.find_first_not_of("0123456789", digits) == std::string::npos;
}

// A decimal number: a sign, digits with a point among or after them, an exponent.
bool IsNumber(const std::string& word) {
  std::size_t k = word.starts_with("-") || word.starts_with("+") ? 1 : 0;
  std::size_t digits = 0;
  bool point = false;
  for (; k < word.size(); ++k) {
    if (word[k] >= '0' && word[k] <= '9') {
      ++digits;
    } else if (word[k] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (k < word.size() && (word[k] == 'e' || word[k] == 'E')) {
    ++k;
    if (k < word.size() && (word[k] == '-' || word[k] == '+')) ++k;
    const std::size_t start = k;
    while (k < word.size() && word[k] >= '0' && word[k] <= '9') ++k;
    if (k == start) return false;
  }
  return k == word.size();
}

// A point as the reading of a file stores it: its name and the units it takes.
struct Stored {
  std::string name;
  std::string units;
};

// The units of each point a file's lines give, in the order the reader stores
// them, and the units in force at the end, which the file written is in.
struct UnitsSeen {
  std::vector<Stored> points;
  std::string atEnd;
};

// A KOVA units line holds until the next, across the files joined, and gives
// its unit to the point being read, wherever it stands: a point is stored at
// the next "AC:" that opens a point or a header block, or at the end, and takes
// the units in force then; a chain's "AC:" stores none.  A control file's
// header records name the point its next "AC:" opens; the other types start
// that point afresh.
UnitsSeen KovaUnits(Kova kind, const std::vector<std::string>& lines) {
  UnitsSeen seen;
  std::string units;
  std::string name;
  bool header = false;
  bool open = false;
  const auto store = [&] {
    seen.points.push_back({name, units});
    name.clear();
    open = false;
  };
  for (const std::string& line : lines) {
    const std::string tag = line.substr(0, 3);
    const std::string value = line.size() > 3 ? line.substr(3) : std::string();
    if (tag == "AC:" && value.starts_with("PR")) {
      if (open) store();
      header = true;
    } else if (tag == "AC:" && kind != Kova::kControl && value.starts_with("CH")) {
      header = false;
    } else if (tag == "AC:") {
      if (open) {
        store();
      } else if (header && kind != Kova::kControl) {
        name.clear();
      }
      open = true;
      header = false;
    } else if (tag == "PN:") {
      name = value;
    } else if (tag == "UL:" && !value.empty() && UnitOfLetter(value[0]) != nullptr) {
      units = UnitOfLetter(value[0]);
    }
  }
  if (open) store();
  seen.atEnd = units;
  return seen;
}

// An SRV units record holds until the next, across the files joined.  A point
// is stored when the next line that is not blank starts, or at the end, and
// takes the units in force then; a "#" word makes the rest of its line a
// record, whatever stood before it on the line.
UnitsSeen SrvUnits(const std::vector<std::string>& lines) {
  UnitsSeen seen;
  std::string units;
  std::string name;
  bool pending = false;
  const auto store = [&] {
    seen.points.push_back({name, units});
    pending = false;
  };
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (pending) store();
    const std::vector<std::string> words = WordsOf(line);
    std::string first = words[0];
    std::transform(first.begin(), first.end(), first.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (first == "BEGIN") continue;
    for (std::size_t k = 0; k < words.size(); ++k) {
      if (words[k].starts_with("#")) {
        std::string record = words[k];
        for (std::size_t r = k + 1; r < words.size(); ++r) record += " " + words[r];
        if (record.starts_with("#UL:") && record.size() > 4 && UnitOfLetter(record[4]) != nullptr) {
          units = UnitOfLetter(record[4]);
        }
        break;
      }
      if (IsNumber(words[k]) && !IsWholeNumber(words[k])) {
        // The easting opens six words: N, Z, feature code, id, description.
        name = k + 4 < words.size() ? words[k + 4] : std::string();
        pending = true;
        k += 5;
      }
    }
  }
  if (pending) store();
  seen.atEnd = units;
  return seen;
}

// The reference fields a line names: 0 to 3, the coordinate system, zone,
// horizontal and vertical datum.
constexpr int kFields = 4;
using Names = std::vector<std::string>;

std::optional<std::pair<int, std::string>> NamedBy(Format format, const std::string& line) {
  std::string text = line;
  if (format == Format::kSrv) {
    if (!line.starts_with("#")) return std::nullopt;
    text = line.substr(1);
  }
  // Ellipsoid heights have no vertical datum; an empty value names none.
  if (format == Format::kWsi && text == "HT:ELLIP") return std::make_pair(3, std::string());
  const char* tags[kFields] = {"CS:", "ZN:", "HD:", "VD:"};
  for (int field = 0; field < kFields; ++field) {
    if (text.starts_with(tags[field])) return std::make_pair(field, text.substr(3));
  }
  return std::nullopt;
}

// The numbers (from 0) of a file's lines that its reader takes as header
// lines: a summary index file's group blocks (a "GR:" line, the three lines
// after it and its lines to a blank line) are not; every line of the others.
std::vector<std::size_t> HeaderLines(Format format, const std::vector<std::string>& lines) {
  std::vector<std::size_t> header;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (format == Format::kWsi && lines[k].starts_with("GR:")) {
      k += 4;
      while (k < lines.size() && !lines[k].empty()) ++k;
      continue;
    }
    header.push_back(k);
  }
  return header;
}

// What a file names: a later line replaces an earlier one.
Names NamesOf(Format format, const std::vector<std::string>& lines) {
  Names names(kFields);
  for (const std::size_t k : HeaderLines(format, lines)) {
    if (const auto named = NamedBy(format, lines[k])) names[named->first] = named->second;
  }
  return names;
}

// The first line of `later` (from 1) that names another value than `before`
// names, both named; 0 when none does.
std::size_t FirstOtherName(Format format, const std::vector<std::string>& later,
                           const Names& before) {
  for (const std::size_t k : HeaderLines(format, later)) {
    const auto named = NamedBy(format, later[k]);
    if (!named || named->second.empty() || before[named->first].empty()) continue;
    if (!test::SameReferenceName(named->first, before[named->first], named->second)) return k + 1;
  }
  return 0;
}

// The refusal of a joined file at its line `number`, `text`: title and text.
std::pair<std::string, std::string> OtherReference(const Type& type, const std::string& path,
                                                   std::size_t number, const std::string& text) {
  return test::OtherReferenceRefusal(type.format, type.title ? type.title : "", path, number, text);
}

std::pair<std::string, std::string> BlankLine(const Type& type, const std::string& path,
                                              std::size_t number) {
  return {type.title, std::string(type.title) + " '" + path + "'.\r\nError on line " +
                          std::to_string(number) + ".\r\n" + type.blankLine};
}

// ---------------------------------------------------------------------------
// Small files as other programs write them

// Their points' E, N and Z in the units each file names.
struct Values {
  const char* e;
  const char* n;
  const char* z;
};
// Both U.S. survey feet and international feet; metres of the first feet.
const Values kInFeet[] = {{"6000000.000", "2000000.000", "100.000"},
                          {"6000007.000", "2000020.000", "103.000"}};
const Values kInMetres[] = {{"1828803.658", "609601.219", "30.480"},
                            {"1828805.791", "609607.315", "31.394"}};
const Values kWithoutUnits[] = {{"200.000", "100.000", "10.000"}, {"207.000", "120.000", "13.000"}};

enum class Only { kAll, kWsi, kNotWsi, kSrv };

struct Fixture {
  const char* name;
  const char* id;                   // the start of its points' names
  std::vector<std::string> header;  // after "AC:PR"; an "HT:" line only in a summary index file
  char units;                       // the letter of its units line, or none
  int points;
  Only only = Only::kAll;
  bool unitsFirst = false;  // its first header line stands before "AC:PR"
  const char* lineEnd = "\r\n";
  bool mark = false;  // a UTF-8 mark before its first line
  // Lines after its points (in a summary index file after a blank line), a
  // record on its last point's own line (SRV) and a project line before its
  // "AC:PR".
  std::vector<std::string> after = {};
  const char* onLastLine = nullptr;
  const char* project = nullptr;
};

const Fixture kFixtures[] = {
    {"FEET.", "FT", {"CS:SPC83", "ZN:0401", "HD:NAD 83", "VD:NAVD 88", "HT:ORTHO", "UL:F"}, 'F', 2},
    {"NO_HT.", "NH", {"HD:NAD 83", "CS:SPC83", "ZN:0401", "UL:M"}, 'M', 1},
    {"ELLIP.", "EL", {"HD:NAD 83", "CS:SPC83", "ZN:0401", "HT:ELLIP", "UL:M"}, 'M', 2, Only::kWsi},
    {"UNITS_ALONE.", "UA", {"UL:M"}, 'M', 1},
    {"OTHER_ORDER.", "OO", {"UL:I", "ZN:0401", "VD:NAVD 88", "HD:NAD 83", "CS:SPC83"}, 'I', 2},
    {"LF.", "LF", {"CS:SPC83", "ZN:0401", "UL:F"}, 'F', 1, Only::kAll, false, "\n"},
    {"MARKED.", "MK", {"CS:SPC83", "ZN:0401", "UL:M"}, 'M', 1, Only::kAll, false, "\r\n", true},
    {"NO_UNITS.", "NU", {"CS:SPC83", "ZN:0401", "HD:NAD 83"}, 0, 2},
    {"UNITS_FIRST.", "UF", {"UL:M", "CS:SPC83", "ZN:0401"}, 'M', 1, Only::kNotWsi, true},
    {"ZONE_NAME.", "ZN", {"CS:SPC83", "ZN:0401 - California I", "UL:F"}, 'F', 1},
    {"ZONE_BLANK.", "ZB", {"ZN: 0401", "UL:M"}, 'M', 1},
    // Lines read where they stand: a units line after the points gives a KOVA
    // file's last point its unit, and the files after it; a zone named after
    // the points; a header of "AC:PR" alone; project lines.
    {"UNITS_AFTER.",
     "UT",
     {"CS:SPC83", "ZN:0401", "UL:F"},
     'F',
     2,
     Only::kAll,
     false,
     "\r\n",
     false,
     {"UL:M"}},
    {"ZONE_AFTER.",
     "ZT",
     {"CS:SPC83", "UL:F"},
     'F',
     1,
     Only::kAll,
     false,
     "\r\n",
     false,
     {"ZN:0401 - California I"}},
    {"AC_PR_ALONE.", "AP", {}, 0, 2},
    {"PROJECT.",
     "PJ",
     {"PR:SECOND DAY", "UL:I"},
     'I',
     1,
     Only::kNotWsi,
     false,
     "\r\n",
     false,
     {},
     nullptr,
     "PR:FIRST DAY"},
    {"LINE_UNITS.", "LU", {"UL:F"}, 'F', 2, Only::kSrv, false, "\r\n", false, {}, "#UL:M"},
};

// A summary index file's group block: name right in columns 3-10, X in
// 13-26, Y in 29-41, Z in 44-56.
void AddWsiGroup(std::vector<std::string>& lines,
                 const std::vector<std::pair<std::string, Values>>& rows) {
  const auto right = [](const std::string& text, std::size_t width) {
    return std::string(width - text.size(), ' ') + text;
  };
  lines.insert(lines.end(), {"", "GR:CONTROL", "",
                             "     PT ID           X              Y              Z      REMARKS  "
                             "      AH  AV",
                             std::string(80, '=')});
  for (const auto& [name, v] : rows) {
    lines.push_back("  " + right(name, 8) + "  " + right(v.e, 14) + "  " + right(v.n, 13) + "  " +
                    right(v.z, 13));
  }
}

std::string FixtureBytes(const Type& type, const Fixture& f) {
  const Values* values = f.units == 0 ? kWithoutUnits : f.units == 'M' ? kInMetres : kInFeet;
  std::vector<std::pair<std::string, Values>> points;
  for (int k = 0; k < f.points; ++k) points.emplace_back(f.id + std::to_string(k + 1), values[k]);
  const bool srv = type.format == Format::kSrv;
  const std::string project = srv ? "#AC:PR" : "AC:PR";
  std::vector<std::string> lines;
  if (f.project != nullptr) lines.push_back(srv ? std::string("#") + f.project : f.project);
  if (!f.unitsFirst) lines.push_back(project);
  for (const std::string& line : f.header) {
    if (line.starts_with("HT:") && type.format != Format::kWsi) continue;
    lines.push_back(srv ? "#" + line : line);
    if (f.unitsFirst && lines.size() == 1) lines.push_back(project);
  }
  if (type.format == Format::kWsi) {
    AddWsiGroup(lines, points);
  } else if (srv) {
    for (const auto& [name, v] : points) {
      lines.push_back(std::string("P G 1 ") + v.e + "0 " + v.n + "0 " + v.z + "0 CP " + name);
    }
  } else {
    const bool computed = type.kova == Kova::kPointsAndChains;
    for (const auto& [name, v] : points) {
      lines.push_back(computed ? "AC:PD" : "AC:OS");
      lines.push_back("PN:" + name);
      lines.push_back((computed ? "YY:" : "YC:") + std::string(v.n));
      lines.push_back((computed ? "XX:" : "XC:") + std::string(v.e));
      lines.push_back((computed ? "ZZ:" : "ZC:") + std::string(v.z));
    }
  }
  if (f.onLastLine != nullptr) lines.back() += std::string(" ") + f.onLastLine;
  if (!f.after.empty() && type.format == Format::kWsi) lines.push_back("");
  for (const std::string& line : f.after) lines.push_back(srv ? "#" + line : line);
  std::string bytes = f.mark ? std::string(platform::kUtf8Mark) : std::string();
  for (const std::string& line : lines) bytes += line + f.lineEnd;
  return bytes;
}

// ---------------------------------------------------------------------------
// Runs

constexpr const char* kOldOutput = "old\r\n";

// What a file alone, or one joined, gives through one conversion.
struct Outcome {
  bool ran = false;
  std::string problem;  // what went wrong beside the outcome itself
  std::vector<platform::MessageBoxRequest> shown;
  std::vector<Back> back;  // the file written, read back
};

// A file of the table: its name, bytes and what the model takes from its lines.
struct Part {
  std::string name;
  std::string bytes;
  std::vector<std::string> lines;
  Names names;
  UnitsSeen units;
};

// Files joined one after another: the file read, and what the model expects of
// its reading.
struct Joined {
  std::vector<const Part*> parts;
  std::string path;
  UnitsSeen units;  // of its points, where the joined file stores them
  std::optional<std::pair<std::string, std::string>> refusal;  // the reader's, title and text
  bool refusalStarts = false;  // the text is the start of the refusal's
};

class JoinedEndToEndTest : public test::ProgramFolderTest {
 protected:
  // Thousands of files are written.
  static void SetUpTestSuite() { scratch_.emplace(); }
  static void TearDownTestSuite() { scratch_.reset(); }
  static inline std::optional<test::ScratchInMemory> scratch_;

  void SetUp() override {
    ResetTranslationBuffer();
    test::ProgramFolderContents contents;
    contents.folders = {"RKDFiles"};
    for (const Type* type : {&kWsi, &kSrv, &kControl, &kPointsAndChains, &kProject}) {
      for (const Output& output : kOutputs) {
        const std::string launch = LaunchFile(*type, output);
        contents.files.emplace_back(
            "RKDFiles/" + launch,
            test::ReadBytes(test::BuiltProgramFolder() + "/RKDFiles/" + launch));
      }
    }
    MakeProgramFolder(contents);
  }
  void TearDown() override { ResetTranslationBuffer(); }

  static std::string LaunchFile(const Type& type, const Output& output) {
    return std::string(type.name) + "_to_" + output.name + "_Convert.rkd";
  }

  // The translation as another program asks for it, over an old output, whose
  // overwriting is allowed.
  Outcome ConvertByBatch(const Type& type, const Output& output, const std::string& input) {
    Outcome outcome;
    const std::string written = Data(std::string("BATCH.") + output.name);
    test::WriteBytes(written, kOldOutput);
    ResetTranslationBuffer();
    messages_.Clear();
    messages_.QueueAnswer(platform::Answer::Yes);
    outcome.ran =
        Translate_RUN_Batch(program_ + "/RKDFiles/" + LaunchFile(type, output), input, written, "");
    outcome.shown = messages_.Shown();
    if (outcome.shown.empty() || outcome.shown[0].buttons != platform::Buttons::YesNo) {
      outcome.problem += " the overwrite question was not asked;";
    } else {
      outcome.shown.erase(outcome.shown.begin());
    }
    if (!outcome.ran) {
      if (test::ReadBytes(written) != kOldOutput) outcome.problem += " the old output changed;";
      return outcome;
    }
    ReadBack(output, written, outcome);
    return outcome;
  }

  // The same translation as the batch runs it, without its checks of the
  // files and the overwrite question: the reader and the writer the launch
  // file names, the input side copied to the output side between them.  A
  // refused run leaves the output as the run before left it.
  Outcome Convert(const Type& type, const Output& output, const std::string& input) {
    Outcome outcome;
    ++conversions_;
    const std::string launch = LaunchFile(type, output);
    auto roads = roads_.find(launch);
    if (roads == roads_.end()) {
      const auto lines = Translate_READ_LaunchFile(program_ + "/RKDFiles/" + launch);
      if (!lines || (*lines)[0] != "ConvertFile") {
        outcome.problem = " " + launch + " names no file conversion;";
        return outcome;
      }
      roads = roads_
                  .emplace(launch, std::make_pair(FindReader((*lines)[2]),
                                                  FindWriter(WriterTable::Batch, (*lines)[3])))
                  .first;
    }
    const auto [reader, writer] = roads->second;
    if (reader == nullptr || writer == nullptr) {
      outcome.problem = " " + launch + " names no reader or writer;";
      return outcome;
    }
    const std::string written = Data(std::string("OUT.") + output.name);
    std::string& before = written_[written];
    if (before.empty()) {
      before = kOldOutput;
      test::WriteBytes(written, before);
    }
    ResetTranslationBuffer();
    messages_.Clear();
    outcome.ran = reader(input);
    if (outcome.ran) {
      MoveInputToOutput();
      outcome.ran = writer(written);
      if (!outcome.ran && test::ReadBytes(written) != before) {
        outcome.problem += " the old output changed;";
      }
    }
    outcome.shown = messages_.Shown();
    if (!outcome.ran) return outcome;
    before = test::ReadBytes(written);
    ReadBack(output, written, outcome);
    return outcome;
  }

  void ReadBack(const Output& output, const std::string& written, Outcome& outcome) {
    ResetTranslationBuffer();
    messages_.Clear();
    if (!output.read(written)) {
      outcome.problem += " the file written does not read back: " +
                         (messages_.Shown().empty() ? "" : messages_.Shown()[0].text) + ";";
      return;
    }
    outcome.back = PointsRead();
  }

  // Each file alone through each conversion, once.
  const Outcome& Alone(const Type& type, const Part& part, const Output& output) {
    const std::string key = std::string(type.name) + "|" + part.name + "|" + output.name;
    const auto found = alone_.find(key);
    if (found != alone_.end()) return found->second;
    const std::string input = Data(std::string("ALONE.") + type.name);
    test::WriteBytes(input, part.bytes);
    return alone_.emplace(key, Convert(type, output, input)).first->second;
  }

  static Part PartOf(const Type& type, std::string name, std::string bytes) {
    Part part{std::move(name), std::move(bytes), {}, {}, {}};
    part.lines = test::SurveyLinesOf(part.bytes);
    part.names = NamesOf(type.format, part.lines);
    if (type.format == Format::kKova) part.units = KovaUnits(type.kova, part.lines);
    if (type.format == Format::kSrv) part.units = SrvUnits(part.lines);
    return part;
  }

  // The points expected of the files joined, from each converted alone: a
  // summary index file reads in its own units or metres, so its points are as
  // alone; a KOVA or SRV point reads in the units in force where the joined
  // file stores it, which its file alone may not have named, or named
  // otherwise.  A number without a unit is written as it is, so it stands in
  // the unit of the file written.
  static std::optional<std::vector<Back>> Expected(const Type& type, const Joined& joined,
                                                   const std::vector<const Outcome*>& alone,
                                                   std::string& problem) {
    std::vector<Back> expected;
    const UnitsSeen& inJoined = joined.units;
    std::size_t stored = 0;
    for (std::size_t p = 0; p < joined.parts.size(); ++p) {
      const Part& part = *joined.parts[p];
      if (type.format == Format::kWsi) {
        expected.insert(expected.end(), alone[p]->back.begin(), alone[p]->back.end());
        continue;
      }
      // Each of the part's points by name: the units alone and joined.
      std::map<std::string, std::pair<std::string, std::string>> unitsOf;
      for (const Stored& point : part.units.points) {
        if (stored >= inJoined.points.size() || inJoined.points[stored].name != point.name) {
          problem += " the model's points of the joined file are not those of its files;";
          return std::nullopt;
        }
        const std::string own = point.units.empty() ? part.units.atEnd : point.units;
        const std::string& inForce = inJoined.points[stored++].units;
        unitsOf[point.name] = {own, inForce.empty() ? inJoined.atEnd : inForce};
      }
      for (Back point : alone[p]->back) {
        const auto units = unitsOf.find(point.name);
        if (units == unitsOf.end()) {
          problem += " the model knows no point '" + point.name + "' of " + part.name + ";";
          return std::nullopt;
        }
        const auto& [own, inForce] = units->second;
        if (own != inForce) {
          const double factor = MetresIn(inForce) / MetresIn(own);
          for (double* value : {&point.e, &point.n, &point.z}) {
            if (*value != NoValue) *value *= factor;
          }
        }
        expected.push_back(point);
      }
    }
    if (stored != inJoined.points.size()) {
      problem += " the model's points of the joined file are not those of its files;";
      return std::nullopt;
    }
    return expected;
  }

  // One joined file through one conversion against the model; what is wrong,
  // or empty.
  std::string Check(const Type& type, const Output& output, const Joined& joined) {
    std::vector<const Outcome*> alone;
    const Outcome* refusedAlone = nullptr;
    for (const Part* part : joined.parts) {
      alone.push_back(&Alone(type, *part, output));
      if (!alone.back()->problem.empty()) return part->name + " alone:" + alone.back()->problem;
      if (!alone.back()->ran && refusedAlone == nullptr) refusedAlone = alone.back();
    }
    const auto& refusal = joined.refusal;
    const Outcome outcome = Convert(type, output, joined.path);
    std::string problem = outcome.problem;
    if (refusal || refusedAlone != nullptr) {
      ++refusals_;
      if (outcome.ran) return problem + " written where the model expects a refusal";
      const std::string title = refusal                       ? refusal->first
                                : refusedAlone->shown.empty() ? std::string()
                                                              : refusedAlone->shown.back().title;
      const bool asExpected =
          !outcome.shown.empty() && outcome.shown.back().title == title &&
          (!refusal || outcome.shown.back().text == refusal->second ||
           (joined.refusalStarts && outcome.shown.back().text.starts_with(refusal->second)));
      if (!asExpected) {
        problem += " refused with " + LastMessage(outcome) + ", expected " +
                   (refusal ? "'" + refusal->second + "'"
                            : "a refusal titled '" + title + "', as of a file of it alone");
      }
      return problem;
    }
    if (!outcome.ran) return problem + " refused: " + LastMessage(outcome);
    ++reads_;
    if (const auto expected = Expected(type, joined, alone, problem)) {
      problem += Compare(output, *expected, outcome.back);
    }
    return problem;
  }

  static std::string LastMessage(const Outcome& outcome) {
    return outcome.shown.empty() ? std::string("no message")
                                 : "'" + outcome.shown.back().text + "'";
  }

  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  std::map<std::string, std::pair<FileReader, FileWriter>> roads_;  // by launch file
  std::map<std::string, std::string> written_;                      // what each output holds
  std::map<std::string, Outcome> alone_;
  std::size_t conversions_ = 0;
  std::size_t refusals_ = 0;
  std::size_t reads_ = 0;
};

// Every ordered pair (a file with itself too) of the sample files of each type
// and of small files as other programs write them, the first ending with a
// blank line or not, through every conversion of the type: the file written
// reads back with the points of each file, as each alone gives them through
// the same conversion, but a KOVA or SRV point in the units in force where the
// joined file stores it; or the run is refused, the old output left as it was:
// at the first line of the second file that names another coordinate system,
// zone or datum than the first, at a KOVA file's blank line, or where the
// conversion refuses either file alone.  First the files that showed points
// in the wrong units, their metres worked out by hand, each through the
// command line's translation itself.
TEST_F(JoinedEndToEndTest, JoinedFilesOfEverySamplePairEndToEnd) {
  // 1 U.S. survey foot = 1200/3937 m.
  constexpr double N = NoValue;
  struct ByHand {
    const char* what;
    const Type* type;
    std::vector<std::string> files;
    std::vector<Back> expected;  // metres
  };
  const ByHand byHand[] = {
      {"a feet control file, then one without units: both in feet",
       &kControl,
       {"AC:PR\r\nUL:F\r\nAC:OS\r\nPN:1\r\nYC:2000000.000\r\nXC:6000000.000\r\n",
        "AC:PR\r\nAC:OS\r\nPN:2\r\nYC:100.000\r\nXC:200.000\r\n"},
       {{"1", 1828803.658, 609601.219, N}, {"2", 60.960, 30.480, N}}},
      {"two SRV files, the second without units: both in feet",
       &kSrv,
       {"#AC:PR\r\n#UL:F\r\nP G 1 6000000.0000 2000000.0000 100.0000 CP 1\r\n",
        "#AC:PR\r\nP G 1 200.0000 100.0000 10.0000 CP 2\r\n"},
       {{"1", 1828803.658, 609601.219, 30.480}, {"2", 60.960, 30.480, 3.048}}},
      {"a feet control file, then one without units that names its first point in its header",
       &kControl,
       {test::ReadBytes(test::TestDataPath("model/kova/control.CTL")),
        test::ReadBytes(test::TestDataPath("converters/CTRL.CTL"))},
       {{"100", 1828942.887, 609638.849, 30.856},
        {"101", 1828956.058, 609662.179, N},
        {"101", 61.036, 30.632, 3.048},
        {"102", N, N, 2.774}}},
      {"an SRV file whose metres stand before its \"#AC:PR\"",
       &kSrv,
       {"#AC:PR\r\n#UL:F\r\nP G 1 6000000.0000 2000000.0000 100.0000 CP 1\r\n",
        "#UL:M\r\n#AC:PR\r\nP G 1 1828803.6576 609601.2192 30.4801 CP 2\r\n"},
       {{"1", 1828803.658, 609601.219, 30.480}, {"2", 1828803.658, 609601.219, 30.480}}},
      {"an SRV \"#AC:PR\" among a point's words: that point and the next in feet",
       &kSrv,
       {"#UL:F\r\nP G 1 6000456.7891 2000123.4567 101.2340 CP 100 IRON PIN #AC:PR\r\n",
        "P G 1 5.0000 7.0000 1.0000 CP 2\r\n"},
       {{"100", 1828942.887, 609638.849, 30.856}, {"2", 1.524, 2.134, 0.305}}},
      {"an SRV \"#AC:PR\" among a point's words, then metres: that point in feet",
       &kSrv,
       {"#UL:F\r\nP G 1 6000456.7891 2000123.4567 101.2340 CP 100 IRON PIN #AC:PR\r\n",
        "#UL:M\r\nP G 1 5.0000 7.0000 1.0000 CP 2\r\n"},
       {{"100", 1828942.887, 609638.849, 30.856}, {"2", 5.000, 7.000, 1.000}}},
  };
  for (const ByHand& c : byHand) {
    std::string joined;
    for (const std::string& file : c.files) joined += file;
    const std::string path = Data(std::string("BY_HAND.") + c.type->name);
    test::WriteBytes(path, joined);
    for (const Output& output : kOutputs) {
      SCOPED_TRACE(std::string(c.what) + ", to " + output.name);
      const Outcome outcome = ConvertByBatch(*c.type, output, path);
      EXPECT_EQ(outcome.problem, "");
      EXPECT_TRUE(outcome.ran) << LastMessage(outcome);
      if (outcome.ran) {
        EXPECT_EQ(Compare(output, c.expected, outcome.back), "");
      }
    }
  }

  const auto samples = [](std::vector<std::pair<const char*, std::vector<std::string>>> where) {
    std::vector<std::string> files;
    for (const auto& [folder, extensions] : where) {
      for (const std::string& file : test::SamplesIn(folder, extensions)) files.push_back(file);
    }
    return files;
  };
  const std::pair<const Type*, std::vector<std::string>> types[] = {
      {&kWsi, samples({{"formats", {".WSI"}}, {"shell", {".WSI"}}})},
      {&kSrv, samples({{"formats", {".SRV"}}})},
      {&kControl,
       [&samples] {
         std::vector<std::string> files = samples(
             {{"model/kova", {".CTL"}}, {"model/kova/written", {".CTL"}}, {"shell", {".CTL"}}});
         files.push_back(test::TestDataPath("converters/CTRL.CTL"));
         return files;
       }()},
      {&kPointsAndChains,
       samples({{"model/kova", {".PAC"}}, {"model/kova/written", {".PAC"}}, {"shell", {".PAC"}}})},
      {&kProject, samples({{"model/kova", {".PRJ"}}, {"model/kova/written", {".PRJ"}}})},
  };
  std::size_t joinedFiles = 0;
  std::size_t failures = 0;
  for (const auto& [type, sampleFiles] : types) {
    std::vector<Part> files;
    for (const std::string& path : sampleFiles) {
      files.push_back(JoinedEndToEndTest::PartOf(*type, path.substr(test::TestDataPath("").size()),
                                                 test::ReadBytes(path)));
    }
    for (const Fixture& f : kFixtures) {
      const bool wsi = type->format == Format::kWsi;
      if ((f.only == Only::kWsi && !wsi) || (f.only == Only::kNotWsi && wsi) ||
          (f.only == Only::kSrv && type->format != Format::kSrv)) {
        continue;
      }
      files.push_back(PartOf(*type, std::string(f.name) + type->name, FixtureBytes(*type, f)));
    }
    ASSERT_GE(files.size(), 10u) << type->name;
    const std::string path = Data(std::string("JOINED.") + type->name);
    for (const Part& first : files) {
      for (const Part& second : files) {
        for (const bool blank : {false, true}) {
          const std::string bytes = first.bytes + (blank ? "\r\n" : "") + second.bytes;
          test::WriteBytes(path, bytes);
          ++joinedFiles;
          Joined joined{{&first, &second}, path, {}, std::nullopt};
          const std::vector<std::string> lines = test::SurveyLinesOf(bytes);
          if (type->format == Format::kKova) joined.units = KovaUnits(type->kova, lines);
          if (type->format == Format::kSrv) joined.units = SrvUnits(lines);
          const std::size_t firstLines = first.lines.size();
          if (type->format == Format::kWsi) {
            // Where the first's last block ends without a blank line, the
            // second's "AC:PR" may read two ways: the model reads both.
            const test::WsiReadingModel::Result model = test::WsiReadingModel::Read(lines);
            if (model.twoReadings) {
              joined.refusal = {"KOVA Zezevarode",
                                test::TwoReadingsRefusalStart(model.refusedLine, model.point)};
              joined.refusalStarts = true;
            } else if (model.eitherRefusal) {
              joined.refusal = {"KOVA Zezevarode", "Invalid WSI File.  Line "};
              joined.refusalStarts = true;
            } else if (model.refusedLine != 0) {
              joined.refusal =
                  OtherReference(*type, path, model.refusedLine, lines[model.refusedLine - 1]);
            }
          } else if (type->format == Format::kKova && blank) {
            joined.refusal = BlankLine(*type, path, firstLines + 1);
          } else if (const std::size_t line =
                         FirstOtherName(type->format, second.lines, first.names)) {
            joined.refusal = OtherReference(*type, path, firstLines + (blank ? 1 : 0) + line,
                                            second.lines[line - 1]);
          }
          for (const Output& output : kOutputs) {
            const std::string problem = Check(*type, output, joined);
            if (problem.empty()) continue;
            ++failures;
            ADD_FAILURE() << type->name << " to " << output.name << ": " << first.name << " + "
                          << (blank ? "a blank line + " : "") << second.name << ":" << problem;
          }
        }
      }
    }
  }
  std::printf("joined files %zu, conversions run %zu, refused %zu, read back %zu, failed %zu\n",
              joinedFiles, conversions_, refusals_, reads_, failures);
  EXPECT_GT(refusals_, 0u);
  EXPECT_GT(reads_, 0u);
}

}  // namespace
}  // namespace marquill
