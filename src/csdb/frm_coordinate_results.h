#pragma once
// The window that shows the report of a single-point conversion and prints it.
// The conversion opens it modally through the modal-form service, handing it the
// report text, and goes on when the user closes it.

#include <QDialog>
#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

#include "platform/modal_forms.h"

namespace marquill {

class frmCoordinateResults : public QDialog {
  Q_OBJECT

 public:
  explicit frmCoordinateResults(QWidget* owner = nullptr);

  QPlainTextEdit* txtCoordResults;
  QPushButton* cmdCoordResultsPrint;
  QPushButton* cmdCoordResultsOK;

  // Shows the report (Windows-1252, lines separated by CR LF).
  void SET_Report(const std::string& report);

  void cmdCoordResultsOK_Click();
  // Asks once with the print dialog, then prints the report once for every copy
  // chosen, each copy a job of its own; a cancelled dialog prints nothing, and a
  // printer that fails is not reported.
  void cmdCoordResultsPrint_Click();
};

// The report's fixed-pitch font: Courier New 9.75 points where it is installed,
// else its metric twin Liberation Mono.
QFont CoordinateResultsFont();

// Registers the window's opener with the program's modal-form service.
void RegisterCoordinateResultsForm(platform::RegisteredForms& forms);

}  // namespace marquill
