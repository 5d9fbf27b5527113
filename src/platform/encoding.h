#pragma once
// Survey files and the program's texts are Windows-1252 bytes; the screen and KML
// speak Unicode.  These two conversions are the only crossing.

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

}  // namespace marquill::platform
