#pragma once
// The frame the three database editors share (ellipsoids, datums, zones): a list
// of the records of one profile file, the fields of the record on screen, and New,
// Delete, OK and Cancel.  There is no Save button: a changed record is saved when
// the user leaves it (chooses another record, presses New or OK, or closes the
// form), and a save that finds a fault keeps the user on the record.
//
// The frame is plain C++: each editor derives from RecordEditor, gives it its
// reset, load, save and delete, and binds its fields to the platform's boxes and
// pick lists.  What a form shows that is no value (focus, enabled, visible) goes
// through an EditorView, which the forms bind to their widgets.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/edit_controls.h"
#include "platform/pick_list.h"

namespace marquill {

// What an editor engine moves on its form besides values; controls are named as
// the form names them ("txtZonesShortName").
class EditorView {
 public:
  virtual ~EditorView() = default;
  virtual void SetFocus(std::string_view control) = 0;
  virtual void SetEnabled(std::string_view control, bool enabled) = 0;
  virtual void SetVisible(std::string_view control, bool visible) = 0;
  // The rows of a grid changed (the datum editor's transformations).
  virtual void GridChanged(std::string_view) {}
};

// A view without a window, for tests and engines: it remembers what it was told.
// Controls it was told nothing about are enabled and visible.
class MemoryEditorView : public EditorView {
 public:
  void SetFocus(std::string_view control) override { Focus = control; }
  void SetEnabled(std::string_view control, bool enabled) override {
    enabled_[std::string(control)] = enabled;
  }
  void SetVisible(std::string_view control, bool visible) override {
    visible_[std::string(control)] = visible;
  }
  bool IsEnabled(std::string_view control) const;
  bool IsVisible(std::string_view control) const;

  std::string Focus;

 private:
  std::map<std::string, bool, std::less<>> enabled_;
  std::map<std::string, bool, std::less<>> visible_;
};

// The record word of an editor's messages: "Ellipsoid", "ellipsoid" and the
// article its overwrite question starts with ("An ellipsoid").
struct RecordWords {
  const char* capital;
  const char* lower;
  const char* withArticle;
};

// Whether two record names address the same section of a profile file, which
// ignores letter case and the blanks around a name.
bool SameRecordName(std::string_view a, std::string_view b);
// The text without blanks or tabs around it.
std::string_view TrimRecordName(std::string_view text);

// A stored value shown in a pick-only list: selected when the list offers it, else
// added as an extra entry for this record only (so that a save writes it back
// unchanged), else, when empty, nothing selected.  Selecting runs the list's
// handler.
class StoredValueLists {
 public:
  void Select(platform::PickList& list, std::string_view text);
  // Takes the extra entries out again (a reset).
  void RemoveExtras();

 private:
  std::vector<std::pair<platform::PickList*, std::string>> extras_;
};

class RecordEditor {
 public:
  RecordEditor(EditorView& view, RecordWords words) : view_(view), words_(words) {}
  virtual ~RecordEditor() = default;
  RecordEditor(const RecordEditor&) = delete;
  RecordEditor& operator=(const RecordEditor&) = delete;

  // Full path of the database file, set when the form opens.
  std::string IniFile;
  // The fields hold a change that is not saved.
  bool Dirty = false;
  // The fields do not hold a record loaded from the file.
  bool NewRecord = true;
  // The record list's handler is reloading the list and the record.
  bool Loading = false;

  // The frame's commands; each editor's handlers call them.
  void ChooseRecord();
  void NewCommand();
  void DeleteCommand();
  // True when the form may close.
  bool OKCommand();
  // The closing question; true when the form may close (Form_Unload's cancel is
  // the opposite).
  bool QueryClose();

  // The duplicate-name rule of a save, when the record key matches an existing
  // record: the overwrite question for a new record, the existing-record question
  // for a loaded one.  True to go on writing; false when the user declined (the
  // focus then is in the short-name box, and the save returns True unwritten).
  bool ConfirmDuplicate(std::string_view name);
  // The rule over a list of record names: true when the name matches one of them
  // and the user declined to write.
  bool DeclinedOver(std::string_view name, const std::vector<std::string>& existing);

  // Sets Dirty when a field's value differs from its baseline; never clears it.
  template <typename T>
  void MarkIfChanged(const T& value, const T& baseline) {
    if (value != baseline) Dirty = true;
  }

 protected:
  // The editor's reset, load, save and its file's section removal.
  virtual void ResetRecord() = 0;
  virtual void LoadRecord(const std::string& chosen) = 0;
  virtual bool SaveRecord() = 0;
  virtual bool RemoveRecord(const std::string& name) = 0;
  // The record list's text (the record a Delete removes, the one a choice loads).
  virtual std::string ChosenRecord() const = 0;
  virtual const char* ShortNameControl() const = 0;
  // What New sets beyond the reset (the check boxes ticked), before the focus
  // goes to the short-name box.
  virtual void NewRecordDefaults() {}
  // The zone editor refuses a Delete when the coordinate system was changed.
  virtual bool MayDelete() { return true; }
  // The zone editor refills its lists after a Delete.
  virtual void AfterDelete() {}

  void Complain(std::string_view text, std::string_view title, std::string_view control);

  EditorView& view_;
  RecordWords words_;
};

}  // namespace marquill
