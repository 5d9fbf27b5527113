/*
 * Runs the import and export launchers against a scripted form service and checks that the queued
 * answer comes back both as the return value and in the global FlexDialogAccepted. An answer is
 * queued before each launch.
 */
#include "flex/flex_in_out.h"

#include <gtest/gtest.h>

#include "platform/modal_forms.h"

namespace marquill {
namespace {

TEST(FlexInOutTest, LaunchersOpenTheirFormsWithThePath) {
  platform::ScriptedForms forms;
  platform::ScopedModalForms scope(forms);
  forms.Queue("frmFlexIn", platform::FormAnswer{true, {}});
  EXPECT_TRUE(FlexInOut_SHOW_FlexIn("C:/in put.txt"));
  EXPECT_TRUE(FlexDialogAccepted);
  forms.Queue("frmFlexOut", platform::FormAnswer{false, {}});
  EXPECT_FALSE(FlexInOut_SHOW_FlexOut("out.txt"));
  EXPECT_FALSE(FlexDialogAccepted);
  ASSERT_EQ(forms.ShownForms().size(), 2u);
  EXPECT_EQ(forms.ShownForms()[0].inputs.at("FilePath"), "C:/in put.txt");
  EXPECT_EQ(forms.ShownForms()[1].form, "frmFlexOut");
  EXPECT_TRUE(forms.Unexpected().empty());

  // Without a display (no form service installed) the dialog counts as cancelled.
  platform::CancellingForms none;
  // Takes over from the scripted service, whose own scope is still open, until the test ends.
  platform::ScopedModalForms noDisplay(none);
  EXPECT_FALSE(FlexInOut_SHOW_FlexIn("in.txt"));
}

}  // namespace
}  // namespace marquill
