#include "shell/filter_engine.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "model/angles.h"
#include "model/survey_records.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_case.h"
#include "platform/text_files.h"

namespace marquill {

std::vector<std::string> FilterLines;
std::vector<FilterCommand> FilterCommands;
bool FilterCommandsPresent = false;

void ResetFilterEngine() {
  FilterLines.clear();
  FilterCommands.clear();
  FilterCommandsPresent = false;
}

namespace {

using platform::Buttons;
using platform::Icon;

constexpr const char* kCommandTitle = "Invalid Search and Replace Command";
constexpr const char* kNoValueText = "-99999";

// The turns the bearing arithmetic works with, as the original program wrote
// them; results stored in users' files were computed with these.
constexpr double kHalfTurn = 3.14159265358979;
constexpr double kQuarterTurn = 1.570796326794895;
constexpr double kThreeQuarterTurn = 4.712388980384685;

void Report(const std::string& text, const char* title) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation, title);
}

bool FileNotFound(const std::string& path) {
  Report("The file '" + path + "' can not be found.", "File Not Found");
  return false;
}

// The lines of a file that exists; nothing (reported) when it is missing or
// cannot be read.
std::optional<std::string> ReadExistingFile(const std::string& path) {
  if (!platform::FileExists(path)) {
    FileNotFound(path);
    return std::nullopt;
  }
  std::optional<std::string> bytes = platform::ReadFileBytes(path);
  if (!bytes) Report("The file '" + path + "' can not be read.", "File Not Read");
  return bytes;
}

bool InvalidLine(std::string_view line, std::string_view why) {
  Report("Invalid TRN.  The line '" + std::string(line) + "' is invalid.  " + std::string(why),
         kCommandTitle);
  return false;
}

// The command as the user would recognise it in a message: "HT: +5".
std::string CommandText(const FilterCommand& command) {
  return command.FindTag + ": " + command.Operator + platform::FormatGeneral(command.Operand);
}

// value op operand; the operator was checked when the command was read.
double Apply(double value, double operand, std::string_view op) {
  switch (op.empty() ? '\0' : op.front()) {
    case '+':
      return value + operand;
    case '-':
      return value - operand;
    case '*':
      return value * operand;
    case '/':
      return value / operand;
    default:
      return value;
  }
}

// Brings a result above a full turn back into the turn, as subtracting whole
// turns one by one would, but in one step, so that a huge operand ends too.
double FoldAboveFullTurn(double r) {
  if (r <= kFullTurn) return r;
  r = std::fmod(r, kFullTurn);
  return r == 0 ? kFullTurn : r;
}

// The same for a result below zero, which whole turns bring to [0, full turn).
double FoldBelowZero(double r) {
  if (r >= 0) return r;
  r = std::fmod(r, kFullTurn);
  return r < 0 ? r + kFullTurn : r;
}

// A whole number of the original's 32-bit type: the nearest, halves to the even
// neighbour; nothing when it lies outside the type's range.
std::optional<std::int32_t> ToInt32(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = platform::RoundHalfEven(value);
  if (whole < std::numeric_limits<std::int32_t>::min() ||
      whole > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(whole);
}

struct MathResult {
  std::string text;
  bool notFinite = false;  // the value came back unchanged for that reason
};

MathResult Unchanged(std::string_view value, bool notFinite = false) {
  return {std::string(value), notFinite};
}

std::string PackedAngle(double radians) {
  return Angles_FORMAT_PackedDMS(radians, 0);
}

MathResult BearingMath(std::string_view value, double operand, std::string_view op) {
  const char first = value.front();
  const char last = value.back();
  const std::string_view packed =
      value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string_view();
  double a = Angles_PARSE_PackedDMS(packed);
  if (IsNoValue(a)) return {kNoValueText};
  const double o = Angles_PARSE_PackedDMS(platform::FormatGeneral(operand));
  if (IsNoValue(o)) return {kNoValueText};

  // Quadrant bearing to azimuth.
  if (first == 'N' && last == 'W') {
    a = kFullTurn - a;
  } else if (first == 'S' && last == 'E') {
    a = kHalfTurn - a;
  } else if (first == 'S' && last == 'W') {
    a = a + kHalfTurn;
  }
  double r = Apply(a, o, op);
  if (!std::isfinite(r)) return Unchanged(value, true);
  // + 0.0 turns a negative zero into the zero it means.
  r = FoldBelowZero(FoldAboveFullTurn(r)) + 0.0;

  // Back to a quadrant bearing.  A result on a quarter, half or three-quarter
  // turn, or on the full turn, takes the quadrant it closes, so that the letters
  // name its direction (N90E is east, S0E south, S90W west, N0W north).
  if (r <= kQuarterTurn) return {"N" + PackedAngle(r) + "E"};
  if (r <= kHalfTurn) return {"S" + PackedAngle(kHalfTurn - r) + "E"};
  if (r <= kThreeQuarterTurn) return {"S" + PackedAngle(r - kHalfTurn) + "W"};
  return {"N" + PackedAngle(kFullTurn - r) + "W"};
}

MathResult AngleMath(std::string_view value, double operand, std::string_view op) {
  const double a = Angles_PARSE_PackedDMS(value);
  if (IsNoValue(a)) return {kNoValueText};
  const double o = Angles_PARSE_PackedDMS(platform::FormatGeneral(operand));
  if (IsNoValue(o)) return {kNoValueText};
  const double r = Apply(a, o, op);
  if (!std::isfinite(r)) return Unchanged(value, true);
  return {PackedAngle(FoldAboveFullTurn(r))};
}

void PointIdError() {
  platform::MsgBox("Point ID Assignment Error.", Buttons::OK, Icon::Exclamation,
                   "Invalid Point ID");
}

MathResult PointIdMath(std::string_view value, double operand, std::string_view op) {
  // The numeric ending: the longest run of last characters that reads as a number.
  std::size_t n = 1;
  while (n <= value.size() && platform::IsNumeric(value.substr(value.size() - n))) ++n;
  if (n == 1) return Unchanged(value);
  const std::size_t digits = n - 1;
  const std::string_view prefix = value.substr(0, value.size() - digits);

  const std::optional<double> read = platform::ParseNumber(value.substr(value.size() - digits));
  const std::optional<std::int32_t> number = read ? ToInt32(*read) : std::nullopt;
  const std::optional<std::int32_t> result =
      number ? ToInt32(Apply(*number, operand, op)) : std::nullopt;
  if (!result) {
    PointIdError();
    return Unchanged(value);
  }
  std::string text(prefix);
  text += platform::FormatInteger(*result);
  // A point name holds at most 8 characters in tagged files.
  if (text.size() > 8) {
    PointIdError();
    return Unchanged(value);
  }
  return {std::move(text)};
}

MathResult SecondsMath(std::string_view value, double operand, std::string_view op) {
  const std::optional<double> seconds = platform::ParseNumber(value);
  if (!seconds) return Unchanged(value);
  const double r =
      Apply(*seconds / 3600 * kDegreesToRadians, operand / 3600 * kDegreesToRadians, op) *
      kRadiansToDegrees * 3600;
  if (!std::isfinite(r)) return Unchanged(value, true);
  return {platform::FormatFixed(r, 3)};
}

MathResult PlainMath(std::string_view value, double operand, std::string_view op) {
  const std::optional<double> number = platform::ParseNumber(value);
  if (!number) return Unchanged(value);
  const double r = Apply(*number, operand, op);
  if (!std::isfinite(r)) return Unchanged(value, true);
  return {platform::FormatGeneral(r)};
}

MathResult ApplyMath(std::string_view value, double operand, std::string_view tagClass,
                     std::string_view op) {
  if (value.empty() || value == kNoValueText) return Unchanged(value);
  if (tagClass == "Bearing") return BearingMath(value, operand, op);
  if (tagClass == "PointID") return PointIdMath(value, operand, op);
  if (tagClass == "Angle") return AngleMath(value, operand, op);
  if (tagClass == "Seconds") return SecondsMath(value, operand, op);
  if (tagClass == "Math") return PlainMath(value, operand, op);
  return Unchanged(value);
}

// The tag classes by the first two characters of a tag; the first group that
// holds them wins.
struct TagClassGroup {
  const char* tagClass;
  const char* codes;  // two characters each, blank-separated
};
constexpr std::array<TagClassGroup, 5> kTagClasses = {{
    {"Bearing", "BR"},
    {"PointID", "BS OS PN RN FG OD"},
    {"Angle", "AZ CA DA DC HZ LG LT VT"},
    {"Seconds", "CE EH EV VE"},
    {"Math",
     "AA AR BP CF DD DH DI DP DS DV DX DY DZ E1 E2 ED EF EX FM HE HG HH HO HT IH L1 L2 LC LN LO "
     "MO NS OF OO PC PM PO R1 R2 R3 RA RO RR S1 S2 S3 SE SF SH SS SX SY SZ TE TL TN VH VO VV W3 "
     "WD XC XE XX YC YE YY ZC ZE ZZ"},
}};

// The value of a record a command matched: what follows the find tag and the
// character after it (taken to be the colon).
std::string_view ValueAfterTag(const std::string& line, std::size_t tagLength) {
  return tagLength + 1 < line.size() ? std::string_view(line).substr(tagLength + 1)
                                     : std::string_view();
}

// One command over every line.  False (reported) when arithmetic meets a value
// that is not a number; `notFinite` is set when a result was not finite.
bool ApplyCommand(const FilterCommand& command, bool& notFinite) {
  const std::size_t tagLength = command.FindTag.size();
  const bool replace = !command.Replacement.empty();
  const bool arithmetic = !replace && !command.Operator.empty();
  const bool textValues = command.TagClass == "Bearing" || command.TagClass == "PointID";

  for (std::string& line : FilterLines) {
    if (!line.starts_with(command.FindTag)) continue;
    const std::string_view value = ValueAfterTag(line, tagLength);

    if (arithmetic) {
      if (!textValues && !platform::IsNumeric(value)) {
        Report("Invalid math operation.  The line '" + CommandText(command) +
                   "' is invalid.  The math operation requires a numeric response.",
               kCommandTitle);
        return false;
      }
      MathResult result = ApplyMath(value, command.Operand, command.TagClass, command.Operator);
      if (result.notFinite) {
        notFinite = true;
        continue;
      }
      line.resize(tagLength);
      line += ':';
      line += result.text;
    } else if (replace) {
      if (command.FindValue.empty()) {
        line = command.Replacement + std::string(value);
      } else if (value.starts_with(command.FindValue)) {
        line = command.Replacement + std::string(value.substr(command.FindValue.size()));
      }
    } else if (command.FindValue.empty() || value.starts_with(command.FindValue)) {
      line.resize(tagLength);
      line += ':';
    }
  }
  return true;
}

}  // namespace

bool SearchReplace_READ_Input(const std::string& path) {
  FilterLines.clear();
  const std::optional<std::string> bytes = ReadExistingFile(path);
  if (!bytes) return false;
  platform::LineCursor cursor(*bytes);
  std::string_view line;
  while (cursor.Next(line)) {
    const std::string_view trimmed = platform::TrimSpaces(line);
    if (trimmed.empty()) continue;
    std::string& stored = FilterLines.emplace_back(trimmed);
    for (char& c : stored) c = platform::ToUpper1252(c);
  }
  return true;
}

bool SearchReplace_READ_TRNFile(const std::string& path) {
  FilterCommandsPresent = false;
  FilterCommands.clear();
  const std::optional<std::string> bytes = ReadExistingFile(path);
  if (!bytes) return false;
  platform::LineCursor cursor(*bytes);
  std::string_view line;
  while (cursor.Next(line)) {
    const std::string_view trimmed = platform::TrimEndSpaces(line);
    if (trimmed.empty()) continue;
    FilterCommand& command = FilterCommands.emplace_back();
    if (!SearchReplace_PARSE_Command(platform::ToUpper1252(trimmed), command)) return false;
    FilterCommandsPresent = true;
  }
  return true;
}

bool SearchReplace_PARSE_Command(std::string_view line, FilterCommand& command) {
  command = FilterCommand{};

  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return InvalidLine(line, "The find tag is invalid");
  command.FindTag = std::string(line.substr(0, colon));
  const std::string_view rest = platform::TrimSpaces(line.substr(colon + 1));

  const std::size_t nextColon = rest.find(':');
  if (nextColon == std::string_view::npos) {
    if (!rest.empty() && std::string_view("+-*/").find(rest.front()) != std::string_view::npos) {
      command.Operator = std::string(1, rest.front());
      const std::optional<double> operand = platform::ParseNumber(rest.substr(1));
      if (!operand) {
        return InvalidLine(line, "A mathematical operation requires a numeric value.");
      }
      command.Operand = *operand;
      command.TagClass = SearchReplace_GET_TagClass(command.FindTag);
      if (command.TagClass.empty()) {
        return InvalidLine(line, "The math operation can not be performed on this tag.");
      }
      // A division by zero would write "Inf" into a survey file.
      if (command.Operator == "/" && command.Operand == 0) {
        return InvalidLine(line, "A division by zero is not possible.");
      }
      return true;
    }
    command.FindValue = std::string(rest);
    return true;
  }

  // The find value is what stands before the last blank ahead of the first
  // record's tag; without such a blank the records follow the colon at once.
  std::string replacement;
  const std::size_t blank = rest.rfind(' ', nextColon);
  if (blank == std::string_view::npos) {
    replacement = std::string(rest);
  } else {
    command.FindValue = std::string(rest.substr(0, blank));
    replacement = std::string(platform::TrimSpaces(rest.substr(blank + 1)));
  }

  // Each record runs from its tag to the last blank before the next record's tag,
  // so values may hold blanks.
  while (true) {
    const std::size_t first = replacement.find(':');
    if (first == std::string::npos) break;
    const std::size_t next = replacement.find(':', first + 1);
    const std::size_t cut = next == std::string::npos ? next : replacement.rfind(' ', next);
    if (cut == std::string::npos) {
      command.Replacement += platform::TrimSpaces(replacement);
      break;
    }
    command.Replacement += platform::TrimSpaces(std::string_view(replacement).substr(0, cut + 1));
    replacement =
        "\r\n" + std::string(platform::TrimSpaces(std::string_view(replacement).substr(cut + 1)));
  }
  return true;
}

std::string SearchReplace_GET_TagClass(std::string_view findTag) {
  if (findTag.size() < 2) return {};
  const std::string_view code = findTag.substr(0, 2);
  for (const TagClassGroup& group : kTagClasses) {
    const std::string_view codes = group.codes;
    for (std::size_t i = 0; i + 2 <= codes.size(); i += 3) {
      if (codes.substr(i, 2) == code) return group.tagClass;
    }
  }
  return {};
}

std::string SearchReplace_APPLY_Math(std::string_view value, double operand,
                                     std::string_view tagClass, std::string_view op) {
  return ApplyMath(value, operand, tagClass, op).text;
}

bool SearchReplace_WRITE_Output(const std::string& path) {
  platform::TextFileWriter writer(path);
  bool opened = writer.Open();
  if (opened) {
    for (std::string& line : FilterLines) {
      if (line.empty()) continue;
      line = std::string(platform::TrimSpaces(line));
      const std::size_t colon = line.find(':');
      // A record with an empty value is left out.
      if (colon != std::string::npos && colon + 1 == line.size()) continue;
      writer.WriteLine(line);
    }
  }
  if (opened && writer.Commit()) return true;
  Report("The file '" + path + "' can not be written.", "File Not Written");
  return false;
}

bool SearchReplace_RUN_Filter(const std::string& input, const std::string& output,
                              const std::string& trnFile) {
  if (!SearchReplace_READ_Input(input)) return false;
  if (!SearchReplace_READ_TRNFile(trnFile)) return false;

  if (FilterCommandsPresent) {
    bool notFinite = false;
    const FilterCommand* firstNotFinite = nullptr;
    for (const FilterCommand& command : FilterCommands) {
      const bool before = notFinite;
      if (!ApplyCommand(command, notFinite)) return false;
      if (notFinite && !before) firstNotFinite = &command;
    }
    // Said once a run: the records such a command met keep their values.
    if (firstNotFinite != nullptr) {
      Report("Invalid math operation.  The line '" + CommandText(*firstNotFinite) +
                 "' gives a result that is not a finite number.  The records it applies to are "
                 "left unchanged.",
             kCommandTitle);
    }
  }
  return SearchReplace_WRITE_Output(output);
}

}  // namespace marquill
