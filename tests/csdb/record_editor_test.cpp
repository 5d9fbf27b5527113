/*
 * Drives the command logic of RecordEditor without a form: a fake subclass logs its record
 * operations as text, a memory view records the focus, and scripted messages supply the user's
 * answers. The main test sets the editor's state, runs one command per table row, then compares
 * the log, the flags, the return value and the message shown. Answers must be queued before the
 * command that asks for them. Two smaller tests pin the exact message wording and the way names
 * and stored values are matched.
 */
#include "csdb/record_editor.h"

#include <gtest/gtest.h>

#include "platform/scripted_messages.h"

namespace marquill {
namespace {

using platform::Answer;
using platform::Buttons;

// An editor whose reset, load, save and removal only say that they ran.
class FakeEditor : public RecordEditor {
 public:
  // The three words feed the messages: "Zone" goes into titles such as "Delete Zone?", "zone" into
  // running text, and "A zone" opens the duplicate question.
  explicit FakeEditor(EditorView& view) : RecordEditor(view, {"Zone", "zone", "A zone"}) {}

  // Set by a test before the command runs; an empty string means that no record is chosen.
  std::string chosen = "Z1";
  bool saveResult = true;
  bool removeResult = true;
  // Calls append here in order, each entry ending in a space, so expected strings need the
  // trailing space too: "save reset load Z2 " also proves that the save came before the reset.
  std::string calls;

  void ResetRecord() override { calls += "reset "; }
  void LoadRecord(const std::string& name) override { calls += "load " + name + " "; }
  // Leaves Dirty untouched, so a flag found cleared after a save was cleared by the command
  // itself.
  bool SaveRecord() override {
    calls += "save ";
    return saveResult;
  }
  bool RemoveRecord(const std::string& name) override {
    calls += "remove " + name + " ";
    return removeResult;
  }
  std::string ChosenRecord() const override { return chosen; }
  // The tests compare this name with the view's Focus to see where the user is sent.
  const char* ShortNameControl() const override { return "txtZonesShortName"; }
  void NewRecordDefaults() override { calls += "defaults "; }
};

enum class Action { Choose, New, Delete, OK, Close };

// A refused save must stop the command with the edits kept. In "choose, save refused" the log ends
// at "save " and Dirty stays true, with no reset or load to overwrite the user's input.
TEST(RecordEditorTest, CommandsAgainstSaveResultsAndAnswers) {
  struct Case {
    const char* what;
    Action action;
    bool dirty;
    bool loading;
    std::string chosen;
    bool saveResult;
    bool removeResult;
    std::vector<Answer> answers;
    std::string calls;
    bool dirtyAfter;
    bool newRecordAfter;  // starts false (a loaded record)
    bool closes;          // OK and Close only
    std::string title;    // of the one message, if any
  };
  // Some rows differ in ways that are easy to miss. Delete does not save first, so "delete drops
  // the edits" succeeds although saveResult is false, and leaves a new, clean record. OK saves
  // without a closing question and clears Dirty, while QueryClose asks first and leaves Dirty set
  // even after a successful save.
  const Case cases[] = {
      {"choose clean",
       Action::Choose,
       false,
       false,
       "Z1",
       true,
       true,
       {},
       "reset load Z1 ",
       false,
       false,
       false,
       ""},
      {"choose saves first",
       Action::Choose,
       true,
       false,
       "Z2",
       true,
       true,
       {},
       "save reset load Z2 ",
       false,
       false,
       false,
       ""},
      {"choose, save refused",
       Action::Choose,
       true,
       false,
       "Z2",
       false,
       true,
       {},
       "save ",
       true,
       false,
       false,
       ""},
      {"choose while loading",
       Action::Choose,
       true,
       true,
       "Z2",
       true,
       true,
       {},
       "",
       true,
       false,
       false,
       ""},
      {"new clean",
       Action::New,
       false,
       false,
       "Z1",
       true,
       true,
       {},
       "reset defaults ",
       false,
       true,
       false,
       ""},
      {"new, save refused",
       Action::New,
       true,
       false,
       "Z1",
       false,
       true,
       {},
       "save ",
       true,
       false,
       false,
       ""},
      {"delete with nothing chosen",
       Action::Delete,
       true,
       false,
       "",
       true,
       true,
       {},
       "",
       true,
       false,
       false,
       ""},
      {"delete answered No",
       Action::Delete,
       true,
       false,
       "Z1",
       true,
       true,
       {Answer::No},
       "",
       true,
       false,
       false,
       "Delete Zone?"},
      {"delete drops the edits",
       Action::Delete,
       true,
       false,
       "Z1",
       false,
       true,
       {Answer::Yes},
       "remove Z1 reset ",
       false,
       true,
       false,
       "Delete Zone?"},
      {"delete that cannot be written",
       Action::Delete,
       true,
       false,
       "Z1",
       true,
       false,
       {Answer::Yes},
       "remove Z1 ",
       true,
       false,
       false,
       "Delete Zone?"},
      {"OK clean", Action::OK, false, false, "Z1", true, true, {}, "", false, false, true, ""},
      {"OK saves", Action::OK, true, false, "Z1", true, true, {}, "save ", false, false, true, ""},
      {"OK, save refused",
       Action::OK,
       true,
       false,
       "Z1",
       false,
       true,
       {},
       "save ",
       true,
       false,
       false,
       ""},
      {"close clean",
       Action::Close,
       false,
       false,
       "Z1",
       true,
       true,
       {},
       "",
       false,
       false,
       true,
       ""},
      {"close Yes",
       Action::Close,
       true,
       false,
       "Z1",
       true,
       true,
       {Answer::Yes},
       "save ",
       true,
       false,
       true,
       "Save Zone Changes?"},
      {"close Yes, save refused",
       Action::Close,
       true,
       false,
       "Z1",
       false,
       true,
       {Answer::Yes},
       "save ",
       true,
       false,
       false,
       "Save Zone Changes?"},
      {"close No",
       Action::Close,
       true,
       false,
       "Z1",
       true,
       true,
       {Answer::No},
       "",
       true,
       false,
       true,
       "Save Zone Changes?"},
      {"close Cancel",
       Action::Close,
       true,
       false,
       "Z1",
       true,
       true,
       {Answer::Cancel},
       "",
       true,
       false,
       false,
       "Save Zone Changes?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made afresh for each row, so neither answers nor shown messages carry over. The script is
    // declared before the scope object that uses it and therefore outlives it.
    platform::ScriptedMessages script;
    platform::ScopedMessages use(script);
    for (Answer answer : c.answers) script.QueueAnswer(answer);
    MemoryEditorView view;
    FakeEditor editor(view);
    editor.Dirty = c.dirty;
    editor.Loading = c.loading;
    // Starting from false shows that a true value afterwards was set by New or by a completed
    // Delete.
    editor.NewRecord = false;
    editor.chosen = c.chosen;
    editor.saveResult = c.saveResult;
    editor.removeResult = c.removeResult;
    // Stays false for Choose, New and Delete, whose rows therefore expect false.
    bool closes = false;
    switch (c.action) {
      case Action::Choose:
        editor.ChooseRecord();
        break;
      case Action::New:
        editor.NewCommand();
        break;
      case Action::Delete:
        editor.DeleteCommand();
        break;
      case Action::OK:
        closes = editor.OKCommand();
        break;
      case Action::Close:
        closes = editor.QueryClose();
        break;
    }
    EXPECT_EQ(editor.calls, c.calls);
    EXPECT_EQ(editor.Dirty, c.dirtyAfter);
    EXPECT_EQ(editor.NewRecord, c.newRecordAfter);
    // A command must not leave Loading set when it began clear; a row that starts with it set
    // passes either way.
    EXPECT_FALSE(editor.Loading && !c.loading);
    EXPECT_EQ(closes, c.closes);
    // A leftover answer would mean that an expected question was not asked.
    EXPECT_EQ(script.PendingAnswers(), 0u);
    ASSERT_EQ(script.Shown().size(), c.title.empty() ? 0u : 1u);
    if (!c.title.empty()) {
      EXPECT_EQ(script.Shown()[0].title, c.title);
    }
    // New moves the focus to the short name once the record is reset; the row whose log is just
    // "save " was refused and is left out.
    if (c.action == Action::New && c.calls != "save ") {
      EXPECT_EQ(view.Focus, "txtZonesShortName");
    }
  }
}

// The four questions are asked in a fixed order, and the checks below index the shown messages by
// it.
TEST(RecordEditorTest, MessagesOfTheFrame) {
  platform::ScriptedMessages script;
  platform::ScopedMessages use(script);
  MemoryEditorView view;
  FakeEditor editor(view);
  editor.chosen = "Z 1";
  script.QueueAnswer(Answer::No);
  editor.DeleteCommand();
  editor.Dirty = true;
  script.QueueAnswer(Answer::Cancel);
  editor.QueryClose();
  script.QueueAnswer(Answer::Yes);
  // Relies on NewRecord being true from construction, since nothing before this sets it; that
  // selects the overwrite wording.
  EXPECT_TRUE(editor.ConfirmDuplicate("Z 1"));  // a new record
  // The same name now belongs to a loaded record, so the question becomes one about saving
  // changes, and No makes the call return false.
  editor.NewRecord = false;
  script.QueueAnswer(Answer::No);
  EXPECT_FALSE(editor.ConfirmDuplicate("Z 1"));
  EXPECT_EQ(view.Focus, "txtZonesShortName");

  const auto& shown = script.Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, "Are you sure you want to permanently delete the 'Z 1' zone?");
  EXPECT_EQ(shown[0].buttons, Buttons::YesNo);
  EXPECT_EQ(shown[0].icon, platform::Icon::None);
  EXPECT_EQ(shown[1].text, "Changes were made to the current zone.  Would you like to save them?");
  EXPECT_EQ(shown[1].buttons, Buttons::YesNoCancel);
  EXPECT_EQ(shown[2].title, "Overwrite Zone?");
  EXPECT_EQ(shown[2].text,
            "A zone with the short name 'Z 1' already exists. Would you like to overwrite it?");
  EXPECT_EQ(shown[3].title, "Save Zone Changes?");
  EXPECT_EQ(shown[3].text, "Save changes made to existing zone 'Z 1'?");
}

TEST(RecordEditorTest, NamesCompareAsTheProfileFileMatchesThem) {
  // Letter case and surrounding blanks or tabs do not count, but the space inside a name does, so
  // "NAD83" is a different record.
  EXPECT_TRUE(SameRecordName("NAD 83", " nad 83\t"));
  EXPECT_FALSE(SameRecordName("NAD 83", "NAD83"));
  // A stored value a pick-only list lacks is shown as an extra entry until the
  // next reset.
  platform::MemoryPickList list(/*sorted=*/true);
  list.AddItem("GRS 80");
  int runs = 0;
  // Counts handler runs, to show that selecting a value the list lacks still notifies once.
  list.SetSelectionHandler([&] { ++runs; });
  StoredValueLists stored;
  stored.Select(list, "Hidden");
  EXPECT_EQ(list.Text(), "Hidden");
  EXPECT_EQ(runs, 1);
  // An empty value clears the selection instead of adding a blank entry.
  stored.Select(list, "");
  EXPECT_EQ(list.ListIndex(), -1);
  // Takes out "Hidden" and leaves the list's own entry, even though the extra is no longer
  // selected.
  stored.RemoveExtras();
  EXPECT_EQ(list.Items(), std::vector<std::string>{"GRS 80"});
}

}  // namespace
}  // namespace marquill
