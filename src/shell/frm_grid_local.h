#pragma once
// The two dialogs of the grid/local translation: "Grid to Local" asks how the
// combined factor is found, "Local to Grid" for the datum, the zone and the
// combined factor.  Each OK runs the job through Local.EXE and closes the dialog
// once it ran; neither has a Cancel, and the close box runs nothing.
//
// Engines open them by name through platform/modal_forms.h ("frmGrid2Local" with
// InputFile and OutputFile; "frmLocal2Grid" also with SelectedDatum,
// SelectedZone and CombinedFactor); the answer is accepted when a job ran.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "platform/modal_forms.h"
#include "platform/qt/qt_pick_list.h"

namespace marquill {

// Registers both dialogs with the program's form service.
void RegisterGridLocalForms(platform::RegisteredForms& forms);

class frmGrid2Local : public QDialog {
  Q_OBJECT

 public:
  explicit frmGrid2Local(QWidget* owner = nullptr);

  // --- Controls, in tab order.
  QLabel* Label1;
  QRadioButton* optAllXYZ;
  QRadioButton* optUserDefined;
  QLineEdit* txtUserDefined;
  QRadioButton* optPointNumber;
  QLineEdit* txtPointNumber;
  QPushButton* cmdOK;

  // --- State.
  std::string InputFile;
  std::string OutputFile;

  void ShowForm(const std::string& input, const std::string& output);

  // --- Event handlers.
  void Form_Load();
  void optAllXYZ_Click();
  void optUserDefined_Click();
  void optPointNumber_Click();
  void cmdOK_Click();
};

class frmLocal2Grid : public QDialog {
  Q_OBJECT

 public:
  explicit frmLocal2Grid(QWidget* owner = nullptr);

  // --- Controls, in tab order.
  QLabel* lblHorDatum;
  QComboBox* cmbHorDatum;
  QLabel* lblZone;
  QComboBox* cmbZones;
  QLabel* Label1;
  QLineEdit* txtCombinedFactor;
  QPushButton* cmdOK;

  // The two lists as the engines see them.
  platform::PickList& HorDatumList() { return datums_; }
  platform::PickList& ZonesList() { return zones_; }

  // --- State: what the job is given.
  std::string SelectedDatum;  // the datum year
  std::string SelectedZone;   // the zone number, four digits at least
  std::string CombinedFactor;
  std::string InputFile;
  std::string OutputFile;

  // Stores the values and fills the lists, selecting the datum and the zone by
  // their numbers.
  void ShowForm(const std::string& datum, const std::string& zone, const std::string& factor,
                const std::string& input, const std::string& output);

  // --- Event handlers.
  void cmbHorDatum_Click();
  void cmbHorDatum_KeyDown(int keyCode);
  void cmbZones_Click();
  void cmbZones_KeyDown(int keyCode);
  void txtCombinedFactor_Change();
  void cmdOK_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  platform::qt::QtPickList datums_;
  platform::qt::QtPickList zones_;
};

}  // namespace marquill
