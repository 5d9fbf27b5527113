#pragma once
// Text and check boxes over a form's QLineEdit and QCheckBox.  The form keeps the
// widgets; these objects are their boxes for the engines.  A change of the widget,
// typed or set by code, runs the handler.

#include <QCheckBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

#include "platform/edit_controls.h"

namespace marquill::platform::qt {

class QtTextBox : public TextBox {
 public:
  explicit QtTextBox(QLineEdit* edit);
  ~QtTextBox() override;
  QtTextBox(const QtTextBox&) = delete;
  QtTextBox& operator=(const QtTextBox&) = delete;

  std::string Text() const override;
  void SetText(std::string_view text) override;

 private:
  QPointer<QLineEdit> edit_;
  QMetaObject::Connection changed_;
};

class QtCheckBox : public CheckBox {
 public:
  explicit QtCheckBox(QCheckBox* box);
  ~QtCheckBox() override;
  QtCheckBox(const QtCheckBox&) = delete;
  QtCheckBox& operator=(const QtCheckBox&) = delete;

  int Value() const override;
  void SetValue(int value) override;

 private:
  QPointer<QCheckBox> box_;
  QMetaObject::Connection toggled_;
};

}  // namespace marquill::platform::qt
