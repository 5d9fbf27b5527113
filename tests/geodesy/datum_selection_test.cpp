// Which transformation the database names for a pair of datums, and what the two
// selections show and decide before any runner starts.

#include "geodesy/datum_selection.h"

#include <gtest/gtest.h>

#include "geodesy/conversion_database.h"

namespace marquill {
namespace {

using Outcome = TransformationChoice::Outcome;
using Runner = TransformationRunner;

// Each test starts from the ellipsoids.ini and datums.ini the base class writes, so an expected
// choice can be traced to a key in kDatumsText: the section is the source datum, the key the
// target, the value the method. No zones.ini is needed, as these selections work on datum names
// alone.
class DatumSelectionTest : public test::ConversionDatabaseTest {};

// The method is compared even when the outcome is a refusal, because the message shown to the user
// quotes it. It is empty where the source's section has no key for the target.
struct Case {
  const char* source;
  const char* target;
  Outcome outcome;
  Runner runner;
  const char* method;
};

// The rows are checked from a loop, so a failure would point at the same line for each of them;
// the trace adds which pair of datums was being tried.
void Check(const Case& c, const TransformationChoice& choice) {
  SCOPED_TRACE(std::string(c.source) + " to " + c.target);
  EXPECT_EQ(choice.Decision, c.outcome);
  EXPECT_EQ(choice.Runner, c.runner);
  EXPECT_EQ(choice.Method, c.method);
}

TEST_F(DatumSelectionTest, HorizontalMethodsChooseTheirRunnerByTheirStart) {
  // The start of the name decides, so "GEOCON Beta ..." and "GEOCON11 Beta ..." both reach the
  // GEOCON runner. Case counts: "nadcon ..." is refused although "NADCON ..." runs. Where no
  // method is named, NAD 83 and NAD 83 (2011) agree on GRS 80, while WGS 84 names another
  // ellipsoid and gets no transformation.
  const Case cases[] = {
      {"NAD 83", "NAD 27", Outcome::Run, Runner::NADCON, "NADCON NAD 83 to NAD 27"},
      {"NAD 83 (HARN)", "NAD 83 (2007)", Outcome::Run, Runner::GEOCON,
       "GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS"},
      {"NAD 83 (2007)", "NAD 83 (2011)", Outcome::Run, Runner::GEOCON,
       "GEOCON11 Beta NAD 83 (2007) to NAD 83 (2011) - CONUS"},
      {"NAD 83 (2007)", "WGS 84", Outcome::Run, Runner::HTDP,
       "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"},
      // A vertical method between horizontal datums changes nothing horizontally.
      {"NAD 83", "NAD 83 (2007)", Outcome::Run, Runner::None, "GEOID09 NAD 83 to NAVD 88"},
      {"NGVD 29", "NAVD 88", Outcome::Run, Runner::None, "VERTCON NGVD 29 to NAVD 88"},
      {"NAD 83 (2011)", "NAVD 88", Outcome::Run, Runner::None, "GEOID12A NAD 83 to NAVD 88"},
      // A name no runner knows is refused instead of passing the points unchanged.
      {"NAD 83", "NAD 83 (HARN)", Outcome::UnknownMethod, Runner::None, "nadcon NAD 83 to HARN"},
      // No method: the ellipsoids decide; two unknown datums share the empty one.
      {"NAD 83", "NAD 83 (2011)", Outcome::SameEllipsoid, Runner::None, ""},
      {"Old", "Older", Outcome::SameEllipsoid, Runner::None, ""},
      {"NAD 83", "WGS 84", Outcome::NoTransformation, Runner::None, ""},
  };
  for (const Case& c : cases)
    Check(c, CoordConvert_SELECT_HorizontalTransformation(c.source, c.target));
}

TEST_F(DatumSelectionTest, VerticalMethodsChooseTheirRunnerByTheWholeName) {
  // VERTCON has a runner for each direction, while one geoid runner serves both. A horizontal
  // method such as NADCON is unknown here, unlike the three-dimensional ones, which are accepted
  // with no runner left to start.
  const Case cases[] = {
      {"NGVD 29", "NAVD 88", Outcome::Run, Runner::VertconUp, "VERTCON NGVD 29 to NAVD 88"},
      {"NAVD 88", "NGVD 29", Outcome::Run, Runner::VertconDown, "VERTCON NAVD 88 to NGVD 29"},
      {"NAVD 88", "NAD 83 (2007)", Outcome::Run, Runner::GeoidIntg, "GEOID09 NAVD 88 to NAD 83"},
      {"NAD 83 (2007)", "NAVD 88", Outcome::Run, Runner::GeoidIntg, "GEOID09 NAD 83 to NAVD 88"},
      // Three-dimensional methods: the horizontal transformation carried them out.
      {"NAD 83 (HARN)", "NAD 83 (2007)", Outcome::Run, Runner::None,
       "GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS"},
      {"NAD 83 (2007)", "WGS 84", Outcome::Run, Runner::None,
       "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"},
      {"NAD 83 (2011)", "NAVD 88", Outcome::Run, Runner::GeoidIntg, "GEOID12A NAD 83 to NAVD 88"},
      {"NAVD 88", "NAD 83 (2011)", Outcome::Run, Runner::GeoidIntg, "GEOID12A NAVD 88 to NAD 83"},
      {"NAVD 88", "Local", Outcome::UnknownMethod, Runner::None, "geoid09 NAVD 88 to NAD 83"},
      {"NAD 83", "NAD 27", Outcome::UnknownMethod, Runner::None, "NADCON NAD 83 to NAD 27"},
      // No ellipsoid comparison here.
      {"NAD 83", "NAD 83 (2011)", Outcome::NoTransformation, Runner::None, ""},
  };
  for (const Case& c : cases)
    Check(c, CoordConvert_SELECT_VerticalTransformation(c.source, c.target));
}

// Only pairs that end without a runner are used here, so the test needs no tool installed and can
// compare the points at the end.
TEST_F(DatumSelectionTest, RefusalsAndThePromptSpeakBeforeAnythingRuns) {
  SurveyPoint point;
  point.Name = "P1";
  point.Latitude = 0.7;
  point.Longitude = 2.1;
  // The points are shared state that the run functions work on; the fixture resets them before and
  // after the test.
  ConversionSettings.ConversionPoints = {point};
  const std::string noTransformation =
      "No Datum Transformation|No datum transformation exists for 'NAD 83' to 'WGS 84'.";
  const std::string prompt =
      "Convert Coordiantes Without Datum Transformation?|No datum transformation exists for "
      "'NAD 83' to 'NAD 83 (2011)' but these datums share the same ellipsoid.  The coordiantes "
      "can be converted without a datum transformation but this may introduce errors.  Do you "
      "want to convert the coordinates without applying a datum transformation?";

  // The answer has to be queued before the call, since the question is asked and answered inside
  // it. Yes lets the conversion go on and No stops it, with the same prompt shown both times.
  messages_.QueueAnswer(platform::Answer::Yes);
  EXPECT_TRUE(CoordConvert_RUN_HorizontalTransformation("NAD 83", "NAD 83 (2011)"));
  messages_.QueueAnswer(platform::Answer::No);
  EXPECT_FALSE(CoordConvert_RUN_HorizontalTransformation("NAD 83", "NAD 83 (2011)"));
  // The ellipsoids differ, so there is nothing to ask: the user is told and the call fails, and no
  // answer is queued.
  EXPECT_FALSE(CoordConvert_RUN_HorizontalTransformation("NAD 83", "WGS 84"));
  EXPECT_FALSE(CoordConvert_RUN_HorizontalTransformation("NAD 83", "NAD 83 (HARN)"));
  // A method without a horizontal runner counts as success and shows nothing.
  EXPECT_TRUE(CoordConvert_RUN_HorizontalTransformation("NAD 83", "NAD 83 (2007)"));
  // The pair that led to a question above is refused outright here, because the vertical selection
  // does not compare ellipsoids.
  EXPECT_FALSE(CoordConvert_RUN_VerticalTransformation("NAD 83", "NAD 83 (2011)"));
  EXPECT_FALSE(CoordConvert_RUN_VerticalTransformation("NAVD 88", "Local"));
  EXPECT_TRUE(CoordConvert_RUN_VerticalTransformation("NAD 83 (HARN)", "NAD 83 (2007)"));
  // Eight calls leave six messages, in call order: the two calls that succeed without a runner are
  // silent. The comparison is exact, down to the double spaces.
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                prompt, prompt, noTransformation,
                "Unknown Transformation Method|Unknown horizontal transformation method 'nadcon "
                "NAD 83 to HARN'.",
                "No Datum Transformation|No datum transformation exists for 'NAD 83' to 'NAD 83 "
                "(2011)'.",
                "Unknown Transformation Method|Unknown vertical transformation method 'geoid09 "
                "NAVD 88 to NAD 83'."}));
  // Index 0 is the first prompt and index 2 the first refusal, so a change in the order of the
  // calls above moves these too.
  const auto& shown = messages_.Shown();
  EXPECT_EQ(shown[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(shown[0].icon, platform::Icon::None);
  EXPECT_EQ(shown[2].icon, platform::Icon::Exclamation);
  // Nothing that was refused or agreed to changed a point.
  EXPECT_EQ(ConversionSettings.ConversionPoints, std::vector<SurveyPoint>{point});
}

}  // namespace
}  // namespace marquill
