#pragma once
// A pick list: the combo box (or list box) the dialogs offer choices in.  Items
// are texts, each with a 32-bit item number; the list has a selected index (-1 for
// none), a text, a width and a drop-down width, and measures text in the font of
// the window it stands in.  Engines fill, search and size lists through this
// interface; forms bind it to their combo boxes (platform/qt/qt_pick_list.h), and
// tests use the in-memory list.
//
// Selection handler: a list may carry the handler of its form ("cmbZones_Click").
// Selecting an item, by the user or by code (SetListIndex, or SetText that finds
// the item), runs it, as the original controls ran their Click handler when code
// set their index.  Clearing, adding, removing and selecting nothing (-1) do not
// run it.
//
// A sorted list puts each added item in its place (letters compared without
// regard to case; an item equal to others goes after them); AddItem with an index
// puts the item at that index in either kind of list.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_measure.h"

namespace marquill::platform {

class PickList {
 public:
  virtual ~PickList() = default;

  // --- Items.  An index outside the list reads as the empty text and item number
  // 0, and is ignored where it would change something.
  virtual int ListCount() const = 0;
  virtual std::string List(int index) const = 0;
  virtual std::int32_t ItemData(int index) const = 0;
  virtual void SetItemData(int index, std::int32_t itemNumber) = 0;
  // At the sorted place in a sorted list, else at the end; item number 0.
  void AddItem(std::string_view text);
  // At `index` (0 first, at the end when beyond it); item number 0.
  void AddItem(std::string_view text, int index);
  // Removing the selected item leaves nothing selected.
  virtual void RemoveItem(int index) = 0;
  // No items, nothing selected, the empty text.
  virtual void Clear() = 0;

  virtual bool Sorted() const = 0;
  // True when the user may type a text that is not an item.
  virtual bool Editable() const = 0;

  // --- Selection and text.
  virtual int ListIndex() const = 0;
  // Selects the item and runs the selection handler; -1 selects nothing and
  // empties the text.  Any other index outside the list is ignored.
  void SetListIndex(int index);
  // The selected item's text, the typed text of an editable list, else empty.
  virtual std::string Text() const = 0;
  // Selects the first item whose text equals `text` exactly, as SetListIndex
  // does; when none does, nothing is selected and an editable list shows the text.
  void SetText(std::string_view text);

  // Installs the form's handler (or none).
  void SetSelectionHandler(std::function<void()> handler) { handler_ = std::move(handler); }

  // --- Sizes, in pixels.
  virtual int WidthPixels() const = 0;
  virtual int DropDownWidthPixels() const = 0;
  virtual void SetDropDownWidthPixels(int pixels) = 0;
  // Measures text in the font of the window the list stands in.
  virtual const TextMeasure& ParentMeasure() const = 0;

 protected:
  // The control operations behind the public ones, without the handler.
  virtual void InsertItem(int index, std::string_view text) = 0;
  virtual void SelectIndex(int index) = 0;  // -1 or an index of the list
  virtual void ShowTypedText(std::string_view text) = 0;  // nothing selected

  // Runs the handler; the Qt list calls it for the user's choice.
  void RunSelectionHandler();

 private:
  int SortedPosition(std::string_view text) const;

  std::function<void()> handler_;
};

// A pick list held in memory, for engines that run without a window and for tests.
class MemoryPickList : public PickList {
 public:
  explicit MemoryPickList(bool sorted = false, bool editable = false);

  int ListCount() const override { return static_cast<int>(items_.size()); }
  std::string List(int index) const override;
  std::int32_t ItemData(int index) const override;
  void SetItemData(int index, std::int32_t itemNumber) override;
  void RemoveItem(int index) override;
  void Clear() override;
  bool Sorted() const override { return sorted_; }
  bool Editable() const override { return editable_; }
  int ListIndex() const override { return index_; }
  std::string Text() const override;
  int WidthPixels() const override { return width_; }
  int DropDownWidthPixels() const override { return dropDownWidth_; }
  void SetDropDownWidthPixels(int pixels) override { dropDownWidth_ = pixels; }
  const TextMeasure& ParentMeasure() const override { return *measure_; }

  // The list control's own width (default 121 pixels, a standard combo box).
  void SetWidthPixels(int pixels) { width_ = pixels; }
  // The parent window's font (not owned; default 8 pixels a character).
  void SetParentMeasure(const TextMeasure& measure) { measure_ = &measure; }
  // All item texts in order, for tests and callers that want them at once.
  std::vector<std::string> Items() const;

 protected:
  void InsertItem(int index, std::string_view text) override;
  void SelectIndex(int index) override;
  void ShowTypedText(std::string_view text) override;

 private:
  struct Item {
    std::string text;
    std::int32_t itemNumber = 0;
  };
  bool Valid(int index) const { return index >= 0 && index < ListCount(); }

  bool sorted_;
  bool editable_;
  std::vector<Item> items_;
  int index_ = -1;
  std::string typed_;
  int width_ = 121;
  int dropDownWidth_ = 0;
  const TextMeasure* measure_;
};

}  // namespace marquill::platform
