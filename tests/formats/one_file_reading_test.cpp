// Each survey format's reading of one file, held against a small model of the
// format's rules over thousands of generated files: units, zone, datum and
// header lines placed anywhere among the points (between them, after the last,
// on a point's own line, at the file's end).  The model knows nothing of the
// readers: each generated line carries what the format's rules make of it where
// it stands, and the model only follows when points are stored and which units
// and header values are in force then.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/numbers.h"
#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill {
namespace {

// What is checked of a point.
struct Seen {
  std::string name;
  double easting = NoValue;
  double northing = NoValue;
  double elevation = NoValue;
  double ellipsoidHeight = NoValue;
  std::string horizontalUnits;
  std::string verticalUnits;

  bool operator==(const Seen&) const = default;
};

std::string Described(const Seen& seen) {
  return "'" + seen.name + "' E " + platform::FormatGeneral(seen.easting) + " N " +
         platform::FormatGeneral(seen.northing) + " Z " + platform::FormatGeneral(seen.elevation) +
         " EH " + platform::FormatGeneral(seen.ellipsoidHeight) + " [" + seen.horizontalUnits +
         "/" + seen.verticalUnits + "]";
}

// What a header record sets where its format takes it as one.
enum class Sets {
  kSystem,
  kZone,
  kHorizontalDatum,
  kVerticalDatum,
  kUnits,             // value: the unit's name, empty for a value that names none
  kProject,           // value: the whole line
  kEllipsoidHeights,  // a summary index file's "HT:ELLIP"
};

struct Record {
  Sets sets;
  std::string value;
};

// A KOVA point record that the model follows.
enum class Field { kName, kEasting, kNorthing, kElevation, kEllipsoidHeight };

// One line of a generated file: its text and what the format's rules make of it
// where it stands.
struct Line {
  enum class Kind {
    kNothing,     // changes nothing the model follows
    kBlank,       // a blank line of an SRV file, which commits no point
    kRecord,      // a header record
    kHeaderOpen,  // KOVA "AC:PR"
    kPointOpen,   // a KOVA "AC:" record that opens a point
    kChainOpen,   // KOVA "AC:CH"
    kField,       // a KOVA point record
    kPoint,       // an SRV point line or a summary index row; an SRV line may end in a record
  };
  Kind kind = Kind::kNothing;
  std::string text;
  std::optional<Record> record;  // kRecord; kPoint: the record at the end of its line
  Field field = Field::kName;    // kField
  std::string name;              // kField kName
  double number = NoValue;       // kField numbers
  Seen point;                    // kPoint: name and coordinates, Z in `elevation`
};

Line Of(Line::Kind kind, std::string text = {}) {
  Line line;
  line.kind = kind;
  line.text = std::move(text);
  return line;
}
Line Nothing(std::string text) {
  return Of(Line::Kind::kNothing, std::move(text));
}
Line RecordLine(std::string text, Sets sets, std::string value) {
  Line line = Of(Line::Kind::kRecord, std::move(text));
  line.record = Record{sets, std::move(value)};
  return line;
}

// ---------------------------------------------------------------------------
// The model.

struct Expected {
  std::vector<Seen> points;
  CoordinateReference reference;
  std::string projectLine;
};

// The header as a file's reading goes: the last record of each kind wins; a
// units record names both units, and one that names no unit leaves the
// horizontal units and puts them in the vertical ones too.
struct Header {
  CoordinateReference reference;
  std::string projectLine;
  bool ellipsoidHeights = false;

  void Apply(const Record& record) {
    switch (record.sets) {
      case Sets::kSystem:
        reference.CoordinateSystem = record.value;
        break;
      case Sets::kZone:
        reference.Zone = record.value;
        break;
      case Sets::kHorizontalDatum:
        reference.HorizontalDatum = record.value;
        break;
      case Sets::kVerticalDatum:
        reference.VerticalDatum = record.value;
        break;
      case Sets::kUnits:
        if (!record.value.empty()) reference.HorizontalUnits = record.value;
        reference.VerticalUnits = reference.HorizontalUnits;
        break;
      case Sets::kProject:
        projectLine = record.value;
        break;
      case Sets::kEllipsoidHeights:
        reference.VerticalDatum.clear();
        ellipsoidHeights = true;
        break;
    }
  }

  void Give(Seen& point) const {
    point.horizontalUnits = reference.HorizontalUnits;
    point.verticalUnits = reference.VerticalUnits;
  }
};

enum class KovaType { kControl, kPointsAndChains, kProject };

// A KOVA file: a point under construction is stored, with the units then in
// force, at the next "AC:" that opens a point outside the header block, and at
// the end of the file whatever stands before it.  An opener in the header block
// stores nothing; a control file's point then keeps what the header block gave
// it, the other types begin it afresh.  A chain opener ends the header block.
Expected KovaModel(KovaType type, const std::vector<Line>& lines) {
  Expected expected;
  Header header;
  bool headerBlock = false;
  Seen point;
  const auto store = [&] {
    header.Give(point);
    expected.points.push_back(point);
  };
  for (const Line& line : lines) {
    switch (line.kind) {
      case Line::Kind::kHeaderOpen:
        headerBlock = true;
        break;
      case Line::Kind::kPointOpen:
        if (!headerBlock) store();
        if (!headerBlock || type != KovaType::kControl) point = Seen{};
        headerBlock = false;
        break;
      case Line::Kind::kChainOpen:
        headerBlock = false;
        break;
      case Line::Kind::kField:
        switch (line.field) {
          case Field::kName:
            point.name = line.name;
            break;
          case Field::kEasting:
            point.easting = line.number;
            break;
          case Field::kNorthing:
            point.northing = line.number;
            break;
          case Field::kElevation:
            point.elevation = line.number;
            break;
          case Field::kEllipsoidHeight:
            point.ellipsoidHeight = line.number;
            break;
        }
        break;
      case Line::Kind::kRecord:
        header.Apply(*line.record);
        break;
      default:
        break;
    }
  }
  store();
  expected.reference = header.reference;
  expected.projectLine = header.projectLine;
  return expected;
}

// An SRV file: a point line's point is committed when the next non-blank line
// starts or the file ends, with the header's units at that moment when there
// are any; a record at the end of its own line is read before that.
Expected SrvModel(const std::vector<Line>& lines) {
  Expected expected;
  Header header;
  std::optional<Seen> pending;
  const auto commit = [&] {
    if (!pending) return;
    if (!header.reference.HorizontalUnits.empty()) header.Give(*pending);
    expected.points.push_back(*pending);
    pending.reset();
  };
  for (const Line& line : lines) {
    if (line.kind == Line::Kind::kBlank) continue;
    commit();
    if (line.kind == Line::Kind::kPoint) pending = line.point;
    if (line.record) header.Apply(*line.record);
  }
  commit();
  expected.reference = header.reference;
  return expected;
}

// A summary index file, in metres until a units line: each row takes the units
// in force at its row, and its Z is an elevation, or an ellipsoid height after
// "HT:ELLIP".
Expected WsiModel(const std::vector<Line>& lines) {
  Expected expected;
  Header header;
  header.Apply({Sets::kUnits, "Meters"});
  for (const Line& line : lines) {
    if (line.kind == Line::Kind::kPoint) {
      Seen point = line.point;
      if (header.ellipsoidHeights) std::swap(point.elevation, point.ellipsoidHeight);
      header.Give(point);
      expected.points.push_back(point);
    } else if (line.record) {
      header.Apply(*line.record);
    }
  }
  expected.reference = header.reference;
  return expected;
}

// ---------------------------------------------------------------------------
// The generator: deterministic from its seed on every platform (the engine's
// sequence is fixed by the language; the distributions are not, so none is used).

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(engine_() % static_cast<std::uint32_t>(high - low + 1));
  }
  // Puts the line at any place of the lines, the end included.
  void Insert(std::vector<Line>& lines, Line line) {
    lines.insert(lines.begin() + Below(static_cast<int>(lines.size()) + 1), std::move(line));
  }
  void Shuffle(std::vector<Line>& lines) {
    for (std::size_t k = lines.size(); k > 1; --k) {
      std::swap(lines[k - 1], lines[static_cast<std::size_t>(Below(static_cast<int>(k)))]);
    }
  }

 private:
  std::mt19937 engine_;
};

// A number of thousandths written with `decimals` (3 or more) decimals, and the
// value it names: the quotient is rounded once, to the double nearest the
// decimal, as a reading of the text is.
std::string Decimal(std::int64_t thousandths, int decimals) {
  const std::uint64_t magnitude = thousandths < 0 ? static_cast<std::uint64_t>(-thousandths)
                                                  : static_cast<std::uint64_t>(thousandths);
  std::string fraction = std::to_string(magnitude % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return (thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction +
         std::string(static_cast<std::size_t>(decimals - 3), '0');
}
double Value(std::int64_t thousandths) {
  return static_cast<double>(thousandths) / 1000.0;
}

struct Coordinate {
  std::int64_t thousandths;
  double value() const { return Value(thousandths); }
};
Coordinate Plane(Random& random) {
  return {random.Between(100'000, 900'000'000)};
}
Coordinate Height(Random& random) {
  return {random.Between(-50'000, 800'000)};
}

// Names unique in their file, at most 8 characters.
std::string PointName(Random& random, int index) {
  const char* prefixes[] = {"", "P", "CP", "MON", "BM"};
  return random.Pick(prefixes) + std::to_string(index * 7 + 1 + random.Below(7));
}

const char* const kSystems[] = {"SPC83", "SPC27", "UTM83", "SPC83 - State Plane 1983"};
const char* const kZones[] = {"0401", "0402", "0403 - California III", "11"};
const char* const kHorizontalDatums[] = {"NAD 83", "NAD 27", "NAD 83(2011)"};
const char* const kVerticalDatums[] = {"NAVD 88", "NGVD 29", "None"};

// A units value as written after its tag, and the unit it names: a letter, or
// a word whose first letter names it.
std::pair<std::string, std::string> UnitsValue(Random& random) {
  const std::pair<const char*, const char*> units[] = {
      {"M", "Meters"}, {"F", "U.S. Survey Feet"}, {"I", "International Feet"}};
  const char* words[] = {"Meters", "Feet", "International"};
  const int k = random.Below(3);
  return {random.Chance(20) ? words[k] : units[k].first, units[k].second};
}

// A record of the coordinate system, zone, datums or units; `prefix` comes
// before its tag ("#" in SRV files).
Line ReferenceRecord(Random& random, const std::string& prefix) {
  switch (random.Below(7)) {
    case 0: {
      const std::string value = random.Pick(kSystems);
      return RecordLine(prefix + "CS:" + value, Sets::kSystem, value);
    }
    case 1: {
      const std::string value = random.Pick(kZones);
      return RecordLine(prefix + "ZN:" + value, Sets::kZone, value);
    }
    case 2: {
      const std::string value = random.Pick(kHorizontalDatums);
      return RecordLine(prefix + "HD:" + value, Sets::kHorizontalDatum, value);
    }
    case 3: {
      const std::string value = random.Pick(kVerticalDatums);
      return RecordLine(prefix + "VD:" + value, Sets::kVerticalDatum, value);
    }
    default: {
      const auto [value, unit] = UnitsValue(random);
      return RecordLine(prefix + "UL:" + value, Sets::kUnits, unit);
    }
  }
}

const char* const kProjects[] = {"PR:ROAD 7", "PR:BRIDGE", "PR:SURVEY 2020-11"};

// ---------------------------------------------------------------------------
// KOVA files: one "AC:PR" at the start (after a "PR:" line or not), header
// records and kept lines anywhere, no blank line.

// A header record or a kept line, as it may stand anywhere in a KOVA file.
Line KovaHeaderLine(Random& random) {
  const int kind = random.Below(10);
  if (kind < 6) {
    Line line = ReferenceRecord(random, "");
    // A units value that begins with another letter than M, F or I (a lower-case
    // one too) names no unit.
    if (line.record->sets == Sets::kUnits && random.Chance(8)) {
      const char* none[] = {"UL:m", "UL:f", "UL:i", "UL:X"};
      return RecordLine(random.Pick(none), Sets::kUnits, "");
    }
    return line;
  }
  if (kind == 6) {
    const std::string project = random.Pick(kProjects);
    return RecordLine(project, Sets::kProject, project);
  }
  const char* kept[] = {"CM:CHECKED IN FIELD",
                        "VR:KOVA Zezevarode 1.2.0",
                        "DT:03/14/2021",
                        "OW:STATE",
                        "TY:MON",
                        "CO:KING"};
  return Nothing(random.Pick(kept));
}

Line KovaField(KovaType type, Field field, Random& random) {
  const auto coordinateTag = [&](const char* control, const char* computed) {
    switch (type) {
      case KovaType::kControl:
        return control;
      case KovaType::kPointsAndChains:
        return computed;
      case KovaType::kProject:
        break;
    }
    return random.Chance(50) ? control : computed;
  };
  Line line = Of(Line::Kind::kField);
  line.field = field;
  Coordinate value{};
  switch (field) {
    case Field::kName:
      line.name = PointName(random, random.Below(1000));
      line.text = "PN:" + line.name;
      return line;
    case Field::kEasting:
      value = Plane(random);
      line.text = coordinateTag("XC:", "XX:");
      break;
    case Field::kNorthing:
      value = Plane(random);
      line.text = coordinateTag("YC:", "YY:");
      break;
    case Field::kElevation:
      value = Height(random);
      line.text = coordinateTag("ZC:", "ZZ:");
      break;
    case Field::kEllipsoidHeight:
      value = Height(random);
      line.text = "HE:";
      break;
  }
  line.text += Decimal(value.thousandths, random.Chance(70) ? 4 : 3);
  line.number = value.value();
  return line;
}

std::vector<Line> KovaFile(KovaType type, Random& random) {
  std::vector<Line> lines;
  if (random.Chance(30)) {
    const std::string project = random.Pick(kProjects);
    lines.push_back(RecordLine(project, Sets::kProject, project));
  }
  lines.push_back(Of(Line::Kind::kHeaderOpen, "AC:PR"));
  std::vector<Line> block;
  for (int k = random.Below(6); k > 0; --k) block.push_back(KovaHeaderLine(random));
  // A control file's point records in the header block belong to its first
  // point (the other types keep them apart from their points: not generated).
  if (type == KovaType::kControl && random.Chance(25)) {
    for (int k = 1 + random.Below(3); k > 0; --k) {
      random.Insert(block, KovaField(type, static_cast<Field>(random.Below(5)), random));
    }
  }
  lines.insert(lines.end(), block.begin(), block.end());

  const int points = random.Chance(6) ? 0 : 1 + random.Below(6);
  std::vector<std::string> names;
  for (int p = 0; p < points; ++p) {
    switch (type) {
      case KovaType::kControl:
        lines.push_back(Nothing(random.Chance(80) ? "AC:OS" : "AC:PD"));
        break;
      case KovaType::kPointsAndChains:
        lines.push_back(Nothing(random.Chance(80) ? "AC:PD" : "AC:OS"));
        break;
      case KovaType::kProject: {
        const char* codes[] = {"AC:OS", "AC:PD", "AC:TR", "AC:SS"};
        lines.push_back(Nothing(random.Pick(codes)));
        break;
      }
    }
    lines.back().kind = Line::Kind::kPointOpen;
    std::vector<Line> own;
    if (random.Chance(92)) {
      Line name = KovaField(type, Field::kName, random);
      name.name = PointName(random, p);
      name.text = "PN:" + name.name;
      names.push_back(name.name);
      own.push_back(name);
    }
    if (random.Chance(90)) own.push_back(KovaField(type, Field::kEasting, random));
    if (random.Chance(90)) own.push_back(KovaField(type, Field::kNorthing, random));
    if (random.Chance(80)) own.push_back(KovaField(type, Field::kElevation, random));
    if (random.Chance(20)) own.push_back(KovaField(type, Field::kEllipsoidHeight, random));
    const char* kept[] = {"PD:IRON PIN FOUND", "FE:EP", "GR:G1", "CL:X", "CM:RESET", "OW:CITY"};
    for (int k = random.Below(3); k > 0; --k) own.push_back(Nothing(random.Pick(kept)));
    random.Shuffle(own);
    // A second record of a coordinate replaces the first.
    if (random.Chance(5)) own.push_back(KovaField(type, Field::kEasting, random));
    for (int k = random.Chance(50) ? random.Below(4) : 0; k > 0; --k) {
      random.Insert(own, KovaHeaderLine(random));
    }
    lines.insert(lines.end(), own.begin(), own.end());
  }

  if (type != KovaType::kControl && random.Chance(40)) {
    std::vector<Line> list{Nothing("BG:BEGIN CHAIN LIST")};
    for (int c = 1 + random.Below(2); c > 0; --c) {
      std::vector<Line> chain;
      std::string points = "PL:";
      for (std::size_t k = 0; k < names.size() && k < 3; ++k) {
        points += (k ? "," : "") + names[k];
      }
      const char* records[] = {"FE:CURB", "CD:EDGE OF PAVEMENT", "CH:1", "GR:G2", "FG:CURB"};
      chain.push_back(Nothing(points));
      for (int k = random.Below(3); k > 0; --k) chain.push_back(Nothing(random.Pick(records)));
      random.Shuffle(chain);
      for (int k = random.Chance(40) ? 1 + random.Below(2) : 0; k > 0; --k) {
        random.Insert(chain, KovaHeaderLine(random));
      }
      list.push_back(Of(Line::Kind::kChainOpen, "AC:CH"));
      list.insert(list.end(), chain.begin(), chain.end());
    }
    if (random.Chance(85)) list.push_back(Nothing("EG:END CHAIN LIST"));
    if (random.Chance(50)) list.push_back(Nothing("CP:03/14/2021 9:05:00"));
    lines.insert(lines.end(), list.begin(), list.end());
  }
  for (int k = random.Chance(50) ? 1 + random.Below(3) : 0; k > 0; --k) {
    lines.push_back(KovaHeaderLine(random));
  }
  return lines;
}

// ---------------------------------------------------------------------------
// SRV files: "#" records on lines of their own or at the end of a point's line,
// points in and out of chain blocks, blank lines anywhere, one "#AC:PR" at most
// before the first point.

Line SrvRecord(Random& random) {
  if (random.Chance(75)) return ReferenceRecord(random, "#");
  const char* kept[] = {"#CM:OUTPUT FROM FIELD BOOK", "#CM:START DATA", "#PR:ROAD 7",
                        "#VR:KOVA Zezevarode 1.2.0",  "#AV:1.000000",   "#DT:03/14/2021"};
  return Nothing(random.Pick(kept));
}

Line SrvPoint(Random& random, int index) {
  // The words before the coordinates may come in any order or not at all.
  const char* leads[] = {"P G 1 ", "P G 1 ", "C F 12 ", "G P ", "P ", "", "U 7 C ", "X 3 "};
  const char* codes[] = {"EP", "CL", "TOPO", "MON"};
  const char* words[] = {"EDGE", "OF", "ROAD", "IRON", "PIN", "FOUND"};
  Line line = Of(Line::Kind::kPoint);
  const Coordinate e = Plane(random);
  const Coordinate n = Plane(random);
  const Coordinate z = Height(random);
  line.point.name = random.Chance(20) ? std::to_string(100 + index) : PointName(random, index);
  line.point.easting = e.value();
  line.point.northing = n.value();
  line.point.elevation = z.value();
  line.text = std::string(random.Pick(leads)) + Decimal(e.thousandths, 4) + " " +
              Decimal(n.thousandths, 4) + " " + Decimal(z.thousandths, 4) + " " +
              random.Pick(codes) + " " + line.point.name;
  // The first word after the id is the point's description whatever it is, so
  // a record at the end of the line follows a word of it.
  const bool recordAtEnd = random.Chance(35);
  for (int k = random.Below(3) + (recordAtEnd ? 1 : 0); k > 0; --k) {
    line.text += std::string(" ") + random.Pick(words);
  }
  if (recordAtEnd) {
    const Line record = SrvRecord(random);
    line.text += " " + record.text;
    line.record = record.record;
  }
  return line;
}

std::vector<Line> SrvFile(Random& random) {
  std::vector<Line> lines;
  for (int k = random.Below(5); k > 0; --k) lines.push_back(SrvRecord(random));
  if (random.Chance(60)) random.Insert(lines, Nothing("#AC:PR"));
  int index = 0;
  for (int k = random.Chance(4) ? 0 : 1 + random.Below(8); k > 0; --k) {
    const int kind = random.Below(20);
    if (kind < 13) {
      lines.push_back(SrvPoint(random, index++));
    } else if (kind < 17) {
      lines.push_back(SrvRecord(random));
    } else {
      const char* begins[] = {"BEGIN CURB", "BEGIN EP1 F 3 CURB", "BEGIN CL G", "BEGIN FENCE 2"};
      lines.push_back(Nothing(random.Pick(begins)));
      for (int p = 1 + random.Below(3); p > 0; --p) {
        lines.push_back(SrvPoint(random, index++));
        if (random.Chance(25)) lines.push_back(SrvRecord(random));
      }
      if (random.Chance(20)) {
        Line end = ReferenceRecord(random, "#");
        end.text = "END " + end.text;
        lines.push_back(end);
      } else {
        lines.push_back(Nothing("END"));
      }
    }
  }
  for (int k = random.Chance(50) ? 1 + random.Below(3) : 0; k > 0; --k) {
    lines.push_back(SrvRecord(random));
  }
  for (int k = random.Chance(60) ? 1 + random.Below(4) : 0; k > 0; --k) {
    random.Insert(lines, Of(Line::Kind::kBlank, random.Chance(70) ? "" : "   "));
  }
  // A file of blank lines holds no data, and one of a single line is read
  // another way: neither is this model's.
  if (std::all_of(lines.begin(), lines.end(),
                  [](const Line& line) { return line.kind == Line::Kind::kBlank; })) {
    lines.push_back(Nothing("#CM:END OF DATA"));
  }
  if (lines.size() < 2) lines.push_back(Nothing("#CM:END OF DATA"));
  return lines;
}

// ---------------------------------------------------------------------------
// Summary index files: "AC:PR", header lines, group blocks whose rows are
// followed by the point's own lines (tagged like header records, but the
// point's), header lines again between and after the blocks.

std::string Right(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// A header line of a summary index file.  "HT:ORTHO" stands only before any
// "HT:ELLIP": whether it turns later rows of the same file back to elevations
// is not the format's to say, so the model does not go there.
Line WsiHeaderLine(Random& random, bool& ellipsoidHeights) {
  const int kind = random.Below(10);
  if (kind < 6) return ReferenceRecord(random, "");
  if (kind == 6) {
    if (random.Chance(60)) {
      ellipsoidHeights = true;
      return RecordLine("HT:ELLIP", Sets::kEllipsoidHeights, "");
    }
    if (!ellipsoidHeights) return Nothing("HT:ORTHO");
  }
  const char* kept[] = {"PR:ROAD 7", "VR:KOVA Zezevarode 1.2.0", "DT:03/14/2021",
                        "CM:FROM THE FIELD BOOK", "HY:1"};
  return Nothing(random.Pick(kept));
}

std::vector<Line> WsiFile(Random& random) {
  bool ellipsoidHeights = false;
  std::vector<Line> lines{Nothing("AC:PR")};
  const auto headerLines = [&](int most) {
    for (int k = random.Below(most + 1); k > 0; --k) {
      lines.push_back(WsiHeaderLine(random, ellipsoidHeights));
      if (random.Chance(10)) lines.push_back(Nothing(""));
    }
  };
  headerLines(6);
  const int groups = 1 + random.Below(4);
  int index = 0;
  for (int g = 0; g < groups; ++g) {
    for (const std::string& text :
         {std::string(), "GR:" + std::string(1, static_cast<char>('A' + g)), std::string(),
          std::string("     PT ID           X              Y              Z      REMARKS        "
                      "AH  AV"),
          std::string(80, '=')}) {
      lines.push_back(Nothing(text));
    }
    for (int r = random.Below(4) + (g == 0 ? 1 : 0); r > 0; --r) {
      Line row = Of(Line::Kind::kPoint);
      row.point.name = PointName(random, index++);
      const Coordinate x = Plane(random);
      const Coordinate y = Plane(random);
      const Coordinate z = Height(random);
      std::string columns[3];
      const Coordinate* values[3] = {&x, &y, &z};
      double* fields[3] = {&row.point.easting, &row.point.northing, &row.point.elevation};
      for (int c = 0; c < 3; ++c) {
        // A column without a number leaves its value out.
        if (random.Chance(5)) continue;
        columns[c] = Decimal(values[c]->thousandths, 3);
        *fields[c] = values[c]->value();
      }
      row.text = "  " + Right(row.point.name, 8) + "  " + Right(columns[0], 14) + "  " +
                 Right(columns[1], 13) + "  " + Right(columns[2], 13);
      if (random.Chance(50)) row.text += "  EP";
      lines.push_back(row);
      const char* own[] = {"PD:IRON PIN FOUND", "CM:RESET 2019", "UL:F",       "ZN:0402",
                           "HT:ELLIP",          "CS:SPC27",      "VD:NGVD 29", "OW:STATE"};
      for (int k = random.Below(4); k > 0; --k) lines.push_back(Nothing(random.Pick(own)));
    }
    // The file may end without the blank line that ends its last block.
    if (g + 1 < groups || random.Chance(60)) {
      lines.push_back(Nothing(""));
      headerLines(3);
    }
  }
  return lines;
}

// ---------------------------------------------------------------------------

std::string Bytes(const std::vector<Line>& lines, bool lastLineEnd) {
  std::string bytes;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    bytes += lines[k].text;
    if (k + 1 < lines.size() || lastLineEnd) bytes += "\r\n";
  }
  return bytes;
}

std::string Listing(const std::vector<Line>& lines, bool lastLineEnd) {
  std::string listing;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    listing += Right(std::to_string(k + 1), 4) + " |" + lines[k].text + "|\n";
  }
  if (!lastLineEnd) listing += "     (no line end after the last line)\n";
  return listing;
}

std::string Differences(const Expected& expected, bool read,
                        const platform::ScriptedMessages& messages) {
  std::string differences;
  if (!read) differences += "the reader refused the file\n";
  for (const auto& shown : messages.Shown()) {
    differences += "a message: " + shown.title + ": " + shown.text + "\n";
  }
  if (!read) return differences;
  std::vector<Seen> points;
  for (const SurveyPoint& point : InputPoints) {
    points.push_back({point.Name.str(), point.Easting, point.Northing, point.Elevation,
                      point.EllipsoidHeight, point.HorizontalUnits.str(),
                      point.VerticalUnits.str()});
  }
  if (points.size() != expected.points.size()) {
    differences += std::to_string(points.size()) + " points read, " +
                   std::to_string(expected.points.size()) + " expected\n";
  }
  for (std::size_t k = 0; k < std::max(points.size(), expected.points.size()); ++k) {
    const bool both = k < points.size() && k < expected.points.size();
    if (both && points[k] == expected.points[k]) continue;
    differences += "point " + std::to_string(k + 1) + ": read " +
                   (k < points.size() ? Described(points[k]) : "none") + "\n         expected " +
                   (k < expected.points.size() ? Described(expected.points[k]) : "none") + "\n";
  }
  const auto reference = [](const CoordinateReference& r) {
    return "'" + r.CoordinateSystem + "' '" + r.Zone + "' '" + r.HorizontalDatum + "' '" +
           r.HorizontalUnits + "' '" + r.VerticalDatum + "' '" + r.VerticalUnits + "'";
  };
  if (InputHeader.Reference != expected.reference) {
    differences += "reference: read " + reference(InputHeader.Reference) +
                   "\n           expected " + reference(expected.reference) + "\n";
  }
  if (InputHeader.ProjectLine != expected.projectLine) {
    differences += "project line: read '" + InputHeader.ProjectLine + "', expected '" +
                   expected.projectLine + "'\n";
  }
  return differences;
}

struct Format {
  const char* name;
  const char* extension;
  bool (*read)(const std::string& path);
  std::vector<Line> (*generate)(Random& random);
  Expected (*model)(const std::vector<Line>& lines);
};

const Format kControl{
    "control", "CTL", KOVAFiles_READ_ControlFile,
    [](Random& random) { return KovaFile(KovaType::kControl, random); },
    [](const std::vector<Line>& lines) { return KovaModel(KovaType::kControl, lines); }};
const Format kPointsAndChains{
    "points-and-chains", "PAC", KOVAFiles_READ_PointsAndChainsFile,
    [](Random& random) { return KovaFile(KovaType::kPointsAndChains, random); },
    [](const std::vector<Line>& lines) { return KovaModel(KovaType::kPointsAndChains, lines); }};
const Format kProject{
    "project", "PRJ", KOVAFiles_READ_ProjectFile,
    [](Random& random) { return KovaFile(KovaType::kProject, random); },
    [](const std::vector<Line>& lines) { return KovaModel(KovaType::kProject, lines); }};
const Format kSrv{"SRV", "SRV", SRVFiles_READ_File, SrvFile, SrvModel};
const Format kWsi{"summary index", "WSI", WSIFiles_READ_File, WsiFile, WsiModel};

constexpr std::uint32_t kSeed = 20240611;
constexpr int kFiles = 2000;
constexpr int kShownFailures = 3;

class OneFileReadingTest : public testing::Test {
 protected:
  // Thousands of files are written.
  static void SetUpTestSuite() { scratch_.emplace(); }
  static void TearDownTestSuite() { scratch_.reset(); }
  static inline std::optional<test::ScratchInMemory> scratch_;

  void SetUp() override { ResetTranslationBuffer(); }
  void TearDown() override { ResetTranslationBuffer(); }

  // Reads the generated files of a format, each as the model expects; tells
  // the first few that differ in full (the seed regenerates one alone) and
  // how many differ of all.
  void ReadGenerated(const Format& format) {
    const std::string path = folder.File(std::string("ONE.") + format.extension);
    int differing = 0;
    for (int n = 0; n < kFiles; ++n) {
      Random random(kSeed + static_cast<std::uint32_t>(n));
      const std::vector<Line> lines = format.generate(random);
      const bool lastLineEnd = random.Chance(85);
      const Expected expected = format.model(lines);
      test::WriteBytes(path, Bytes(lines, lastLineEnd));
      ClearInputSide();
      messages.Clear();
      const bool read = format.read(path);
      const std::string differences = Differences(expected, read, messages);
      if (differences.empty()) continue;
      if (++differing <= kShownFailures) {
        ADD_FAILURE() << format.name << " file " << n << " (seed " << kSeed + n << ")\n"
                      << differences << Listing(lines, lastLineEnd);
      }
    }
    EXPECT_EQ(differing, 0) << "of " << kFiles << " " << format.name << " files";
  }

  test::TempFolder folder;
  // A file of one line would be read through a copy in the program folder.
  test::ScopedProgramFolder programFolder{folder.Path()};
  platform::ScriptedMessages messages;
  platform::ScopedMessages useMessages{messages};
};

TEST_F(OneFileReadingTest, ControlFiles) {
  ReadGenerated(kControl);
}
TEST_F(OneFileReadingTest, PointsAndChainsFiles) {
  ReadGenerated(kPointsAndChains);
}
TEST_F(OneFileReadingTest, ProjectFiles) {
  ReadGenerated(kProject);
}
TEST_F(OneFileReadingTest, SrvFiles) {
  ReadGenerated(kSrv);
}
TEST_F(OneFileReadingTest, SummaryIndexFiles) {
  ReadGenerated(kWsi);
}

}  // namespace
}  // namespace marquill
