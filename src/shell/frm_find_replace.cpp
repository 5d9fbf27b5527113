#include "shell/frm_find_replace.h"

#include <algorithm>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"
#include "shell/find_replace.h"

namespace marquill {

namespace {

using platform::qt::FromQString;
using platform::qt::MoveTwips;
using platform::qt::PlaceTwips;

// The design's client area is that of the replace layout, 2760 twips high with
// its caption and borders; the find layout is 2160 twips high.
constexpr int kClientWidth = 5550;
constexpr int kReplaceClientHeight = 2385;
constexpr int kReplaceHeight = 2760;
constexpr int kFindHeight = 2160;
constexpr int kFrameHeight = kReplaceHeight - kReplaceClientHeight;

void ReportNotFound() {
  platform::MsgBox("Search String Not Found.", platform::Buttons::OK, platform::Icon::Information);
}

QPushButton* Button(const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  // Enter presses the layout's default button only, not whichever has the focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

frmFindReplace::frmFindReplace(platform::RichTextBox& target, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), target_(target) {
  setFont(platform::qt::DesignFont());
  setWindowTitle("Find/Replace");
  lblFRFind = new QLabel("Find What:", this);
  txtFRFind = new QLineEdit(this);
  lblFRReplace = new QLabel("Replace With:", this);
  txtFRReplace = new QLineEdit(this);
  cmdFRFind = Button("&Find Next", this);
  cmdFRCancel = Button("&Cancel", this);
  cmdFRShowReplace = Button("&Replace...", this);
  cmdFRReplace = Button("&Replace", this);
  cmdFRReplaceAll = Button("Replace &All", this);
  chkFRMatchWord = new QCheckBox("Match whole word only", this);
  chkFRMatchCase = new QCheckBox("Match case", this);

  PlaceTwips(lblFRFind, 120, 240, 1095, 255);
  PlaceTwips(txtFRFind, 1200, 240, 3015, 285);
  PlaceTwips(lblFRReplace, 120, 600, 1215, 255);
  PlaceTwips(txtFRReplace, 1200, 600, 3015, 285);
  PlaceTwips(cmdFRFind, 4320, 195, 1095, 375);
  PlaceTwips(cmdFRCancel, 4320, 720, 1095, 375);
  PlaceTwips(cmdFRShowReplace, 3120, 1200, 1095, 375);
  PlaceTwips(cmdFRReplace, 4320, 1320, 1095, 375);
  PlaceTwips(cmdFRReplaceAll, 4320, 1800, 1095, 375);
  PlaceTwips(chkFRMatchWord, 120, 1560, 2055, 255);
  PlaceTwips(chkFRMatchCase, 120, 1920, 1215, 255);
  platform::qt::FixDesignSize(this, kClientWidth, kReplaceClientHeight);

  QWidget* order[] = {txtFRFind,       txtFRReplace,     cmdFRFind,
                      cmdFRCancel,     cmdFRShowReplace, cmdFRReplace,
                      cmdFRReplaceAll, chkFRMatchWord,   chkFRMatchCase};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(cmdFRFind, &QPushButton::clicked, this, [this] { cmdFRFind_Click(); });
  connect(cmdFRReplace, &QPushButton::clicked, this, [this] { cmdFRReplace_Click(); });
  connect(cmdFRReplaceAll, &QPushButton::clicked, this, [this] { cmdFRReplaceAll_Click(); });
  connect(cmdFRShowReplace, &QPushButton::clicked, this, [this] { cmdFRShowReplace_Click(); });
  connect(cmdFRCancel, &QPushButton::clicked, this, [this] { cmdFRCancel_Click(); });
}

void frmFindReplace::Layout(bool replace) {
  setWindowTitle(replace ? "Replace" : "Find");
  // The design's height for the layout; the width the window was fitted to when
  // it opened stays, or what was moved over to fit would be cut off.
  const int designHeight = (replace ? kReplaceHeight : kFindHeight) - kFrameHeight;
  const QSize design = platform::qt::TwipsSize(kClientWidth, designHeight);
  platform::qt::SetDesignSize(this, kClientWidth, designHeight);
  const QSize was = size();
  setFixedSize(std::max(width(), design.width()), design.height());
  // Grown or shrunk while open (Find switched to Replace), it belongs centred
  // over its owner again at its new height.
  if (isVisible() && size() != was) platform::qt::CentreOverOwner(this);
  MoveTwips(chkFRMatchWord, 120, replace ? 1560 : 960);
  MoveTwips(chkFRMatchCase, 120, replace ? 1920 : 1320);
  if (replace) {
    cmdFRShowReplace->hide();
  } else {
    // In the column of the buttons above it, wherever fitting the window put it.
    MoveTwips(cmdFRShowReplace, 4320, 1200);
    cmdFRShowReplace->move(cmdFRFind->x(), cmdFRShowReplace->y());
    cmdFRShowReplace->show();
    cmdFRShowReplace->setEnabled(true);
  }
  for (QWidget* control :
       std::initializer_list<QWidget*>{lblFRReplace, txtFRReplace, cmdFRReplace, cmdFRReplaceAll}) {
    control->setVisible(replace);
  }
  cmdFRFind->setDefault(!replace);
  cmdFRReplace->setDefault(replace);
  txtFRFind->setFocus();
}

void frmFindReplace::ShowFind() {
  Layout(false);
}

void frmFindReplace::ShowReplace() {
  Layout(true);
}

void frmFindReplace::HideShowReplace() {
  cmdFRShowReplace->setEnabled(false);
}

void frmFindReplace::cmdFRFind_Click() {
  if (TargetType != 1 ||
      !FindReplace_FIND_Next(target_, FromQString(txtFRFind->text()), chkFRMatchCase->isChecked(),
                             chkFRMatchWord->isChecked())) {
    ReportNotFound();
  }
}

void frmFindReplace::cmdFRReplace_Click() {
  if (TargetType != 1 ||
      !FindReplace_REPLACE_Next(target_, FromQString(txtFRReplace->text()),
                                FromQString(txtFRFind->text()), chkFRMatchCase->isChecked(),
                                chkFRMatchWord->isChecked())) {
    ReportNotFound();
  }
}

void frmFindReplace::cmdFRReplaceAll_Click() {
  const std::string find = FromQString(txtFRFind->text());
  const std::string replacement = FromQString(txtFRReplace->text());
  const int count = TargetType == 1 ? FindReplace_REPLACE_All(target_, replacement, find,
                                                              chkFRMatchCase->isChecked(),
                                                              chkFRMatchWord->isChecked())
                                    : 0;
  platform::MsgBox("Replaced '" + find + "' with '" + replacement + "' " +
                       platform::FormatInteger(count) + " time(s).",
                   platform::Buttons::OK, platform::Icon::Information);
}

void frmFindReplace::cmdFRShowReplace_Click() {
  ShowReplace();
}

void frmFindReplace::cmdFRCancel_Click() {
  close();
}

namespace {

frmFindReplace* ShowDialog(platform::RichTextBox& box, QWidget* owner, bool replace) {
  auto* dialog = new frmFindReplace(box, owner);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->SET_Type(1);
  dialog->setModal(false);
  // Shown first, so that it is fitted as it opens with every control it may show;
  // laid out then for what it opens as, it takes that height, centred over its
  // owner at it.
  dialog->show();
  if (replace) {
    dialog->ShowReplace();
  } else {
    dialog->ShowFind();
  }
  return dialog;
}

}  // namespace

frmFindReplace* FindReplace_SHOW_Find(platform::RichTextBox& box, QWidget* owner) {
  return ShowDialog(box, owner, false);
}

frmFindReplace* FindReplace_SHOW_Replace(platform::RichTextBox& box, QWidget* owner) {
  return ShowDialog(box, owner, true);
}

}  // namespace marquill
