/*
 * Plays a user on the HTDP dates dialog, first by itself and then through a whole
 * HTDP_RUN_Transformation. An action is put on the event queue before the call that shows the
 * dialog, because that call returns only once the dialog is answered. The checks cover the layout,
 * the dates kept from one OK to the next showing, and the two ways of cancelling, which must leave
 * points and folder as they were even after an earlier OK.
 */
#include "geodesy/frm_htdp_dates.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "geodesy/tool_fixture.h"
#include "geodesy/tools/htdp.h"

namespace marquill {
namespace {

// Plays the user once the dialog is up.
void WhenShown(frmHTDPDates& form, std::function<void()> act) {
  // A zero timer fires when the event loop next runs, which here is inside the modal showing, so
  // this has to be called before the form is shown. With the form as context object, Qt drops the
  // action if the form is destroyed first.
  QTimer::singleShot(0, &form, std::move(act));
}

TEST(frmHTDPDatesTest, CaptionsAndPickersAsDesigned) {
  frmHTDPDates form;
  EXPECT_EQ(form.windowTitle(), "HTDP Reference Dates");
  EXPECT_EQ(form.lblHTDPDateIn->text(), "Reference Date for Input:");
  EXPECT_EQ(form.lblHTDPDateOut->text(), "Reference Date for Output:");
  EXPECT_EQ(form.cmdHTDPOK->text(), "&OK");
  EXPECT_EQ(form.cmdHTDPCancel->text(), "&Cancel");
  // Fitted to the platform's font as it opens.
  form.show();
  EXPECT_LT(form.lblHTDPDateOut->geometry().right(), form.dtpHTDPOut->x()) << "no overlap";
  EXPECT_LE(form.dtpHTDPOut->geometry().right(), form.width());
  // OK and Cancel a row centred under the dates (57 px each side at the
  // design's 275 px), 15 px apart, however wide the labels made the window.
  const int left = form.cmdHTDPOK->x();
  // QRect::right() is x + width - 1, so the extra 1 is taken off to get the true gap in pixels.
  const int right = form.width() - form.cmdHTDPCancel->geometry().right() - 1;
  EXPECT_LE(std::abs(left - right), 1) << left << " px left of OK, " << right << " right of Cancel";
  EXPECT_EQ(form.cmdHTDPCancel->x() - form.cmdHTDPOK->geometry().right() - 1, 15);
  EXPECT_EQ(form.cmdHTDPCancel->y(), form.cmdHTDPOK->y());
  form.hide();
  for (QDateEdit* picker : {form.dtpHTDPIn, form.dtpHTDPOut}) {
    EXPECT_EQ(picker->date(), QDate(2014, 1, 8));
    EXPECT_TRUE(picker->calendarPopup());
  }
}

TEST(frmHTDPDatesTest, OkKeepsTheDatesForTheNextShowingAndTheFrameCancelsAfterIt) {
  frmHTDPDates form;
  WhenShown(form, [&form] {
    form.dtpHTDPIn->setDate(QDate(2010, 1, 1));
    form.dtpHTDPOut->setDate(QDate(2014, 12, 31));
    form.cmdHTDPOK->click();
  });
  platform::FormAnswer answer = form.ShowDates();
  EXPECT_TRUE(answer.accepted);
  EXPECT_EQ(answer.fields[kHTDPDateInField], "1,1,2010");
  EXPECT_EQ(answer.fields[kHTDPDateOutField], "12,31,2014");
  EXPECT_FALSE(form.isVisible());

  QDate shownIn;
  WhenShown(form, [&] {
    shownIn = form.dtpHTDPIn->date();
    form.close();  // the window frame's close box
  });
  answer = form.ShowDates();
  EXPECT_EQ(shownIn, QDate(2010, 1, 1));
  EXPECT_FALSE(answer.accepted);
  EXPECT_TRUE(form.Cancelled);
  EXPECT_TRUE(answer.fields.empty());
  EXPECT_EQ(form.DateIn, QDate(2010, 1, 1)) << "the last OK's dates stay";
}

class frmHTDPDatesRunTest : public test::ToolRunTest {
 protected:
  platform::RegisteredForms forms_;
  // Declared after forms_, which it refers to, so that it is destroyed first.
  platform::ScopedModalForms use_{forms_};
};

TEST_F(frmHTDPDatesRunTest, CancelAndTheFrameAbortTheRunAlsoAfterAnOk) {
  RegisterHTDPDatesForm(forms_);
  const std::string folder = Install("NGS/HTDP", "htdp");
  SurveyPoint point = Point("A", 38, 77);
  point.EllipsoidHeight = 10;
  Points() = {point};
  // The run shows this same form, so actions queued on it reach the dialog that the run waits for.
  frmHTDPDates& form = HTDPDates();

  WhenShown(form, [&form] {
    form.dtpHTDPIn->setDate(QDate(2010, 1, 1));
    form.cmdHTDPOK->click();
  });
  ASSERT_TRUE(HTDP_RUN_Transformation("HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"));
  // The first 27 characters end just after the input date. The output date was left at the
  // picker's default and is not compared.
  EXPECT_EQ(test::ReadBytes(platform::JoinPath(folder, "htdp.con")).substr(0, 27),
            "\n4\nhtdp.out\n1\n9\n1\n1,1,2010\n");
  // The points as the accepted run moved them are what both cancelled runs must preserve.
  const std::vector<SurveyPoint> after = Points();

  for (const char* how : {"cancel", "frame"}) {
    SCOPED_TRACE(how);
    script_.Clear();
    // The accepted run leaves its work files behind, so they are cleared here; otherwise the check
    // for no written file would find the old ones.
    for (const std::string& name : FilesIn(folder)) {
      if (name != "htdp") std::filesystem::remove(platform::JoinPath(folder, name));
    }
    WhenShown(form, [&form, how] {
      if (std::string(how) == "cancel") {
        form.cmdHTDPCancel->click();
      } else {
        form.close();
      }
    });
    EXPECT_FALSE(HTDP_RUN_Transformation("HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"));
    ASSERT_EQ(script_.Shown().size(), 1u);
    EXPECT_EQ(script_.Shown()[0].title, "HTDP Aborted");
    EXPECT_EQ(script_.Shown()[0].text, "HTDP Transformation aborted.");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"htdp"}) << "no file written";
    EXPECT_EQ(Points(), after);
  }
}

}  // namespace
}  // namespace marquill
