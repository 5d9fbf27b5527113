#include "platform/qt/qt_edit_controls.h"

#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

QtTextBox::QtTextBox(QLineEdit* edit) : edit_(edit) {
  if (edit != nullptr) {
    changed_ = QObject::connect(edit, &QLineEdit::textChanged, edit,
                                [this](const QString&) { RunChangeHandler(); });
  }
}

QtTextBox::~QtTextBox() {
  QObject::disconnect(changed_);
}

std::string QtTextBox::Text() const {
  return edit_ ? FromQString(edit_->text()) : std::string();
}

void QtTextBox::SetText(std::string_view text) {
  if (!edit_) return;
  // textChanged runs the handler, and only when the text differs.
  edit_->setText(ToQString(text));
  // A text the program puts in a box shows from its start, as a record's long
  // name must: the widget leaves its caret, and so its view, at the end.
  edit_->setCursorPosition(0);
}

QtCheckBox::QtCheckBox(QCheckBox* box) : box_(box) {
  if (box != nullptr) {
    toggled_ = QObject::connect(box, &QCheckBox::toggled, box, [this](bool) { RunClickHandler(); });
  }
}

QtCheckBox::~QtCheckBox() {
  QObject::disconnect(toggled_);
}

int QtCheckBox::Value() const {
  return box_ && box_->isChecked() ? 1 : 0;
}

void QtCheckBox::SetValue(int value) {
  if (box_) box_->setChecked(value != 0);
}

}  // namespace marquill::platform::qt
