// The frame the outside-program runners share, as each runner meets it.

#include "geodesy/tools/tool_run.h"

#include <gtest/gtest.h>

#include <functional>

#include "geodesy/tool_fixture.h"
#include "geodesy/tools/egm96.h"
#include "geodesy/tools/geocon.h"
#include "geodesy/tools/geoid.h"
#include "geodesy/tools/htdp.h"
#include "geodesy/tools/vertcon.h"
#include "platform/modal_forms.h"

namespace marquill {
namespace {

// Adds scripted dialogs to the fixture, so a form that a runner opens is recorded in forms_ and
// can be counted.
class ToolRunFrameTest : public test::ToolRunTest {
 protected:
  platform::ScriptedForms forms_;
  // Refers to forms_, so it is declared after it: members are built in this order and destroyed in
  // reverse.
  platform::ScopedModalForms useForms_{forms_};
};

// A direction letter no tool convention knows would turn the angle into NoValue
// degrees in the input file: every runner refuses the point by name before it
// writes a file, starts the program or asks for anything.
TEST_F(ToolRunFrameTest, APointWithAnUnknownDirectionLetterIsRefusedBeforeAnyFileIsWritten) {
  struct Runner {
    const char* folder;
    const char* program;
    const char* title;
    std::function<bool()> run;
  };
  const Runner runners[] = {
      {"NGS/VERTCON", "vertcon", "Vertcon Error", [] { return Vertcon_RUN_Transformation(true); }},
      {"NGS/GEOID", "intg", "Geoid Height Error", [] { return Geoid_RUN_Intg("GEOID09"); }},
      {"NGA/EGM96", "F477", "EGM96 Error", [] { return EGM96_RUN_GeoidHeights(); }},
      {"NGS/GEOCON", "geocon", "GEOCON Error",
       [] {
         return GEOCON_RUN_Transformation("GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS");
       }},
      {"NGS/HTDP", "htdp", "HTDP Error",
       [] {
         return HTDP_RUN_Transformation("HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)");
       }},
  };
  struct Letters {
    const char* latitude;
    const char* longitude;
    const char* message;
  };
  // Rows one and two fail on the latitude, rows three and four on the longitude. The small 'n'
  // shows that letters are matched by case, and '-E' that a sign before a known letter is refused
  // too.
  const Letters letters[] = {
      {"Q", "W", "Point 'P2' has the latitude direction 'Q', which is neither N nor S."},
      {"n", "W", "Point 'P2' has the latitude direction 'n', which is neither N nor S."},
      {"S", "", "Point 'P2' has the longitude direction '', which is neither E nor W."},
      {"N", "-E", "Point 'P2' has the longitude direction '-E', which is neither E nor W."},
  };
  for (const Runner& runner : runners) {
    const std::string folder = Install(runner.folder, runner.program);
    for (const Letters& bad : letters) {
      SCOPED_TRACE(std::string(runner.program) + " " + bad.latitude + "|" + bad.longitude);
      script_.Clear();
      SurveyPoint odd = Point("P2", 39, 78, 10);
      odd.LatitudeDirection = bad.latitude;
      odd.LongitudeDirection = bad.longitude;
      // The good point comes first, so a runner that checked each point only while writing it
      // would already have begun a file for P1.
      Points() = {Point("P1", 38, 77, 10), odd};
      // With both heights set on both points, a missing height can not be what stops a runner.
      for (SurveyPoint& point : Points()) point.EllipsoidHeight = 20;
      const std::vector<SurveyPoint> before = Points();
      EXPECT_FALSE(runner.run());
      ASSERT_EQ(script_.Shown().size(), 1u);
      EXPECT_EQ(script_.Shown()[0].title, runner.title);
      EXPECT_EQ(script_.Shown()[0].text, bad.message);
      EXPECT_EQ(script_.Shown()[0].buttons, platform::Buttons::OK);
      EXPECT_EQ(script_.Shown()[0].icon, platform::Icon::Exclamation);
      EXPECT_EQ(Points(), before);
      EXPECT_EQ(FilesIn(folder), std::vector<std::string>{runner.program});
    }
  }
  // forms_ is not cleared in the loop, so this one check covers all twenty runs.
  EXPECT_TRUE(forms_.ShownForms().empty()) << "no dates asked for";

  // A point the runs do not send keeps whatever letters it has.
  script_.Clear();
  SurveyPoint unsent = Point("P3", 0, 0, 10);
  // Without a latitude the point is not sent, so its 'Q' must not stop the run.
  unsent.Latitude = NoValue;
  unsent.LatitudeDirection = "Q";
  Points() = {Point("P1", 38, 77, 10), unsent};
  EXPECT_TRUE(Vertcon_RUN_Transformation(true));
  EXPECT_TRUE(script_.Shown().empty());
}

}  // namespace
}  // namespace marquill
