/*
 * Carries an editor engine's requests to Qt widgets and turns Qt's focus and close events into the
 * form events the editors handle. The view looks a control up by its object name at each request,
 * so the names given by the Design functions are the link between engine and widget. Focus
 * handlers run from event filters installed on the widget. Cancel, Escape and the close box meet
 * in EditorDialog's closeEvent, which lets Form_Unload refuse; CloseAccepted goes round that
 * question.
 */
#include "csdb/frm_editor_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>

#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"

namespace marquill {

namespace {

using platform::qt::PlaceTwips;

// A child of the widget it watches, so it is destroyed with it and needs no other owner. It
// answers false throughout, so the widget still handles its own focus event.
class FocusFilter : public QObject {
 public:
  FocusFilter(QWidget* widget, QEvent::Type type, std::function<void()> handler)
      : QObject(widget), widget_(widget), type_(type), handler_(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != type_) return false;
    // The focus that goes into a drop-down or another window and comes back from
    // it never left the form's control: a list refilled as it came back from its
    // own drop-down would lose the entry just clicked there.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (type_ == QEvent::FocusOut) {
      // The focus goes to another control of the form, not to a box the form
      // (or something else) put up, nor into the widget's own parts.
      QWidget* next = QApplication::focusWidget();
      // Qt has already moved the application's focus widget on when FocusOut arrives, so this is
      // the control taking the focus; it is null when no widget of the program takes it.
      QWidget* form = widget_->window();
      if (next == nullptr || next->window() != form || widget_->isAncestorOf(next)) return false;
    }
    (void)watched;
    handler_();
    return false;
  }

 private:
  QWidget* widget_;
  QEvent::Type type_;
  std::function<void()> handler_;
};

}  // namespace

QWidget* QtEditorView::Find(std::string_view control) const {
  return form_->findChild<QWidget*>(platform::qt::ToQString(control));
}

void QtEditorView::SetFocus(std::string_view control) {
  QWidget* widget = Find(control);
  if (widget == nullptr) return;
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

void QtEditorView::SetEnabled(std::string_view control, bool enabled) {
  if (QWidget* widget = Find(control)) widget->setEnabled(enabled);
}

// The callback comes after the widget's own change, as a form that places the control relies on
// its being visible by then.
void QtEditorView::SetVisible(std::string_view control, bool visible) {
  if (QWidget* widget = Find(control)) widget->setVisible(visible);
  if (onVisible) onVisible(control, visible);
}

void QtEditorView::GridChanged(std::string_view) {
  if (onGridChanged) onGridChanged();
}

void OnLostFocus(QWidget* widget, std::function<void()> handler) {
  widget->installEventFilter(new FocusFilter(widget, QEvent::FocusOut, std::move(handler)));
}

void OnGotFocus(QWidget* widget, std::function<void()> handler) {
  widget->installEventFilter(new FocusFilter(widget, QEvent::FocusIn, std::move(handler)));
}

QLabel* DesignLabel(QWidget* parent, const char* caption, int left, int top, int width,
                    int height) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  PlaceTwips(label, left, top, width, height);
  return label;
}

QLineEdit* DesignTextBox(QWidget* parent, const char* name, int left, int top, int width,
                         int height) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  PlaceTwips(box, left, top, width, height);
  return box;
}

QComboBox* DesignComboBox(QWidget* parent, const char* name, int left, int top, int width,
                          bool typed) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(typed);
  // What is typed stays a text; only the list's own items are chosen.
  if (typed) combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCurrentIndex(-1);
  PlaceTwips(combo, left, top, width, 315);
  return combo;
}

QCheckBox* DesignCheckBox(QWidget* parent, const char* name, const char* caption, int left, int top,
                          int width) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(name);
  PlaceTwips(box, left, top, width, 255);
  return box;
}

QPushButton* DesignButton(QWidget* parent, const char* name, const char* caption, int left, int top,
                          int width, int height) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box would
  // then press one of them.
  button->setAutoDefault(false);
  PlaceTwips(button, left, top, width, height);
  return button;
}

EditorDialog::EditorDialog(QWidget* owner, const char* caption, int width, int height)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
  setFont(platform::qt::DesignFont());
  setWindowTitle(QString::fromUtf8(caption));
  platform::qt::FixDesignSize(this, width, height);
  setModal(true);
}

void EditorDialog::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  bool cancel = false;
  Form_Unload(cancel);
  if (cancel) {
    event->ignore();
    return;
  }
  event->accept();
  // The base class's reject is called by name because the override calls close, which would lead
  // back here. It sets the result to Rejected and ends exec.
  QDialog::reject();
}

// Escape arrives here; going through close puts it to the same Form_Unload question as the close
// box.
void EditorDialog::reject() {
  close();
}

void EditorDialog::CloseAccepted() {
  // The flag lets a close event sent during accept pass without asking Form_Unload. It is cleared
  // afterwards, so that a later close asks again.
  closing_ = true;
  accept();
  closing_ = false;
}

}  // namespace marquill
