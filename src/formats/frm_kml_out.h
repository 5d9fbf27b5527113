#pragma once
// The options dialog of the KML export.  It is made afresh for every showing, so
// each opening starts from the loaded states, and it stays open after a failed
// export with the user's choices, so that OK can try again.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

#include "platform/modal_forms.h"

namespace marquill {

class frmKMLOut : public QDialog {
  Q_OBJECT

 public:
  explicit frmKMLOut(QWidget* owner = nullptr);

  QLabel* lblKMLOutFileDesc;
  QPlainTextEdit* txtKMLOutFileDesc;
  QCheckBox* chkKMLOutElev;
  QLabel* lblKMLOutElev;
  QComboBox* cmbKMLOutElev;
  QCheckBox* chkKMLOutAttributes;
  QCheckBox* chkKMLOutChains;
  QCheckBox* chkKMLOutFolders;
  QCheckBox* chkKMLOutTransform;
  QPushButton* cmdKMLOutTransform;
  QLabel* lblKMLOutGeoid;
  QComboBox* cmbKMLOutGeoid;
  QPushButton* cmdKMLOutOK;
  QPushButton* cmdKMLOutCancel;

  // The KML file to write, handed over by KML_SHOW_KMLOut.
  std::string FilePath;

  void Form_Load();
  void chkKMLOutElev_Click();
  void chkKMLOutTransform_Click();
  void cmdKMLOutTransform_Click();
  void cmdKMLOutOK_Click();
  void cmdKMLOutCancel_Click();

 protected:
  // Esc presses Cancel.
  void reject() override;
};

// Registers the dialog's opener under the name KML_SHOW_KMLOut asks for.
void RegisterKMLOutForm(platform::RegisteredForms& forms);

}  // namespace marquill
