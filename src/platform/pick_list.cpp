/*
 * Fills a pick list and moves its selection, with an in-memory list as one implementation. Both
 * AddItem forms settle on a position within the list before calling InsertItem, so MemoryPickList
 * inserts there without a check. SetListIndex changes the selection first and runs the handler
 * after, so a handler that reads the list sees the new item. MemoryPickList holds either a
 * selected index or a typed text: setting one resets the other.
 */
#include "platform/pick_list.h"

#include "platform/text_case.h"

namespace marquill::platform {

namespace {

const TextMeasure& DefaultMeasure() {
  static const FixedPitchMeasure measure;
  return measure;
}

}  // namespace

void PickList::AddItem(std::string_view text) {
  InsertItem(Sorted() ? SortedPosition(text) : ListCount(), text);
}

void PickList::AddItem(std::string_view text, int index) {
  if (index < 0) index = 0;
  if (index > ListCount()) index = ListCount();
  InsertItem(index, text);
}

// Selecting the item that is already selected runs the handler again.
void PickList::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) return;
  SelectIndex(index);
  if (index >= 0) RunSelectionHandler();
}

void PickList::SetText(std::string_view text) {
  const int count = ListCount();
  for (int i = 0; i < count; ++i) {
    if (List(i) == text) {
      SetListIndex(i);
      return;
    }
  }
  // This comes before ShowTypedText because SelectIndex empties the typed text in MemoryPickList.
  SelectIndex(-1);
  if (Editable()) ShowTypedText(text);
}

void PickList::RunSelectionHandler() {
  // A copy: the handler may install another one while it runs.
  if (std::function<void()> handler = handler_) handler();
}

// Binary search for the first item greater than the text, which needs a list already in order.
// With "Alpha", "beta", "Gamma" and the text "BETA", middle 1 compares equal, so low becomes 2;
// "Gamma" is greater, so the result is 2, after "beta".
int PickList::SortedPosition(std::string_view text) const {
  int low = 0;
  int high = ListCount();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (CompareIgnoreCase1252(List(middle), text) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

MemoryPickList::MemoryPickList(bool sorted, bool editable)
    : sorted_(sorted), editable_(editable), measure_(&DefaultMeasure()) {}

std::string MemoryPickList::List(int index) const {
  return Valid(index) ? items_[static_cast<std::size_t>(index)].text : std::string();
}

std::int32_t MemoryPickList::ItemData(int index) const {
  return Valid(index) ? items_[static_cast<std::size_t>(index)].itemNumber : 0;
}

void MemoryPickList::SetItemData(int index, std::int32_t itemNumber) {
  if (Valid(index)) items_[static_cast<std::size_t>(index)].itemNumber = itemNumber;
}

void MemoryPickList::InsertItem(int index, std::string_view text) {
  items_.insert(items_.begin() + index, Item{std::string(text), 0});
  // Keeps the same item selected: with index 2 selected, an insert at 2 makes it 3. A selection of
  // -1 stays.
  if (index_ >= index) ++index_;
}

void MemoryPickList::RemoveItem(int index) {
  if (!Valid(index)) return;
  items_.erase(items_.begin() + index);
  if (index_ == index) {
    index_ = -1;
    typed_.clear();
  } else if (index_ > index) {
    --index_;
  }
}

void MemoryPickList::Clear() {
  items_.clear();
  index_ = -1;
  typed_.clear();
}

std::string MemoryPickList::Text() const {
  if (Valid(index_)) return items_[static_cast<std::size_t>(index_)].text;
  return typed_;
}

void MemoryPickList::SelectIndex(int index) {
  index_ = index;
  typed_.clear();
}

void MemoryPickList::ShowTypedText(std::string_view text) {
  index_ = -1;
  typed_ = std::string(text);
}

std::vector<std::string> MemoryPickList::Items() const {
  std::vector<std::string> texts;
  texts.reserve(items_.size());
  for (const Item& item : items_) texts.push_back(item.text);
  return texts;
}

}  // namespace marquill::platform
