#pragma once
// What the round-trip harnesses build their point lists from: texts and numbers
// chosen by the fuzzer's bytes to be as hard on a writer as a user's file can be.
// A text is made of pieces: the tags of the format at hand and of every other, a
// UTF-8 mark, leading and inner blanks, tabs, "#", digits, signs and separators,
// bytes of every code page half, long words, and raw bytes of the input.  A text
// never holds CR or LF: every reader splits its lines at any line end, so no text
// a reader gives a writer can hold one.
//
// Standard library only.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace marquill::fuzz {

class HostileTexts {
 public:
  // `tags` are the format's own, as "PN:"; they join the pieces every format gets.
  HostileTexts(std::string_view bytes, std::initializer_list<std::string_view> tags = {})
      : bytes_(bytes) {
    pieces_.assign(std::begin(kCommonPieces), std::end(kCommonPieces));
    pieces_.insert(pieces_.end(), tags.begin(), tags.end());
  }

  bool Empty() const { return at_ >= bytes_.size(); }

  // 0 once the bytes run out, so that every harness ends.
  std::uint8_t Byte() { return Empty() ? 0 : static_cast<std::uint8_t>(bytes_[at_++]); }
  bool Flag() { return (Byte() & 1) != 0; }
  // A count from 0 to `bound` - 1 (0 when `bound` is 0).
  std::size_t Below(std::size_t bound) {
    if (bound == 0) return 0;
    const std::size_t value = (static_cast<std::size_t>(Byte()) << 8) | Byte();
    return value % bound;
  }

  // One line's worth: up to `maxPieces` pieces, possibly none.
  std::string Text(std::size_t maxPieces = 6) {
    std::string text;
    const std::size_t pieces = Below(maxPieces + 1);
    for (std::size_t k = 0; k < pieces && !Empty(); ++k) AppendPiece(text);
    return text;
  }

  // Up to `maxLines` texts joined by CR LF, as the records keep their carried lines.
  std::string Lines(std::size_t maxLines = 4, std::size_t maxPieces = 6) {
    std::string lines;
    const std::size_t count = Below(maxLines + 1);
    for (std::size_t k = 0; k < count && !Empty(); ++k) {
      if (k > 0) lines += "\r\n";
      lines += Text(maxPieces);
    }
    return lines;
  }

  // Values a point may hold: the format's absent value, halves that round either
  // way, the ends of the ranges, what is not a number, and any double at all.
  double Number() {
    static constexpr double kValues[] = {
        0.0, -0.0, -99999.0, 1.0, -1.0, 0.0005, 0.0015, -0.0005, 2.5, 123456.7895,
        609601.219, 6000999.0, 1e9, 1e15, -1e15, 1e300, -1e300, 1e-300, 4.9e-324,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
        0.785398163397448, -2.0943951023932, 3.14159265358979, 99999999.9995};
    const std::uint8_t choice = Byte();
    if (choice < 200) return kValues[choice % std::size(kValues)];
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) bits = (bits << 8) | Byte();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  static constexpr std::string_view kCommonPieces[] = {
      "\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF", " ", "  ", "       ", "\t", "#", ":", "0",
      "17", "-99999", "6000999.000", "1e308", "-", "+", ".", ",", "|", "~", "\"", "'", "<", "&",
      "\xE9", "\x81", "\xA0", "\x7F", std::string_view("\0", 1), "AC:PR", "AC:OS", "PN:", "PD:",
      "YC:", "XC:", "ZC:", "UL:M", "UL:F", "UL:X", "CS:", "ZN:", "HD:", "VD:", "HT:ELLIP",
      "GR:", "PR:", "CM:", "NM:", "OW:", "TY:", "AH:", "AV:", "CH:", "PL:", "FE:", "HY:", "VR:",
      "DT:", "RE:", "I0:", "EQ:", "XX:5", "pn:", "P", "UNCLASSIFIED POINTS", "HMOD",
      "CM:This is a Height Modernization Survey Station.", "CM:Retrieval Date = ",
      "DELETE THIS DATA ITEM"};

  void AppendPiece(std::string& text) {
    const std::uint8_t kind = Byte();
    if (kind < 200) {
      text += pieces_[kind % pieces_.size()];
    } else if (kind < 230) {
      // Raw bytes of the input, as far as the next line end.
      const std::size_t length = Below(16) + 1;
      for (std::size_t k = 0; k < length && !Empty(); ++k) {
        const char c = static_cast<char>(Byte());
        if (c != '\r' && c != '\n') text += c;
      }
    } else {
      // A long word, or many short ones: the writers must not copy it whole
      // over and over.
      const std::size_t length = Below(4096) + 1;
      const bool words = Flag();
      for (std::size_t k = 0; k < length; ++k) text += words && k % 6 == 5 ? ' ' : 'w';
    }
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  std::vector<std::string_view> pieces_;
};

}  // namespace marquill::fuzz
