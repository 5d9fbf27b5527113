/*
 * Presents a form's combo box as a pick list, and keeps the selection and the edit field from
 * changing as a side effect of edits to the list. The combo box is held by a QPointer, so once the
 * form destroys it the methods find null and return empty values or do nothing. Item numbers are
 * kept in the combo's own items under Qt::UserRole.
 */
#include "platform/qt/qt_pick_list.h"

#include <QAbstractItemView>
#include <QVariant>

#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {

QtPickList::QtPickList(QComboBox* combo, bool sorted)
    : combo_(combo), sorted_(sorted), parentMeasure_(combo) {
  if (combo != nullptr) {
    // Qt sends activated for a user's choice only, so setCurrentIndex in the methods below does
    // not run the handler through this connection.
    activated_ = QObject::connect(combo, &QComboBox::activated, combo,
                                  [this](int) { RunSelectionHandler(); });
  }
}

// The combo box may outlive this object, and the connected lambda holds a bare this.
QtPickList::~QtPickList() { QObject::disconnect(activated_); }

int QtPickList::ListCount() const { return combo_ ? combo_->count() : 0; }

std::string QtPickList::List(int index) const {
  return Valid(index) ? FromQString(combo_->itemText(index)) : std::string();
}

std::int32_t QtPickList::ItemData(int index) const {
  return Valid(index) ? combo_->itemData(index, Qt::UserRole).toInt() : 0;
}

void QtPickList::SetItemData(int index, std::int32_t itemNumber) {
  if (Valid(index)) {
    combo_->setItemData(index, QVariant(static_cast<qint32>(itemNumber)), Qt::UserRole);
  }
}

void QtPickList::InsertItem(int index, std::string_view text) {
  if (!combo_) return;
  const int before = combo_->currentIndex();
  // Read before the insert, since selecting the new item would overwrite what was typed.
  const QString typed = combo_->currentText();
  combo_->insertItem(index, ToQString(text), QVariant(static_cast<qint32>(0)));
  // A combo box selects the first item put into it; a pick list selects nothing
  // until someone chooses.
  if (before == -1 && combo_->currentIndex() != -1) {
    combo_->setCurrentIndex(-1);
    if (combo_->isEditable()) combo_->setEditText(typed);
  }
}

void QtPickList::RemoveItem(int index) {
  if (!Valid(index)) return;
  const int selected = combo_->currentIndex();
  combo_->removeItem(index);
  // Qt selects a neighbour when the current item goes; here nothing stays selected. Removing item
  // 0 while item 2 is selected leaves the same item selected, now as 1.
  if (selected == index) SelectIndex(-1);
}

void QtPickList::Clear() {
  if (!combo_) return;
  combo_->clear();
  if (combo_->isEditable()) combo_->clearEditText();
}

bool QtPickList::Editable() const { return combo_ && combo_->isEditable(); }

int QtPickList::ListIndex() const { return combo_ ? combo_->currentIndex() : -1; }

std::string QtPickList::Text() const {
  return combo_ ? FromQString(combo_->currentText()) : std::string();
}

void QtPickList::SelectIndex(int index) {
  if (!combo_) return;
  combo_->setCurrentIndex(index);
  if (index == -1 && combo_->isEditable()) combo_->clearEditText();
}

void QtPickList::ShowTypedText(std::string_view text) {
  if (!combo_) return;
  // Deselecting empties the edit field, so it must come before the text is set.
  combo_->setCurrentIndex(-1);
  combo_->setEditText(ToQString(text));
}

int QtPickList::WidthPixels() const { return combo_ ? combo_->width() : 0; }

int QtPickList::DropDownWidthPixels() const {
  return combo_ ? combo_->view()->minimumWidth() : 0;
}

void QtPickList::SetDropDownWidthPixels(int pixels) {
  if (combo_) combo_->view()->setMinimumWidth(pixels);
}

const TextMeasure& QtPickList::ParentMeasure() const {
  // Looked up each time: a form may place the combo box after binding it.
  const QWidget* window = combo_ ? combo_->parentWidget() : nullptr;
  // The returned reference is to this one member, so the next call changes what an earlier caller
  // holds.
  parentMeasure_ = QtTextMeasure(window != nullptr ? window : combo_.data());
  return parentMeasure_;
}

}  // namespace marquill::platform::qt
