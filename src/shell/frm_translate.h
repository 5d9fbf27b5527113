#pragma once
// The main translation window.  The user picks an input type, an output type for
// it and an action for the pair, all from the translation catalogue; the window
// proposes the input and output files, shows the filter (.TRN) file the chosen
// translation uses, browses for files, and opens filter files in the text editor.
// At load it restores the translation used last.  Closing it ends the program.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <optional>
#include <string>

#include "platform/file_dialogs.h"
#include "platform/qt/busy_cursor.h"
#include "platform/qt/qt_pick_list.h"
#include "shell/dispatch.h"

namespace marquill {

class frmTextEditor;

class frmTranslate : public QWidget, public TranslateWindow {
  Q_OBJECT

 public:
  explicit frmTranslate(QWidget* owner = nullptr);

  // The window of an interactive start: made, loaded and shown.
  static frmTranslate* Create();

  // --- Controls.
  QTabWidget* tabTranslate;
  QWidget* tabInputPage;
  QWidget* tabOutputPage;
  QWidget* tabActionPage;
  QLabel* lblInputType;
  QComboBox* cmbInputType;
  QLabel* lblInputLocation;
  QLineEdit* txtInputLocation;
  QPushButton* cmdInputBrowse;
  QLabel* lblOutputType;
  QComboBox* cmbOutputType;
  QLabel* lblOutputLocation;
  QLineEdit* txtOutputLocation;
  QPushButton* cmdOutputBrowse;
  QLabel* lblActionType;
  QComboBox* cmbAction;
  QLabel* lblActionLocation;
  QLineEdit* txtActionLocation;
  QPushButton* cmdActionBrowse;
  QCheckBox* chkActionDefault;
  QPushButton* cmdActionNew;
  QPushButton* cmdActionEdit;
  QPushButton* cmdTranslateOK;
  QPushButton* cmdTranslateCancel;
  platform::FileDialog cdlTranslate;

  // The three lists as the engines see them.
  platform::PickList& InputTypeList() { return inputTypes_; }
  platform::PickList& OutputTypeList() { return outputTypes_; }
  platform::PickList& ActionList() { return actions_; }

  // The hourglass while a translation runs; empty for the normal pointer.
  std::optional<platform::qt::BusyCursor> Hourglass;

  // --- Operations.
  // Splits the "|"-joined list into the list, drops empty and repeated entries and
  // selects the first, which runs the list's handler.  The list is not cleared.
  void LOAD_ComboBoxList(const std::string& items, platform::PickList& list);
  void DISABLE_ActionFile();
  // The filter file is named and exists; with "Use as Default" ticked it also
  // becomes the translation's default.  Refusals are reported and give the normal
  // pointer back.
  bool VALIDATE_ConfigFile() override;
  // Opens the output in a read-only viewer owned by this window, when the start-up
  // values ask for it and the file exists.
  void Translate_SHOW_Output(const std::string& output, const std::string& typeLabel) override;
  // A read-only viewer of a report, owned by this window.
  void SHOW_Report(const std::string& path, const std::string& label) override;
  void SET_Hourglass() override;
  void SET_NormalPointer() override;

  // --- Event handlers.
  void Form_Load();
  void Form_Unload(bool& cancel);
  void cmbInputType_Click();
  void cmbOutputType_Click();
  void cmbAction_Click();
  void cmdInputBrowse_Click();
  void cmdOutputBrowse_Click();
  void cmdActionBrowse_Click();
  void cmdActionNew_Click();
  void cmdActionEdit_Click();
  void cmdTranslateOK_Click();
  void cmdTranslateCancel_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Gives every open editor its save question; false when one of them stays open.
  bool CloseEditors();
  void EndProgram();
  void SetLocationGroup(QLabel* label, QLineEdit* box, QPushButton* browse, bool enabled);
  void SetFilterGroup(bool enabled);

  platform::qt::QtPickList inputTypes_;
  platform::qt::QtPickList outputTypes_;
  platform::qt::QtPickList actions_;
  bool ending_ = false;
};

}  // namespace marquill
