// The single-point report, to the byte, under a fixed clock: plane to plane with
// the factors, plane to geographic, geographic to plane; and the window it goes
// to through the modal-form service.

#include "geodesy/report.h"

#include <gtest/gtest.h>

#include "model/angles.h"
#include "model/conversion_settings.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/modal_forms.h"

namespace marquill {
namespace {

constexpr double kDeg = kDegreesToRadians;
// Built during static initialization, before a test starts, so the title and version have to be
// available by then. The month and day are padded to two digits, the hour is not, and lines end in
// CR LF.
const std::string kHead = platform::AppTitleWithVersion() + "\t\t03/07/2026 9:05:03\r\n\r\n";

// The conversion settings are global. They are reset before a test, so that it starts from
// defaults, and after it, so that nothing leaks into the tests that follow.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetConversionSettings(); }
  void TearDown() override { ResetConversionSettings(); }

  // Gives a reference, so a test can change the point between formatting the input and building
  // the report. The list must not be empty, as front() is then undefined.
  SurveyPoint& Point() { return ConversionSettings.ConversionPoints.front(); }

  // Declared before useClock_, which is built from it: members are destroyed in reverse order, so
  // the clock outlives its use.
  platform::FixedClock clock_{{2026, 3, 7, 9, 5, 3}};
  platform::ScopedClock useClock_{clock_};
};

// The northing carries six decimals to show the cut to four, 1,234,567.8912. The ellipsoid height
// is left at its default, and the input half then has no line for it.
SurveyPoint PlanePoint() {
  SurveyPoint p;
  p.Name = "CP101";
  p.Northing = 1234567.891234;
  p.Easting = 6543210.5;
  p.HorizontalUnits = "U.S. Survey Feet";
  p.Elevation = 100.5;
  p.VerticalUnits = "U.S. Survey Feet";
  return p;
}

TEST_F(ReportTest, PlaneToPlaneWithTheFactors) {
  ConversionSettings.ConversionPoints = {PlanePoint()};
  // Stores the input half as text while the point still holds its input. The lines after it
  // overwrite the same point as a conversion would, and the report joins the stored text with the
  // new values. Swapping the two steps would print the output as input.
  CoordConvert_FORMAT_ReportInput("SPC83 - State Plane NAD 83", "NAD 83", "0401 - California I",
                                  "NAVD 88");
  SurveyPoint& p = Point();
  p.Northing = 376289.1;
  p.Easting = -1994.25;
  p.HorizontalUnits = "Meters";
  p.Elevation = 30.63246;
  p.EllipsoidHeight = 1234.5;
  p.GeoidHeight = -32.1;
  p.GeoidModel = "GEOID09";
  p.VerticalUnits = "Meters";
  // 0.5042 * 60 gives 30.252 minutes and 0.252 * 60 gives 15.12 seconds. Longitude is positive to
  // the west, so 122.2625 is printed as W, and 360 - 122.2625 = 237.7375 as E, which is 237
  // degrees 44 minutes 15 seconds.
  p.Latitude = 45.5042 * kDeg;
  p.Longitude = 122.2625 * kDeg;
  p.ConvergenceAngle = 1.2625 * kDeg;
  p.ScaleFactor = 0.99996122549;

  const std::string expected =
      kHead +
      "Single Point Conversion\t\tPoint Name: CP101\r\n\r\n"
      "Input:\r\n"
      "     Coordinate System: \tSPC83 - State Plane NAD 83\r\n"
      "     Zone: \t\t\t0401 - California I\r\n"
      "     Horizontal Datum: \t\tNAD 83\r\n"
      "     Vertical Datum: \t\tNAVD 88\r\n"
      "     Northing: \t\t\t1,234,567.8912 (U.S. Survey Feet)\r\n"
      "     Easting: \t\t\t6,543,210.5000 (U.S. Survey Feet)\r\n"
      "     Orthometric Height: \t100.500 (U.S. Survey Feet)\r\n\r\n"
      "Output:\r\n"
      "     Coordinate System: \tSPC83 - State Plane NAD 83\r\n"
      "     Zone: \t\t\t0402 - California II\r\n"
      "     Horizontal Datum: \t\tNAD 83\r\n"
      "     Vertical Datum: \t\tNAVD 88\r\n"
      "     Northing (Y): \t\t376,289.1000 (Meters)\r\n"
      "     Easting (X): \t\t-1,994.2500 (Meters)\r\n"
      "     Latitude: \t\t\t45\xB0 30' 15.12000\" (N)\t-45\xB0 30' 15.12000\" (S)\r\n"
      "     Longitude: \t\t122\xB0 15' 45.00000\" (W)\t237\xB0 44' 15.00000\" (E)\r\n"
      "     Orthometric Height: \t30.632 (Meters)\r\n"
      "     Geoid Height (GEOID09): \t-32.100 (Meters)\r\n"
      "     Ellipsoid Height: \t\t1,234.500 (Meters)\r\n"
      "     Convergence Angle: \t1\xB0 15' 45.0\"\r\n"
      "     Scale Factor: \t\t0.999961225";
  EXPECT_EQ(CoordConvert_BUILD_Report(true, true, true, true, false, "SPC83 - State Plane NAD 83",
                                      "NAD 83", "0402 - California II", "NAVD 88", "Meters"),
            expected);

  // Without the flags: no latitude, longitude, geoid height or factor lines; and a
  // computed height says so.
  const std::string plain =
      CoordConvert_BUILD_Report(false, false, false, false, true, "SPC83 - State Plane NAD 83",
                                "NAD 83", "0402 - California II", "NAVD 88", "Meters");
  // The comparison runs from the northing line to the end. The ellipsoid height still appears with
  // the first four flags false, and the last line has no line end.
  EXPECT_EQ(plain.substr(plain.find("     Northing (Y)")),
            "     Northing (Y): \t\t376,289.1000 (Meters)\r\n"
            "     Easting (X): \t\t-1,994.2500 (Meters)\r\n"
            "     Computed Orthometric Height: \t30.632 (Meters)\r\n"
            "     Ellipsoid Height: \t\t1,234.500 (Meters)");
}

TEST_F(ReportTest, PlaneToGeographicInDegreesMinutesSeconds) {
  SurveyPoint input = PlanePoint();
  // Without a name the title line drops its Point Name part, and the empty zone passed for the
  // output drops the Zone line there.
  input.Name.clear();
  ConversionSettings.ConversionPoints = {input};
  CoordConvert_FORMAT_ReportInput("SPC83 - State Plane NAD 83", "NAD 83", "0401 - California I",
                                  "None");
  SurveyPoint& p = Point();
  p.IsGeographic = true;
  p.Latitude = 45.5042 * kDeg;
  p.Longitude = 122.2625 * kDeg;
  p.HorizontalUnits = "Meters";

  EXPECT_EQ(
      CoordConvert_BUILD_Report(true, true, true, false, false, "GCS - Geographic Coordinates",
                                "NAD 83", "", "None", "DDD MM SS.ssss"),
      kHead +
          "Single Point Conversion\r\n\r\n"
          "Input:\r\n"
          "     Coordinate System: \tSPC83 - State Plane NAD 83\r\n"
          "     Zone: \t\t\t0401 - California I\r\n"
          "     Horizontal Datum: \t\tNAD 83\r\n"
          "     Vertical Datum: \t\tNone\r\n"
          "     Northing: \t\t\t1,234,567.8912 (U.S. Survey Feet)\r\n"
          "     Easting: \t\t\t6,543,210.5000 (U.S. Survey Feet)\r\n"
          "     Orthometric Height: \t100.500 (U.S. Survey Feet)\r\n\r\n"
          "Output:\r\n"
          "     Coordinate System: \tGCS - Geographic Coordinates\r\n"
          "     Horizontal Datum: \t\tNAD 83\r\n"
          "     Vertical Datum: \t\tNone\r\n"
          "     Latitude: \t\t\t45\xB0 30' 15.12000\" (N)\t-45\xB0 30' 15.12000\" (S)\r\n"
          "     Longitude: \t\t122\xB0 15' 45.00000\" (W)\t237\xB0 44' 15.00000\" (E)\r\n"
          "     Orthometric Height: \t100.500 (U.S. Survey Feet)");
}

// A geographic input prints one value per angle with its own letter, where the output half prints
// both senses. No elevation is set, so the ellipsoid height stands alone, with -12.3456 rounded to
// -12.346.
TEST_F(ReportTest, GeographicInputInDecimalDegreesToPlane) {
  SurveyPoint input;
  input.Name = "G1";
  input.IsGeographic = true;
  input.HorizontalUnits = "DDD.dddddd";
  input.Latitude = 45.5042 * kDeg;
  input.Longitude = 122.2625 * kDeg;
  input.LongitudeDirection = "W";
  input.EllipsoidHeight = -12.3456;
  input.VerticalUnits = "Meters";
  ConversionSettings.ConversionPoints = {input};
  CoordConvert_FORMAT_ReportInput("GCS - Geographic Coordinates", "NAD 83", "", "None");
  EXPECT_EQ(ConversionSettings.ReportText,
            "Input:\r\n"
            "     Coordinate System: \tGCS - Geographic Coordinates\r\n"
            "     Horizontal Datum: \t\tNAD 83\r\n"
            "     Vertical Datum: \t\tNone\r\n"
            "     Latitude: \t\t\t45.504200000\xB0 (N)\r\n"
            "     Longitude: \t\t122.262500000\xB0 (W)\r\n"
            "     Ellipsoid Height: \t\t-12.346 (Meters)");

  // An angle format the report does not know: no latitude or longitude line.
  Point().HorizontalUnits = "Grads";
  // This call has to replace the stored text: had it appended, the latitude line of the first call
  // would still be found.
  CoordConvert_FORMAT_ReportInput("GCS - Geographic Coordinates", "NAD 83", "", "None");
  EXPECT_EQ(ConversionSettings.ReportText.find("Latitude"), std::string::npos);
}

TEST_F(ReportTest, ShowReportHandsTheWholeTextToTheResultsWindow) {
  ConversionSettings.ConversionPoints = {PlanePoint()};
  CoordConvert_FORMAT_ReportInput("SPC83 - State Plane NAD 83", "NAD 83", "0401 - California I",
                                  "NAVD 88");
  platform::ScriptedForms forms;
  platform::ScopedModalForms useForms(forms);
  forms.Queue(kCoordinateResultsForm, platform::FormAnswer{true, {}});
  CoordConvert_SHOW_Report(false, false, false, false, false, "SPC83 - State Plane NAD 83",
                           "NAD 83", "0402 - California II", "NAVD 88", "Meters");
  ASSERT_EQ(forms.ShownForms().size(), 1u);
  // The report is built a second time for comparison. The texts can match because the clock stands
  // still and building leaves the stored input half in place.
  EXPECT_EQ(
      forms.ShownForms()[0].inputs.at(kCoordinateResultsText),
      CoordConvert_BUILD_Report(false, false, false, false, false, "SPC83 - State Plane NAD 83",
                                "NAD 83", "0402 - California II", "NAVD 88", "Meters"));
  EXPECT_EQ(forms.Unexpected(), std::vector<std::string>{});
}

}  // namespace
}  // namespace marquill
