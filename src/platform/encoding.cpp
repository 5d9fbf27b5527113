#include "platform/encoding.h"

#include <cstdint>
#include <cstring>

namespace marquill::platform {

namespace {

// Characters of the bytes 0x80 to 0x9F (Microsoft's published cp1252 table).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The UTF-8 bytes of `c` in `out`; their count.
std::size_t EncodeUtf8(char32_t c, char (&out)[4]) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void AppendUtf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(c, bytes));
}

char ToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The length of the well-formed UTF-8 sequence at the start of `bytes` (the
// table of well-formed sequences of the Unicode standard, chapter 3), and the
// character it encodes; 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view bytes, char32_t& c) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t extra = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() <= extra) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    if (k == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  return extra + 1;
}

// Two-byte characters a file's name is taken to carry: Latin-1's signs and
// letters with Latin Extended-A, the Greek letters with their accents, the
// Cyrillic letters of the national alphabets.  The rest of the two-byte range
// (phonetic letters, combining marks, the scripts of Windows code pages other
// than 1252) is read as the Windows-1252 pair that it also is.
bool IsNameCharacter(char32_t c) {
  return (c >= 0x00A0 && c <= 0x017F) || (c >= 0x0386 && c <= 0x03CE) ||
         (c >= 0x0400 && c <= 0x045F);
}

// ASCII the console shows as it is: the printable characters, the tab and LF.
bool IsShownAsItIs(unsigned char b) {
  return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n';
}

// Hands the console's bytes of `text` to `put` a piece at a time.
template <typename Put>
void ToConsole(std::string_view text, Put&& put) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\r') {
      i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
      put(std::string_view("\n"));
      continue;
    }
    if (b < 0x80) {
      std::size_t end = i;
      while (end < text.size() && IsShownAsItIs(static_cast<unsigned char>(text[end]))) ++end;
      if (end > i) {
        put(text.substr(i, end - i));
        i = end;
      } else {  // a control character that would steer the terminal
        put(std::string_view("?"));
        ++i;
      }
      continue;
    }
    char32_t c = 0;
    const std::size_t length = Utf8SequenceAt(text.substr(i), c);
    if (length > 2 || (length == 2 && IsNameCharacter(c))) {
      put(text.substr(i, length));
      i += length;
      continue;
    }
    c = b < 0xA0 ? kHighControls[b - 0x80] : b;
    if (c < 0xA0) {  // one of the five bytes Windows-1252 leaves undefined
      put(std::string_view("?"));
    } else {
      char utf8[4];
      put(std::string_view(utf8, EncodeUtf8(c, utf8)));
    }
    ++i;
  }
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else if (b < 0xA0) {
      AppendUtf8(out, kHighControls[b - 0x80]);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F, extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F, extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07, extra = 3;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    if (i + static_cast<std::size_t>(extra) >= utf8.size()) {  // cut off at the end
      out.push_back('?');
      break;
    }
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((cont & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (cont & 0x3F);
    }
    if (!valid) {
      out.push_back('?');
      ++i;
      continue;
    }
    out.push_back(ToCp1252(c));
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

bool IsUtf8(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    // ASCII runs, the bulk of any survey or KML text, eight bytes at a time.
    while (i + 8 <= size) {
      std::uint64_t word = 0;
      std::memcpy(&word, b + i, sizeof word);
      if ((word & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i >= size) break;
    const unsigned char lead = b[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The second byte's range, which rules out overlong forms, surrogates and
    // code points above U+10FFFF (the table of well-formed sequences of the
    // Unicode standard, chapter 3).
    std::size_t extra = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (size - i <= extra) return false;
    if (b[i + 1] < low || b[i + 1] > high) return false;
    for (std::size_t k = 2; k <= extra; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string ConsoleText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  ToConsole(text, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

void WriteToConsole(std::FILE* stream, std::string_view text) {
  // Gathered in a block on the stack, so that a message goes out in few writes.
  char block[512];
  std::size_t used = 0;
  ToConsole(text, [&](std::string_view piece) {
    if (used + piece.size() > sizeof block) {
      std::fwrite(block, 1, used, stream);
      used = 0;
    }
    if (piece.size() > sizeof block) {
      std::fwrite(piece.data(), 1, piece.size(), stream);
      return;
    }
    std::memcpy(block + used, piece.data(), piece.size());
    used += piece.size();
  });
  std::fwrite(block, 1, used, stream);
}

}  // namespace marquill::platform
