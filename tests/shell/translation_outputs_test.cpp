// What each road of a translation writes, pinned byte for byte: the main window's
// reprojection, file conversions to a points-and-chains file and to KML, the
// command line's translation and the user-defined ASCII export's reprojection,
// all from one control file of zone 0401 on the shipped database.  A failed
// export followed by a retry must write the same bytes as a first try.  Two
// control files joined one after another give every output all their points.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flex/flex_export.h"
#include "flex/flex_import.h"
#include "formats/kml_document.h"
#include "formats/kml_placemarks.h"
#include "formats/ngs_datasheet.h"
#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "geodesy/pipeline.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/clock.h"
#include "platform/modal_forms.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "shell/batch.h"
#include "shell/catalogue.h"
#include "shell/dispatch.h"
#include "support/test_support.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCtl = "KOVA Control Files (*.CTL)";
constexpr const char* kPac = "KOVA Points and Chains Files (*.PAC)";
constexpr const char* kPrj = "KOVA Project Files (*.PRJ)";

class QuietWindow : public TranslateWindow {
 public:
  bool VALIDATE_ConfigFile() override { return true; }
  void Translate_SHOW_Output(const std::string&, const std::string&) override {}
  void SHOW_Report(const std::string&, const std::string&) override {}
  void SET_Hourglass() override {}
  void SET_NormalPointer() override {}
};

// What the conversion dialog's OK does for zone 0401 to zone 0402 in feet.
platform::FormAnswer ConvertToZone0402(const platform::FormFields&) {
  std::string geoidModel;
  ConversionSettings.OutputReference = {"SPC83", "0402", "NAD 83", "U.S. Survey Feet", "NAVD 88",
                                        "U.S. Survey Feet"};
  ConversionSettings.ComputeScaleFactor = true;
  ConversionSettings.ComputeConvergence = true;
  ConversionSettings.ConversionAccepted = CoordConvert_CONVERT_Points(
      "SPC83", "SPC83", "0401", "0402", "NAD 83", "NAD 83", "U.S. Survey Feet",
      "U.S. Survey Feet", "NAVD 88", "NAVD 88", "U.S. Survey Feet", "U.S. Survey Feet", true,
      true, true, false, false, geoidModel);
  return {ConversionSettings.ConversionAccepted, {}};
}

// What the KML dialog's OK does with every box ticked, the description given and
// the last elevation mode.
bool WriteKml(const std::string& path) {
  return KML_WRITE_File(path, false, "Site <survey> & \"more\"", kKmlAbsoluteConnectToGround,
                        true, true, true, true, "");
}

platform::FormAnswer ExportKml(const platform::FormFields& fields) {
  KMLDialogAccepted = WriteKml(fields.at(kKMLOutFilePathField));
  return {KMLDialogAccepted, {}};
}

// Geographic degrees, minutes and seconds of every point, with its texts.
flex::ExportLayout GeographicLayout() {
  flex::ExportLayout l;
  l.CoordinateType = "Geographic";
  l.CoordinateSystem = kGeographicCoordinateSystem;
  l.ZoneEnabled = false;
  l.HorizontalDatum = "NAD 83";
  l.HorizontalUnits = kAngleFormatDMS;
  l.VerticalDatum = "NAVD 88";
  l.VerticalUnits = "Meters";
  l.LatitudeDirection = "N";
  l.LongitudeDirection = "W";
  l.Delimiter = "Comma";
  l.Columns = {{"Point ID", "1", ""},           {"Latitude", "2", "6"},
               {"Longitude", "3", "6"},         {"Orthometric Height", "4", "3"},
               {"Feature Code", "5", ""},       {"Point Description", "6", ""}};
  l.WriteHeader = true;
  l.HeaderPrefix = "#";
  return l;
}

// Public: the roads of the table below are lambdas that drive it.
class TranslationOutputsTest : public ::testing::Test {
 public:
  void SetUp() override {
    ResetTranslationBuffer();
    ResetConversionSettings();
    ResetCatalogue();
    test::CopyShippedDatabase(folder_.File(""));
    fs::create_directories(folder_.File("RKDFiles"));
    const Launch launches[] = {
        {"CTL_to_PRJ.rkd", "MultiPoint", "Convert Coordinates", kPrj},
        {"CTL_to_PAC.rkd", "ConvertFile", "Convert File Format", kPac},
        {"CTL_to_KML.rkd", "ConvertFile", "Convert File Format", kKMLOutputType},
    };
    for (const auto& l : launches) WriteLaunch(l.file, l.program, l.action, kCtl, l.output);
    ASSERT_TRUE(Translate_LOAD_Catalogue());
  }
  // A launch file to write: its name, program, action and output type.
  struct Launch {
    const char* file;
    const char* program;
    const char* action;
    const char* output;
  };
  // A launch file of the program folder: its program, action, input and output types.
  void WriteLaunch(const char* file, const char* program, const char* action, const char* input,
                   const char* output) {
    test::WriteBytes(folder_.File("RKDFiles/") + file, std::string(program) + "\r\n" + action +
                                                           "\r\n" + input + "\r\n" + output +
                                                           "\r\n");
  }
  void TearDown() override {
    platform::ChangeFolder(previous_);
    ResetTranslationBuffer();
    ResetConversionSettings();
    ResetCatalogue();
    EXPECT_TRUE(forms_.Unexpected().empty());
    EXPECT_EQ(forms_.PendingAnswers(), 0u);
  }

  std::string Input() const { return test::TestDataPath("shell/SITE_0401.CTL"); }
  std::string Out(const std::string& name) const { return folder_.File("out/" + name); }
  static std::string Expected(const std::string& name) {
    return test::ReadBytes(test::TestDataPath("shell/outputs/" + name));
  }

  bool Dispatch(const char* output, const char* action, const std::string& path) {
    QuietWindow window;
    const TranslateRequest request{kCtl, output, action, Input(), path, ""};
    return Translate_RUN_Dispatch(request, window, {});
  }

  // The control file on the output side, as a file conversion leaves it.
  void ReadInput() {
    ClearInputSide();
    ASSERT_TRUE(KOVAFiles_READ_ControlFile(Input()));
    MoveInputToOutput();
  }

  test::TempFolder folder_;
  test::ScopedProgramFolder home_{folder_.File("")};
  std::string previous_ = platform::CurrentFolder();
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedForms forms_;
  platform::ScopedModalForms useForms_{forms_};
  platform::FixedClock clock_{{2026, 3, 7}};
  platform::ScopedClock useClock_{clock_};
};

TEST_F(TranslationOutputsTest, EachRoadWritesItsFileByteForByte) {
  fs::create_directories(Out(""));
  const struct {
    const char* name;
    std::function<bool(TranslationOutputsTest&, const std::string&)> road;
  } roads[] = {
      {"SITE_0402.PRJ",
       [](TranslationOutputsTest& t, const std::string& path) {
         t.forms_.Queue("frmCoordinateConversion", ConvertToZone0402);
         return t.Dispatch(kPrj, "Convert Coordinates", path);
       }},
      {"SITE.PAC",
       [](TranslationOutputsTest& t, const std::string& path) {
         return t.Dispatch(kPac, "Convert File Format", path);
       }},
      {"SITE.KML",
       [](TranslationOutputsTest& t, const std::string& path) {
         t.forms_.Queue(kKMLOutForm, ExportKml);
         return t.Dispatch(kKMLOutputType, "Convert File Format", path);
       }},
      {"SITE.PAC",
       [](TranslationOutputsTest& t, const std::string& path) {
         Translate_RUN_Batch(t.folder_.File("RKDFiles/CTL_to_PAC.rkd"), t.Input(), path, "");
         return fs::exists(path);
       }},
      {"SITE_GEOGRAPHIC.TXT",
       [](TranslationOutputsTest& t, const std::string& path) {
         t.ReadInput();
         return flex::FlexOut_WRITE_File(path, GeographicLayout());
       }},
  };
  int n = 0;
  for (const auto& r : roads) {
    SCOPED_TRACE(r.name);
    ResetTranslationBuffer();
    ResetConversionSettings();
    const std::string path = Out(std::to_string(n++) + "_" + r.name);
    ASSERT_TRUE(r.road(*this, path)) << testing::PrintToString(test::MessageTexts(messages_));
    EXPECT_EQ(test::ReadBytes(path), Expected(r.name));
    EXPECT_TRUE(InputPoints.empty()) << "handed on, not copied";
    EXPECT_TRUE(ConversionSettings.ConversionPoints.empty()) << "no copy left behind";
  }
}

// A writer that fails after converting leaves the output side unconverted, so the
// retry converts the same points again, and the buffer holds the converted points
// only after a written file.
TEST_F(TranslationOutputsTest, ARetryAfterAFailedExportWritesTheSameBytes) {
  const struct {
    const char* name;
    std::function<bool(const std::string&)> write;
  } writers[] = {
      {"SITE.KML", WriteKml},
      {"SITE_GEOGRAPHIC.TXT",
       [](const std::string& path) { return flex::FlexOut_WRITE_File(path, GeographicLayout()); }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    ReadInput();
    const std::vector<SurveyPoint> before = OutputPoints;
    EXPECT_FALSE(w.write(Out("no such folder/") + w.name));
    EXPECT_EQ(OutputPoints, before);
    fs::create_directories(Out(""));
    ASSERT_TRUE(w.write(Out(w.name)));
    EXPECT_EQ(test::ReadBytes(Out(w.name)), Expected(w.name));
    ASSERT_EQ(OutputPoints.size(), before.size());
    EXPECT_TRUE(OutputPoints[0].IsGeographic) << "the converted points kept";
    EXPECT_TRUE(ConversionSettings.ConversionPoints.empty()) << "no copy left behind";
  }
}

// A point as an output gives it back: its name and plane coordinates.
struct PointBack {
  std::string name;
  double northing;
  double easting;
};

std::vector<PointBack> PointsBack(const std::vector<SurveyPoint>& points) {
  std::vector<PointBack> back;
  for (const SurveyPoint& p : points) back.push_back({p.Name.str(), p.Northing, p.Easting});
  return back;
}

// A file reader of the input side, then the points it read.
std::function<std::vector<PointBack>(const std::string&)> ReadBackWith(
    bool (*read)(const std::string&)) {
  return [read](const std::string& path) {
    ClearInputSide();
    if (!read(path)) return std::vector<PointBack>{};
    return PointsBack(InputPoints);
  };
}

// The text between `open` and `close` after `from`; empty when there is none.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close,
                         std::size_t from = 0) {
  const std::size_t start = text.find(open, from);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find(close, start + open.size());
  if (end == std::string_view::npos) return {};
  return text.substr(start + open.size(), end - start - open.size());
}

// The placemarks of a KML file: each one's name and the plane coordinates it
// carries among its data.
std::vector<PointBack> KmlPlacemarks(const std::string& path) {
  const std::string text = test::ReadBytes(path);
  std::vector<PointBack> back;
  for (std::size_t at = text.find("<Placemark>"); at != std::string::npos;
       at = text.find("<Placemark>", at + 1)) {
    const std::string_view placemark = Between(text, "<Placemark>", "</Placemark>", at);
    const auto number = [&placemark](std::string_view tag) {
      const std::size_t data = placemark.find("<Data name=\"" + std::string(tag) + "\">");
      if (data == std::string_view::npos) return NoValue;
      return std::stod(std::string(Between(placemark, "<value>", "</value>", data)));
    };
    back.push_back(
        {std::string(Between(placemark, "<name>", "</name>")), number("YY:"), number("XX:")});
  }
  return back;
}

// Name, northing and easting of every point, in the control file's own frame.
flex::ExportLayout PlaneLayout() {
  flex::ExportLayout l;
  l.CoordinateType = "Plane";
  l.CoordinateSystem = "SPC83";
  l.Zone = "0401";
  l.HorizontalDatum = "NAD 83";
  l.HorizontalUnits = "U.S. Survey Feet";
  l.VerticalDatum = "NAVD 88";
  l.VerticalUnits = "U.S. Survey Feet";
  l.Delimiter = "Comma";
  l.Columns = {{"Point ID", "1", ""}, {"Northing", "2", "4"}, {"Easting", "3", "4"}};
  return l;
}

std::vector<PointBack> FlexPoints(const std::string& path) {
  flex::ImportLayout l;
  l.Delimiter = "Comma";
  l.Kinds = {"Point ID", "Northing", "Easting"};
  l.HorizontalUnits = l.VerticalUnits = "U.S. Survey Feet";
  flex::ImportResult result;
  if (!flex::ReadFlexFile(path, l, result)) return {};
  return PointsBack(result.Points);
}

// Two control files joined one after another, the second naming its first point
// in its header block: every output that takes points gives that point back with
// its coordinates, and no nameless point of absent coordinates in its place.  So
// too when each file was saved with a UTF-8 mark before it, the second now at the
// start of a line in the middle of the joined file.  Each file names its project:
// an output that keeps one project line keeps the second's and tells of the
// first's.
TEST_F(TranslationOutputsTest, JoinedControlFilesGiveEveryPointToEveryOutput) {
  fs::create_directories(Out(""));
  const std::string joined = test::ReadBytes(test::TestDataPath("shell/JOINED_0401.CTL"));
  const std::size_t second = joined.find("PR:SECOND DAY");
  ASSERT_NE(second, std::string::npos);
  const std::string mark(platform::kUtf8Mark);
  const std::string marked = Out("MARKED_0401.CTL");
  test::WriteBytes(marked, mark + joined.substr(0, second) + mark + joined.substr(second));
  const std::string inputs[] = {test::TestDataPath("shell/JOINED_0401.CTL"), marked};
  const struct {
    const char* name;
    std::function<bool(const std::string&)> write;
    std::function<std::vector<PointBack>(const std::string&)> readBack;
    double tolerance;     // a summary index file keeps three decimals
    bool oneProjectLine;  // keeps one project line
  } outputs[] = {
      {"JOINED.CTL", KOVAFiles_WRITE_ControlFile, ReadBackWith(KOVAFiles_READ_ControlFile), 0,
       true},
      {"JOINED.PAC", KOVAFiles_WRITE_PointsAndChainsFile,
       ReadBackWith(KOVAFiles_READ_PointsAndChainsFile), 0, true},
      {"JOINED.PRJ", KOVAFiles_WRITE_ProjectFile, ReadBackWith(KOVAFiles_READ_ProjectFile), 0,
       true},
      {"JOINED.EDI", KOVAFiles_WRITE_ProjectFile, ReadBackWith(KOVAFiles_READ_ProjectFile), 0,
       true},
      {"JOINED.CAL", KOVAFiles_WRITE_ProjectFile, ReadBackWith(KOVAFiles_READ_ProjectFile), 0,
       true},
      {"JOINED.WSI", WSIFiles_WRITE_File, ReadBackWith(WSIFiles_READ_File), 0.0005, true},
      {"JOINED.SRV", SRVFiles_WRITE_File, ReadBackWith(SRVFiles_READ_File), 0, false},
      {"JOINED.KML", WriteKml, KmlPlacemarks, 0, false},
      {"JOINED.TXT",
       [](const std::string& path) { return flex::FlexOut_WRITE_File(path, PlaneLayout()); },
       FlexPoints, 0, false},
  };
  const std::vector<PointBack> expected = {
      {"1", 2000000, 6000000}, {"2", 2000020, 6000007}, {"3", 2000040, 6000014}};
  for (const std::string& input : inputs) {
    for (const auto& o : outputs) {
      SCOPED_TRACE(input + " to " + o.name);
      ResetTranslationBuffer();
      ResetConversionSettings();
      ClearInputSide();
      ASSERT_TRUE(KOVAFiles_READ_ControlFile(input));
      MoveInputToOutput();
      messages_.Clear();
      ASSERT_TRUE(o.write(Out(o.name))) << testing::PrintToString(test::MessageTexts(messages_));
      const std::string written = test::ReadBytes(Out(o.name));
      EXPECT_EQ(written.find(mark), std::string::npos);
      if (o.oneProjectLine) {
        EXPECT_NE(written.find("PR:SECOND DAY"), std::string::npos);
        ASSERT_EQ(messages_.Shown().size(), 1u);
        EXPECT_NE(messages_.Shown()[0].text.find("The first: 'PR:FIRST DAY' was left out."),
                  std::string::npos)
            << messages_.Shown()[0].text;
      } else {
        EXPECT_TRUE(messages_.Shown().empty())
            << testing::PrintToString(test::MessageTexts(messages_));
      }
      const std::vector<PointBack> back = o.readBack(Out(o.name));
      ASSERT_EQ(back.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(back[k].name, expected[k].name) << k;
        EXPECT_NEAR(back[k].northing, expected[k].northing, o.tolerance) << k;
        EXPECT_NEAR(back[k].easting, expected[k].easting, o.tolerance) << k;
      }
    }
  }
}

// A summary index file whose first point is followed by a line that a KOVA reader
// takes as a record of its own ("YC:5" would be the point's northing) goes into no
// KOVA file by any road: the file conversion, the reprojection and the command
// line's translation each show the writer's message, write nothing and leave the
// old output as it was.
TEST_F(TranslationOutputsTest, ASummaryIndexLineAKovaReaderWouldPlaceGoesIntoNoKovaFile) {
  const std::string input = test::TestDataPath("shell/PLACED.WSI");
  const char* kEdi = "KOVA Edited Project Files (*.EDI)";
  const char* kCal = "KOVA Calculated Files (*.CAL)";
  const Launch launches[] = {
      {"WSI_to_CTL.rkd", "ConvertFile", "Convert File Format", kCtl},
      {"WSI_to_PAC.rkd", "ConvertFile", "Convert File Format", kPac},
      {"WSI_to_PRJ.rkd", "MultiPoint", "Convert Coordinates", kPrj},
      {"WSI_to_EDI.rkd", "MultiPoint", "Convert Coordinates", kEdi},
      {"WSI_to_CAL.rkd", "MultiPoint", "Convert Coordinates", kCal},
  };
  for (const auto& l : launches) WriteLaunch(l.file, l.program, l.action, kWsiFilesLabel, l.output);
  ResetCatalogue();
  ASSERT_TRUE(Translate_LOAD_Catalogue());
  const auto dispatch = [&input](const char* output, const char* action) {
    return [&input, output, action](TranslationOutputsTest&, const std::string& path) {
      QuietWindow window;
      return Translate_RUN_Dispatch({kWsiFilesLabel, output, action, input, path, ""}, window, {});
    };
  };
  // The conversion dialog's OK, the coordinates left as they were.
  const auto reproject = [&dispatch](const char* output) {
    return [run = dispatch(output, "Convert Coordinates")](TranslationOutputsTest& t,
                                                           const std::string& path) {
      t.forms_.Queue("frmCoordinateConversion", [](const platform::FormFields&) {
        ConversionSettings.OutputReference = ConversionSettings.InputReference;
        ConversionSettings.ConversionAccepted = true;
        return platform::FormAnswer{true, {}};
      });
      return run(t, path);
    };
  };
  const auto batch = [&input](const char* launch) {
    return [&input, launch](TranslationOutputsTest& t, const std::string& path) {
      t.messages_.QueueAnswer(platform::Answer::Yes);  // overwrite the old output
      return Translate_RUN_Batch(t.folder_.File("RKDFiles/") + launch, input, path, "");
    };
  };
  const char* control = "Invalid KOVA Control File";
  const char* pac = "Invalid KOVA Points and Chains File";
  const char* project = "Invalid KOVA File";
  const char* placed = "' there: it would not be read back as it is.";
  const struct {
    const char* name;
    std::function<bool(TranslationOutputsTest&, const std::string&)> road;
    const char* title;
    std::string detail;
  } roads[] = {
      {"OUT.CTL", dispatch(kCtl, "Convert File Format"), control,
       std::string("An KOVA Control File can not carry the line 'YC:5") + placed},
      {"OUT.PAC", dispatch(kPac, "Convert File Format"), pac,
       "An KOVA Points and Chains File can not contain control coordinates."},
      {"OUT.PRJ", reproject(kPrj), project,
       std::string("An KOVA File can not carry the line 'YC:5") + placed},
      {"OUT.EDI", reproject(kEdi), project,
       std::string("An KOVA File can not carry the line 'YC:5") + placed},
      {"OUT.CAL", reproject(kCal), project,
       std::string("An KOVA File can not carry the line 'YC:5") + placed},
      {"BATCH.CTL", batch("WSI_to_CTL.rkd"), control,
       std::string("An KOVA Control File can not carry the line 'YC:5") + placed},
      {"BATCH.PAC", batch("WSI_to_PAC.rkd"), pac,
       "An KOVA Points and Chains File can not contain control coordinates."},
  };
  fs::create_directories(Out(""));
  for (const auto& r : roads) {
    SCOPED_TRACE(r.name);
    ResetTranslationBuffer();
    ResetConversionSettings();
    messages_.Clear();
    const std::string path = Out(r.name);
    test::WriteBytes(path, "old\r\n");
    EXPECT_FALSE(r.road(*this, path));
    const std::vector<platform::MessageBoxRequest>& shown = messages_.Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, r.title);
    // The reader's own words name the line beside the point.
    const std::string where =
        r.detail.ends_with("as it is.") ? "point 1 '100'" : "point 1 '100', on the line 'YC:5'";
    EXPECT_EQ(shown.back().text,
              std::string(r.title) + " '" + path + "'.\r\nError in " + where + ".\r\n" + r.detail);
    EXPECT_EQ(test::ReadBytes(path), "old\r\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Out(""))) ++files;
    EXPECT_EQ(files, static_cast<std::size_t>(&r - roads) + 1) << "nothing beside the outputs";
  }
}

// NGS data sheets of both layouts go into every KOVA file type, by the file
// conversion and by a reprojection to another datum.  Each file reads back with
// every station: its name, latitude, longitude and height, the file's datums as
// the header gave them, and the station's lines with it ("NM:", "AH:", "AV:" and
// the comments; the description may come back among the other lines).  A
// station's own "HD:" and "VD:" lines are left out where the header's say the
// same, and come back as the data sheet's comment for a station's own datum where
// they differ: a station whose datum differed (the conflicts accepted) or every
// station once the file is on another datum.
TEST_F(TranslationOutputsTest, NgsDataSheetsGoIntoEveryKovaFileWithTheirStations) {
  const std::string pre2012 = test::ReadBytes(test::TestDataPath("formats/SHEET_PRE2012.TXT"));
  // The same station again as AA1002, on other datums of the same widths.
  std::string second = pre2012;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"AA1001", "AA1002"},
                                 {"NAD 83(1992)", "NAD 83(1986)"},
                                 {"NAVD 88", "NGVD 29"}}) {
    for (std::size_t at = second.find(from); at != std::string::npos; at = second.find(from, at))
      second.replace(at, from.size(), to);
  }
  struct Station {
    const char* name;
    double latitude;  // degrees, minutes and seconds north and west
    double longitude;
    double elevation;
    std::vector<std::string> lines;      // the sheet's lines but its datums
    std::vector<std::string> converted;  // its datums in the converted file
    std::vector<std::string> reprojected;
  };
  const auto dms = [](double d, double m, double s) {
    return (d + m / 60 + s / 3600) * kDegreesToRadians;
  };
  const Station aa1001{"AA1001",
                       dms(29, 46, 12.34567),
                       dms(95, 22, 33.12345),
                       12.345,
                       {"NM:G 49", "CM:Retrieval Date = APRIL 30, 2012", "CM:TX/HARRIS",
                        "AH:ADJUSTED", "AV:ADJUSTED", "CM:ELLIPSOID HEIGHT SOURCE = GPS OBS"},
                       {},
                       {"CM:HORIZONTAL DATUM = NAD 83(1992)"}};
  Station aa1002 = aa1001;
  aa1002.name = "AA1002";
  aa1002.converted = {"CM:HORIZONTAL DATUM = NAD 83(1986)", "CM:VERTICAL DATUM = NGVD 29"};
  aa1002.reprojected = aa1002.converted;
  const Station de8117{"DE8117",
                       dms(40, 0, 56.55493),
                       dms(105, 16, 13.20345),
                       NoValue,
                       {"NM:BOULDER", "PD:CORS_ID = ABCD", "CM:Retrieval Date = MAY 1, 2012",
                        "AH:ADJUSTED", "CM:EPOCH = 2010.00", "CM:LOCAL ERROR ESTIMATES"},
                       {},
                       {"CM:HORIZONTAL DATUM = NAD 83(2011)"}};
  const struct {
    const char* name;
    std::string bytes;
    const char* horizontal;  // the header's datums
    const char* vertical;
    std::vector<Station> stations;
    std::size_t conflicts;  // prompts answered OK
  } sheets[] = {
      {"PRE2012.TXT", pre2012, "NAD 83(1992)", "NAVD 88", {aa1001}, 0},
      {"SHEET2012.TXT",
       test::ReadBytes(test::TestDataPath("formats/SHEET_2012.TXT")),
       "NAD 83(2011)",
       "NAVD 88",
       {de8117},
       0},
      {"TWO.TXT", pre2012 + second, "NAD 83(1992)", "NAVD 88", {aa1001, aa1002}, 2},
  };
  const char* kEdi = "KOVA Edited Project Files (*.EDI)";
  const char* kCal = "KOVA Calculated Files (*.CAL)";
  const struct {
    const char* output;
    const char* file;
    bool reproject;
    bool (*read)(const std::string&);
  } roads[] = {
      {kCtl, "STATIONS.CTL", false, KOVAFiles_READ_ControlFile},
      {kPac, "STATIONS.PAC", false, KOVAFiles_READ_PointsAndChainsFile},
      {kCtl, "STATIONS.CTL", true, KOVAFiles_READ_ControlFile},
      {kPac, "STATIONS.PAC", true, KOVAFiles_READ_PointsAndChainsFile},
      {kPrj, "STATIONS.PRJ", true, KOVAFiles_READ_ProjectFile},
      {kEdi, "STATIONS.EDI", true, KOVAFiles_READ_ProjectFile},
      {kCal, "STATIONS.CAL", true, KOVAFiles_READ_ProjectFile},
  };
  // The shipped launches of these roads.
  for (const char* launch :
       {"NGS_TXT_to_CTL_Convert.rkd", "NGS_TXT_to_PAC_Convert.rkd", "NGS_TXT_to_CTL_Reproject.rkd",
        "NGS_TXT_to_PAC_Reproject.rkd", "NGS_TXT_to_PRJ_Reproject.rkd",
        "NGS_TXT_to_EDI_Reproject.rkd", "NGS_TXT_to_CAL_Reproject.rkd"}) {
    fs::copy_file(test::BuiltProgramFolder() + "/RKDFiles/" + launch,
                  folder_.File("RKDFiles/") + launch);
  }
  ResetCatalogue();
  ASSERT_TRUE(Translate_LOAD_Catalogue());
  fs::create_directories(Out(""));
  for (const auto& sheet : sheets) {
    const std::string input = Out(sheet.name);
    test::WriteBytes(input, sheet.bytes);
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(sheet.name) + " to " + road.output +
                   (road.reproject ? " reprojected" : ""));
      ResetTranslationBuffer();
      ResetConversionSettings();
      messages_.Clear();
      for (std::size_t k = 0; k < sheet.conflicts; ++k) messages_.QueueAnswer(platform::Answer::OK);
      if (road.reproject) {
        // The dialog's OK for another horizontal datum: the coordinates are left
        // as they were, the output side says the file's new datum.
        forms_.Queue("frmCoordinateConversion", [](const platform::FormFields&) {
          ConversionSettings.OutputReference = {
              kGeographicCoordinateSystem, "",        "NAD 83 (2007)",
              kAngleFormatPackedDMS,       "NAVD 88", "Meters"};
          ConversionSettings.ComputeLatLong = true;
          ConversionSettings.ConversionAccepted = true;
          return platform::FormAnswer{true, {}};
        });
      }
      const std::string path = Out(road.file);
      platform::DeleteFile(path);
      QuietWindow window;
      ASSERT_TRUE(Translate_RUN_Dispatch(
          {kNgsDataSheetsTxtLabel, road.output,
           road.reproject ? "Convert Coordinates" : "Convert File Format", input, path, ""},
          window, {}))
          << testing::PrintToString(test::MessageTexts(messages_));
      const std::vector<std::string> shown = test::MessageTexts(messages_);
      ASSERT_EQ(shown.size(), sheet.conflicts + 1) << testing::PrintToString(shown);
      EXPECT_EQ(shown.back(), road.reproject ? "Translation Complete." : "Conversion Complete.");

      ClearInputSide();
      messages_.Clear();
      ASSERT_TRUE(road.read(path));
      EXPECT_TRUE(messages_.Shown().empty());
      EXPECT_EQ(InputHeader.Reference.HorizontalDatum,
                road.reproject ? "NAD 83 (2007)" : sheet.horizontal);
      EXPECT_EQ(InputHeader.Reference.VerticalDatum, sheet.vertical);
      ASSERT_EQ(InputPoints.size(), sheet.stations.size());
      for (std::size_t k = 0; k < sheet.stations.size(); ++k) {
        const Station& station = sheet.stations[k];
        const SurveyPoint& back = InputPoints[k];
        EXPECT_EQ(back.Name, station.name);
        EXPECT_NEAR(back.Latitude, station.latitude, 1e-10) << k;
        EXPECT_NEAR(back.Longitude, station.longitude, 1e-10) << k;
        EXPECT_EQ(back.Elevation, station.elevation) << k;
        std::vector<std::string> lines = station.lines;
        for (const std::string& datum : road.reproject ? station.reprojected : station.converted)
          lines.push_back(datum);
        std::vector<std::string> linesBack = platform::SplitLines(back.DescriptionLines);
        for (std::string& line : platform::SplitLines(back.ExtraLines))
          linesBack.push_back(std::move(line));
        std::sort(lines.begin(), lines.end());
        std::sort(linesBack.begin(), linesBack.end());
        EXPECT_EQ(linesBack, lines) << k;
      }
    }
  }
  EXPECT_EQ(forms_.PendingAnswers(), 0u);
}

}  // namespace
}  // namespace marquill
