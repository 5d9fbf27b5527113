#pragma once
// Small text pieces the exchange-file readers and writers share: columns of a
// fixed-column line, blanks trimmed, tagged-line blocks, the unit a file is
// written in and the file date.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/distances.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill::formats {

inline constexpr std::string_view kCrLf = "\r\n";

using platform::TrimEndSpaces;
using platform::TrimSpaces;

// Columns `first` to `last` of a line, counted from 1: what the line holds there,
// less or nothing when it is shorter.
inline std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first == 0 || first > line.size() || last < first) return {};
  return line.substr(first - 1, last - first + 1);
}

// The line from column `first` to its end.
inline std::string_view FromColumn(std::string_view line, std::size_t first) {
  if (first == 0 || first > line.size()) return {};
  return line.substr(first - 1);
}

// The character in a column, or 0 when the line is shorter.
inline char ColumnChar(std::string_view line, std::size_t column) {
  return column >= 1 && column <= line.size() ? line[column - 1] : '\0';
}

// An upper bound of the lines of a text (any line end) that can hold a record: a
// line that begins with `start` (blanks, or another text without a line end), not
// with `never` (when given), and in which at least `blanks` spaces stand before a
// character that is no space.  Room for the records a reader will find, claimed
// once: counted from what the lines hold, never from their number, so that a file
// of blank lines, comments or lines too short to hold a record claims nothing for
// them.  UTF-8 marks before a line are no part of it, as for the readers.
inline std::size_t CountLinesWith(std::string_view bytes, std::string_view start,
                                  std::size_t blanks, std::string_view never = {}) {
  std::size_t count = 0;
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  // A CR LF leaves an empty line between its two bytes, which holds nothing.
  for (std::size_t at = 0; at < size;) {
    while (bytes.substr(at, platform::kUtf8Mark.size()) == platform::kUtf8Mark) {
      at += platform::kUtf8Mark.size();
    }
    std::size_t i = at;
    const bool excluded = !never.empty() && bytes.substr(at, never.size()) == never;
    if (!excluded && bytes.substr(at, start.size()) == start) {
      std::size_t spaces = 0;
      for (; i < size && data[i] != '\r' && data[i] != '\n'; ++i) {
        if (data[i] == ' ') {
          ++spaces;
        } else if (spaces >= blanks) {
          ++count;
          break;
        }
      }
    }
    while (i < size && data[i] != '\r' && data[i] != '\n') ++i;
    at = i + 1;
  }
  return count;
}

// A block of tagged lines grows by whole lines: the first is the whole text, the
// others follow CR LF.
inline void AppendLine(std::string& block, std::string_view line) {
  if (!block.empty()) block += kCrLf;
  block += line;
}

// Calls `each` with every line of a block of lines joined by CR LF, a view of
// the block: a line end inside a line (a lone CR or LF) is part of it.  An empty
// block is one empty line.
template <class Each>
void ForEachLineOf(std::string_view block, const Each& each) {
  for (std::size_t start = 0;;) {
    const std::size_t end = block.find(kCrLf, start);
    each(block.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return;
    start = end + kCrLf.size();
  }
}

// Coordinate system and zone names are "code - description"; files carry the code.
inline std::string_view CodeOf(std::string_view name) {
  const std::size_t dash = name.find('-');
  return dash == std::string_view::npos ? TrimSpaces(name) : TrimSpaces(name.substr(0, dash));
}

// The text after the first "-" of a name, trimmed; empty when there is none.
inline std::string_view AfterDash(std::string_view name) {
  const std::size_t dash = name.find('-');
  return dash == std::string_view::npos ? std::string_view{} : TrimSpaces(name.substr(dash + 1));
}

// The one length unit of an exchange file: the horizontal unit, or the vertical
// one when the horizontal unit is an angle format (geographic data).
inline std::string OutputUnitOf(std::string_view horizontalUnits, std::string_view verticalUnits) {
  return std::string(horizontalUnits.starts_with("DDD") ? verticalUnits : horizontalUnits);
}

// "M", "F" or "I" for a length unit named by its name or already by its letter
// (the same unit, which lengths are converted to); empty for anything else.
inline std::string_view UnitCodeOf(std::string_view unit) {
  if (unit == kUnitMeters) return kUnitCodeMeters;
  if (unit == kUnitUSSurveyFeet) return kUnitCodeUSSurveyFeet;
  if (unit == kUnitInternationalFeet) return kUnitCodeInternationalFeet;
  if (unit == kUnitCodeMeters || unit == kUnitCodeUSSurveyFeet ||
      unit == kUnitCodeInternationalFeet) {
    return unit;
  }
  return {};
}

// The length unit a units record names by the first letter of its value ("M",
// "F", "I", as the exchange files write it); null for any other.
inline const char* UnitOfLetter(std::string_view value) {
  const char letter = value.empty() ? '\0' : value.front();
  return letter == 'M'   ? kUnitMeters
         : letter == 'F' ? kUnitUSSurveyFeet
         : letter == 'I' ? kUnitInternationalFeet
                         : nullptr;
}

// A length in the file's unit.  A file unit that names no length unit (none was
// chosen) leaves the value as it is: converting to it would give NoValue and
// throw real coordinates away.
inline double ToFileUnit(double value, std::string_view fromUnits, std::string_view fileUnit) {
  return UnitCodeOf(fileUnit).empty() ? value : Distances_CONVERT_Units(value, fromUnits, fileUnit);
}

// "mm/dd/yyyy", whatever the user's date settings: the file is read elsewhere.
inline std::string FileDate(const platform::DateTime& when) {
  const auto padded = [](int value, std::size_t width) {
    std::string text = platform::FormatInteger(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
  };
  return padded(when.month, 2) + "/" + padded(when.day, 2) + "/" + padded(when.year, 4);
}

// The bytes of a file a reader takes; nothing after the message of a missing file
// ("File Not Found") or of one that cannot be read (under `title`).
inline std::optional<std::string> ReadInputFile(const std::string& path, std::string_view title) {
  if (!platform::FileExists(path)) {
    platform::MsgBox("The file '" + path + "' can not be found.", platform::Buttons::OK,
                     platform::Icon::Exclamation, "File Not Found");
    return std::nullopt;
  }
  std::optional<std::string> bytes = platform::ReadTextBytes(path);
  if (!bytes) {
    platform::MsgBox("The file '" + path + "' can not be opened.", platform::Buttons::OK,
                     platform::Icon::Exclamation, title);
  }
  return bytes;
}

// The message of a writer whose file cannot be created or completed.
inline bool ReportCannotWrite(const std::string& path) {
  platform::MsgBox("The file '" + path + "' can not be written.", platform::Buttons::OK,
                   platform::Icon::Exclamation, "File Not Written");
  return false;
}

}  // namespace marquill::formats
