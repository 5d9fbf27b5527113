/*
 * Maps one byte to one byte, so upper-casing keeps a text's length, and the comparisons fold byte
 * by byte without building copies.
 */
#include "platform/text_case.h"

namespace marquill::platform {

char ToUpper1252(char c) {
  // Where char is signed, 0xE9 would be negative and miss the range tests below.
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
  // 0xE0-0xFE to 0xC0-0xDE, except the division sign 0xF7 (0xD7 is the
  // multiplication sign).
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    // Subtracting 0x20 here would give 0xDF, the sharp s.
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

std::string ToUpper1252(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ToUpper1252(c);
  return upper;
}

int CompareIgnoreCase1252(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(ToUpper1252(a[i]));
    const unsigned char y = static_cast<unsigned char>(ToUpper1252(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With the common part equal, the shorter text sorts first: "AB" before "abc".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsIgnoreCase1252(std::string_view a, std::string_view b) {
  // Texts of different lengths cannot be equal, so they are settled without folding a byte.
  return a.size() == b.size() && CompareIgnoreCase1252(a, b) == 0;
}

}  // namespace marquill::platform
