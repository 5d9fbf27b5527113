#pragma once
// What the three database editor forms share on the Qt side: the view an editor
// engine moves (focus, enabled, visible) over the form's widgets found by their
// design names, the LostFocus and GotFocus events of the design, and the making
// of named controls.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "csdb/record_editor.h"

namespace marquill {

class QtEditorView : public EditorView {
 public:
  explicit QtEditorView(QWidget* form) : form_(form) {}
  // Focus to a text box selects its whole text, so that a refused number can be
  // typed over.
  void SetFocus(std::string_view control) override;
  void SetEnabled(std::string_view control, bool enabled) override;
  void SetVisible(std::string_view control, bool visible) override;
  void GridChanged(std::string_view grid) override;

  // Called after a control was shown or hidden, and after a grid changed.
  std::function<void(std::string_view control, bool visible)> onVisible;
  std::function<void()> onGridChanged;

  QWidget* Find(std::string_view control) const;

 private:
  QWidget* form_;
};

// Runs `handler` when the widget loses the focus to another control of its form
// (not to a message box, another window or a drop-down).
void OnLostFocus(QWidget* widget, std::function<void()> handler);
// Runs `handler` when the widget takes the focus (not back from a drop-down, its
// own or another, nor as its window is made active again).
void OnGotFocus(QWidget* widget, std::function<void()> handler);

// Controls named as the design names them, placed in twips.
QLabel* DesignLabel(QWidget* parent, const char* caption, int left, int top, int width,
                    int height = 255);
QLineEdit* DesignTextBox(QWidget* parent, const char* name, int left, int top, int width,
                         int height = 285);
// A drop-down list the user picks from, or (`typed`) may type into.
QComboBox* DesignComboBox(QWidget* parent, const char* name, int left, int top, int width,
                          bool typed = false);
QCheckBox* DesignCheckBox(QWidget* parent, const char* name, const char* caption, int left, int top,
                          int width);
QPushButton* DesignButton(QWidget* parent, const char* name, const char* caption, int left, int top,
                          int width = 1095, int height = 375);

// The editor forms' common frame: a fixed dialog without minimise and maximise
// buttons, whose Escape closes it as the close box does.
class EditorDialog : public QDialog {
 public:
  EditorDialog(QWidget* owner, const char* caption, int width, int height);

  // Form_Unload: `cancel` keeps the form open.
  virtual void Form_Unload(bool& cancel) = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  // OK: closes without the closing question.
  void CloseAccepted();

 private:
  bool closing_ = false;
};

}  // namespace marquill
