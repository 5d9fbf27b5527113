#pragma once
// Text operations the dialogs share: measuring text in a window, writing a number
// without exponent notation, and two checks of file paths.  Paths may separate
// their folders with "\" or "/".

#include <string>
#include <string_view>

#include "platform/text_measure.h"

namespace marquill {

// Width in pixels of the text in the window's font; 0 when it cannot be measured.
int GET_TextWidthPixels(const platform::TextMeasure& window, std::string_view text);

// The value's general text, with an exponent form written out in plain digits:
// 3.35281066474748E-03 gives 0.00335281066474748, 1E+15 gives 1000000000000000.
// The sign stays.
std::string FORMAT_PlainNumber(double value);

// The text after the last folder separator; the whole path when it has none.
std::string GET_FileName(std::string_view path);

// True when the path names a folder and a file with an extension: it has a
// separator that is not its last character, and a "." after the last separator,
// with at least one character between them, that is not its last character.
bool CHECK_OutputFileName(std::string_view path);

}  // namespace marquill
