#include "shell/dispatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "flex/flex_export.h"
#include "flex/flex_import.h"
#include "flex/flex_in_out.h"
#include "formats/kml_document.h"
#include "formats/ngs_datasheet.h"
#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "model/conversion_settings.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"
#include "support/unprivileged_writes.h"

namespace marquill {
namespace {

TEST(DispatchTablesTest, LabelsMatchExactlyAndEachRoadHasItsOwnWriters) {
  EXPECT_EQ(FindReader("KOVA Edited Project Files (*.EDI)"), &KOVAFiles_READ_ProjectFile);
  EXPECT_EQ(FindReader("KOVA Control Files (*.ctl)"), nullptr);
  EXPECT_EQ(FindReader("KOVA Control Files (*.CTL) "), nullptr);
  EXPECT_EQ(FindReader(""), nullptr);

  struct Case {
    WriterTable table;
    const char* label;
    FileWriter expected;
  };
  const Case cases[] = {
      {WriterTable::ConvertFile, "KOVA Points and Chains Files (*.PAC)",
       &KOVAFiles_WRITE_PointsAndChainsFile},
      {WriterTable::ConvertFile, "KOVA Project Files (*.PRJ)", nullptr},
      {WriterTable::MultiPoint, "KOVA Project Files (*.PRJ)", &KOVAFiles_WRITE_ProjectFile},
      {WriterTable::MultiPoint, "KOVA Calculated Files (*.CAL)", &KOVAFiles_WRITE_ProjectFile},
      {WriterTable::Batch, "KOVA Control Files (*.CTL)", &KOVAFiles_WRITE_ControlFile},
      {WriterTable::Batch, "KOVA Project Files (*.PRJ)", nullptr},
      {WriterTable::ConvertFile, "Zudazodoz Summary Index Files (*.WSI)", &WSIFiles_WRITE_File},
      {WriterTable::MultiPoint, "CAiCE SRV Files (*.SRV)", &SRVFiles_WRITE_File},
      {WriterTable::Batch, "Zudazodoz Summary Index Files (*.WSI)", &WSIFiles_WRITE_File},
      {WriterTable::Batch, "CAiCE SRV Files (*.SRV)", &SRVFiles_WRITE_File},
      {WriterTable::ConvertFile, "User-Defined ASCII Files (*.*)", &FlexInOut_SHOW_FlexOut},
      {WriterTable::MultiPoint, "User-Defined ASCII Files (*.*)", &FlexInOut_SHOW_FlexOut},
      {WriterTable::Batch, "User-Defined ASCII Files (*.*)", &FlexInOut_SHOW_FlexOut},
  };
  for (const Case& c : cases) EXPECT_EQ(FindWriter(c.table, c.label), c.expected) << c.label;
  EXPECT_EQ(WriterLabels(WriterTable::MultiPoint).size(), 8u);
  EXPECT_EQ(ReaderLabels().front(), "NGS Data Sheets (*.TXT)");
  for (const char* label :
       {"NGS Data Sheets (*.TXT)", "NGS Data Sheets (*.HTM)", "NGS Data Sheets (*.DAT)"}) {
    EXPECT_EQ(FindReader(label), &NGSFiles_READ_DataSheet) << label;
  }
  EXPECT_EQ(FindReader("Zudazodoz Summary Index Files (*.WSI)"), &WSIFiles_READ_File);
  EXPECT_EQ(FindReader("CAiCE SRV Files (*.SRV)"), &SRVFiles_READ_File);
  EXPECT_EQ(FindReader("User-Defined ASCII Files (*.*)"), &FlexInOut_SHOW_FlexIn);
}

// A location names the file the system opens at it: a ".." after a link leads
// from the folder the link leads to.  Without a link before a "..", the text is
// cleaned up as it always was; where the system finds nothing, it is left as
// typed, for the system to refuse.
TEST(DispatchTest, LocationsResolveAsTheSystemOpensThem) {
  namespace fs = std::filesystem;
  const test::UnprivilegedUser who = test::UnprivilegedUserOfThisRun();
  test::TempFolder temp;
  const std::string root = fs::canonical(temp.Path()).string();
  fs::create_directories(root + "/a/deep");
  fs::create_directories(root + "/b/sub");
  test::WriteBytes(root + "/a/in.ctl", "PN:1\r\n");
  test::WriteBytes(root + "/b/in.ctl", "PN:2\r\n");
  test::WriteBytes(root + "/b/file.txt", "");
  fs::create_directory_symlink("../a/deep", root + "/b/lnk");
  ASSERT_EQ(::chown(root.c_str(), who.user, who.group), 0);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), who.user, who.group), 0);
  }
  const std::string a = root + "/a/";
  const std::string b = root + "/b/";
  struct Case {
    std::string text;  // typed in the folder b
    std::string resolved;
  };
  const Case cases[] = {
      {"lnk/../in.ctl", a + "in.ctl"},
      {"lnk/../x.pac", a + "x.pac"},  // not there yet
      {"lnk/./../in.ctl", a + "in.ctl"},
      {"lnk\\..\\in.ctl", a + "in.ctl"},
      {b + "lnk/../in.ctl", a + "in.ctl"},
      {"lnk/../../b/in.ctl", b + "in.ctl"},
      {"lnk/..", a},
      {"./in.ctl", b + "in.ctl"},
      {"sub/../in.ctl", b + "in.ctl"},
      {"sub//./x.pac", b + "sub/x.pac"},
      {"../b/sub/../x.pac", b + "x.pac"},
      {"none/../in.ctl", b + "none/../in.ctl"},
      {"file.txt/../in.ctl", b + "file.txt/../in.ctl"},
      {"", ""},
  };
  const std::string previous = platform::CurrentFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // What the user names is looked up as the user may: the folders are theirs.
    EXPECT_TRUE(test::RunAsUnprivilegedUser([&] {
      return platform::ChangeFolder(b) && Translate_RESOLVE_Location(c.text) == c.resolved;
    })) << "as root: " << (platform::ChangeFolder(b), Translate_RESOLVE_Location(c.text));
  }
  platform::ChangeFolder(previous);
}

// A file of each type that a translation reads, read and written through every
// writer.
class EachFileTypeTest : public testing::Test {
 protected:
  using Read = std::function<bool(const std::string&)>;
  using Write = std::function<bool(const std::string&)>;

  struct Case {
    const char* name;
    std::string bytes;
    std::string second;  // another file of the type, with points of its own
    Read read;
    std::size_t refusals = 0;  // of writers that cannot write what the file holds
  };

  struct Output {
    bool written = false;
    std::string bytes;
  };
  struct Run {
    bool read = false;
    FileHeader header;
    std::vector<SurveyPoint> points;
    std::vector<ChainRecord> chains;
    std::vector<Output> outputs;  // one a writer
    std::vector<std::string> messages;
  };
  struct Writer {
    std::string what;
    std::string file;
    Write write;
  };

  void SetUp() override {
    ResetTranslationBuffer();
    ResetConversionSettings();
    test::CopyShippedDatabase(program_.Path());
  }
  void TearDown() override {
    ResetTranslationBuffer();
    ResetConversionSettings();
  }

  // Every writer of a translation: the file types by their labels, KML, and a
  // user-defined layout of the file's own coordinate system.
  static std::vector<Writer> Writers() {
    std::vector<Writer> writers;
    for (const std::string& label : WriterLabels(WriterTable::MultiPoint)) {
      if (label == "User-Defined ASCII Files (*.*)") continue;  // through its dialog
      writers.push_back({label, "OUT" + label.substr(label.size() - 5, 4),
                         FindWriter(WriterTable::MultiPoint, label)});
    }
    // Plane points reach KML through a zone of the shipped database: the test
    // files name zones of their own.
    writers.push_back({"KML", "OUT.KML", [](const std::string& path) {
                         CoordinateReference& to = OutputHeader.Reference;
                         if (to.CoordinateSystem != kGeographicCoordinateSystem) {
                           to.CoordinateSystem = "SPC83 - State Plane NAD 83";
                           to.Zone = "0401 - California I";
                           to.HorizontalDatum = "NAD 83";
                         }
                         return KML_WRITE_File(path, false, "", 1, true, true, true, false, "");
                       }});
    writers.push_back({"user-defined", "OUT.TXT", [](const std::string& path) {
                         const CoordinateReference& from = OutputHeader.Reference;
                         flex::ExportLayout l;
                         l.CoordinateType = "Plane";
                         l.CoordinateSystem = from.CoordinateSystem;
                         l.Zone = from.Zone;
                         l.HorizontalDatum = from.HorizontalDatum;
                         l.HorizontalUnits = from.HorizontalUnits;
                         l.VerticalDatum = from.VerticalDatum;
                         l.VerticalUnits = from.VerticalUnits;
                         l.Delimiter = "Comma";
                         l.Columns = {{"Point ID", "1", ""},
                                      {"Northing", "2", "3"},
                                      {"Easting", "3", "3"},
                                      {"Elevation", "4", "3"},
                                      {"Feature Code", "5", ""}};
                         l.WriteHeader = true;
                         return flex::FlexOut_WRITE_File(path, l);
                       }});
    return writers;
  }

  // Reads the bytes as the file `name` and writes what was read through every
  // writer, each from the same output side.
  Run ReadAndWrite(const std::string& name, const std::string& bytes, const Read& read) {
    Run run;
    ResetTranslationBuffer();
    ResetConversionSettings();
    messages_.Clear();
    const std::string input = folder_.File(name);
    test::WriteBytes(input, bytes);
    run.read = read(input);
    run.header = InputHeader;
    run.points = InputPoints;
    run.chains = InputChains;
    MoveInputToOutput();
    const FileHeader header = OutputHeader;
    const std::vector<SurveyPoint> points = OutputPoints;
    const std::vector<ChainRecord> chains = OutputChains;
    for (const Writer& writer : Writers()) {
      OutputHeader = header;
      OutputPoints = points;
      OutputChains = chains;
      ResetConversionSettings();
      const std::string path = folder_.File(writer.file);
      platform::DeleteFile(path);
      Output output;
      output.written = writer.write(path);
      if (output.written) output.bytes = test::ReadBytes(path);
      run.outputs.push_back(std::move(output));
    }
    run.messages = test::MessageTexts(messages_);
    return run;
  }

  // A file of each type, by the reader of its label, and the user-defined layout
  // of comma-separated points.
  static std::vector<Case> Cases() {
    const auto reader = [](const char* label) -> Read { return FindReader(label); };
    flex::ImportLayout layout;
    layout.Delimiter = "Comma";
    layout.Kinds = {"Point ID", "Northing", "Easting", "Elevation", "Feature Code"};
    layout.HorizontalUnits = layout.VerticalUnits = "Meters";
    layout.LatitudeDirection = "N";
    layout.LongitudeDirection = "W";
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
      }
      return text;
    };
    const std::string project = test::ReadBytes(test::TestDataPath("model/kova/project.PRJ"));
    const std::string secondProject =
        "AC:PR\r\nPR:PROJECT Y\r\nCS:SPC83\r\nZN:0403\r\nHD:NAD 83\r\nVD:None\r\nUL:I\r\n"
        "AC:OS\r\nPN:310\r\nYC:400100.5\r\nXC:1500100.25\r\nZC:13\r\n";
    const std::string road = test::ReadBytes(test::TestDataPath("formats/ROAD.WSI"));
    const std::string sheet = test::ReadBytes(test::TestDataPath("formats/SHEET_2012.TXT"));
    return {
        // The second control file names its first point in its header block.
        {"IN.CTL", test::ReadBytes(test::TestDataPath("model/kova/control.CTL")),
         "AC:PR\r\nPR:SECOND DAY\r\nCS:SPC83\r\nZN:0401\r\nHD:NAD 83\r\nVD:NAVD 88\r\nUL:F\r\n"
         "PN:102\r\nYC:2000300.5\r\nXC:6000600.25\r\nZC:99.5\r\n"
         "AC:OS\r\nPN:103\r\nYC:2000320\r\nXC:6000610\r\nZC:98\r\n",
         reader("KOVA Control Files (*.CTL)")},
        {"IN.PAC", test::ReadBytes(test::TestDataPath("model/kova/points_and_chains.PAC")),
         "AC:PR\r\nPR:SECOND ROAD\r\nCS:SPC83\r\nZN:0402\r\nHD:NAD 83\r\nVD:NAVD 88\r\nUL:M\r\n"
         "AC:PD\r\nPN:210\r\nYY:600100.5\r\nXX:1800100.25\r\nZZ:36\r\n",
         reader("KOVA Points and Chains Files (*.PAC)")},
        {"IN.PRJ", project, secondProject, reader("KOVA Project Files (*.PRJ)")},
        {"IN.EDI", project, secondProject, reader("KOVA Edited Project Files (*.EDI)")},
        {"IN.CAL", project, secondProject, reader("KOVA Calculated Files (*.CAL)")},
        // The unit record first: behind a mark it would be a point's description.
        {"IN.SRV",
         "#UL:F\r\n#CS:SPC83\r\n#ZN:0401\r\n#HD:NAD 83\r\n"
         "P G 1 6000456.7891 2000123.4567 101.234 CP 100\r\n"
         "P G 1 6000500.5 2000200.5 -3.5 -1 101\r\n",
         "#UL:F\r\n#CS:SPC83\r\n#ZN:0401\r\n#HD:NAD 83\r\n"
         "P G 1 6000600.5 2000300.5 99.5 CP 102\r\n",
         reader("CAiCE SRV Files (*.SRV)")},
        {"IN.WSI", road,
         replaced(replaced(replaced(road, "       100 ", "       300 "), "       200 ",
                           "       400 "),
                  "6000456.789", "6000556.789"),
         reader("Zudazodoz Summary Index Files (*.WSI)")},
        // Geographic: no SRV or WSI file.
        {"IN.TXT", sheet,
         replaced(replaced(sheet, "DE8117", "DE8118"), "40 00 56.55493", "40 00 57.55493"),
         reader("NGS Data Sheets (*.TXT)"), 2},
        {"IN.ASC", "100,500100.5,2000200.25,10.5,IP\r\n101,500110,2000210,11,CP\r\n",
         "102,500120,2000220,12,EP\r\n",
         [layout](const std::string& path) { return flex::FlexIn_READ_File(path, layout); }},
    };
  }

  // The run reads and writes as the other: the same points, header, chains and
  // messages, and byte for byte the same files, none with a mark in it.
  static void ExpectSameRun(const Run& run, const Run& other) {
    EXPECT_EQ(run.read, other.read);
    EXPECT_EQ(run.points.size(), other.points.size());
    EXPECT_TRUE(run.points == other.points);
    EXPECT_TRUE(run.header == other.header);
    EXPECT_TRUE(run.chains == other.chains);
    EXPECT_EQ(run.messages, other.messages);
    const std::vector<Writer> writers = Writers();
    ASSERT_EQ(run.outputs.size(), writers.size());
    ASSERT_EQ(other.outputs.size(), writers.size());
    for (std::size_t w = 0; w < writers.size(); ++w) {
      SCOPED_TRACE(writers[w].what);
      EXPECT_EQ(run.outputs[w].written, other.outputs[w].written);
      EXPECT_EQ(run.outputs[w].bytes, other.outputs[w].bytes);
      EXPECT_EQ(run.outputs[w].bytes.find(platform::kUtf8Mark), std::string::npos);
    }
  }

  test::TempFolder folder_;
  test::TempFolder program_;
  test::ScopedProgramFolder home_{program_.Path()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::FixedClock clock_{{2024, 3, 7, 9, 5, 1}};
  platform::ScopedClock useClock_{clock_};
};

// A file that an editor saved as UTF-8 with a mark before it reads as the same
// file without the mark, whatever its type: the mark's line is no point, and
// nothing of the mark reaches any file written from what was read.  Two such
// files joined one after another read as the two joined without their marks:
// the second mark, at the start of a line, is no part of it either, and every
// point keeps its own name and coordinates.
TEST_F(EachFileTypeTest, AMarkedFileOfEachTypeReadsAndWritesAsTheUnmarkedOne) {
  const std::string mark(platform::kUtf8Mark);
  using Place = std::tuple<std::string, double, double, double, double, double>;
  const auto places = [](const std::vector<SurveyPoint>& points) {
    std::vector<Place> all;
    for (const SurveyPoint& p : points) {
      all.emplace_back(p.Name, p.Northing, p.Easting, p.Elevation, p.Latitude, p.Longitude);
    }
    return all;
  };
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Run plain = ReadAndWrite(c.name, c.bytes, c.read);
    ASSERT_TRUE(plain.read) << testing::PrintToString(plain.messages);
    ASSERT_FALSE(plain.points.empty());
    std::size_t refusals = 0;
    for (const Output& output : plain.outputs) refusals += output.written ? 0 : 1;
    EXPECT_EQ(refusals, c.refusals) << testing::PrintToString(plain.messages);
    ExpectSameRun(ReadAndWrite(c.name, mark + c.bytes, c.read), plain);

    const Run second = ReadAndWrite(c.name, c.second, c.read);
    ASSERT_TRUE(second.read) << testing::PrintToString(second.messages);
    const Run joined = ReadAndWrite(c.name, c.bytes + c.second, c.read);
    ASSERT_TRUE(joined.read) << testing::PrintToString(joined.messages);
    std::vector<Place> both = places(plain.points);
    for (const Place& place : places(second.points)) both.push_back(place);
    EXPECT_EQ(places(joined.points), both);
    const Run marked = ReadAndWrite(c.name, mark + c.bytes + mark + c.second, c.read);
    EXPECT_EQ(places(marked.points), both);
    ExpectSameRun(marked, joined);
  }
}

}  // namespace
}  // namespace marquill
