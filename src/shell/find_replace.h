#pragma once
// Finding and replacing text in a rich text box.  The search runs forward from
// the end of the selection to the end of the text, without wrapping; a found
// occurrence is selected.  Letter case is ignored unless asked for (Windows-1252
// letters); a whole word must not continue into a letter, digit or "_" on either
// side.  An empty search text finds nothing.

#include <string_view>

#include "platform/rich_text_box.h"

namespace marquill {

// Selects the next occurrence after the selection and gives the box the focus;
// false when there is none.
bool FindReplace_FIND_Next(platform::RichTextBox& target, std::string_view text, bool matchCase,
                           bool wholeWord);

// Replaces the selection when it is the search text (case as asked), then finds
// the next occurrence after the caret; false when there is none.
bool FindReplace_REPLACE_Next(platform::RichTextBox& target, std::string_view replacement,
                              std::string_view text, bool matchCase, bool wholeWord);

// Replaces every occurrence from the start of the text, the search going on
// after each inserted text, and puts the caret back at the position it had (the
// same number, whatever the replacements did to the text before it).  The number
// of replacements.
int FindReplace_REPLACE_All(platform::RichTextBox& target, std::string_view replacement,
                            std::string_view text, bool matchCase, bool wholeWord);

}  // namespace marquill
