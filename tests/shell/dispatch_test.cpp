#include "shell/dispatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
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

// A file that an editor saved as UTF-8 with a mark before it reads as the same
// file without the mark, whatever its type: the mark's line is no point, and
// nothing of the mark reaches any file written from what was read.
class Utf8MarkTest : public testing::Test {
 protected:
  using Read = std::function<bool(const std::string&)>;
  using Write = std::function<bool(const std::string&)>;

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

  test::TempFolder folder_;
  test::TempFolder program_;
  test::ScopedProgramFolder home_{program_.Path()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::FixedClock clock_{{2024, 3, 7, 9, 5, 1}};
  platform::ScopedClock useClock_{clock_};
};

TEST_F(Utf8MarkTest, AMarkedFileOfEachTypeReadsAndWritesAsTheUnmarkedOne) {
  const auto reader = [](const char* label) -> Read { return FindReader(label); };
  flex::ImportLayout layout;
  layout.Delimiter = "Comma";
  layout.Kinds = {"Point ID", "Northing", "Easting", "Elevation", "Feature Code"};
  layout.HorizontalUnits = layout.VerticalUnits = "Meters";
  layout.LatitudeDirection = "N";
  layout.LongitudeDirection = "W";
  const std::string project = test::ReadBytes(test::TestDataPath("model/kova/project.PRJ"));
  struct Case {
    const char* name;
    std::string bytes;
    Read read;
    std::size_t refusals = 0;  // of writers that cannot write what the file holds
  };
  const Case cases[] = {
      {"IN.CTL", test::ReadBytes(test::TestDataPath("model/kova/control.CTL")),
       reader("KOVA Control Files (*.CTL)")},
      {"IN.PAC", test::ReadBytes(test::TestDataPath("model/kova/points_and_chains.PAC")),
       reader("KOVA Points and Chains Files (*.PAC)")},
      {"IN.PRJ", project, reader("KOVA Project Files (*.PRJ)")},
      {"IN.EDI", project, reader("KOVA Edited Project Files (*.EDI)")},
      {"IN.CAL", project, reader("KOVA Calculated Files (*.CAL)")},
      // The unit record first: behind a mark it would be a point's description.
      {"IN.SRV",
       "#UL:F\r\n#CS:SPC83\r\n#ZN:0401\r\n#HD:NAD 83\r\n"
       "P G 1 6000456.7891 2000123.4567 101.234 CP 100\r\n"
       "P G 1 6000500.5 2000200.5 -3.5 -1 101\r\n",
       reader("CAiCE SRV Files (*.SRV)")},
      {"IN.WSI", test::ReadBytes(test::TestDataPath("formats/ROAD.WSI")),
       reader("Zudazodoz Summary Index Files (*.WSI)")},
      {"IN.TXT", test::ReadBytes(test::TestDataPath("formats/SHEET_2012.TXT")),
       reader("NGS Data Sheets (*.TXT)"), 2},  // geographic: no SRV or WSI file
      {"IN.ASC", "100,500100.5,2000200.25,10.5,IP\r\n101,500110,2000210,11,CP\r\n",
       [&layout](const std::string& path) { return flex::FlexIn_READ_File(path, layout); }},
  };
  const std::vector<Writer> writers = Writers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Run plain = ReadAndWrite(c.name, c.bytes, c.read);
    ASSERT_TRUE(plain.read) << testing::PrintToString(plain.messages);
    ASSERT_FALSE(plain.points.empty());
    std::size_t refusals = 0;
    for (const Output& output : plain.outputs) refusals += output.written ? 0 : 1;
    EXPECT_EQ(refusals, c.refusals) << testing::PrintToString(plain.messages);
    const Run marked = ReadAndWrite(c.name, std::string(platform::kUtf8Mark) + c.bytes, c.read);
    EXPECT_TRUE(marked.read);
    EXPECT_EQ(marked.points.size(), plain.points.size()) << "no point of the mark's line";
    EXPECT_TRUE(marked.points == plain.points);
    EXPECT_TRUE(marked.header == plain.header);
    EXPECT_TRUE(marked.chains == plain.chains);
    EXPECT_EQ(marked.messages, plain.messages);
    ASSERT_EQ(marked.outputs.size(), writers.size());
    for (std::size_t w = 0; w < writers.size(); ++w) {
      SCOPED_TRACE(writers[w].what);
      EXPECT_EQ(marked.outputs[w].written, plain.outputs[w].written);
      EXPECT_EQ(marked.outputs[w].bytes, plain.outputs[w].bytes);
      EXPECT_EQ(marked.outputs[w].bytes.find(platform::kUtf8Mark), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace marquill
