#pragma once
// The find and replace dialog of a viewer or editor window.  Each dialog is bound
// to the text box of the window that opened it, and is owned by that window: it
// closes with it and never reaches the box of another window.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/rich_text_box.h"

namespace marquill {

class frmFindReplace : public QDialog {
  Q_OBJECT

 public:
  // A dialog for the box; `owner` is the box's window.
  frmFindReplace(platform::RichTextBox& target, QWidget* owner);

  QLabel* lblFRFind;
  QLineEdit* txtFRFind;
  QLabel* lblFRReplace;
  QLineEdit* txtFRReplace;
  QPushButton* cmdFRFind;
  QPushButton* cmdFRCancel;
  QPushButton* cmdFRShowReplace;
  QPushButton* cmdFRReplace;
  QPushButton* cmdFRReplaceAll;
  QCheckBox* chkFRMatchWord;
  QCheckBox* chkFRMatchCase;

  // 1: the target is a rich text box, the only kind there is; with any other
  // value the buttons search nothing.
  int TargetType = 0;

  void SET_Type(int type) { TargetType = type; }
  void ShowFind();
  void ShowReplace();
  // Disables "&Replace...", for a window whose text may not be changed.
  void HideShowReplace();

  void cmdFRFind_Click();
  void cmdFRReplace_Click();
  void cmdFRReplaceAll_Click();
  void cmdFRShowReplace_Click();
  void cmdFRCancel_Click();

 private:
  void Layout(bool replace);

  platform::RichTextBox& target_;
};

// A new dialog for the box, shown modeless over `owner` (the box's window) in the
// find or the replace layout; it is deleted when closed.
frmFindReplace* FindReplace_SHOW_Find(platform::RichTextBox& box, QWidget* owner);
frmFindReplace* FindReplace_SHOW_Replace(platform::RichTextBox& box, QWidget* owner);

}  // namespace marquill
