#include "shell/find_replace.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/text_case.h"

namespace marquill {

namespace {

// Letters (ASCII and those of Windows-1252), digits and "_".
bool IsWordCharacter(char c) {
  // The Windows-1252 letters below 0xC0: S, OE and Z with caron or ligature, their
  // small forms, Y with diaeresis, the ordinal indicators and the micro sign.
  static constexpr std::string_view kLettersBelowC0 = "\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA";
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= '0' && byte <= '9') || byte == '_') return true;
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return true;
  // From 0xC0 on every character is a letter but the multiplication and division signs.
  if (byte >= 0xC0) return byte != 0xD7 && byte != 0xF7;
  return kLettersBelowC0.find(c) != std::string_view::npos;
}

bool SameText(std::string_view a, std::string_view b, bool matchCase) {
  return matchCase ? a == b : platform::EqualsIgnoreCase1252(a, b);
}

// Whether an occurrence of `text` with `before` and `after` around it (0 for the
// start or the end of the text) stands as a whole word: no word character
// continues the word characters at its edges.
bool IsWholeWord(std::string_view text, char before, char after) {
  if (IsWordCharacter(text.front()) && before != 0 && IsWordCharacter(before)) return false;
  if (IsWordCharacter(text.back()) && after != 0 && IsWordCharacter(after)) return false;
  return true;
}

// The first occurrence at or after `from`.  `before` stands for the character
// before `from` when the text there is not the text searched (after a
// replacement); nothing means it is.
std::optional<std::size_t> Search(std::string_view haystack, std::string_view text,
                                  std::size_t from, bool matchCase, bool wholeWord,
                                  std::optional<char> before = std::nullopt) {
  if (text.empty() || from > haystack.size()) return std::nullopt;
  for (std::size_t at = from; at + text.size() <= haystack.size(); ++at) {
    if (!SameText(haystack.substr(at, text.size()), text, matchCase)) continue;
    if (wholeWord) {
      char previous = at > 0 ? haystack[at - 1] : 0;
      if (at == from && before) previous = *before;
      const std::size_t end = at + text.size();
      const char next = end < haystack.size() ? haystack[end] : 0;
      if (!IsWholeWord(text, previous, next)) continue;
    }
    return at;
  }
  return std::nullopt;
}

}  // namespace

bool FindReplace_FIND_Next(platform::RichTextBox& target, std::string_view text, bool matchCase,
                           bool wholeWord) {
  const std::size_t start = static_cast<std::size_t>(target.SelStart() + target.SelLength());
  const std::optional<std::size_t> found = Search(target.Text(), text, start, matchCase, wholeWord);
  if (!found) return false;
  target.SetSel(static_cast<int>(*found), static_cast<int>(text.size()));
  target.SetFocus();
  return true;
}

bool FindReplace_REPLACE_Next(platform::RichTextBox& target, std::string_view replacement,
                              std::string_view text, bool matchCase, bool wholeWord) {
  if (text.empty()) return false;
  if (target.SelLength() > 0 && SameText(target.SelText(), text, matchCase)) {
    target.ReplaceSel(replacement);
  }
  return FindReplace_FIND_Next(target, text, matchCase, wholeWord);
}

int FindReplace_REPLACE_All(platform::RichTextBox& target, std::string_view replacement,
                            std::string_view text, bool matchCase, bool wholeWord) {
  const int caret = target.SelStart();
  const std::string original = target.Text();
  // Each search goes on after the text inserted for the occurrence before it, so
  // it meets the original text only; the one character of the changed text it
  // looks at is the one before its start, for a whole word.
  std::vector<int> found;
  std::size_t from = 0;
  std::optional<char> before;
  while (const std::optional<std::size_t> at =
             Search(original, text, from, matchCase, wholeWord, before)) {
    // The character before the occurrence in the changed text ('\0' at its start).
    char previous;
    if (*at > from) {
      previous = original[*at - 1];
    } else {
      previous = before ? *before : (*at > 0 ? original[*at - 1] : '\0');
    }
    found.push_back(static_cast<int>(*at));
    from = *at + text.size();
    before = replacement.empty() ? previous : replacement.back();
  }
  target.ReplaceRanges(found, static_cast<int>(text.size()), replacement);
  target.SetSel(caret, 0);
  return static_cast<int>(found.size());
}

}  // namespace marquill
