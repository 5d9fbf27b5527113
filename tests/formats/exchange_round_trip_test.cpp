// A KOVA points-and-chains file through an exchange file and back, the way a
// file conversion runs it: read, copy to the output side, write.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using Reader = bool (*)(const std::string&);
using Writer = bool (*)(const std::string&);

constexpr const char* kPointsAndChains =
    "PR:ROAD SURVEY\r\nAC:PR\r\nCS:SPC83 - State Plane NAD 83\r\nZN:0402 - California 2\r\n"
    "HD:NAD 83\r\nVD:NAVD 88\r\nUL:F\r\nOB:SMITH\r\n"
    "AC:PD\r\nPN:100\r\nYY:2000123.4567\r\nXX:6000456.7891\r\nZZ:101.234\r\nFE:CP\r\n"
    "PD:IRON PIN\r\n"
    "AC:PD\r\nPN:101\r\nYY:2000200\r\nXX:6000500\r\nZZ:-3.5\r\n"
    "AC:PD\r\nPN:200\r\nYY:2000300.1\r\nXX:6000600.2\r\nZZ:99.9\r\nFE:TC\r\n"
    "AC:PD\r\nPN:201\r\nYY:2000310.1\r\nXX:6000610.2\r\nZZ:99.8\r\nFE:TC\r\n"
    "AC:PD\r\nPN:202\r\nYY:2000320.1\r\nXX:6000620.2\r\nZZ:99.7\r\nFE:TC\r\n"
    "AC:PD\r\nPN:300\r\nYY:2000400\r\nXX:6000700\r\nZZ:98\r\nFE:EP\r\n"
    "AC:PD\r\nPN:301\r\nYY:2000410\r\nXX:6000710\r\nZZ:98.25\r\nFE:EP\r\n"
    "AC:CH\r\nFE:TC\r\nCD:CURB LINE\r\nFG:CURB\r\nPL:200,201,202\r\n"
    "AC:CH\r\nFE:EP\r\nFG:EDGE\r\nPL:300,301\r\n";

class ExchangeRoundTripTest : public testing::Test {
 protected:
  void SetUp() override { ResetTranslationBuffer(); }
  void TearDown() override { ResetTranslationBuffer(); }

  // One file conversion: false when the reader or the writer refused.
  static bool Convert(Reader read, const std::string& input, Writer write,
                      const std::string& output) {
    ClearInputSide();
    if (!read(input)) return false;
    MoveInputToOutput();
    return write(output);
  }

  test::TempFolder folder;
  platform::ScriptedMessages messages;
  platform::ScopedMessages useMessages{messages};
};

TEST_F(ExchangeRoundTripTest, PointsAndChainsThroughSrvAndWsiComeBack) {
  const std::string original = folder.File("ROAD.PAC");
  test::WriteBytes(original, kPointsAndChains);
  ClearInputSide();
  ASSERT_TRUE(KOVAFiles_READ_PointsAndChainsFile(original));
  const std::vector<SurveyPoint> points = InputPoints;
  const std::vector<ChainRecord> chains = InputChains;

  struct Road {
    const char* name;
    Reader read;
    Writer write;
    bool keepsChains;
    double tolerance;  // a summary index file keeps three decimals
  };
  for (const Road& road :
       {Road{"ROAD.SRV", SRVFiles_READ_File, SRVFiles_WRITE_File, true, 0.0},
        Road{"ROAD.WSI", WSIFiles_READ_File, WSIFiles_WRITE_File, false, 0.0005}}) {
    SCOPED_TRACE(road.name);
    const std::string exchange = folder.File(road.name);
    const std::string back = folder.File(std::string("BACK-") + road.name + ".PAC");
    ASSERT_TRUE(Convert(KOVAFiles_READ_PointsAndChainsFile, original, road.write, exchange));
    ASSERT_TRUE(Convert(road.read, exchange, KOVAFiles_WRITE_PointsAndChainsFile, back));
    ClearInputSide();
    ASSERT_TRUE(KOVAFiles_READ_PointsAndChainsFile(back));
    EXPECT_TRUE(messages.Shown().empty());

    // The same names, codes and coordinates (chain points come after the others).
    std::map<std::string, const SurveyPoint*> byName;
    for (const SurveyPoint& point : InputPoints) byName[point.Name.str()] = &point;
    ASSERT_EQ(byName.size(), points.size());
    ASSERT_EQ(InputPoints.size(), points.size());
    for (const SurveyPoint& expected : points) {
      SCOPED_TRACE(expected.Name);
      ASSERT_TRUE(byName.count(expected.Name.str()));
      const SurveyPoint& got = *byName[expected.Name.str()];
      EXPECT_EQ(got.FeatureCode, expected.FeatureCode);
      EXPECT_NEAR(got.Northing, expected.Northing, road.tolerance);
      EXPECT_NEAR(got.Easting, expected.Easting, road.tolerance);
      EXPECT_NEAR(got.Elevation, expected.Elevation, road.tolerance);
      EXPECT_EQ(got.HorizontalUnits, "U.S. Survey Feet");
      EXPECT_EQ(got.DescriptionLines, expected.DescriptionLines);
    }
    if (!road.keepsChains) continue;
    ASSERT_EQ(InputChains.size(), chains.size());
    for (std::size_t c = 0; c < chains.size(); ++c) {
      EXPECT_EQ(InputChains[c].FigureCode, chains[c].FigureCode);
      EXPECT_EQ(InputChains[c].FeatureCode, chains[c].FeatureCode);
      EXPECT_EQ(InputChains[c].DescriptionLines, chains[c].DescriptionLines);
      EXPECT_EQ(InputChains[c].PointListLines, chains[c].PointListLines);
    }
  }
}

// A summary index file keeps the lines of a point it does not know, and they go
// into a KOVA file as they are: one its reader would refuse, or would not keep as
// a line of the point (a coordinate, a feature code, the units, a name, a new
// point), refuses the file, and the old file stays.
TEST_F(ExchangeRoundTripTest, SummaryIndexLinesAKovaReaderWouldRefuseOrPlaceAreNotWritten) {
  const struct {
    Writer write;
    Reader read;
    const char* name;
    const char* title;
    const char* subject;
  } writers[] = {
      {KOVAFiles_WRITE_ControlFile, KOVAFiles_READ_ControlFile, "OUT.CTL",
       "Invalid KOVA Control File", "An KOVA Control File"},
      {KOVAFiles_WRITE_PointsAndChainsFile, KOVAFiles_READ_PointsAndChainsFile, "OUT.PAC",
       "Invalid KOVA Points and Chains File", "An KOVA Points and Chains File"},
      {KOVAFiles_WRITE_ProjectFile, KOVAFiles_READ_ProjectFile, "OUT.PRJ", "Invalid KOVA File",
       "An KOVA File"},
  };
  const struct {
    const char* line;    // after the second point's row, in place of "SY:abc"
    const char* detail;  // nullptr: the reader's refusal of the line; empty: written
  } lines[] = {
      {"SY:abc", "Northing Error Estimate must be numeric."},
      {"YC:5", nullptr},
      {"FE:XX", nullptr},
      {"UL:M", nullptr},
      {"PN:X", nullptr},
      {"AC:OS", nullptr},
      {"OW:STATE", ""},
  };
  const std::string fixture = test::ReadBytes(test::TestDataPath("formats/CARRIED.WSI"));
  const std::size_t at = fixture.find("SY:abc");
  ASSERT_NE(at, std::string::npos);
  for (const auto& l : lines) {
    const std::string input = folder.File("IN.WSI");
    test::WriteBytes(input, std::string(fixture).replace(at, 6, l.line));
    for (const auto& w : writers) {
      SCOPED_TRACE(std::string(w.name) + ": " + l.line);
      messages.Clear();
      const std::string output = folder.File(w.name);
      test::WriteBytes(output, "old\r\n");
      const bool written = Convert(WSIFiles_READ_File, input, w.write, output);
      if (l.detail != nullptr && *l.detail == '\0') {
        // Kept whole: the file reads back with the line where it was.
        ASSERT_TRUE(written);
        EXPECT_TRUE(messages.Shown().empty());
        const std::vector<SurveyPoint> points = OutputPoints;
        ClearInputSide();
        ASSERT_TRUE(w.read(output));
        ASSERT_EQ(InputPoints.size(), 2u);
        EXPECT_EQ(InputPoints[1].ExtraLines, points[1].ExtraLines);
        EXPECT_EQ(InputPoints[1].ExtraLines, std::string("AH:ADJ\r\nAV:NHT\r\n") + l.line);
        continue;
      }
      EXPECT_FALSE(written);
      // A points-and-chains file takes no control coordinate at all.
      const bool control =
          std::string(l.line) == "YC:5" && w.write == KOVAFiles_WRITE_PointsAndChainsFile;
      const std::string detail =
          control ? "An KOVA Points and Chains File can not contain control coordinates."
          : l.detail != nullptr ? l.detail
                                : std::string(w.subject) + " can not carry the line '" + l.line +
                                      "' there: it would not be read back "
                                      "as it is.";
      ASSERT_EQ(messages.Shown().size(), 1u);
      EXPECT_EQ(messages.Shown()[0].title, w.title);
      // The reader's own words name the line beside the point.
      const std::string where = detail.ends_with("as it is.")
                                    ? "point 2 '101'"
                                    : std::string("point 2 '101', on the line '") + l.line + "'";
      EXPECT_EQ(messages.Shown()[0].text, std::string(w.title) + " '" + output + "'.\r\nError in " +
                                              where + ".\r\n" + detail);
      EXPECT_EQ(test::ReadBytes(output), "old\r\n");
    }
  }
}

// An SRV header record of "#" and a UTF-8 mark (files saved with a mark and then
// joined) is a header line of the mark alone; one of "#", a mark and "CM:5" puts
// the mark before the record.  Every KOVA file type is written without a mark at
// the start of a line, since its reader would skip it there: the mark alone is
// left out, the record goes out without it, the user is told once, and the file
// reads back with its header line and its point.
TEST_F(ExchangeRoundTripTest, AnSrvHeaderMarkGoesIntoNoKovaFileAtALineStart) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string input = folder.File("MARKED.SRV");
  test::WriteBytes(input, "#AC:PR\r\n#" + mark + "\r\n#" + mark + "CM:5\r\n#UL:F\r\n" +
                              "P G 1 6000456.7891 2000123.4567 101.2340 CP 100 IRON PIN\r\n");
  const struct {
    Writer write;
    Reader read;
    const char* name;
  } writers[] = {
      {KOVAFiles_WRITE_ControlFile, KOVAFiles_READ_ControlFile, "OUT.CTL"},
      {KOVAFiles_WRITE_PointsAndChainsFile, KOVAFiles_READ_PointsAndChainsFile, "OUT.PAC"},
      {KOVAFiles_WRITE_ProjectFile, KOVAFiles_READ_ProjectFile, "OUT.PRJ"},
      {KOVAFiles_WRITE_ProjectFile, KOVAFiles_READ_ProjectFile, "OUT.EDI"},
      {KOVAFiles_WRITE_ProjectFile, KOVAFiles_READ_ProjectFile, "OUT.CAL"},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    messages.Clear();
    const std::string output = folder.File(w.name);
    ASSERT_TRUE(Convert(SRVFiles_READ_File, input, w.write, output));
    EXPECT_EQ(test::ReadBytes(output).find(mark), std::string::npos);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].title, "Texts Changed");
    EXPECT_EQ(messages.Shown()[0].text,
              "The file '" + output +
                  "' was written, but 2 texts could not be written as they were.\r\n\r\n"
                  "The header: a line of nothing but UTF-8 marks and blanks was left out, since "
                  "a KOVA file can hold no blank line.  The first: '" +
                  mark +
                  "' was left out.\r\n\r\n"
                  "The header: a line was written without the UTF-8 marks at its start, which "
                  "are skipped there when a KOVA file is read.  The first: '" +
                  mark + "CM:5' was written as 'CM:5'.");

    messages.Clear();
    ClearInputSide();
    ASSERT_TRUE(w.read(output));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(InputHeader.HeaderLines.starts_with("CM:5\r\nVR:")) << InputHeader.HeaderLines;
    ASSERT_EQ(InputPoints.size(), 1u);
    EXPECT_EQ(InputPoints[0].Name, "100");
    EXPECT_EQ(InputPoints[0].DescriptionLines, "PD:IRON PIN");
  }
}

// A unit the exchange files have no letter for is no unit to them: written, its
// first letter would name another ("Fathoms" feet, "Meridians" metres, and "Xs"
// no unit the reader knows), and the coordinates are not converted to one.  The
// file is written without a unit line and reads back with its reader's default.
TEST_F(ExchangeRoundTripTest, AUnitTheFilesHaveNoLetterForIsNotWritten) {
  struct Road {
    const char* name;
    Reader read;
    Writer write;
    const char* unitLine;
    const char* unitBack;
  };
  for (const Road& road :
       {Road{"OUT.SRV", SRVFiles_READ_File, SRVFiles_WRITE_File, "#UL:", ""},
        Road{"OUT.WSI", WSIFiles_READ_File, WSIFiles_WRITE_File, "UL:", "Meters"}}) {
    for (const char* unit : {"Fathoms", "Meridians", "Xs"}) {
      SCOPED_TRACE(std::string(road.name) + " " + unit);
      ResetTranslationBuffer();
      messages.Clear();
      OutputHeader.Reference = {"SPC83", "0401", "NAD 83", unit, "NAVD 88", unit};
      SurveyPoint point;
      point.Name = "1";
      point.Northing = 609601.219;
      point.Easting = 100.5;
      point.Elevation = 10.25;
      point.HorizontalUnits = point.VerticalUnits = unit;
      OutputPoints = {point};
      const std::string path = folder.File(road.name);
      ASSERT_TRUE(road.write(path));
      EXPECT_TRUE(messages.Shown().empty());
      for (const std::string& line : platform::SplitLines(test::ReadBytes(path))) {
        EXPECT_FALSE(line.starts_with(road.unitLine)) << line;
      }
      ClearInputSide();
      ASSERT_TRUE(road.read(path));
      ASSERT_EQ(InputPoints.size(), 1u);
      EXPECT_EQ(InputPoints[0].Northing, 609601.219);
      EXPECT_EQ(InputPoints[0].HorizontalUnits, road.unitBack);
    }
  }
}

// An SRV header record of "#", a UTF-8 mark and "CM:5" keeps the mark in its
// header line.  A summary index file puts header lines at the start of a line,
// where every reader skips a mark: it goes out without it, and the user is told.
TEST_F(ExchangeRoundTripTest, AMarkFromAnSrvHeaderLineStartsNoLineOfASummaryIndexFile) {
  const std::string srv = folder.File("IN.SRV");
  test::WriteBytes(srv,
                   "#\xEF\xBB\xBF"
                   "CM:5\r\n#\xEF\xBB\xBF"
                   "\r\n#CS:SPC83\r\n#UL:M\r\n"
                   "P G 1 2.0000 1.0000 3.0000 EP A\r\n");
  const std::string wsi = folder.File("OUT.WSI");
  ASSERT_TRUE(Convert(SRVFiles_READ_File, srv, WSIFiles_WRITE_File, wsi));
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].title, "Texts Changed");
  EXPECT_EQ(messages.Shown()[0].text,
            "The file '" + wsi +
                "' was written, but 2 texts could not be written as they were.\r\n\r\nThe "
                "header: a line lost the invisible UTF-8 marks at its start, which a summary "
                "index file skips.  The first: '\xEF\xBB\xBF"
                "CM:5' was written as 'CM:5'.\r\n\r\nThe header: a line of nothing but "
                "invisible UTF-8 marks was left out.  The first: '\xEF\xBB\xBF' was left out.");
  for (const std::string& line : platform::SplitLines(test::ReadBytes(wsi))) {
    EXPECT_FALSE(line.starts_with("\xEF\xBB\xBF")) << line;
  }
  ClearInputSide();
  ASSERT_TRUE(WSIFiles_READ_File(wsi));
  EXPECT_EQ(InputHeader.HeaderLines.find("HT:ORTHO\r\nCM:5\r\nVR:"), 0u) << InputHeader.HeaderLines;
  ASSERT_EQ(InputPoints.size(), 1u);
  EXPECT_EQ(InputPoints[0].Name, "A");
}

}  // namespace
}  // namespace marquill
