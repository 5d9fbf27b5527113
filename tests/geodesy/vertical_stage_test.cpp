// The vertical stage's own steps: when it transforms, which geoid models it knows,
// and the heights of every point into the output units, each from its own.

#include "geodesy/vertical_stage.h"

#include <gtest/gtest.h>

#include "geodesy/conversion_database.h"

namespace marquill {
namespace {

class VerticalStageTest : public test::ConversionDatabaseTest {
 protected:
  // CoordConvert_CONVERT_Heights is given no points; it changes this shared list in place, so each
  // test fills it first.
  static std::vector<SurveyPoint>& Points() { return ConversionSettings.ConversionPoints; }
};

// Sets only the vertical fields. The error is a float with a marker of its own, NoValueSingle,
// while the other heights use NoValue.
SurveyPoint Heights(const char* units, double elevation, float error, double ellipsoid,
                    double geoid) {
  SurveyPoint p;
  p.Name = "H";
  p.VerticalUnits = units;
  p.Elevation = elevation;
  p.HeightError = error;
  p.EllipsoidHeight = ellipsoid;
  p.GeoidHeight = geoid;
  return p;
}

TEST_F(VerticalStageTest, EveryHeightGoesFromItsPointsUnitsToTheOutputUnits) {
  // The call below names 'Feet' as the input units, but each point is converted from the units it
  // carries itself. With the geoid flag off, the unknown model name is not looked at.
  Points() = {Heights("U.S. Survey Feet", 100.0, 0.5f, NoValue, -98.0),
              Heights("Meters", 30.0, NoValueSingle, 12.5, NoValue),
              Heights("F", NoValue, NoValueSingle, NoValue, NoValue)};
  // Equal names skip the transformation, whatever the units.
  ASSERT_TRUE(
      CoordConvert_CONVERT_Heights("NAVD 88", "NAVD 88", "Feet", "Meters", false, "no such model"));
  const SurveyPoint& feet = Points()[0];
  EXPECT_EQ(feet.Elevation, 30.480060960121918);
  // The product is formed in double and then narrowed to float, which an exact comparison needs on
  // both sides.
  EXPECT_EQ(feet.HeightError, static_cast<float>(0.5 * 0.3048006096012192));
  // A scaled marker would no longer equal NoValue and would pass for a real height.
  EXPECT_EQ(feet.EllipsoidHeight, NoValue);
  EXPECT_EQ(feet.GeoidHeight, -98.0 * 0.3048006096012192);
  EXPECT_EQ(feet.VerticalUnits, "Meters");
  const SurveyPoint& meters = Points()[1];
  EXPECT_EQ(meters.Elevation, 30.0);
  EXPECT_EQ(meters.HeightError, NoValueSingle);
  EXPECT_EQ(meters.EllipsoidHeight, 12.5);
  EXPECT_EQ(meters.VerticalUnits, "Meters");
  // The units label changes even on a point that has no height at all.
  EXPECT_EQ(Points()[2].VerticalUnits, "Meters");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(VerticalStageTest, NorthAndEastEstimatesFollowTheHeightsOnlyWithoutALengthOfTheirOwn) {
  SurveyPoint geographic = Heights("U.S. Survey Feet", 100.0, 0.5f, NoValue, NoValue);
  geographic.HorizontalUnits = "DDD.MMSSssss";
  geographic.NorthingError = 1.0f;
  geographic.EastingError = 2.0f;
  // A copy that differs only in its horizontal units, so these alone explain the different results
  // below.
  SurveyPoint plane = geographic;
  plane.HorizontalUnits = "U.S. Survey Feet";
  Points() = {geographic, plane};
  ASSERT_TRUE(CoordConvert_CONVERT_Heights("NAVD 88", "NAVD 88", "", "Meters", false, ""));
  // An angular horizontal format gives the estimates no length unit, so they share the vertical
  // one: 1 ft becomes about 0.3048 m.
  EXPECT_EQ(Points()[0].NorthingError, static_cast<float>(1.0 * 0.3048006096012192));
  EXPECT_EQ(Points()[0].EastingError, static_cast<float>(2.0 * 0.3048006096012192));
  // A plane point's estimates are in its horizontal units, which heights do not change.
  EXPECT_EQ(Points()[1].NorthingError, 1.0f);
  EXPECT_EQ(Points()[1].EastingError, 2.0f);
}

TEST_F(VerticalStageTest, OutputUnitsItDoesNotKnowLeaveTheHeightsAsTheyAre) {
  const std::vector<SurveyPoint> before{Heights("U.S. Survey Feet", 100.0, 0.5f, 20.0, -98.0)};
  for (const char* units : {"", "Yards"}) {
    Points() = before;
    // Unknown output units are not a failure: the call returns true, and each point keeps its old
    // units label with its heights.
    EXPECT_TRUE(CoordConvert_CONVERT_Heights("None", "None", "", units, false, ""));
    EXPECT_EQ(Points(), before) << units;
  }
}

TEST_F(VerticalStageTest, AFailedStepConvertsNoHeight) {
  const std::vector<SurveyPoint> before{Heights("U.S. Survey Feet", 100.0, 0.5f, 20.0, -98.0)};
  struct Case {
    const char* inDatum;
    const char* outDatum;
    const char* model;
    const char* message;
  };
  // 'geoid09' fails because model names are matched by case. In the last row the model is a known
  // one, and the datum pair is what fails.
  const Case cases[] = {
      {"NAVD 88", "NAVD 88", "geoid09",
       "Geoid Error|Unknown Geoid Model 'geoid09'.  Can not compute geoid heights."},
      {"NAVD 88", "NAVD 88", "",
       "Geoid Error|Unknown Geoid Model ''.  Can not compute geoid heights."},
      {"NGVD 29", "None", "GEOID09",
       "No Datum Transformation|No datum transformation exists for 'NGVD 29' to 'None'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    messages_.Clear();
    Points() = before;
    EXPECT_FALSE(CoordConvert_CONVERT_Heights(c.inDatum, c.outDatum, "", "Meters", true, c.model));
    // The points are in feet and the output in meters, so equality also shows that the unit
    // conversion did not run after the failed step.
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  }
}

TEST_F(VerticalStageTest, AThreeDimensionalMethodLeavesTheHeightsToTheHorizontalStep) {
  Points() = {Heights("Meters", 10.0, NoValueSingle, 40.0, NoValue)};
  EXPECT_TRUE(CoordConvert_CONVERT_Heights("NAD 83 (HARN)", "NAD 83 (2007)", "", "F", false, ""));
  // The datum change adds nothing here, only the units do: 10 m becomes about 32.808 ft. The label
  // keeps the spelling 'F' that was asked for.
  EXPECT_EQ(Points()[0].Elevation, 10.0 * 3.2808333333333333);
  EXPECT_EQ(Points()[0].VerticalUnits, "F");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace marquill
