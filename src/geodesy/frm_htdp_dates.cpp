#include "geodesy/frm_htdp_dates.h"

#include "geodesy/tools/htdp.h"
#include "platform/qt/form_design.h"

namespace marquill {

namespace {

using platform::qt::PlaceTwips;

// The dates both pickers start with.
const QDate kStartDate(2014, 1, 8);

QDateEdit* DatePicker(QWidget* parent) {
  auto* picker = new QDateEdit(kStartDate, parent);
  picker->setCalendarPopup(true);
  // Numbers only, so the dialog reads the same in every locale.
  picker->setDisplayFormat("M/d/yyyy");
  return picker;
}

}  // namespace

frmHTDPDates::frmHTDPDates(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setFont(platform::qt::DesignFont());
  setWindowTitle("HTDP Reference Dates");
  setModal(true);
  lblHTDPDateIn = new QLabel("Reference Date for Input:", this);
  dtpHTDPIn = DatePicker(this);
  lblHTDPDateOut = new QLabel("Reference Date for Output:", this);
  dtpHTDPOut = DatePicker(this);
  cmdHTDPOK = new QPushButton("&OK", this);
  cmdHTDPCancel = new QPushButton("&Cancel", this);
  cmdHTDPOK->setDefault(true);
  // Named as the design names them, so that whatever looks a control up finds it.
  lblHTDPDateIn->setObjectName("lblHTDPDateIn");
  dtpHTDPIn->setObjectName("dtpHTDPIn");
  lblHTDPDateOut->setObjectName("lblHTDPDateOut");
  dtpHTDPOut->setObjectName("dtpHTDPOut");
  cmdHTDPOK->setObjectName("cmdHTDPOK");
  cmdHTDPCancel->setObjectName("cmdHTDPCancel");

  PlaceTwips(lblHTDPDateIn, 120, 180, 2055, 255);
  PlaceTwips(dtpHTDPIn, 2280, 120, 1695, 315);
  PlaceTwips(lblHTDPDateOut, 120, 600, 2055, 255);
  PlaceTwips(dtpHTDPOut, 2280, 540, 1695, 315);
  // OK and Cancel centred under the two rows, as a row apart from the pickers'
  // column, so that they stay centred when the window widens.
  PlaceTwips(cmdHTDPOK, 855, 1080, 1095, 375);
  PlaceTwips(cmdHTDPCancel, 2175, 1080, 1095, 375);
  // A platform font wider than the design's widens the labels; the window
  // fitting moves the pickers over as it opens.
  platform::qt::FixDesignSize(this, 4125, 1620);

  connect(cmdHTDPOK, &QPushButton::clicked, this, [this] { cmdHTDPOK_Click(); });
  connect(cmdHTDPCancel, &QPushButton::clicked, this, [this] { cmdHTDPCancel_Click(); });
}

void frmHTDPDates::Form_Load() {
  // At every showing: closing by the window frame counts as Cancel, also after
  // an earlier OK.
  Cancelled = true;
}

void frmHTDPDates::cmdHTDPOK_Click() {
  DateIn = dtpHTDPIn->date();
  DateOut = dtpHTDPOut->date();
  Cancelled = false;
  hide();
}

void frmHTDPDates::cmdHTDPCancel_Click() {
  Cancelled = true;
  hide();
}

platform::FormAnswer frmHTDPDates::ShowDates() {
  Form_Load();
  exec();
  platform::FormAnswer answer;
  answer.accepted = !Cancelled;
  if (answer.accepted) {
    answer.fields[kHTDPDateInField] = HTDP_FORMAT_Date(DateIn.year(), DateIn.month(), DateIn.day());
    answer.fields[kHTDPDateOutField] =
        HTDP_FORMAT_Date(DateOut.year(), DateOut.month(), DateOut.day());
  }
  return answer;
}

frmHTDPDates& HTDPDates() {
  // Lives as long as the program: its pickers keep the dates between runs.
  static frmHTDPDates* form = new frmHTDPDates();
  return *form;
}

void RegisterHTDPDatesForm(platform::RegisteredForms& forms) {
  forms.Register(kHTDPDatesForm,
                 [](const platform::FormFields&) { return HTDPDates().ShowDates(); });
}

}  // namespace marquill
