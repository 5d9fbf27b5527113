#include "shell/filter_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The classes of tags arithmetic is done on.
enum class TagClass { kNone, kBearing, kPointID, kAngle, kSeconds, kMath };

TagClass ClassOf(std::string_view tagClass) {
  if (tagClass == "Bearing") return TagClass::kBearing;
  if (tagClass == "PointID") return TagClass::kPointID;
  if (tagClass == "Angle") return TagClass::kAngle;
  if (tagClass == "Seconds") return TagClass::kSeconds;
  if (tagClass == "Math") return TagClass::kMath;
  return TagClass::kNone;
}

// An arithmetic command as each record meets it: the class and operator looked
// at once, and the operand of a class that reads it as a packed angle read
// once, where it reads without a word to the user (a word is said for each
// record that meets it, so such an operand is read each time).
struct Arithmetic {
  TagClass tagClass = TagClass::kNone;
  char op = '\0';
  double operand = NoValue;
  std::optional<double> angleOperand;

  Arithmetic(std::string_view tagClassName, std::string_view opText, double operandValue)
      : tagClass(ClassOf(tagClassName)),
        op(opText.empty() ? '\0' : opText.front()),
        operand(operandValue) {
    if (tagClass == TagClass::kBearing || tagClass == TagClass::kAngle) {
      angleOperand = ReadPlainPackedDMS(platform::FormatGeneral(operand));
    }
  }

  double AngleOperand() const {
    return angleOperand ? *angleOperand : Angles_PARSE_PackedDMS(platform::FormatGeneral(operand));
  }
};

// value op operand; the operator was checked when the command was read.
double Apply(double value, double operand, char op) {
  switch (op) {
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

// Each class's arithmetic adds the new value to `out`; false, with `out` to be
// thrown away, when the result is not a finite number and the value stays.

bool BearingMath(std::string& out, std::string_view value, const Arithmetic& math) {
  const char first = value.front();
  const char last = value.back();
  const std::string_view packed =
      value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string_view();
  double a = Angles_PARSE_PackedDMS(packed);
  const double o = IsNoValue(a) ? NoValue : math.AngleOperand();
  if (IsNoValue(a) || IsNoValue(o)) {
    out += kNoValueText;
    return true;
  }

  // Quadrant bearing to azimuth.
  if (first == 'N' && last == 'W') {
    a = kFullTurn - a;
  } else if (first == 'S' && last == 'E') {
    a = kHalfTurn - a;
  } else if (first == 'S' && last == 'W') {
    a = a + kHalfTurn;
  }
  double r = Apply(a, o, math.op);
  if (!std::isfinite(r)) return false;
  // + 0.0 turns a negative zero into the zero it means.
  r = FoldBelowZero(FoldAboveFullTurn(r)) + 0.0;

  // Back to a quadrant bearing.  A result on a quarter, half or three-quarter
  // turn, or on the full turn, takes the quadrant it closes, so that the letters
  // name its direction (N90E is east, S0E south, S90W west, N0W north).
  const auto bearing = [&out](char first, double angle, char last) {
    out += first;
    AppendPackedDMS(out, angle, 0);
    out += last;
    return true;
  };
  if (r <= kQuarterTurn) return bearing('N', r, 'E');
  if (r <= kHalfTurn) return bearing('S', kHalfTurn - r, 'E');
  if (r <= kThreeQuarterTurn) return bearing('S', r - kHalfTurn, 'W');
  return bearing('N', kFullTurn - r, 'W');
}

bool AngleMath(std::string& out, std::string_view value, const Arithmetic& math) {
  const double a = Angles_PARSE_PackedDMS(value);
  const double o = IsNoValue(a) ? NoValue : math.AngleOperand();
  if (IsNoValue(a) || IsNoValue(o)) {
    out += kNoValueText;
    return true;
  }
  const double r = Apply(a, o, math.op);
  if (!std::isfinite(r)) return false;
  AppendPackedDMS(out, FoldAboveFullTurn(r), 0);
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void PointIdError() {
  platform::MsgBox("Point ID Assignment Error.", Buttons::OK, Icon::Exclamation,
                   "Invalid Point ID");
}

void PointIdMath(std::string& out, std::string_view value, const Arithmetic& math) {
  // The numeric ending: the last characters that read as a number, as many as
  // read so before the first count that does not.  Every run of last digits
  // reads, so the count starts past them; the character before them stops it
  // at once unless it may start or carry on a number ("-", ".", "E", a blank).
  std::size_t n = 1;
  while (n <= value.size() && IsDigit(value[value.size() - n])) ++n;
  if (n <= value.size() &&
      std::string_view("+-. \teE").find(value[value.size() - n]) != std::string_view::npos) {
    while (n <= value.size() && platform::IsNumeric(value.substr(value.size() - n))) ++n;
  }
  if (n == 1) {
    out += value;
    return;
  }
  const std::size_t digits = n - 1;
  const std::string_view prefix = value.substr(0, value.size() - digits);

  const std::optional<double> read = platform::ParseNumber(value.substr(value.size() - digits));
  const std::optional<std::int32_t> number = read ? ToInt32(*read) : std::nullopt;
  const std::optional<std::int32_t> result =
      number ? ToInt32(Apply(*number, math.operand, math.op)) : std::nullopt;
  const std::string figures = result ? platform::FormatInteger(*result) : std::string();
  // A point name holds at most 8 characters in tagged files.
  if (!result || prefix.size() + figures.size() > 8) {
    PointIdError();
    out += value;
    return;
  }
  out += prefix;
  out += figures;
}

bool SecondsMath(std::string& out, double seconds, const Arithmetic& math) {
  const double r =
      Apply(seconds / 3600 * kDegreesToRadians, math.operand / 3600 * kDegreesToRadians, math.op) *
      kRadiansToDegrees * 3600;
  if (!std::isfinite(r)) return false;
  platform::AppendFixed(out, r, 3);
  return true;
}

bool PlainMath(std::string& out, double number, const Arithmetic& math) {
  const double r = Apply(number, math.operand, math.op);
  if (!std::isfinite(r)) return false;
  platform::AppendGeneral(out, r);
  return true;
}

// The value `op` operand added to `out` as the class reads both.  `number` is
// the value read as a number where the class reads it so and it reads, which
// the caller has often done already.  False when the result is not finite.
bool AppendMath(std::string& out, std::string_view value, std::optional<double> number,
                const Arithmetic& math) {
  if (value.empty() || value == kNoValueText) {
    out += value;
    return true;
  }
  switch (math.tagClass) {
    case TagClass::kBearing:
      return BearingMath(out, value, math);
    case TagClass::kPointID:
      PointIdMath(out, value, math);
      return true;
    case TagClass::kAngle:
      return AngleMath(out, value, math);
    case TagClass::kSeconds:
    case TagClass::kMath:
      if (!number) {
        out += value;
        return true;
      }
      return math.tagClass == TagClass::kSeconds ? SecondsMath(out, *number, math)
                                                 : PlainMath(out, *number, math);
    case TagClass::kNone:
      break;
  }
  out += value;
  return true;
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
Met ApplyCommand(const FilterCommand& command, const Arithmetic& math, std::string& line,
                 std::string& scratch) {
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
    // A number that reads is numeric, so the test for one is made only for
    // what does not read (a number beyond a double is numeric yet unread).
    std::optional<double> number;
    if (math.tagClass != TagClass::kBearing && math.tagClass != TagClass::kPointID) {
      number = platform::ParseNumber(value);
      if (!number && !platform::IsNumeric(value)) return Met::kNotNumeric;
    }
    scratch.assign(line, 0, tagLength);
    scratch += ':';
    if (!AppendMath(scratch, value, number, math)) return Met::kNotFinite;
    line.swap(scratch);
  } else if (command.FindValue.empty() || value.starts_with(command.FindValue)) {
    line.resize(tagLength);
    line += ':';
  }
  return Met::kDone;
}

// The commands that may match a record, in three lists by the length of their
// find tags, each in file order: the commands without a tag, which match every
// record; those of a one-character tag, by that character; and those of a longer
// tag, by its first two characters.  A record meets the commands of the three
// lists its first characters name, merged by their place in the file.  Each
// command stands in one list only, so that a file of many tags and many
// commands without one takes room for its commands, not for their product.
class CommandsByTag {
 public:
  using List = std::vector<std::size_t>;

  explicit CommandsByTag(const std::vector<FilterCommand>& commands) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      const std::string& tag = commands[c].FindTag;
      if (tag.empty()) {
        untagged_.push_back(c);
      } else if (tag.size() == 1) {
        byFirst_[Byte(tag[0])].push_back(c);
      } else {
        std::uint32_t& slot = slot_[Pair(tag[0], tag[1])];
        if (slot == 0) {
          byPair_.emplace_back();
          slot = static_cast<std::uint32_t>(byPair_.size());
        }
        byPair_[slot - 1].push_back(c);
      }
    }
  }

  const List& Untagged() const { return untagged_; }
  const List& ByFirst(std::string_view line) const {
    return line.empty() ? none_ : byFirst_[Byte(line[0])];
  }
  const List& ByPair(std::string_view line) const {
    if (line.size() < 2) return none_;
    const std::uint32_t slot = slot_[Pair(line[0], line[1])];
    return slot != 0 ? byPair_[slot - 1] : none_;
  }

 private:
  static std::size_t Byte(char c) { return static_cast<unsigned char>(c); }
  static std::uint16_t Pair(char first, char second) {
    return static_cast<std::uint16_t>(Byte(first) << 8 | Byte(second));
  }

  const List none_;
  List untagged_;
  std::array<List, 256> byFirst_;  // one-character tags
  std::vector<List> byPair_;       // longer tags, by their first two characters
  std::vector<std::uint32_t> slot_ = std::vector<std::uint32_t>(1 << 16);  // into byPair_, + 1
};

// How far a record has come along one of the lists its commands are taken from.
class CommandCursor {
 public:
  static constexpr std::size_t kEnd = std::numeric_limits<std::size_t>::max();

  explicit CommandCursor(const CommandsByTag::List& list) : list_(&list) {}

  // The next command of the list; kEnd past its last.
  std::size_t Next() const { return at_ < list_->size() ? (*list_)[at_] : kEnd; }

  // On past command `done`, in the list the record's first characters name now:
  // a command that rewrote them hands the record on to the commands after it
  // in the list of its new ones.
  void Follow(const CommandsByTag::List& list, std::size_t done) {
    if (&list == list_) {
      if (Next() == done) ++at_;
      return;
    }
    list_ = &list;
    at_ = static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), done) - list.begin());
  }

 private:
  const CommandsByTag::List* list_;
  std::size_t at_ = 0;
};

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

// The upper case of every byte of a record: each byte of the input goes
// through it.  Eight plain ASCII bytes at a time, where "a" to "z" lose the bit
// that makes them small; any other byte is looked up.
class UpperCase {
 public:
  UpperCase() {
    for (int c = 0; c < 256; ++c) table_[c] = platform::ToUpper1252(static_cast<char>(c));
  }

  void Apply(std::string& text) const {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    constexpr std::uint64_t kFromA = 0x1F1F1F1F1F1F1F1Fu;  // 0x80 - 'a': the high bit from "a" on
    constexpr std::uint64_t kPastZ = 0x0505050505050505u;  // 0x80 - '{': the high bit past "z"
    char* p = text.data();
    char* const end = p + text.size();
    for (; end - p >= 8; p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if ((word & kHighBits) != 0) break;
      // No byte carries into the next: each is below 0x80.
      const std::uint64_t small = (word + kFromA) & ~(word + kPastZ) & kHighBits;
      word ^= small >> 2;  // 0x20 off each small letter
      std::memcpy(p, &word, sizeof word);
    }
    for (; p != end; ++p) *p = table_[static_cast<unsigned char>(*p)];
  }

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

  const CommandsByTag byTag(commands);
  std::vector<Arithmetic> arithmetic;
  arithmetic.reserve(commands.size());
  for (const FilterCommand& command : commands) {
    arithmetic.emplace_back(command.TagClass, command.Operator, command.Operand);
  }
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
      kUpper.Apply(line);
      // The commands of the three lists in file order.
      CommandCursor untagged(byTag.Untagged());
      CommandCursor byFirst(byTag.ByFirst(line));
      CommandCursor byPair(byTag.ByPair(line));
      while (true) {
        const std::size_t c = std::min({untagged.Next(), byFirst.Next(), byPair.Next()});
        if (c >= stop) break;
        messages.SetCommand(c);
        const Met met = ApplyCommand(commands[c], arithmetic[c], line, scratch);
        if (met == Met::kNotNumeric) {
          stop = c;
          messages.ForgetAfter(c);
        } else if (met == Met::kNotFinite && c < firstNotFinite) {
          firstNotFinite = c;
        }
        untagged.Follow(byTag.Untagged(), c);
        byFirst.Follow(byTag.ByFirst(line), c);
        byPair.Follow(byTag.ByPair(line), c);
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
  const Arithmetic math(tagClass, op, operand);
  std::optional<double> number;
  if (math.tagClass == TagClass::kSeconds || math.tagClass == TagClass::kMath) {
    number = platform::ParseNumber(value);
  }
  std::string text;
  if (!AppendMath(text, value, number, math)) return std::string(value);
  return text;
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
