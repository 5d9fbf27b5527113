#pragma once
// The text box operations of the viewer and editor window: loading a file into a
// box and writing it back, the edit commands, the caret's line and column, and the
// dialog filter built from a file type label.
//
// A box holds its text with "\n" line ends (platform/rich_text_box.h); files get
// CR LF.  Every other byte goes in and out unchanged.

#include <string>
#include <string_view>

#include "platform/rich_text_box.h"

namespace marquill {

// The pattern of a type label: the five characters after its first "(", with
// every ")" removed ("*.TRN" of "Translation/Filter Files (*.TRN)", "*.*" of
// "(*.*)"); of a label without "(", its first five characters.
std::string TextEditor_GET_FilterPattern(std::string_view label);
// The label, "|" and its pattern: the filter of the window's file dialogs.
std::string TextEditor_GET_DialogFilter(std::string_view label);
// Whether a dialog filter names a tagged survey file type (it ends in PRJ, EDI,
// CAL, PAC, CTL or ALI, exactly so), for which the record and list layouts exist.
bool TextEditor_IS_TaggedFileFilter(std::string_view filter);

// A file's bytes as a box holds them: each line end (CR LF, LF or CR) a "\n".
std::string TextEditor_TO_BoxText(std::string_view fileBytes);
// A box's text as a file holds it: each "\n" a CR LF.
std::string TextEditor_TO_FileText(std::string_view boxText);

// An empty path empties the box.  Otherwise an existing file's text replaces the
// box's, and the box remembers the path; a missing or unreadable file is reported
// ("The file '...' doesn't exist.") and the box keeps its text.  False when
// nothing was loaded.
bool TextEditor_LOAD_File(const std::string& path, platform::RichTextBox& box);
// Writes the box's text to the file; a failure is reported, naming the file, and
// gives false.
bool TextEditor_SAVE_File(const std::string& path, const platform::RichTextBox& box);
// Writes these bytes as the file, reported the same way.
bool TextEditor_SAVE_Bytes(const std::string& path, std::string_view fileBytes);

// The edit commands, with the clipboard of the platform layer.
void TextEditor_SELECT_All(platform::RichTextBox& box);
void TextEditor_PASTE_Clipboard(platform::RichTextBox& box);
void TextEditor_CUT_Selection(platform::RichTextBox& box);
void TextEditor_COPY_Selection(platform::RichTextBox& box);
void TextEditor_CLEAR_Selection(platform::RichTextBox& box);

// The caret's line and column, both from 1.  The caret is the start of the
// selection; the column counts the characters between the line's start and it.
int TextEditor_GET_CaretLine(const platform::RichTextBox& box);
int TextEditor_GET_CaretColumn(const platform::RichTextBox& box);

}  // namespace marquill
