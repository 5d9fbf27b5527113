#pragma once
// Letter case of Windows-1252 text, as the Western code page defines it: the
// ASCII letters, the accented letters 0xE0-0xFE (capitals 0xC0-0xDE) and the four
// pairs S, OE, Z and Y with their marks (0x9A/0x8A, 0x9C/0x8C, 0x9E/0x8E,
// 0xFF/0x9F).  The sharp s (0xDF) and the micro sign (0xB5) have no capital in the
// code page and stay.

#include <string>
#include <string_view>

namespace marquill::platform {

char ToUpper1252(char c);
std::string ToUpper1252(std::string_view text);

// Compares as if both texts were upper-cased: < 0, 0 or > 0, byte order otherwise.
int CompareIgnoreCase1252(std::string_view a, std::string_view b);
bool EqualsIgnoreCase1252(std::string_view a, std::string_view b);

}  // namespace marquill::platform
