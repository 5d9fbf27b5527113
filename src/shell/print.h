#pragma once
// Printing a rich text box: its text in its font, broken into pages within the
// margins, through the printer of the platform layer.

#include "platform/rich_text_box.h"

namespace marquill {

// Margins from the edges of the paper, in twips (1440 an inch).  True when the
// text was printed; a cancelled print dialog gives false quietly, a failure is
// shown in a message box (its description, OK) and gives false.
bool PRINT_RichTextBox(const platform::RichTextBox& box, int left, int top, int right, int bottom);

}  // namespace marquill
