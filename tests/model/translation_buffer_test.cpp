/*
 * Checks how a survey point is reset, how a missing number is recognised, and how records pass
 * from the input side of the translation buffer to its output side. Both sides are shared globals,
 * so the buffer test resets them before it starts and after it ends, leaving no records for
 * another test.
 */
#include "model/translation_buffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marquill {
namespace {

TEST(SurveyPointTest, InitKeepsOnlyTheActivityCode) {
  SurveyPoint point;
  point.Name = "101";
  point.Geometry = "L";
  point.Northing = 5000.0;
  point.HeightError = 0.01f;
  point.IsGeographic = true;
  point.PendingOutput = false;
  point.HorizontalControl = true;
  point.LongitudeDirection = "-W";
  point.ExtraLines = "ZZ:9";
  point.ActivityCode = "ADD";

  CoordConvert_INIT_Point(point);

  SurveyPoint fresh;
  fresh.ActivityCode = "ADD";
  EXPECT_EQ(point.Name, "");
  EXPECT_EQ(point.Geometry, "P");
  EXPECT_EQ(point.LatitudeDirection, "N");
  EXPECT_EQ(point.LongitudeDirection, "W");
  EXPECT_EQ(point.ActivityCode, "ADD");
  EXPECT_EQ(point.ExtraLines, "");
  for (double value : {point.Northing, point.Easting, point.Elevation, point.Latitude,
                       point.Longitude, point.EllipsoidHeight, point.GeoidHeight,
                       point.ConvergenceAngle, point.ScaleFactor}) {
    EXPECT_TRUE(IsNoValue(value));
  }
  // This flag starts out true, unlike the three below, so the test sets it to false before the
  // reset.
  EXPECT_TRUE(point.PendingOutput);
  EXPECT_FALSE(point.IsGeographic || point.HorizontalControl || point.VerticalControl);
  EXPECT_TRUE(IsNoValue(point.HeightError));
}

TEST(SurveyPointTest, SingleNoValueComparesExactly) {
  // A float holds -99999 exactly, and its neighbour towards zero is 1/128 away, at -99998.9921875.
  // The double -99999.001 would round to the marker as a float, so it must be compared in double
  // precision.
  const float read = static_cast<float>(-99999.0);
  EXPECT_TRUE(IsNoValue(read));
  EXPECT_FALSE(IsNoValue(std::nextafter(read, 0.0f)));
  EXPECT_FALSE(IsNoValue(-99999.001));
}

TEST(TranslationBufferTest, ClearAndMoveWholeRecords) {
  ResetTranslationBuffer();
  InputHeader.ProjectLine = "PR:JOB";
  InputHeader.Reference.Zone = "0401";
  InputPoints.resize(2);
  InputPoints[1].Name = "B";
  InputChains.resize(1);
  // Taken before the hand-over: a moved vector keeps its block, while a copy would have another
  // address.
  const SurveyPoint* const first = InputPoints.data();
  MoveInputToOutput();
  EXPECT_EQ(OutputHeader.Reference.Zone, "0401");
  EXPECT_EQ(InputHeader.Reference.Zone, "0401") << "the header is read on, and copied";
  ASSERT_EQ(OutputPoints.size(), 2u);
  EXPECT_EQ(OutputPoints[1].Name, "B");
  EXPECT_EQ(OutputPoints.data(), first) << "the list itself handed over, not copied";
  EXPECT_EQ(OutputChains.size(), 1u);
  EXPECT_TRUE(InputPoints.empty());
  EXPECT_TRUE(InputChains.empty());

  // The input lists are empty by now, so this second hand-over must replace the earlier output
  // with nothing rather than leave it standing.
  MoveInputToOutput();
  EXPECT_TRUE(OutputChains.empty()) << "no chain list read, none to write";
  EXPECT_TRUE(OutputPoints.empty());

  InputPoints.resize(1);
  MoveInputToOutput();
  ClearInputSide();
  EXPECT_EQ(InputHeader.ProjectLine, "");
  EXPECT_EQ(InputHeader.Reference.Zone, "");
  EXPECT_TRUE(InputPoints.empty());
  EXPECT_EQ(OutputPoints.size(), 1u) << "the output side is the writer's until the next hand-over";
  ResetTranslationBuffer();
}

}  // namespace
}  // namespace marquill
