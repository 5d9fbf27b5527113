// Survey files joined one after another, each read with its own header.

#include "support/joined_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/numbers.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using ReadFn = bool (*)(const std::string&);

// What a joined file must keep of each file's point: its name, coordinates in
// its own file's units, and its height in the field its file's height type
// gives.
struct Seen {
  std::string name;
  double easting;
  double northing;
  double elevation;
  double ellipsoidHeight;
  std::string horizontalUnits;
  std::string verticalUnits;

  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << seen.name << " E " << platform::FormatGeneral(seen.easting) << " N "
       << platform::FormatGeneral(seen.northing) << " Z " << platform::FormatGeneral(seen.elevation)
       << " EH " << platform::FormatGeneral(seen.ellipsoidHeight) << " [" << seen.horizontalUnits
       << "/" << seen.verticalUnits << "]";
}

std::vector<Seen> SeenPoints() {
  std::vector<Seen> seen;
  for (const SurveyPoint& point : InputPoints) {
    seen.push_back({point.Name.str(), point.Easting, point.Northing, point.Elevation,
                    point.EllipsoidHeight, point.HorizontalUnits.str(), point.VerticalUnits.str()});
  }
  return seen;
}

using Format = test::SurveyFormat;

struct Reader {
  const char* name;
  Format format;
  ReadFn read;
  const char* title;      // of a KOVA reader's messages
  const char* blankLine;  // a KOVA reader's words for a blank line
};

const Reader kWsi{"WSI", Format::kWsi, WSIFiles_READ_File, nullptr, nullptr};
const Reader kSrv{"SRV", Format::kSrv, SRVFiles_READ_File, nullptr, nullptr};
const Reader kControl{"CTL", Format::kKova, KOVAFiles_READ_ControlFile, "Invalid KOVA Control File",
                      "An KOVA Control File can not contain blank lines."};
const Reader kPointsAndChains{"PAC", Format::kKova, KOVAFiles_READ_PointsAndChainsFile,
                              "Invalid KOVA Points and Chains File",
                              "An KOVA Points and Chains File can not contain blank lines."};
const Reader kProject{"PRJ", Format::kKova, KOVAFiles_READ_ProjectFile, "Invalid KOVA File",
                      "An KOVA File can not contain blank lines."};

// The refusal of a joined file for the line `number` of it, `text`.
std::pair<std::string, std::string> OtherReference(const Reader& reader, const std::string& path,
                                                   std::size_t number, const std::string& text) {
  return test::OtherReferenceRefusal(reader.format, reader.title ? reader.title : "", path, number,
                                     text);
}

std::string& FieldOf(CoordinateReference& reference, int field) {
  switch (field) {
    case 0:
      return reference.CoordinateSystem;
    case 1:
      return reference.Zone;
    case 2:
      return reference.HorizontalDatum;
    default:
      return reference.VerticalDatum;
  }
}

// The reference field (0 to 3: system, zone, horizontal and vertical datum) a
// line of a file names, and the value; none for any other line.  A summary
// index file names them in its header block only.
std::optional<std::pair<int, std::string>> NamedBy(Format format, const std::string& line) {
  const std::string text = format == Format::kSrv && line.starts_with("#") ? line.substr(1) : line;
  if (format == Format::kSrv && !line.starts_with("#")) return std::nullopt;
  const char* tags[] = {"CS:", "ZN:", "HD:", "VD:"};
  for (int field = 0; field < 4; ++field) {
    if (text.starts_with(tags[field])) return std::make_pair(field, text.substr(3));
  }
  return std::nullopt;
}

// The first line of `second` (numbered from 1) that names another value than
// `first` names, both named; 0 when none does.
std::size_t FirstOtherReference(Format format, const std::vector<std::string>& second,
                                CoordinateReference first) {
  for (std::size_t k = 0; k < second.size(); ++k) {
    if (format == Format::kWsi && second[k].starts_with("GR:")) break;
    const auto named = NamedBy(format, second[k]);
    if (!named || named->second.empty()) continue;
    const std::string& before = FieldOf(first, named->first);
    if (!before.empty() && !test::SameReferenceName(named->first, before, named->second))
      return k + 1;
  }
  return 0;
}

class JoinedFilesTest : public testing::Test {
 protected:
  void SetUp() override { ResetTranslationBuffer(); }
  void TearDown() override { ResetTranslationBuffer(); }

  bool Read(const Reader& reader, const std::string& path) {
    ResetTranslationBuffer();
    messages.Clear();
    return reader.read(path);
  }

  test::TempFolder folder;
  platform::ScriptedMessages messages;
  platform::ScopedMessages useMessages{messages};
};

// Every ordered pair of the sample files of a type (a file with itself too),
// the first ending with a blank line or not: every point of each file as the
// file alone gives it, in order, and the header's reference named by either
// file (the first's where both name one) and the second's units (a KOVA or SRV
// file without them goes on in the first's); or a refusal
// naming the second file's first line that names another coordinate system,
// zone or datum than the first.  A KOVA reader refuses the blank line.
TEST_F(JoinedFilesTest, JoinedFilesOfEverySamplePair) {
  const std::vector<std::pair<Reader, std::vector<std::string>>> samples = {
      {kWsi,
       [] {
         std::vector<std::string> files = test::SamplesIn("formats", {".WSI"});
         for (const std::string& file : test::SamplesIn("shell", {".WSI"})) files.push_back(file);
         return files;
       }()},
      {kSrv, test::SamplesIn("formats", {".SRV"})},
      {kControl,
       [] {
         std::vector<std::string> files = test::SamplesIn("model/kova", {".CTL"});
         for (const char* folder : {"model/kova/written", "shell"}) {
           for (const std::string& file : test::SamplesIn(folder, {".CTL"})) files.push_back(file);
         }
         return files;
       }()},
      {kPointsAndChains,
       [] {
         std::vector<std::string> files = test::SamplesIn("model/kova", {".PAC"});
         for (const char* folder : {"model/kova/written", "shell"}) {
           for (const std::string& file : test::SamplesIn(folder, {".PAC"})) files.push_back(file);
         }
         return files;
       }()},
      {kProject,
       [] {
         std::vector<std::string> files = test::SamplesIn("model/kova", {".PRJ"});
         for (const std::string& file : test::SamplesIn("model/kova/written", {".PRJ"})) {
           files.push_back(file);
         }
         return files;
       }()},
  };
  const std::string joined = folder.File("JOINED");
  std::size_t refusals = 0;
  std::size_t reads = 0;
  for (const auto& [reader, files] : samples) {
    ASSERT_GE(files.size(), reader.format == Format::kSrv ? 1u : 2u) << reader.name;
    for (const std::string& first : files) {
      for (const std::string& second : files) {
        // The model: each file read alone.
        ASSERT_TRUE(Read(reader, first)) << first;
        const std::vector<Seen> firstPoints = SeenPoints();
        const CoordinateReference firstReference = InputHeader.Reference;
        ASSERT_TRUE(Read(reader, second)) << second;
        const std::vector<Seen> secondPoints = SeenPoints();
        CoordinateReference secondReference = InputHeader.Reference;
        const std::string firstBytes = test::ReadBytes(first);
        const std::string secondBytes = test::ReadBytes(second);
        const std::size_t firstLines = platform::SplitLines(firstBytes).size();

        for (const bool blank : {false, true}) {
          SCOPED_TRACE(std::string(reader.name) + ": " + first + " + " + second +
                       (blank ? " after a blank line" : ""));
          test::WriteBytes(joined, firstBytes + (blank ? "\r\n" : "") + secondBytes);
          const bool read = Read(reader, joined);

          std::size_t refused = 0;
          std::pair<std::string, std::string> refusal;
          const std::vector<std::string> secondLines = platform::SplitLines(secondBytes);
          if (reader.format == Format::kWsi) {
            // A summary index file whose last block ends without a blank line
            // may read the second's "AC:PR" two ways.
            const test::WsiReadingModel::Result model = test::WsiReadingModel::Read(
                test::SurveyLinesOf(firstBytes + (blank ? "\r\n" : "") + secondBytes));
            if (model.twoReadings || model.eitherRefusal) {
              ++refusals;
              EXPECT_FALSE(read);
              ASSERT_EQ(messages.Shown().size(), 1u);
              EXPECT_EQ(messages.Shown()[0].title, "KOVA Zezevarode");
              if (model.twoReadings) {
                EXPECT_TRUE(messages.Shown()[0].text.starts_with(
                    test::TwoReadingsRefusalStart(model.refusedLine, model.point)))
                    << messages.Shown()[0].text;
              }
              continue;
            }
            if (model.refusedLine != 0) {
              refused = model.refusedLine;
              refusal = OtherReference(reader, joined, refused,
                                       test::SurveyLinesOf(firstBytes + (blank ? "\r\n" : "") +
                                                           secondBytes)[refused - 1]);
            }
          } else if (reader.format == Format::kKova && blank) {
            refused = firstLines + 1;
            refusal = {reader.title, std::string(reader.title) + " '" + joined +
                                         "'.\r\nError on line " + std::to_string(refused) +
                                         ".\r\n" + reader.blankLine};
          } else if (const std::size_t line =
                         FirstOtherReference(reader.format, secondLines, firstReference)) {
            refused = firstLines + (blank ? 1 : 0) + line;
            refusal = OtherReference(reader, joined, refused, secondLines[line - 1]);
          }
          if (refused != 0) {
            ++refusals;
            EXPECT_FALSE(read);
            ASSERT_EQ(messages.Shown().size(), 1u);
            EXPECT_EQ(messages.Shown()[0].title, refusal.first);
            EXPECT_EQ(messages.Shown()[0].text, refusal.second);
            continue;
          }
          ++reads;
          ASSERT_TRUE(read);
          EXPECT_TRUE(messages.Shown().empty());
          // A KOVA or SRV point read without units alone goes on in the units
          // in force, the first file's last.
          const bool unitsGoOn = reader.format != Format::kWsi;
          std::vector<Seen> expected = firstPoints;
          for (Seen seen : secondPoints) {
            if (unitsGoOn && seen.horizontalUnits.empty()) {
              seen.horizontalUnits = firstReference.HorizontalUnits;
              seen.verticalUnits = firstReference.VerticalUnits;
            }
            expected.push_back(seen);
          }
          EXPECT_EQ(SeenPoints(), expected);
          CoordinateReference reference = firstReference;
          for (int field = 0; field < 4; ++field) {
            if (FieldOf(reference, field).empty()) {
              FieldOf(reference, field) = FieldOf(secondReference, field);
            }
          }
          if (!unitsGoOn || !secondReference.HorizontalUnits.empty()) {
            reference.HorizontalUnits = secondReference.HorizontalUnits;
            reference.VerticalUnits = secondReference.VerticalUnits;
          }
          EXPECT_EQ(InputHeader.Reference, reference);
        }
      }
    }
  }
  // Both outcomes were seen: the samples name more than one zone.
  EXPECT_GT(refusals, 0u);
  EXPECT_GT(reads, 0u);
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A summary index file's group block of one point row: name right in columns
// 3-10, X in 13-26, Y in 29-41, Z in 44-56.
std::vector<std::string> WsiGroup(const std::string& group, const std::string& name,
                                  const std::string& x, const std::string& y,
                                  const std::string& z) {
  const auto right = [](const std::string& text, std::size_t width) {
    return std::string(width - text.size(), ' ') + text;
  };
  return {"",
          "GR:" + group,
          "",
          "     PT ID           X              Y              Z      REMARKS        AH  AV",
          std::string(80, '='),
          "  " + right(name, 8) + "  " + right(x, 14) + "  " + right(y, 13) + "  " + right(z, 13)};
}

// 1 U.S. survey foot is 1200/3937 m: point 100 at E 6000456.789 ft, N 2000123.457 ft
// stands at E 1828942.887 m, N 609638.849 m (1828942.88717..., 609638.84897...).
constexpr double kFootInMeters = 1200.0 / 3937.0;

// A file in feet whose last block ends with a blank line, joined by a file in
// metres: each reads in its own units and heights, whether its header has an
// "HT:" line or not, and no line of the second's header becomes a line of the
// first's last point.  Where the block ends without a blank line, the second's
// "AC:PR" may be a line of that point, which would read the second's row in
// feet: the file is refused, naming it.
TEST_F(JoinedFilesTest, AFeetFileJoinedByAMetresFile) {
  struct Case {
    const char* what;
    std::vector<std::string> firstHeights;  // the first file's "HT:" line, or none
    std::vector<std::string> secondHeader;  // between the second's "AC:PR" and its group
    bool firstEllipsoid;                    // where the heights of each file go
    bool secondEllipsoid;
    const char* units;  // of the second file
  };
  const Case cases[] = {
      {"metres without an \"HT:\" line",
       {"HT:ORTHO"},
       {"HD:NAD 83", "CS:SPC83", "ZN:0401", "UL:M"},
       false,
       false,
       "Meters"},
      {"metres with \"HT:ELLIP\"",
       {"HT:ORTHO"},
       {"HD:NAD 83", "CS:SPC83", "ZN:0401", "HT:ELLIP", "UL:M"},
       false,
       true,
       "Meters"},
      {"neither with an \"HT:\" line",
       {},
       {"HD:NAD 83", "CS:SPC83", "ZN:0401", "UL:M"},
       false,
       false,
       "Meters"},
      // A joined file without a units line reads in metres, as a file alone does,
      // and one without "HT:ELLIP" in elevations.
      {"no units line after feet",
       {"HT:ORTHO"},
       {"HD:NAD 83", "CS:SPC83", "ZN:0401", "HT:ORTHO"},
       false,
       false,
       "Meters"},
      {"\"HT:ORTHO\" after \"HT:ELLIP\"",
       {"HT:ELLIP"},
       {"HD:NAD 83", "CS:SPC83", "ZN:0401", "HT:ORTHO", "UL:M"},
       true,
       false,
       "Meters"},
      {"no \"HT:\" line after \"HT:ELLIP\"",
       {"HT:ELLIP"},
       {"HD:NAD 83", "CS:SPC83", "ZN:0401", "UL:M"},
       true,
       false,
       "Meters"},
  };
  for (const Case& c : cases) {
    for (const bool blank : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (blank ? ", after a blank line" : ""));
      std::vector<std::string> first{"AC:PR", "HD:NAD 83", "CS:SPC83", "ZN:0401"};
      first.insert(first.end(), c.firstHeights.begin(), c.firstHeights.end());
      first.push_back("UL:F");
      for (const std::string& line :
           WsiGroup("A", "100", "6000456.789", "2000123.457", "101.234")) {
        first.push_back(line);
      }
      if (blank) first.push_back("");
      std::vector<std::string> second{"AC:PR"};
      second.insert(second.end(), c.secondHeader.begin(), c.secondHeader.end());
      for (const std::string& line : WsiGroup("B", "200", "1828942.887", "609638.849", "30.855")) {
        second.push_back(line);
      }
      const std::string path = folder.File("FEET_THEN_METRES.WSI");
      test::WriteBytes(path, CrLf(first) + CrLf(second));
      if (!blank) {
        EXPECT_FALSE(Read(kWsi, path));
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_TRUE(messages.Shown()[0].text.starts_with(
            test::TwoReadingsRefusalStart(first.size() + 1, "100") +
            "read as a line of the point, the rows after it are in U.S. Survey Feet; read as a "
            "joined file's header, in Meters."))
            << messages.Shown()[0].text;
        continue;
      }
      ASSERT_TRUE(Read(kWsi, path));
      EXPECT_TRUE(messages.Shown().empty());
      ASSERT_EQ(InputPoints.size(), 2u);
      const SurveyPoint& feet = InputPoints[0];
      const SurveyPoint& metres = InputPoints[1];
      EXPECT_EQ(
          SeenPoints()[0],
          (Seen{"100", 6000456.789, 2000123.457, c.firstEllipsoid ? NoValue : 101.234,
                c.firstEllipsoid ? 101.234 : NoValue, "U.S. Survey Feet", "U.S. Survey Feet"}));
      EXPECT_EQ(feet.ExtraLines, "");
      EXPECT_EQ(SeenPoints()[1],
                (Seen{"200", 1828942.887, 609638.849, c.secondEllipsoid ? NoValue : 30.855,
                      c.secondEllipsoid ? 30.855 : NoValue, c.units, c.units}));
      // Both name one place.
      EXPECT_NEAR(metres.Easting, feet.Easting * kFootInMeters, 0.001);
      EXPECT_NEAR(metres.Northing, feet.Northing * kFootInMeters, 0.001);
      EXPECT_EQ(InputHeader.Reference,
                (CoordinateReference{"SPC83", "0401", "NAD 83", c.units, "", c.units}));
    }
  }
}

// Each reader keeps one header for the files it joins: the reference that the
// files holding points name, and the units of the last of them.  A file that
// names another coordinate system, zone or datum than one before it refuses
// the read when it holds points, naming its first such line, wherever it
// stands; an empty value names none.
TEST_F(JoinedFilesTest, OneHeaderForTheFilesJoined) {
  // A file of the reader's type: header lines, a point (none without a name)
  // and lines after the point.
  const auto fileOf = [](Format format, const std::vector<std::string>& header,
                         const std::string& point, const std::vector<std::string>& after) {
    std::vector<std::string> lines{format == Format::kSrv ? "#AC:PR" : "AC:PR"};
    for (const std::string& line : header) {
      lines.push_back(format == Format::kSrv ? "#" + line : line);
    }
    if (!point.empty()) {
      if (format == Format::kWsi) {
        for (const std::string& line : WsiGroup("G", point, "5.000", "7.000", "1.000")) {
          lines.push_back(line);
        }
      } else if (format == Format::kSrv) {
        lines.push_back("P G 1 5.0000 7.0000 1.0000 CP " + point);
      } else {
        for (const std::string& line :
             std::vector<std::string>{"AC:OS", "PN:" + point, "YC:7", "XC:5", "ZC:1"}) {
          lines.push_back(line);
        }
      }
    }
    if (format == Format::kWsi && !after.empty()) lines.push_back("");
    for (const std::string& line : after) {
      lines.push_back(format == Format::kSrv ? "#" + line : line);
    }
    // A summary index file's block ends with a blank line, so the next file
    // starts at header level.
    if (format == Format::kWsi) lines.push_back("");
    return lines;
  };

  struct File {
    std::vector<std::string> header;
    std::string point;
    std::vector<std::string> after = {};
  };
  struct Case {
    const char* what;
    std::vector<File> files;
    std::string refused;                  // the line the refusal names, the first of its text
    CoordinateReference reference = {};   // without units
    std::vector<std::string> units = {};  // of each file holding a point
  };
  const Case cases[] = {
      {"another zone before the points",
       {{{"ZN:0401", "UL:F"}, "A"}, {{"HD:NAD 83", "ZN:0402", "HD:NAD 27"}, "B"}},
       "ZN:0402"},
      {"another datum after the points",
       {{{"HD:NAD 83"}, "A"}, {{"HD:NAD 83", "UL:F"}, "B", {"HD:NAD 27"}}},
       "HD:NAD 27"},
      {"a third file against the first",
       {{{"CS:SPC83", "UL:F"}, "A"}, {{"UL:M"}, "B"}, {{"CS:UTM"}, "C"}},
       "CS:UTM"},
      {"another zone in a file without points",
       {{{"ZN:0401", "UL:F"}, "A"}, {{"ZN:0402", "UL:M"}, ""}},
       "",
       {"", "0401", "", "", "", ""},
       {"U.S. Survey Feet"}},
      {"empty values, and values the first names none of",
       {{{"CS:SPC83", "VD:NAVD 88", "UL:F"}, "A"},
        {{"CS:", "VD:", "ZN:0401", "HD:NAD 83", "UL:I"}, "B"}},
       "",
       {"SPC83", "0401", "NAD 83", "", "NAVD 88", ""},
       {"U.S. Survey Feet", "International Feet"}},
      // The database is searched by a system's and a zone's code, the text before
      // "-" without blanks: each names the system and zone the first names.
      {"a system and zone named with their names after the code, or after a blank",
       {{{"CS:SPC83", "ZN:0401", "UL:F"}, "A"},
        {{"CS:SPC83 - State Plane NAD 83", "ZN:0401 - California I", "UL:M"}, "B"},
        {{"CS: spc83", "ZN: 0401"}, "C"}},
       "",
       {"SPC83", "0401", "", "", "", ""},
       {"U.S. Survey Feet", "Meters", "Meters"}},
      // Read where it stands, a zone line after a file's points is its own,
      // a later one replacing the one before as in a file alone.
      {"another zone after the first file's points, right before the joined file's header",
       {{{"ZN:0401", "UL:F"}, "A", {"ZN:0402"}}, {{"UL:M"}, "B"}},
       "",
       {"", "0402", "", "", "", ""},
       {"U.S. Survey Feet", "Meters"}},
      {"another zone code after the name of the first",
       {{{"ZN:0401 - California I", "UL:F"}, "A"}, {{"ZN:0402 - California I"}, "B"}},
       "ZN:0402 - California I"},
  };
  for (const Reader& reader : {kWsi, kSrv, kControl}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(reader.name) + ": " + c.what);
      std::vector<std::string> lines;
      for (const File& file : c.files) {
        for (const std::string& line : fileOf(reader.format, file.header, file.point, file.after)) {
          lines.push_back(line);
        }
      }
      const std::string path = folder.File("JOINED");
      test::WriteBytes(path, CrLf(lines));
      const bool read = Read(reader, path);
      if (!c.refused.empty()) {
        const std::string text = reader.format == Format::kSrv ? "#" + c.refused : c.refused;
        const std::size_t at = std::find(lines.begin(), lines.end(), text) - lines.begin() + 1;
        EXPECT_FALSE(read);
        ASSERT_EQ(messages.Shown().size(), 1u);
        const auto [title, message] = OtherReference(reader, path, at, text);
        EXPECT_EQ(messages.Shown()[0].title, title);
        EXPECT_EQ(messages.Shown()[0].text, message);
        continue;
      }
      ASSERT_TRUE(read);
      EXPECT_TRUE(messages.Shown().empty());
      CoordinateReference reference = c.reference;
      reference.HorizontalUnits = reference.VerticalUnits = c.units.back();
      EXPECT_EQ(InputHeader.Reference, reference);
      ASSERT_EQ(InputPoints.size(), c.units.size());
      for (std::size_t k = 0; k < c.units.size(); ++k) {
        EXPECT_EQ(InputPoints[k].HorizontalUnits, c.units[k]) << k;
        EXPECT_EQ(InputPoints[k].Easting, 5.0) << k;
      }
    }
  }
}

// A file joined without a units line of its own: a summary index file reads in
// metres, as a file alone does; a KOVA or SRV file goes on in the units in force,
// as a units line holds there until another one.  A units line after a file's
// points is read where it stands: in a summary index file a header line of the
// file before; in a KOVA file it gives its unit to the point being read, also
// right before a joined file's "AC:PR"; an SRV record on a line of its own
// stands after the point before it, and a point on the line of an SRV
// "#AC:PR" stands before it, in the file before.
TEST_F(JoinedFilesTest, AJoinedFileWithoutAUnitsLine) {
  struct Case {
    const char* what;
    const Reader* reader;
    std::vector<std::string> lines;
    std::vector<const char*> units;  // of each point, in order
  };
  std::vector<std::string> wsi{"AC:PR", "UL:F"};
  for (const std::string& line : WsiGroup("A", "1", "5.000", "7.000", "1.000")) wsi.push_back(line);
  wsi.push_back("");
  wsi.push_back("AC:PR");
  wsi.push_back("HT:ORTHO");
  for (const std::string& line : WsiGroup("B", "2", "5.000", "7.000", "1.000")) wsi.push_back(line);
  std::vector<std::string> wsiUnitsFirst{"AC:PR", "UL:M"};
  for (const std::string& line : WsiGroup("A", "1", "5.000", "7.000", "1.000")) {
    wsiUnitsFirst.push_back(line);
  }
  for (const char* line : {"", "UL:I", "AC:PR", "HT:ORTHO"}) wsiUnitsFirst.push_back(line);
  for (const std::string& line : WsiGroup("B", "2", "5.000", "7.000", "1.000")) {
    wsiUnitsFirst.push_back(line);
  }
  constexpr const char* kFeet = "U.S. Survey Feet";
  constexpr const char* kMetres = "Meters";
  const Case cases[] = {
      {"WSI", &kWsi, wsi, {kFeet, kMetres}},
      {"WSI, units before the joined file's \"AC:PR\"", &kWsi, wsiUnitsFirst, {kMetres, kMetres}},
      {"SRV",
       &kSrv,
       {"#UL:F", "P G 1 5.0000 7.0000 1.0000 CP 1", "#AC:PR", "P G 1 5.0000 7.0000 1.0000 CP 2"},
       {kFeet, kFeet}},
      {"SRV, units before the joined file's \"#AC:PR\"",
       &kSrv,
       {"#AC:PR", "#UL:F", "P G 1 5.0000 7.0000 1.0000 CP 1", "#UL:M", "#AC:PR",
        "P G 1 5.0000 7.0000 1.0000 CP 2"},
       {kFeet, kMetres}},
      // Alone or joined, a point is stored when the next line starts: the
      // units its own line names are its own, whether a line follows or not.
      {"SRV, units at the end of a point's own line",
       &kSrv,
       {"#UL:M", "P G 1 1000.0000 2000.0000 10.0000 CP 1 PIN #UL:F",
        "P G 1 5.0000 7.0000 1.0000 CP 2"},
       {kFeet, kFeet}},
      {"SRV, units at the end of the last line",
       &kSrv,
       {"#UL:M", "P G 1 1000.0000 2000.0000 10.0000 CP 1 PIN #UL:F"},
       {kFeet}},
      {"SRV, \"#AC:PR\" among a point's words",
       &kSrv,
       {"#UL:F", "P G 1 6000456.7891 2000123.4567 101.2340 CP 100 IRON PIN #AC:PR",
        "P G 1 5.0000 7.0000 1.0000 CP 2"},
       {kFeet, kFeet}},
      {"CTL",
       &kControl,
       {"AC:PR", "UL:F", "AC:OS", "PN:1", "AC:PR", "AC:OS", "PN:2"},
       {kFeet, kFeet}},
      {"CTL, units before the joined file's \"AC:PR\"",
       &kControl,
       {"AC:PR", "UL:F", "AC:OS", "PN:1", "UL:M", "PR:ROAD", "AC:PR", "AC:OS", "PN:2"},
       {kMetres, kMetres}},
      {"CTL, units after the point, then a lone \"AC:PR\"",
       &kControl,
       {"AC:PR", "UL:F", "AC:OS", "PN:1", "UL:M", "AC:PR"},
       {kMetres}},
      {"CTL, units before a record of the point",
       &kControl,
       {"AC:PR", "UL:F", "AC:OS", "PN:1", "UL:M", "XC:5", "AC:PR", "AC:OS", "PN:2"},
       {kMetres, kMetres}},
      {"PAC, units before the joined file's \"AC:PR\" after a chain list",
       &kPointsAndChains,
       {"AC:PR", "UL:F", "AC:PD", "PN:1", "BG:BEGIN CHAIN LIST", "AC:CH", "PL:1",
        "EG:END CHAIN LIST", "UL:M", "AC:PR", "AC:PD", "PN:2"},
       {kMetres, kMetres}},
      {"PAC",
       &kPointsAndChains,
       {"AC:PR", "UL:F", "AC:PD", "PN:1", "AC:PR", "AC:PD", "PN:2"},
       {kFeet, kFeet}},
      {"PRJ",
       &kProject,
       {"AC:PR", "UL:F", "AC:OS", "PN:1", "AC:PR", "AC:OS", "PN:2"},
       {kFeet, kFeet}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File("JOINED");
    test::WriteBytes(path, CrLf(c.lines));
    ASSERT_TRUE(Read(*c.reader, path));
    ASSERT_EQ(InputPoints.size(), c.units.size());
    for (std::size_t k = 0; k < c.units.size(); ++k) {
      EXPECT_EQ(InputPoints[k].HorizontalUnits, c.units[k]) << k;
      EXPECT_EQ(InputPoints[k].VerticalUnits, c.units[k]) << k;
    }
    EXPECT_EQ(InputHeader.Reference.HorizontalUnits, c.units.back());
  }
}

// The sample ROAD, whose last block ends without a blank line, joined by the
// sample CARRIED, whose header has no "HT:" line: CARRIED's header lines are a
// header, not lines of ROAD's last point, so each output takes the pair as it
// takes each file alone.  Written as a summary index file or a KOVA control
// file, the pair goes out without a notice of changed texts and reads back with
// every point.  A KOVA file would read CARRIED's "SY:abc" as a northing error
// estimate and refuses it, alone as joined: there it carries a line it keeps.
TEST_F(JoinedFilesTest, TheSamplesRoadAndCarriedJoinedWriteAsEachAlone) {
  const std::string road = test::ReadBytes(test::TestDataPath("formats/ROAD.WSI"));
  const std::string carried = test::ReadBytes(test::TestDataPath("formats/CARRIED.WSI"));
  const std::string feet = "U.S. Survey Feet";
  struct Back {
    Seen seen;
    std::string extraLines;
    std::string descriptionLines;
  };
  const Back road100{{"100", 6000456.789, 2000123.457, 101.234, NoValue, feet, feet},
                     "AH:ADJ\r\nAV:NHT\r\nCM:NOTE",
                     "PD:IRON PIN"};
  const Back road200{{"200", NoValue, 2000300.1, NoValue, NoValue, feet, feet}, "AV:GPS", ""};
  // A summary index file writes a northing only beside an easting.
  const Back road200Wsi{{"200", NoValue, NoValue, NoValue, NoValue, feet, feet}, "AV:GPS", ""};
  const Back carried100{{"100", 6000456.789, 2000123.457, 101.234, NoValue, feet, feet},
                        "AH:ADJ\r\nAV:NHT\r\nCM:NOTE",
                        ""};
  const Seen carried101{"101", 6000500, 2000200, 99.5, NoValue, feet, feet};
  const struct {
    const char* name;
    bool (*write)(const std::string&);
    ReadFn read;
    const char* line;  // point 101's last, in CARRIED
    std::vector<Back> back;
  } writers[] = {
      // A summary index file writes its points group by group.
      {"OUT.WSI",
       WSIFiles_WRITE_File,
       WSIFiles_READ_File,
       "SY:abc",
       {road100, carried100, {carried101, "AH:ADJ\r\nAV:NHT\r\nSY:abc", ""}, road200Wsi}},
      {"OUT.CTL",
       KOVAFiles_WRITE_ControlFile,
       KOVAFiles_READ_ControlFile,
       "OW:STATE",
       {road100, road200, carried100, {carried101, "AH:ADJ\r\nAV:NHT\r\nOW:STATE", ""}}},
  };
  const std::size_t at = carried.find("SY:abc");
  ASSERT_NE(at, std::string::npos);
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string input = folder.File("ROAD_CARRIED.WSI");
    test::WriteBytes(input, road + std::string(carried).replace(at, 6, w.line));
    ASSERT_TRUE(Read(kWsi, input));
    ASSERT_EQ(InputPoints.size(), 4u);
    EXPECT_EQ(InputPoints[1].ExtraLines, "AV:GPS");
    MoveInputToOutput();
    const std::string output = folder.File(w.name);
    ASSERT_TRUE(w.write(output));
    EXPECT_TRUE(messages.Shown().empty());
    ResetTranslationBuffer();
    ASSERT_TRUE(w.read(output));
    EXPECT_TRUE(messages.Shown().empty());
    ASSERT_EQ(InputPoints.size(), w.back.size());
    const std::vector<Seen> seen = SeenPoints();
    for (std::size_t k = 0; k < w.back.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(seen[k], w.back[k].seen);
      EXPECT_EQ(InputPoints[k].ExtraLines, w.back[k].extraLines);
      EXPECT_EQ(InputPoints[k].DescriptionLines, w.back[k].descriptionLines);
    }
  }
}

// KOVA files joined one after another each name their project: the reading
// keeps every project line, so that each writer writes it or tells the user it
// left it out.
TEST_F(JoinedFilesTest, EachJoinedKovaFilesProjectLineIsWrittenOrTold) {
  const std::vector<std::string> lines{
      "PR:FIRST DAY",  "AC:PR", "UL:F", "AC:OS", "PN:1", "YC:7", "XC:5", "ZC:1",
      "PR:SECOND DAY", "AC:PR", "UL:F", "AC:OS", "PN:2", "YC:8", "XC:6", "ZC:2"};
  const std::string path = folder.File("DAYS.CTL");
  test::WriteBytes(path, CrLf(lines));
  const struct {
    const char* name;
    bool (*write)(const std::string&);
  } writers[] = {{"WSI", WSIFiles_WRITE_File},
                 {"SRV", SRVFiles_WRITE_File},
                 {"CTL", KOVAFiles_WRITE_ControlFile},
                 {"PAC", KOVAFiles_WRITE_PointsAndChainsFile}};
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    ASSERT_TRUE(Read(kControl, path));
    ASSERT_EQ(InputPoints.size(), 2u);
    MoveInputToOutput();
    const std::string written = folder.File(std::string("DAYS_OUT.") + writer.name);
    ASSERT_TRUE(writer.write(written));
    const std::string bytes = test::ReadBytes(written);
    std::string told;
    for (const auto& shown : messages.Shown()) told += shown.text;
    for (const char* project : {"PR:FIRST DAY", "PR:SECOND DAY"}) {
      EXPECT_TRUE(bytes.find(project) != std::string::npos ||
                  told.find(std::string("'") + project + "'") != std::string::npos)
          << project << " neither written nor told:\n"
          << bytes << "\ntold: " << told;
    }
    // The last file's is the one a file of one project line keeps.
    EXPECT_NE(bytes.find("PR:SECOND DAY"), std::string::npos) << bytes;
  }
}

}  // namespace
}  // namespace marquill
