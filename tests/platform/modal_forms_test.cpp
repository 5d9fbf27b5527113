/*
 * Opens forms by name through ShowModalForm and checks the answer with nothing installed, with a
 * table of callbacks, and with a queue of scripted answers. A ScopedModalForms object decides
 * which of the last two replies.
 */
#include "platform/modal_forms.h"

#include <gtest/gtest.h>

namespace marquill::platform {
namespace {

TEST(ModalForms, WithoutADisplayEveryFormCountsAsCancelled) {
  FormAnswer answer = ShowModalForm("frmHTDPDates", {{"DateIn", "1,1,2010"}});
  EXPECT_FALSE(answer.accepted);
  EXPECT_TRUE(answer.fields.empty());
}

TEST(ModalForms, RegisteredFormsOpenByNameAndUnknownOnesCancel) {
  RegisteredForms forms;
  forms.Register("frmKMLOut", [](const FormFields& inputs) {
    return FormAnswer{true, {{"FilePath", inputs.at("FilePath") + ".kml"}}};
  });
  ScopedModalForms use(forms);
  FormAnswer shown = ShowModalForm("frmKMLOut", {{"FilePath", "a"}});
  EXPECT_TRUE(shown.accepted);
  EXPECT_EQ(shown.fields.at("FilePath"), "a.kml");
  EXPECT_FALSE(ShowModalForm("frmFlexIn").accepted);
}

TEST(ModalForms, ScriptedFormsAnswerInOrderAndListWhatWasNotQueued) {
  ScriptedForms script;
  int played = 0;
  script.Queue("frmA", FormAnswer{true, {{"x", "1"}}});
  // The callback returns a cancelled answer, which looks like the one an unknown form gets, so the
  // counter is what proves that the queued entry was played.
  script.Queue("frmB", [&played](const FormFields&) {
    ++played;
    return FormAnswer{};
  });
  ScopedModalForms use(script);
  EXPECT_TRUE(ShowModalForm("frmA").accepted);
  // A name that does not match the head of the queue cancels and is listed as unexpected without
  // using up the entry, so frmB is still there for the next call.
  EXPECT_FALSE(ShowModalForm("frmC").accepted);  // frmB was next
  EXPECT_FALSE(ShowModalForm("frmB").accepted);
  EXPECT_EQ(played, 1);
  EXPECT_EQ(script.PendingAnswers(), 0u);
  ASSERT_EQ(script.Unexpected().size(), 1u);
  EXPECT_EQ(script.Unexpected()[0], "frmC");
  EXPECT_EQ(script.ShownForms().size(), 3u);
}

}  // namespace
}  // namespace marquill::platform
