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

std::vector<FilterCommand> FilterCommands;
bool FilterCommandsPresent = false;

void ResetFilterEngine() {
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

bool FileNotRead(const std::string& path) {
  Report("The file '" + path + "' can not be read.", "File Not Read");
  return false;
}

// The lines of a file that exists; nothing (reported) when it is missing or
// cannot be read.
std::optional<std::string> ReadExistingFile(const std::string& path) {
  if (!platform::FileExists(path)) {
    FileNotFound(path);
    return std::nullopt;
  }
  std::optional<std::string> bytes = platform::ReadTextBytes(path);
  if (!bytes) FileNotRead(path);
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
  const auto bearing = [](char first, double angle, char last) {
    MathResult result{std::string(1, first)};
    AppendPackedDMS(result.text, angle, 0);
    result.text += last;
    return result;
  };
  if (r <= kQuarterTurn) return bearing('N', r, 'E');
  if (r <= kHalfTurn) return bearing('S', kHalfTurn - r, 'E');
  if (r <= kThreeQuarterTurn) return bearing('S', r - kHalfTurn, 'W');
  return bearing('N', kFullTurn - r, 'W');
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

// What one command did to one record.
enum class Met {
  kDone,        // changed, or left as it was
  kNotNumeric,  // arithmetic met a value that is not a number: the run ends
  kNotFinite,   // the result was not finite: the record keeps its value
};

// One command on one record, which it rewrites in place; `scratch` is room the
// record's next text is built in.
Met ApplyCommand(const FilterCommand& command, std::string& line, std::string& scratch) {
  // Most commands miss most records at the first character.
  if (!command.FindTag.empty() && (line.empty() || line.front() != command.FindTag.front())) {
    return Met::kDone;
  }
  if (!line.starts_with(command.FindTag)) return Met::kDone;
  const std::size_t tagLength = command.FindTag.size();
  const std::string_view value = ValueAfterTag(line, tagLength);

  if (!command.Replacement.empty()) {
    if (command.FindValue.empty()) {
      scratch.assign(command.Replacement).append(value);
    } else if (value.starts_with(command.FindValue)) {
      scratch.assign(command.Replacement).append(value.substr(command.FindValue.size()));
    } else {
      return Met::kDone;
    }
    line.swap(scratch);
  } else if (!command.Operator.empty()) {
    const bool textValues = command.TagClass == "Bearing" || command.TagClass == "PointID";
    if (!textValues && !platform::IsNumeric(value)) return Met::kNotNumeric;
    MathResult result = ApplyMath(value, command.Operand, command.TagClass, command.Operator);
    if (result.notFinite) return Met::kNotFinite;
    line.resize(tagLength);
    line += ':';
    line += result.text;
  } else if (command.FindValue.empty() || value.starts_with(command.FindValue)) {
    line.resize(tagLength);
    line += ':';
  }
  return Met::kDone;
}

// The commands act on each record in turn as the record is read, all of them
// before the next record, so a file is passed through once.  Their messages
// must still come in the order of a run that passed every command over the
// whole file before the next one: each command's messages, record by record,
// before any of the next command's.  They are kept by command here and shown
// when the records are done.
class MessagesByCommand : public platform::MessageService {
 public:
  explicit MessagesByCommand(std::size_t commands)
      : shown_(platform::Messages()), kept_(commands) {}

  void SetCommand(std::size_t command) { current_ = command; }
  // A command that ends the run leaves the messages of those after it unshown.
  void ForgetAfter(std::size_t command) {
    for (std::size_t c = command + 1; c < kept_.size(); ++c) kept_[c].clear();
  }
  void ShowKept() {
    for (const std::vector<platform::MessageBoxRequest>& messages : kept_) {
      for (const platform::MessageBoxRequest& request : messages) shown_.Show(request);
    }
  }

  platform::Answer Show(const platform::MessageBoxRequest& request) override {
    kept_[current_].push_back(request);
    return platform::DefaultAnswer(request);
  }
  std::optional<std::string> Input(const platform::InputBoxRequest& request) override {
    return shown_.Input(request);
  }

 private:
  platform::MessageService& shown_;
  std::vector<std::vector<platform::MessageBoxRequest>> kept_;
  std::size_t current_ = 0;
};

// A record as the output holds it: trimmed, and left out when its value (after
// the first colon of the whole record) is empty.
void WriteRecord(platform::TextFileWriter& writer, std::string_view record) {
  const std::string_view trimmed = platform::TrimSpaces(record);
  const std::size_t colon = trimmed.find(':');
  if (colon != std::string_view::npos && colon + 1 == trimmed.size()) return;
  writer.WriteLine(trimmed);
}

// The upper case of every byte, looked up: each byte of the input goes through it.
class UpperCase {
 public:
  UpperCase() {
    for (int c = 0; c < 256; ++c) table_[c] = platform::ToUpper1252(static_cast<char>(c));
  }
  char operator()(char c) const { return table_[static_cast<unsigned char>(c)]; }

 private:
  char table_[256];
};

// The input's records through every command into `writer`.  False (reported)
// when the input could not be read to its end or arithmetic met a value that is
// not a number; nothing should then be written.
bool FilterRecords(platform::FileLineReader& input, const std::string& inputPath,
                   platform::TextFileWriter& writer) {
  static const UpperCase kUpper;
  static const std::vector<FilterCommand> kNone;
  const std::vector<FilterCommand>& commands = FilterCommandsPresent ? FilterCommands : kNone;
  // The first command, in their order, that met a value that is not a number.
  // A command-by-command run would have ended there, so the commands after it
  // no longer matter, while those before it still go through every record.
  std::size_t stop = commands.size();
  std::size_t firstNotFinite = commands.size();

  MessagesByCommand messages(commands.size());
  {
    platform::ScopedMessages keep(messages);
    std::string_view read;
    std::string line;
    std::string scratch;
    // A stop at the first command leaves nothing that could still speak.
    while (!(stop == 0 && !commands.empty()) && input.Next(read)) {
      const std::string_view trimmed = platform::TrimSpaces(read);
      if (trimmed.empty()) continue;
      line.assign(trimmed);
      for (char& c : line) c = kUpper(c);
      for (std::size_t c = 0; c < stop; ++c) {
        messages.SetCommand(c);
        const Met met = ApplyCommand(commands[c], line, scratch);
        if (met == Met::kNotNumeric) {
          stop = c;
          messages.ForgetAfter(c);
        } else if (met == Met::kNotFinite && c < firstNotFinite) {
          firstNotFinite = c;
        }
      }
      if (stop == commands.size() && !line.empty()) WriteRecord(writer, line);
    }
  }
  // A file that cannot be read is all there is to say: nothing was filtered.
  if (input.Failed()) return FileNotRead(inputPath);
  messages.ShowKept();

  if (stop < commands.size()) {
    Report("Invalid math operation.  The line '" + CommandText(commands[stop]) +
               "' is invalid.  The math operation requires a numeric response.",
           kCommandTitle);
    return false;
  }
  // Said once a run: the records such a command met keep their values.
  if (firstNotFinite < commands.size()) {
    Report("Invalid math operation.  The line '" + CommandText(commands[firstNotFinite]) +
               "' gives a result that is not a finite number.  The records it applies to are "
               "left unchanged.",
           kCommandTitle);
  }
  return true;
}

}  // namespace

bool SearchReplace_READ_TRNFile(const std::string& path) {
  FilterCommandsPresent = false;
  FilterCommands.clear();
  const std::optional<std::string> bytes = ReadExistingFile(path);
  if (!bytes) return false;
  platform::LineCursor cursor(*bytes, platform::LineMarks::Skipped);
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

bool SearchReplace_RUN_Filter(const std::string& input, const std::string& output,
                              const std::string& trnFile) {
  // The input is read a block at a time as its records are filtered, and the
  // output written as they are done: a large file is never held whole.  The
  // output replaces the target only when the whole run succeeded.
  if (!platform::FileExists(input)) return FileNotFound(input);
  platform::FileLineReader reader(input, platform::LineMarks::Skipped);
  if (!reader.Open()) return FileNotRead(input);
  if (!SearchReplace_READ_TRNFile(trnFile)) return false;

  platform::TextFileWriter writer(output);
  const bool opened = writer.Open();
  if (!FilterRecords(reader, input, writer)) return false;
  if (opened && writer.Commit()) return true;
  Report("The file '" + output + "' can not be written.", "File Not Written");
  return false;
}

}  // namespace marquill
