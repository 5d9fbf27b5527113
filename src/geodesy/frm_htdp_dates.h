#pragma once
// The reference-date dialog of the HTDP transformation: the dates of the input
// and of the output coordinates.  One instance for the program run, made on
// first use and hidden, never closed, so its pickers keep the last dates chosen
// for the next HTDP run.

#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/modal_forms.h"

namespace marquill {

class frmHTDPDates : public QDialog {
  Q_OBJECT

 public:
  explicit frmHTDPDates(QWidget* owner = nullptr);

  QLabel* lblHTDPDateIn;
  QDateEdit* dtpHTDPIn;
  QLabel* lblHTDPDateOut;
  QDateEdit* dtpHTDPOut;
  QPushButton* cmdHTDPOK;
  QPushButton* cmdHTDPCancel;

  QDate DateIn;
  QDate DateOut;
  bool Cancelled = true;

  void Form_Load();
  void cmdHTDPOK_Click();
  void cmdHTDPCancel_Click();

  // Shows the dialog modally and gives its answer: accepted after OK, with the
  // two dates as HTDP takes them ("m,d,yyyy").
  platform::FormAnswer ShowDates();
};

// The program's one instance, made on first use.
frmHTDPDates& HTDPDates();

// Registers the dialog's opener under the name the HTDP run asks for.
void RegisterHTDPDatesForm(platform::RegisteredForms& forms);

}  // namespace marquill
