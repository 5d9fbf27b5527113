/*
 * Runs the life of a record on screen: choosing, starting, deleting, saving on leaving, and the
 * questions asked on the way. The commands share the flags Dirty, NewRecord and Loading and call
 * the derived editor's virtual methods for the actual work. A command that leaves a changed record
 * saves it first and stops when SaveRecord returns false, which keeps the edits on screen. The
 * list and name helpers serve the editors' own load and save code.
 */
#include "csdb/record_editor.h"

#include <algorithm>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_case.h"

namespace marquill {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MsgBox;

// A control without an entry counts as enabled. The map's transparent comparison lets find take
// the string_view without building a string.
bool MemoryEditorView::IsEnabled(std::string_view control) const {
  const auto found = enabled_.find(control);
  return found == enabled_.end() || found->second;
}

bool MemoryEditorView::IsVisible(std::string_view control) const {
  const auto found = visible_.find(control);
  return found == visible_.end() || found->second;
}

std::string_view TrimRecordName(std::string_view text) {
  return platform::TrimBlanks(text);
}

bool SameRecordName(std::string_view a, std::string_view b) {
  return platform::EqualsIgnoreCase1252(TrimRecordName(a), TrimRecordName(b));
}

// The comparison is exact, so a stored "nad 27" does not select "NAD 27" but becomes an extra
// entry and keeps its spelling. The list is remembered by pointer and must live until RemoveExtras
// has run.
void StoredValueLists::Select(platform::PickList& list, std::string_view text) {
  if (text.empty()) {
    list.SetListIndex(-1);
    return;
  }
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == text) {
      list.SetListIndex(i);
      return;
    }
  }
  list.AddItem(text);
  extras_.emplace_back(&list, std::string(text));
  list.SetText(text);
}

// Entries are found again by text, because positions may have shifted since they were added. The
// break limits each remembered extra to one removal.
void StoredValueLists::RemoveExtras() {
  for (auto& [list, text] : extras_) {
    for (int i = list->ListCount() - 1; i >= 0; --i) {
      if (list->List(i) == text) {
        list->RemoveItem(i);
        break;
      }
    }
  }
  extras_.clear();
}

void RecordEditor::ChooseRecord() {
  // Refilling the list during a reset or load can run its handler again; this stops the nested
  // call.
  if (Loading) return;
  // Taken before the save and the reset, which refill the list.
  const std::string chosen = ChosenRecord();
  // A save also returns true when the user declined to overwrite; the edits are then dropped and
  // the chosen record is loaded.
  if (Dirty && !SaveRecord()) return;
  Loading = true;
  Dirty = false;
  NewRecord = false;
  ResetRecord();
  LoadRecord(chosen);
  Loading = false;
}

void RecordEditor::NewCommand() {
  if (Dirty && !SaveRecord()) return;
  ResetRecord();
  // Cleared after the reset, so changes marked while the fields were being emptied do not count as
  // the user's.
  Dirty = false;
  NewRecord = true;
  NewRecordDefaults();
  view_.SetFocus(ShortNameControl());
}

void RecordEditor::DeleteCommand() {
  const std::string name = ChosenRecord();
  if (name.empty() || !MayDelete()) return;
  const Answer answer =
      MsgBox("Are you sure you want to permanently delete the '" + name + "' " + words_.lower + "?",
             Buttons::YesNo, Icon::None, std::string("Delete ") + words_.capital + "?");
  if (answer != Answer::Yes) return;
  // A removal that could not be written has been reported; the record stays on
  // screen as it is.
  if (!RemoveRecord(name)) return;
  // The name was taken before this reset, which may change the list's text. Unsaved edits to the
  // deleted record are discarded without a question.
  ResetRecord();
  AfterDelete();
  Dirty = false;
  NewRecord = true;
}

bool RecordEditor::OKCommand() {
  if (Dirty && !SaveRecord()) return false;
  // With Dirty cleared, the QueryClose that follows on closing does not ask again.
  Dirty = false;
  return true;
}

// Yes closes if the save succeeds, No closes and drops the edits, and Cancel keeps the form open.
bool RecordEditor::QueryClose() {
  if (!Dirty) return true;
  const Answer answer =
      MsgBox(std::string("Changes were made to the current ") + words_.lower +
                 ".  Would you like to save them?",
             Buttons::YesNoCancel, Icon::None, std::string("Save ") + words_.capital + " Changes?");
  if (answer == Answer::Yes) return SaveRecord();
  return answer == Answer::No;
}

bool RecordEditor::ConfirmDuplicate(std::string_view name) {
  const std::string text(name);
  const Answer answer =
      NewRecord
          ? MsgBox(std::string(words_.withArticle) + " with the short name '" + text +
                       "' already exists. Would you like to overwrite it?",
                   Buttons::YesNo, Icon::None, std::string("Overwrite ") + words_.capital + "?")
          : MsgBox(
                std::string("Save changes made to existing ") + words_.lower + " '" + text + "'?",
                Buttons::YesNo, Icon::None, std::string("Save ") + words_.capital + " Changes?");
  if (answer == Answer::Yes) return true;
  view_.SetFocus(ShortNameControl());
  return false;
}

// False means "go on writing", both when no name matches and when the user agreed. The search ends
// at the first match, so the question comes up at most once: " utm " against "UTM" asks, since
// case and outer blanks are ignored.
bool RecordEditor::DeclinedOver(std::string_view name, const std::vector<std::string>& existing) {
  for (const std::string& record : existing) {
    if (SameRecordName(record, name)) return !ConfirmDuplicate(name);
  }
  return false;
}

void RecordEditor::Complain(std::string_view text, std::string_view title,
                            std::string_view control) {
  MsgBox(text, Buttons::OK, Icon::Exclamation, title);
  if (!control.empty()) view_.SetFocus(control);
}

}  // namespace marquill
