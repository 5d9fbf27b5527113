#pragma once
// A pick list over a QComboBox of a form.  The form keeps the combo box; this
// object is its PickList for the engines.  The user's choice (the combo's
// "activated") runs the selection handler, as a choice made by code does.

#include <QComboBox>
#include <QMetaObject>
#include <QPointer>

#include "platform/pick_list.h"
#include "platform/qt/qt_text_measure.h"

namespace marquill::platform::qt {

class QtPickList : public PickList {
 public:
  // `sorted`: the list sorts what is added, as the form's design says of it.
  explicit QtPickList(QComboBox* combo, bool sorted = false);
  ~QtPickList() override;
  QtPickList(const QtPickList&) = delete;
  QtPickList& operator=(const QtPickList&) = delete;

  int ListCount() const override;
  std::string List(int index) const override;
  std::int32_t ItemData(int index) const override;
  void SetItemData(int index, std::int32_t itemNumber) override;
  void RemoveItem(int index) override;
  void Clear() override;
  bool Sorted() const override { return sorted_; }
  bool Editable() const override;
  int ListIndex() const override;
  std::string Text() const override;
  int WidthPixels() const override;
  int DropDownWidthPixels() const override;
  void SetDropDownWidthPixels(int pixels) override;
  // The font of the combo's parent window (of the combo itself when it has none).
  const TextMeasure& ParentMeasure() const override;

  QComboBox* Combo() const { return combo_; }

 protected:
  void InsertItem(int index, std::string_view text) override;
  void SelectIndex(int index) override;
  void ShowTypedText(std::string_view text) override;

 private:
  bool Valid(int index) const { return index >= 0 && index < ListCount(); }

  QPointer<QComboBox> combo_;
  bool sorted_;
  QMetaObject::Connection activated_;
  mutable QtTextMeasure parentMeasure_;
};

}  // namespace marquill::platform::qt
