#pragma once
// The text box operations of the viewer and editor window: loading a file into a
// box and writing it back, the edit commands, the caret's line and column, and the
// dialog filter built from a file type label.
//
// A box holds its text with "\n" line ends (platform/rich_text_box.h); files get
// CR LF.  Every other byte goes in and out unchanged: files are Windows-1252,
// except one that declares UTF-8 (the program's own KML does), which is shown
// decoded and written back as UTF-8.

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

// Whether a text declares UTF-8: an XML declaration at its very start (after a
// UTF-8 mark, if any) whose encoding is "UTF-8", in any letter case.
bool TextEditor_DECLARES_Utf8(std::string_view text);

// An empty path empties the box.  Otherwise an existing file's text replaces the
// box's, and the box remembers the path and how the text was read; a missing or
// unreadable file is reported ("The file '...' doesn't exist."), and so is a file
// that the memory left cannot hold ("There is not enough memory to open the file
// '...'."), and the box keeps its text.  False when nothing was loaded.
//
// A file that declares UTF-8 and is UTF-8 is shown decoded, without its UTF-8
// mark; one that declares it but is not UTF-8 (a Windows-1252 file that claims
// too much) is shown as every other file is, each byte a character, so that no
// byte of it is lost or changed.
bool TextEditor_LOAD_File(const std::string& path, platform::RichTextBox& box);

// The box's text in the form its file was read in: UTF-8 for a file read as
// UTF-8, Windows-1252 bytes otherwise; and a text in that form put into the box.
std::string TextEditor_GET_FileText(const platform::RichTextBox& box);
void TextEditor_SET_FileText(platform::RichTextBox& box, std::string_view text);

// The bytes a text of the box (its own or one re-laid from it, in the form
// TextEditor_GET_FileText gives) is saved as, with CR LF line ends:
// - read from a UTF-8 file and still the text that file gave: the file's own
//   bytes, byte for byte;
// - a text that declares UTF-8: UTF-8, with the mark the file read had, if it
//   had one; except in a box showing a file that is not UTF-8 despite its
//   declaration, whose bytes stay as they were read;
// - any other text: Windows-1252, as the reader will read it.
std::string TextEditor_TO_SavedBytes(const platform::RichTextBox& box, std::string_view text);

// Writes the box's text to the file, as TextEditor_TO_SavedBytes gives it; a
// failure is reported, naming the file, and gives false.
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
