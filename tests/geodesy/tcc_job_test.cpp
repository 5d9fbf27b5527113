// The coordinate computation job: tccin.tmp as another program writes it, and the
// tccout.tmp it gets back (byte for byte, under a fixed clock), or a message and
// no answer file at all.

#include "geodesy/tcc_job.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "geodesy/conversion_database.h"
#include "model/conversion_settings.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "support/unprivileged_writes.h"

namespace marquill {
namespace {

constexpr const char* kCalifornia = "SPC83 - State Plane NAD 83~0401 - California I";

// A request: the twelve header lines, then the point lines, CR LF.
std::string Request(const std::vector<std::string>& header,
                    const std::vector<std::string>& points) {
  std::string text;
  for (const std::string& line : header) text += line + "\r\n";
  for (const std::string& line : points) text += line + "\r\n";
  return text;
}

std::vector<std::string> PlaneHeader(std::string mode = "Automatic") {
  return {"Road design", "Job 17", mode, "Plane", "SPC83 - State Plane NAD 83",
          "0401",        "83",     "88", "M",     "M",
          "Orthometric", ""};
}

std::vector<std::string> GeographicHeader(std::string mode = "Automatic") {
  return {"Road design", "Job 17", mode, "Geographic", "SPC83 - State Plane NAD 83",
          "0401",        "83",     "88", "M",          "M",
          "Ellipsoid",   ""};
}

// The shipped database in a writable program folder.
class TccJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConversionSettings();
    test::CopyShippedDatabase(folder_.Path());
  }
  void TearDown() override {
    EXPECT_EQ(forms_.Unexpected(), std::vector<std::string>{});
    ResetConversionSettings();
    TccJob_SET_BetweenReadings({});
  }

  void WriteRequest(const std::string& text) {
    test::WriteBytes(folder_.File(kTccInputFile), text);
  }
  bool AnswerExists() const { return platform::FileExists(folder_.File(kTccOutputFile)); }
  std::string Answer() const { return test::ReadBytes(folder_.File(kTccOutputFile)); }

  test::TempFolder folder_;
  test::ScopedProgramFolder home_{folder_.Path()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedForms forms_;
  platform::ScopedModalForms useForms_{forms_};
  platform::FixedClock clock_{{2026, 3, 7, 9, 5, 3}};
  platform::ScopedClock useClock_{clock_};
};

// The numbers agree with PROJ (cs2cs EPSG:26941 to EPSG:4269, and proj -V for
// scale factor and convergence) to the last digit written.
TEST_F(TccJobTest, AutomaticPlaneRequestGetsGeographicAnswer) {
  WriteRequest(Request(PlaneHeader(),
                       {"CP1,600000.0,2100000.0,100.0,0.01,0.02,0.05", "CP2,500000,2000000,,,,"}));
  ASSERT_TRUE(CoordConvert_RUN_TccJob());
  EXPECT_EQ(Answer(),
            "KOVA Zezevarode 1.0.0\r\n03/07/2026 9:05:03\r\nAutomatic\r\nPlane\r\n"
            "GCS - Geographic Coordinates\r\n\r\nNAD 83\r\nNAVD 88\r\nM\r\nMeters\r\n\r\n\r\n"
            "CP1,600000.0000,2100000.0000,100.0000,0.0100,0.0200,0.0500,0.46061,0.99995040,,"
            "40.134038068,120.492980897,\r\n"
            "CP2,500000.0000,2000000.0000,,,,,0.00000,1.00023430,,39.200000000,122.000000000,\r\n");
  EXPECT_EQ(ConversionSettings.OutputReference.HorizontalUnits, "M");
  EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(TccJobTest, AutomaticGeographicRequestGetsPlaneAnswer) {
  WriteRequest(Request(GeographicHeader(),
                       {"CP1,40.0000000,122.3000000,25.5", "CP2,39.1200000,122.0000000,,,,"}));
  ASSERT_TRUE(CoordConvert_RUN_TccJob());
  EXPECT_EQ(Answer(),
            "KOVA Zezevarode 1.0.0\r\n03/07/2026 9:05:03\r\nAutomatic\r\nPlane\r\n"
            "SPC83 - State Plane NAD 83\r\n0401 - California I\r\nNAD 83\r\nNAVD 88\r\nM\r\n"
            "Meters\r\n\r\n\r\n"
            "CP1,574148.4959,1957303.3032,,,,,-0.19370,1.00000000,,,,25.5000\r\n"
            "CP2,485193.3305,2000000.0000,,,,,0.00000,1.00029705,,,,\r\n");
  EXPECT_EQ(ConversionSettings.InputReference.CoordinateSystem, "GCS - Geographic Coordinates");
  EXPECT_TRUE(messages_.Shown().empty());
}

// A large request is converted and answered a part at a time: every point keeps
// its own line, in order, across the parts, and a point refused in a late part
// still leaves no answer at all.  A point's line is the one it gets alone,
// whatever came before it (error estimates that change and repeat among them).
TEST_F(TccJobTest, ManyPointsAnswerAsEachPointAlone) {
  struct Case {
    std::vector<std::string> header;
    std::string (*line)(int);
  };
  const Case cases[] = {
      {PlaneHeader(),
       [](int i) {
         return "P" + std::to_string(i) + "," + std::to_string(425000 + i * 37 % 90000) + ".125," +
                std::to_string(1925000 + i * 53 % 150000) + ".5," +
                (i % 3 ? std::to_string(i % 900) : "") + "," + (i % 5 ? "0.01" : "0.015") +
                "," + (i % 7 ? "" : "0.5") + "," + (i % 4 ? "0.02" : "-0.004");
       }},
      {GeographicHeader(),
       [](int i) {
         auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
         return "G" + std::to_string(i) + ",40." + two(i % 60) + two(i / 60 % 60) + "5,122." +
                two(i / 7 % 60) + two(i % 60) + "," + (i % 2 ? "12.5" : "");
       }},
  };
  constexpr int kMany = 10000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header[3]);
    std::vector<std::string> points;
    for (int i = 0; i < kMany; ++i) points.push_back(c.line(i));
    WriteRequest(Request(c.header, points));
    ASSERT_TRUE(CoordConvert_RUN_TccJob());
    const std::vector<std::string> lines = platform::SplitLines(Answer());
    ASSERT_EQ(lines.size(), 12u + kMany);
    for (const int i : {0, 1, 4095, 4096, 4097, 8191, 8192, kMany - 1}) {
      ResetConversionSettings();
      WriteRequest(Request(c.header, {points[i]}));
      ASSERT_TRUE(CoordConvert_RUN_TccJob());
      EXPECT_EQ(lines[12 + i], platform::SplitLines(Answer()).at(12)) << i;
    }
    ResetConversionSettings();

    test::WriteBytes(folder_.File(kTccOutputFile), "an older answer");
    points[9000] = c.header[3] == "Plane" ? "X,1e300,1e300,,,," : "X,-90,122,";
    WriteRequest(Request(c.header, points));
    EXPECT_FALSE(CoordConvert_RUN_TccJob());
    EXPECT_FALSE(AnswerExists());
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].title, "Coordinate Conversion Error");
    EXPECT_EQ(messages_.Shown()[0].text.rfind("The point 'X' can not be ", 0), 0u);
    messages_.Clear();
    ResetConversionSettings();
  }
}

TEST_F(TccJobTest, GeographicRequestWithGeoidModelGetsGeoidHeights) {
  test::ScopedNoDisplay noDisplay;
  const std::string previous = platform::CurrentFolder();
  const std::string tools = folder_.File("NGS/GEOID");
  std::filesystem::create_directories(tools);
  std::filesystem::copy_file(test::TestToolPath("ngs_standin"), tools + "/intg.exe");
  std::vector<std::string> header = GeographicHeader();
  header[11] = "GEOID12A";
  WriteRequest(Request(header, {"CP1,40.0000000,122.3000000,25.5"}));
  const bool written = CoordConvert_RUN_TccJob();
  platform::ChangeFolder(previous);
  ASSERT_TRUE(written) << test::MessageTexts(messages_).front();
  // The stand-in's geoid height is a tenth of the west longitude, negated.
  EXPECT_EQ(platform::SplitLines(Answer()).at(11), "GEOID12A");
  EXPECT_EQ(platform::SplitLines(Answer()).at(12),
            "CP1,574148.4959,1957303.3032,,,,,-0.19370,1.00000000,-12.2500,,,25.5000");
}

// Plays the conversion dialog: accepted, it has set the output side and run the
// pipeline; cancelled, it has left ConversionAccepted False.
TEST_F(TccJobTest, ManualRequestShowsTheDialog) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    test::WriteBytes(folder_.File(kTccOutputFile), "an older answer");
    WriteRequest(Request(PlaneHeader("Manual"), {"CP1,600000.0,2100000.0,100.0,,,"}));
    CoordinateReference seen;
    forms_.Queue("frmCoordinateConversion", [&](const platform::FormFields&) {
      seen = ConversionSettings.InputReference;
      if (accept) {
        ConversionSettings.OutputReference = {"SPC83 - State Plane NAD 83",
                                              "0402 - California II",
                                              "NAD 83",
                                              "U.S. Survey Feet",
                                              "NAVD 88",
                                              "Meters"};
        ConversionSettings.ConversionPoints[0].Northing = 12.5;
        ConversionSettings.ConversionAccepted = true;
      }
      return platform::FormAnswer{accept, {}};
    });
    EXPECT_EQ(CoordConvert_RUN_TccJob(), accept);
    EXPECT_EQ(seen, (CoordinateReference{"SPC83 - State Plane NAD 83", "0401 - California I",
                                         "NAD 83", "Meters", "NAVD 88", "Meters"}));
    if (accept) {
      const std::vector<std::string> lines = platform::SplitLines(Answer());
      EXPECT_EQ(
          std::vector<std::string>(lines.begin() + 2, lines.begin() + 10),
          (std::vector<std::string>{"Manual", "Plane", "SPC83 - State Plane NAD 83",
                                    "0402 - California II", "NAD 83", "NAVD 88", "F", "Meters"}));
      EXPECT_EQ(lines.at(12), "CP1,12.5000,2100000.0000,100.0000,,,,,,,,,");
    } else {
      EXPECT_FALSE(AnswerExists());
    }
    EXPECT_TRUE(messages_.Shown().empty());
    ResetConversionSettings();
  }
}

// Every field of a point line in the forms the other program reads, missing
// values as empty fields; and an answer of many points keeps every line, in order.
TEST_F(TccJobTest, AnswerFieldsKeepTheirForms) {
  struct Case {
    double northing, easting, elevation;
    float northingError, eastingError, heightError;
    double convergence, scaleFactor, geoidHeight, latitude, longitude, ellipsoidHeight;
  };
  const Case cases[] = {
      {600000.00004999, -2100000.00005, -0.00004, 0.00005f, 0.01235f, 1e6f, -0.0123, 0.999950405,
       -30.45675, 0.70049, -2.1030, 70.12345},
      {NoValue, 0, 1e15, NoValueSingle, 0, -0.00015f, 0.0000002, 1.000000005, 0, -0.0000001,
       3.14159265358979, NoValue},
      {1234567890.12345, 0.5, NoValue, 0.1f, NoValueSingle, 0.2f, NoValue, NoValue, NoValue,
       NoValue, 6.2831853, -0.00005},
  };
  constexpr std::size_t kMany = 5000;
  for (const std::size_t count : {std::size(cases), kMany}) {
    SCOPED_TRACE(count);
    WriteRequest(Request(PlaneHeader("Manual"), {"CP1,600000.0,2100000.0,100.0,,,"}));
    forms_.Queue("frmCoordinateConversion", [&](const platform::FormFields&) {
      ConversionSettingsRecord& s = ConversionSettings;
      s.ComputeConvergence = s.ComputeScaleFactor = s.ComputeGeoidHeights = s.ComputeLatLong = true;
      s.ConversionPoints.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        SurveyPoint& p = s.ConversionPoints[i];
        const Case& c = cases[i % std::size(cases)];
        p.Name = "P" + std::to_string(i);
        p.Northing = c.northing;
        p.Easting = c.easting;
        p.Elevation = c.elevation;
        p.NorthingError = c.northingError;
        p.EastingError = c.eastingError;
        p.HeightError = c.heightError;
        p.ConvergenceAngle = c.convergence;
        p.ScaleFactor = c.scaleFactor;
        p.GeoidHeight = c.geoidHeight;
        p.Latitude = c.latitude;
        p.Longitude = c.longitude;
        p.EllipsoidHeight = c.ellipsoidHeight;
      }
      s.ConversionAccepted = true;
      return platform::FormAnswer{true, {}};
    });
    ASSERT_TRUE(CoordConvert_RUN_TccJob());
    const std::vector<std::string> lines = platform::SplitLines(Answer());
    ASSERT_EQ(lines.size(), 12 + count);
    const std::string expected[] = {
        "P0,600000.0000,-2100000.0001,0.0000,0.0000,0.0124,1000000.0000,-0.42171,0.99995041,"
        "-30.4568,40.080643413,-120.293488754,70.1235",
        "P1,,0.0000,1000000000000000.0000,,0.0000,-0.0002,0.00000,1.00000001,0.0000,"
        "-0.000002063,180.000000000,",
        "P2,1234567890.1235,0.5000,,0.1000,,0.2000,,,,,359.595999852,-0.0001",
    };
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& line = lines[12 + i];
      const std::string& model = expected[i % std::size(cases)];
      ASSERT_EQ(line, "P" + std::to_string(i) + model.substr(model.find(','))) << i;
    }
    ResetConversionSettings();
  }
  EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(TccJobTest, OnlyAutomaticInCapitalsIsAutomatic) {
  WriteRequest(Request(PlaneHeader("Automatic   "), {"CP1,600000.0,2100000.0,,,,"}));
  EXPECT_TRUE(CoordConvert_RUN_TccJob());
  ResetConversionSettings();

  WriteRequest(Request(PlaneHeader("automatic"), {"CP1,600000.0,2100000.0,,,,"}));
  forms_.Queue("frmCoordinateConversion", platform::FormAnswer{});
  EXPECT_FALSE(CoordConvert_RUN_TccJob());
  EXPECT_EQ(forms_.ShownForms().size(), 1u);
  EXPECT_FALSE(AnswerExists());
}

TEST_F(TccJobTest, NoZoneRemovesAnOlderAnswer) {
  test::WriteBytes(folder_.File(kTccOutputFile), "an older answer");
  std::vector<std::string> header = PlaneHeader();
  header[4] = "Nowhere";
  header[5] = "9999";
  WriteRequest(Request(header, {"CP1,600000.0,2100000.0,,,,"}));
  EXPECT_FALSE(CoordConvert_RUN_TccJob());
  EXPECT_FALSE(AnswerExists());
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "KOVA Zezevarode Error");
  EXPECT_EQ(messages_.Shown()[0].text,
            "Unable to determine Coordinate System and Zone. Can not compute Latitude, Longitude, "
            "Scale Factor, or Convergence Angle.");
  EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::Information);
}

TEST_F(TccJobTest, AFailedConversionRemovesAnOlderAnswer) {
  test::WriteBytes(folder_.File(kTccOutputFile), "an older answer");
  std::vector<std::string> header = GeographicHeader();
  header[11] = "GEOID12A";  // no intg in this program folder
  WriteRequest(Request(header, {"CP1,40.0000000,122.3000000,25.5"}));
  test::ScopedNoDisplay noDisplay;
  const std::string previous = platform::CurrentFolder();
  EXPECT_FALSE(CoordConvert_RUN_TccJob());
  platform::ChangeFolder(previous);
  EXPECT_FALSE(AnswerExists());
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "Geoid Height Error");
  EXPECT_EQ(messages_.Shown()[0].text,
            "Can not compute Geoid heights.  The required file(s) can not be found.");
}

// In a folder the user may not write, an earlier answer cannot be removed: it
// is emptied when the user may write it, and the job refused naming it when not.
// A pipe in its place is never waited on, whether or not anyone reads it.
TEST_F(TccJobTest, AnEarlierAnswerInAFolderThatKeepsItIsNeverReadAsThisRuns) {
  namespace fs = std::filesystem;
  const std::string answer = folder_.File(kTccOutputFile);
  const test::UnprivilegedUser who = test::UnprivilegedUserOfThisRun();
  enum class Kind { File, Pipe, ReadPipe };
  struct Case {
    const char* what;
    Kind kind;
    mode_t mode;
    const char* point;
    const char* left;  // in tccout.tmp afterwards, when it is a file
    std::string title;
    std::string message;
  };
  const std::string title = "KOVA Zezevarode Error";
  const std::string kept = answer + " cannot be removed or emptied.";
  const Case cases[] = {
      {"writable", Kind::File, 0644, "CP1,600000.0,2100000.0,,,,", "", title,
       answer + " cannot be written."},
      {"read-only", Kind::File, 0444, "CP1,600000.0,2100000.0,,,,", "an older answer", title, kept},
      // The conversion is refused first, as it would be before anything was written.
      {"writable, a point refused", Kind::File, 0644, "CP1,1e300,1e300,,,,", "",
       "Coordinate Conversion Error",
       std::string("The point 'CP1' can not be converted from the zone '") + kCalifornia + "'."},
      {"a pipe nobody reads", Kind::Pipe, 0666, "CP1,600000.0,2100000.0,,,,", "", title, kept},
      {"a pipe someone reads", Kind::ReadPipe, 0666, "CP1,600000.0,2100000.0,,,,", "", title,
       kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRequest(Request(PlaneHeader(), {c.point}));
    fs::remove(answer);
    if (c.kind == Kind::File) {
      test::WriteBytes(answer, "an older answer");
    } else {
      ASSERT_EQ(::mkfifo(answer.c_str(), 0600), 0);
    }
    ASSERT_EQ(::chown(answer.c_str(), who.user, who.group), 0);
    ASSERT_EQ(::chmod(answer.c_str(), c.mode), 0);
    // The job's process inherits this reader.
    const int reader =
        c.kind == Kind::ReadPipe ? ::open(answer.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    const bool refused = test::RunAsUnprivilegedUser([&] {
      ::alarm(30);  // a job that waits on the pipe ends here, and fails
      return !CoordConvert_RUN_TccJob() && messages_.Shown().size() == 1 &&
             messages_.Shown()[0].title == c.title && messages_.Shown()[0].text == c.message &&
             messages_.Shown()[0].icon == platform::Icon::Exclamation;
    });
    fs::permissions(folder_.Path(), fs::perms::owner_all);
    if (reader >= 0) ::close(reader);
    EXPECT_TRUE(refused);
    if (c.kind == Kind::File) {
      EXPECT_EQ(test::ReadBytes(answer), c.left);
    } else {
      EXPECT_EQ(fs::status(answer).type(), fs::file_type::fifo);
    }
  }
}

// A request another program got wrong: a message naming the file, the line and
// the field, and no answer.
TEST_F(TccJobTest, MalformedRequestsAreRefused) {
  const std::string header = Request(PlaneHeader(), {});
  struct Case {
    const char* what;
    std::string request;
    const char* message;  // after the request's path
  };
  const std::vector<Case> cases = {
      {"eleven lines",
       Request({"1", "2", "Automatic", "Plane", "", "0401", "83", "88", "M", "M", "Orthometric"},
               {}),
       " has 11 lines; a request needs twelve header lines and at least one point line."},
      {"no point line", header, " holds no point line after its twelve header lines."},
      {"only empty lines", header + "\r\n  \r\n",
       " holds no point line after its twelve header lines."},
      {"short plane line", header + "CP1,600000,2100000,,,\r\n",
       ", line 13: the point line has 6 fields; a plane point needs 7."},
      {"text northing", header + "\r\nCP1,north,2100000,,,,\r\n",
       ", line 14: the northing \"north\" is not a number."},
      {"blank easting", header + "CP1,600000,,,,,\r\n",
       ", line 13: the easting \"\" is not a number."},
      {"huge height", header + "CP1,600000,2100000,1e999,,,\r\n",
       ", line 13: the height \"1e999\" is not a number."},
      {"tab in estimate", header + "CP1,600000,2100000,,\t,,\r\n",
       ", line 13: the northing error estimate \"\t\" is not a number."},
      {"estimate beyond single", header + "CP1,600000,2100000,,,1e300,\r\n",
       ", line 13: the easting error estimate \"1e300\" is out of range."},
      {"short geographic line", Request(GeographicHeader(), {"CP1,40.0000000,122.3000000"}),
       ", line 13: the point line has 3 fields; a geographic point needs 4."},
      // A decimal comma would shift every later field into the next one's place.
      {"decimal comma", header + "P1,1,5,2100000.0,100.0,,,\r\n",
       ", line 13: the point line has 8 fields; a point line holds at most 7."},
      {"long geographic line",
       Request(GeographicHeader(), {"CP1,40.0000000,122.3000000,,,,", "CP2,40,122,25,5,,,"}),
       ", line 14: the point line has 8 fields; a point line holds at most 7."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(folder_.File(kTccOutputFile), "an older answer");
    WriteRequest(c.request);
    messages_.Clear();
    EXPECT_FALSE(CoordConvert_RUN_TccJob());
    EXPECT_FALSE(AnswerExists());
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text, folder_.File(kTccInputFile) + c.message);
    ResetConversionSettings();
  }

  std::filesystem::remove(folder_.File(kTccInputFile));
  messages_.Clear();
  EXPECT_FALSE(CoordConvert_RUN_TccJob());
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].text, folder_.File(kTccInputFile) + " cannot be read.");
}

// Empty lines among the points are skipped; an angle that does not parse is
// reported by the angle parser and leaves the point without that coordinate.
TEST_F(TccJobTest, EmptyLinesAndBadAngles) {
  WriteRequest(Request(GeographicHeader(),
                       {"", "CP1,40.0000000,122.3000000,", "", "CP2,forty,122.0000000,"}));
  ASSERT_TRUE(CoordConvert_RUN_TccJob());
  ASSERT_EQ(ConversionSettings.ConversionPoints.size(), 2u);
  EXPECT_EQ(ConversionSettings.ConversionPoints[1].Latitude, NoValue);
  EXPECT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(platform::SplitLines(Answer()).size(), 14u);
}

// A request joined from files saved with a UTF-8 mark carries marks at the start
// of later lines: they are no part of a point's name nor of a header line, and
// the answer is the one the request without them gets.
TEST_F(TccJobTest, MarksAtTheStartOfLinesAreNoPartOfTheRequest) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::vector<std::string> points = {"CP1,600000.0,2100000.0,100.0,0.01,0.02,0.05",
                                           "CP2,500000,2000000,,,,"};
  WriteRequest(Request(PlaneHeader(), points));
  ASSERT_TRUE(CoordConvert_RUN_TccJob());
  const std::string plain = Answer();
  ASSERT_NE(plain.find("\r\nCP2,"), std::string::npos);

  std::vector<std::string> markedMode = PlaneHeader();
  markedMode[2] = mark + markedMode[2];  // "Automatic"
  const std::string cases[] = {
      Request(PlaneHeader(), {points[0], mark + points[1]}),
      mark + Request(PlaneHeader(), {mark + mark + points[0], mark + points[1]}),
      Request(markedMode, {points[0], "", mark + points[1]}),
  };
  for (const std::string& request : cases) {
    SCOPED_TRACE(testing::PrintToString(request));
    ResetConversionSettings();
    WriteRequest(request);
    ASSERT_TRUE(CoordConvert_RUN_TccJob());
    EXPECT_EQ(Answer(), plain);
  }
  EXPECT_TRUE(messages_.Shown().empty());
}

// Another program rewrites the request in place, at the same size, as `from`
// put as `to` (the first place it stands); the time of its last change is put
// back when `keepTime`, as a rewrite within one step of the file system's clock
// leaves it.
void RewriteInPlace(const std::string& path, const std::string& from, const std::string& to,
                    bool keepTime) {
  ASSERT_EQ(from.size(), to.size());
  const std::size_t at = test::ReadBytes(path).find(from);
  ASSERT_NE(at, std::string::npos) << from;
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, to.data(), to.size(), static_cast<off_t>(at)),
            static_cast<ssize_t>(to.size()));
  if (keepTime) {
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    EXPECT_EQ(::futimens(fd, times), 0);
  }
  ::close(fd);
}

// Only the time of the last change moves, by a nanosecond.
void TouchByANanosecond(const std::string& path) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The job's point lines are checked on one reading of the request and made into
// points on a second.  A request rewritten in between is refused, never
// converted unchecked nor answered for what it no longer says: its time of last
// change tells, and where the rewrite kept it, the whole request read again
// (header, point and blank lines) is checked again.
TEST_F(TccJobTest, ARequestRewrittenBetweenItsReadingsIsRefused) {
  std::vector<std::string> many;  // more than a part of points
  for (int i = 0; i < 5000; ++i) {
    many.push_back("P" + std::to_string(i) + "," + std::to_string(500000 + i) + ".0,2000000.0,,,,");
  }
  const std::vector<std::string> two = {"CP1,500000,2000000,,,,", "CP2,500000,2000000,,,,"};
  const std::vector<std::string> one = {"CP1,40.0000000,122.3000000,"};
  const std::vector<std::string> sixFields = {"CP1,40.0000000,122.3000000,,5,6"};
  const std::string blank(two[0].size(), ' ');
  const std::vector<std::string> blankBetween = {two[0], blank, two[1]};
  const std::vector<std::string> blankAfter = {two[0], two[1], blank};
  std::vector<std::string> markedHeader = PlaneHeader();
  markedHeader[0] = "\xEF\xBB\xBF" + markedHeader[0];
  struct Case {
    const char* what;
    std::vector<std::string> header;
    std::vector<std::string> points;
    std::string from, to;  // empty: only the time changes
    bool keepTime;
  };
  const Case cases[] = {
      {"only the time, before the dialog", PlaneHeader("Manual"), two, "", "", false},
      {"a northing no longer a number, the time changed", PlaneHeader(), two, "CP2,500000",
       "CP2,5000x0", false},
      {"a northing in a late part no longer a number", PlaneHeader(), many, "P4500,504500.0",
       "P4500,5045x0.0", true},
      {"an easting, before the dialog", PlaneHeader("Manual"), two, "CP2,500000,2000000",
       "CP2,500000,20000-0", true},
      {"an estimate beyond single precision", PlaneHeader(), two, "CP2,500000,2000000,,,,",
       "CP2,500000,200,,,1e99,", true},
      {"a field fewer", PlaneHeader(), two, "CP2,500000,2000000,,,,", "CP2,500000,200000.0,,,",
       true},
      {"a line end inside a name", PlaneHeader(), two, "CP2,", "C\n2,", true},
      {"a line begun earlier", PlaneHeader(), two, "\r\nCP2", "\nXCP2", true},
      {"a line ended later, with a height error estimate", PlaneHeader(), two, ",,,,\r\n",
       ",,,,7\n", true},
      {"a UTF-8 mark at the start of a line", PlaneHeader(), two, "CP2,500000",
       "\xEF\xBB\xBF,500000", true},
      {"a latitude no longer an angle", GeographicHeader(), one, "40.0000000", "4O.0000000", true},
      {"a line end in a geographic line's unread fields", GeographicHeader(), sixFields, ",5,6",
       ",\n,6", true},
      // The answer is made from the header as first read.
      {"the horizontal units", PlaneHeader(), two, "88\r\nM\r\n", "88\r\nF\r\n", true},
      {"a UTF-8 mark at the start of the file, now a line", markedHeader, two, "\xEF\xBB\xBF",
       "Z\r\n", true},
      {"a blank line between points, now a point", PlaneHeader(), blankBetween, blank,
       "CP3,500000,2000000,,,,", true},
      {"a blank line after the last point, now a point", PlaneHeader(), blankAfter, blank,
       "CP3,500000,2000000,,,,", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(folder_.File(kTccOutputFile), "an older answer");
    WriteRequest(Request(c.header, c.points));
    const std::string request = folder_.File(kTccInputFile);
    TccJob_SET_BetweenReadings([&] {
      if (c.from.empty()) {
        TouchByANanosecond(request);
      } else {
        RewriteInPlace(request, c.from, c.to, c.keepTime);
      }
    });
    messages_.Clear();
    EXPECT_FALSE(CoordConvert_RUN_TccJob());
    EXPECT_FALSE(AnswerExists());
    ASSERT_EQ(messages_.Shown().size(), 1u)
        << testing::PrintToString(test::MessageTexts(messages_));
    EXPECT_EQ(messages_.Shown()[0].text,
              "The file '" + request + "' was changed while it was read.");
    EXPECT_EQ(messages_.Shown()[0].title, "KOVA Zezevarode Error");
    EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::Exclamation);
    ResetConversionSettings();
  }
  TccJob_SET_BetweenReadings({});

  // Rewritten while the user chooses in the dialog, after every line was read:
  // the answer would be to a request no longer there.
  test::WriteBytes(folder_.File(kTccOutputFile), "an older answer");
  WriteRequest(Request(PlaneHeader("Manual"), two));
  forms_.Queue("frmCoordinateConversion", [&](const platform::FormFields&) {
    TouchByANanosecond(folder_.File(kTccInputFile));
    ConversionSettings.ConversionAccepted = true;
    return platform::FormAnswer{true, {}};
  });
  messages_.Clear();
  EXPECT_FALSE(CoordConvert_RUN_TccJob());
  EXPECT_FALSE(AnswerExists());
  EXPECT_EQ(test::MessageTexts(messages_),
            std::vector<std::string>{"The file '" + folder_.File(kTccInputFile) +
                                     "' was changed while it was read."});
}

// Line 7 "27" on a NAD 83 zone: NAD 27 only when datums.ini knows its type.
class TccJobDatabaseTest : public test::ConversionDatabaseTest {
 protected:
  static test::ZoneSection Zone(std::string name, std::string datum) {
    return test::With(test::LambertZone(std::move(name)), "Horizontal Datum", datum);
  }
};

TEST_F(TccJobDatabaseTest, RequestDatumReplacesTheZonesOnlyWhenTyped) {
  WriteZones({Zone("SPC83 - State Plane NAD 83~0401 - California I", "NAD 83")});
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed);
    if (!typed) {
      test::WriteBytes(folder_.File("datums.ini"), "[NAD 83]\r\nType=Horizontal\r\n[NAD 27]\r\n");
    }
    test::WriteBytes(folder_.File(kTccInputFile),
                     Request({"", "", "Manual", "Plane", "SPC83", "0401", "27", "Local", "F", "X",
                              "Orthometric", ""},
                             {"CP1,1,2,,,,"}));
    CoordinateReference seen;
    forms_.Queue("frmCoordinateConversion", [&](const platform::FormFields&) {
      seen = ConversionSettings.InputReference;
      return platform::FormAnswer{};
    });
    EXPECT_FALSE(CoordConvert_RUN_TccJob());
    // "Local" is no datum section; "X" is no unit.
    EXPECT_EQ(seen, (CoordinateReference{"SPC83 - State Plane NAD 83", "0401 - California I",
                                         typed ? "NAD 27" : "NAD 83", "U.S. Survey Feet", "", ""}));
  }
}

TEST_F(TccJobDatabaseTest, FindJobZone) {
  WriteZones({Zone("SPC27 - State Plane NAD 27~0405 - California V", "NAD 27"),
              Zone("SPC83 - State Plane NAD 83~0405 - California V", "NAD 83 (HARN)"),
              Zone("SPCHP - High Precision~0405 - California V", "NAD 83 (CORS96)"),
              Zone("SPC83 - State Plane NAD 83~0406 - California VI", "NAD 83 (HARN)"),
              Zone("SPC83B - Second~0405 - California V", "NAD 83"),
              Zone("SPC83 - State Plane NAD 83~0406 - California VI bis", "NAD 83")});
  struct Case {
    const char* cs;
    const char* zone;
    const char* datum;
    const char* section;
  };
  const Case cases[] = {
      // Both codes: the coded lookup, whatever the datum.
      {"SPC83", "0406", "NAD 27", "SPC83 - State Plane NAD 83~0406 - California VI"},
      // No coordinate system: the first exact datum among the names with the zone,
      // even after two that only contain it.
      {"", "0405", "NAD 83", "SPC83B - Second~0405 - California V"},
      {"", "0405", "NAD 27", "SPC27 - State Plane NAD 27~0405 - California V"},
      // Codes that find nothing fall back to the search.
      {"SPC99", "0405", "NAD 83 (HARN)", "SPC83 - State Plane NAD 83~0405 - California V"},
      // Two sections only containing the datum, none exact: no zone.
      {"", "0405", "NAD 83 (", ""},
      // One section only containing it: that one.
      {"", "0406", "HARN", "SPC83 - State Plane NAD 83~0406 - California VI"},
      {"", "0407", "NAD 83", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cs) + "|" + c.zone + "|" + c.datum);
    EXPECT_EQ(CoordConvert_FIND_JobZone(c.cs, c.zone, c.datum), c.section);
  }
}

}  // namespace
}  // namespace marquill
