#pragma once
// Survey files and the program's texts are Windows-1252 bytes; the screen, KML
// and the console speak Unicode.  These conversions are the only crossing.

#include <cstdio>
#include <string>
#include <string_view>

namespace marquill::platform {

// Every byte has a character; the five bytes Windows-1252 leaves undefined map to
// the control characters of the same number, as Windows itself maps them.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters outside Windows-1252 become "?"; invalid UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view utf8);

// Whether the bytes are UTF-8 as the standard defines it: no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut off.  Such bytes decode to
// characters that encode back to the very same bytes.
bool IsUtf8(std::string_view bytes);

// A text of the program as the console shows it (standard error and output,
// read in a terminal or by a program that runs the batch): UTF-8 with LF line
// ends.  The text is Windows-1252 bytes, but the names of files in it are bytes
// of the file system, UTF-8 where the user's system is, and are shown as the
// file system has them.  A well-formed UTF-8 sequence of three or four bytes
// stays as it is; so does one of two bytes that is a letter or sign of the
// names a user here gives (Latin-1 and Latin Extended-A, Greek, Cyrillic).  Any
// other byte is a Windows-1252 character: a two-byte sequence outside those is
// far more often a capital with an accent and the sign after it ("CAF\xC9\xB6",
// a text and the mark of its line end) than a character of a file's name.
// CR LF and a lone CR become LF; a control character other than a tab or a
// line end (which would steer the terminal) and the five bytes Windows-1252
// leaves undefined become "?".  A message box shows a text by this same
// reading (MessageToQString, platform/qt/qt_text.h).
std::string ConsoleText(std::string_view text);

// Writes ConsoleText(text) to the stream without taking memory from the heap,
// so that a lack of memory can still be told.
void WriteToConsole(std::FILE* stream, std::string_view text);

}  // namespace marquill::platform
