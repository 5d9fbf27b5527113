#pragma once
// The two layouts of a tagged survey file in the viewer.  The list layout is the
// file's own, one record (TAG:value) a line.  The record layout gathers the
// records of one observation or group on one line, two blanks apart: a line
// begins at each "AC:" record (after an empty line before an "AC:OS" group) and
// at "BG:", "EG:" stands alone, a line longer than 79 characters continues on a
// line that begins with seven blanks, and a point list ("PL:") is joined into one
// list that wraps at its commas.
//
// The layouts re-lay the box's text through scratch files in a private temporary
// folder of the window; the file shown is never touched, and nothing is written
// beside it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_text_box.h"
#include "platform/scratch_folder.h"

namespace marquill {

// A window's layout state: its scratch folder, and the path the scratch files are
// named from (set by the record layout, emptied by the list layout).
struct LayoutScratch {
  platform::ScratchFolder Folder;
  std::string ViewBaseName;
};

// The record layout of list-layout lines.  Lines without ":" are left out.
std::vector<std::string> KOVAFileRoutines_BUILD_RecordLayout(
    const std::vector<std::string>& listLines);
std::vector<std::string> KOVAFileRoutines_BUILD_RecordLayout(
    const std::vector<std::string_view>& listLines);
// The list layout of record-layout lines; a point list is cut at its commas into
// values of at most 77 characters.
std::vector<std::string> KOVAFileRoutines_BUILD_ListLayout(
    const std::vector<std::string>& recordLines);
std::vector<std::string> KOVAFileRoutines_BUILD_ListLayout(
    const std::vector<std::string_view>& recordLines);

// Saves a box that shows the record layout as the list layout the list view would
// give back, so that the file stays in the layout its readers take; a failure is
// reported, naming the file, and gives false.
bool KOVAFileRoutines_SAVE_ListLayout(const std::string& path, const platform::RichTextBox& box);

// Re-lay the box's text.  A scratch file that cannot be written is reported and
// the box keeps its text (false).
bool KOVAFileRoutines_SHOW_RecordView(platform::RichTextBox& box, LayoutScratch& scratch);
bool KOVAFileRoutines_SHOW_ListView(platform::RichTextBox& box, LayoutScratch& scratch);
// The list layout, then the box unlocked, or locked against typing.
bool KOVAFileRoutines_SHOW_ListViewEditable(platform::RichTextBox& box, LayoutScratch& scratch);
bool KOVAFileRoutines_SHOW_ListViewLocked(platform::RichTextBox& box, LayoutScratch& scratch);

}  // namespace marquill
