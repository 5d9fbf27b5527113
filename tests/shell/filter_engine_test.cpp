#include "shell/filter_engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::Buttons;
using platform::Icon;

constexpr const char* kCommandTitle = "Invalid Search and Replace Command";

std::string InvalidLine(const std::string& line, const std::string& why) {
  return "Invalid TRN.  The line '" + line + "' is invalid.  " + why;
}

class FilterEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFilterEngine(); }
  void TearDown() override { ResetFilterEngine(); }

  // Runs the .TRN text over the input text: the result, and the output's bytes
  // when a file was written.
  struct Outcome {
    bool ok;
    std::optional<std::string> output;
  };
  Outcome Run(const std::string& trn, const std::string& input) {
    test::WriteBytes(temp_.File("in.prj"), input);
    test::WriteBytes(temp_.File("filter.trn"), trn);
    platform::DeleteFile(temp_.File("out.prj"));
    const bool ok = SearchReplace_RUN_Filter(temp_.File("in.prj"), temp_.File("out.prj"),
                                             temp_.File("filter.trn"));
    std::optional<std::string> output;
    if (platform::FileExists(temp_.File("out.prj")))
      output = test::ReadBytes(temp_.File("out.prj"));
    return {ok, output};
  }

  std::vector<std::string> MessageTexts() const { return test::MessageTexts(messages_); }

  test::TempFolder temp_;
  platform::ScriptedMessages messages_;
  platform::ScopedMessages use_{messages_};
};

// The command forms: each .TRN over its records gives exactly these output bytes,
// or is refused (no output) with the message named.
TEST_F(FilterEngineTest, CommandsRewriteRecords) {
  struct Case {
    const char* trn;
    const char* input;
    const char* output;   // nullptr: nothing is written
    std::string message;  // the one message shown, if any
  };
  const Case cases[] = {
      // Delete, with and without a find value; a find tag matches every tag it
      // begins, and the value is read from the character after the tag's colon.
      {"PN:", "PN:105", "", ""},
      {"PN:10", "PN:105\r\nPN:10\r\nPN:1", "PN:1\r\n", ""},
      {"P:", "PN:5\r\nPD:TEXT\r\nHT:1", "HT:1\r\n", ""},
      // Replace: the old value's remainder follows the last record.
      {"PN:10 PN:20", "PN:105\r\nPN:10", "PN:205\r\nPN:20\r\n", ""},
      {"CD: DS:", "CD:TREE", "DS:TREE\r\n", ""},
      {"CD:TREE CD:TREE AC:OAK", "CD:TREE1", "CD:TREE\r\nAC:OAK1\r\n", ""},
      {"CD:TREE CD:OLD OAK AC:X Y Z", "CD:TREE", "CD:OLD OAK\r\nAC:X Y Z\r\n", ""},
      {"pn:10 pn:20", "pn:105", "PN:205\r\n", ""},
      {"PN:10  PN:20", "PN:10 A", "PN:20A\r\n", ""},
      {"PN:1 PN:2\r\nPN:2 PN:3", "PN:1", "PN:3\r\n", ""},
      {"PN:1 PN:2 XX:", "PN:1", "PN:2\r\nXX:\r\n", ""},
      // A deleted record is still matched by later commands.
      {"PN:\r\nPN: PT:A", "PN:7", "PT:A\r\n", ""},
      // Arithmetic.
      {"HT:-5", "HT:100", "HT:95\r\n", ""},
      {"HT:*2.5", "HT:0.1", "HT:0.25\r\n", ""},
      {"HT:  /4", "HT:1E-4", "HT:2.5E-05\r\n", ""},
      {"HT:/4", "HT:1E-3", "HT:0.00025\r\n", ""},
      {"PN:+1", "PN:A99", "PN:A100\r\n", ""},
      {"PN:*2", "PN:12", "PN:24\r\n", ""},
      {"PN:-1", "PN:A0", "PN:A-1\r\n", ""},
      {"PN:+0.5", "PN:2", "PN:2\r\n", ""},
      {"PN:+1", "PN:1.5", "PN:3\r\n", ""},
      {"PN:+1", "PN:PT", "PN:PT\r\n", ""},
      // The numeric ending runs on past the last digits while it still reads.
      {"PN:+1", "PN:A-5", "PN:A-4\r\n", ""},
      {"PN:+1", "PN:1E5", "PN:1E6\r\n", ""},
      {"PN:+1", "PN:X 12", "PN:X13\r\n", ""},
      {"PN:+5", "PN:PT1234567", "PN:PT1234567\r\n", "Point ID Assignment Error."},
      {"PN:+1", "PN:99999999999", "PN:99999999999\r\n", "Point ID Assignment Error."},
      {"PN:*1000000000", "PN:5", "PN:5\r\n", "Point ID Assignment Error."},
      {"HT:+1", "HT:-99999", "HT:-99999\r\n", ""},
      {"CE:+0.5", "CE:1.25", "CE:1.750\r\n", ""},
      {"CE:-2", "CE:1", "CE:-1.000\r\n", ""},
      {"EH:+0", "EH:.5", "EH:0.500\r\n", ""},
      {"AZ:+1.3", "AZ:359.0000", "AZ:0.3000\r\n", ""},
      {"AZ:+720", "AZ:10.0000", "AZ:10.0000\r\n", ""},
      {"AZ:-10", "AZ:5.0000", "AZ:-5.0000\r\n", ""},
      // Refusals.
      {"HT:+1", "HT:", nullptr,
       "Invalid math operation.  The line 'HT: +1' is invalid.  The math operation requires a "
       "numeric response."},
      {"HT:+1", "HT:TEN", nullptr,
       "Invalid math operation.  The line 'HT: +1' is invalid.  The math operation requires a "
       "numeric response."},
      {"HT:+X", "HT:1", nullptr,
       InvalidLine("HT:+X", "A mathematical operation requires a numeric value.")},
      {"HT:+1E999", "HT:1", nullptr,
       InvalidLine("HT:+1E999", "A mathematical operation requires a numeric value.")},
      {"QQ:+1", "QQ:1", nullptr,
       InvalidLine("QQ:+1", "The math operation can not be performed on this tag.")},
      {"HT:/0", "HT:1", nullptr, InvalidLine("HT:/0", "A division by zero is not possible.")},
      {"HT:/-0.0", "HT:1", nullptr, InvalidLine("HT:/-0.0", "A division by zero is not possible.")},
      {"PN 5", "PN:1", nullptr, InvalidLine("PN 5", "The find tag is invalid")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trn);
    messages_.Clear();
    const Outcome outcome = Run(c.trn, c.input);
    EXPECT_EQ(outcome.ok, c.output != nullptr);
    if (c.output != nullptr) {
      ASSERT_TRUE(outcome.output.has_value());
      EXPECT_EQ(*outcome.output, c.output);
    } else {
      EXPECT_FALSE(outcome.output.has_value());
    }
    if (c.message.empty()) {
      EXPECT_TRUE(messages_.Shown().empty());
    } else {
      ASSERT_EQ(messages_.Shown().size(), 1u);
      EXPECT_EQ(messages_.Shown()[0].text, c.message);
      EXPECT_EQ(messages_.Shown()[0].buttons, Buttons::OK);
      EXPECT_EQ(messages_.Shown()[0].icon, Icon::Exclamation);
      const bool pointId = c.message == "Point ID Assignment Error.";
      EXPECT_EQ(messages_.Shown()[0].title, pointId ? "Invalid Point ID" : kCommandTitle);
    }
  }
}

// The commands meet the records in one pass, yet the messages come as if each
// command had gone through the whole file before the next: by command, then by
// record.  A command that ends the run on a later record leaves unsaid what the
// commands after it met on earlier ones, and a later command that met a bad value
// first does not end the run before an earlier command has gone through it all.
TEST_F(FilterEngineTest, MessagesComeInCommandOrder) {
  const std::string pointId = "Point ID Assignment Error.";
  const std::string badAngle = "Invalid Angle 'X'. Degrees portion must be a number.";
  const auto numericResponse = [](const std::string& command) {
    return "Invalid math operation.  The line '" + command +
           "' is invalid.  The math operation requires a numeric response.";
  };
  struct Case {
    const char* trn;
    const char* input;
    const char* output;  // nullptr: nothing is written
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"PN:+5\r\nBR:+1", "BR:NXE\r\nPN:PT1234567", "BR:-99999\r\nPN:PT1234567\r\n",
       {pointId, badAngle}},
      {"HT:+1\r\nZC:+1", "ZC:A\r\nHT:B", nullptr, {numericResponse("HT: +1")}},
      {"PN:+5\r\nHT:+1\r\nBR:+1", "BR:NXE\r\nPN:PT1234567\r\nHT:", nullptr,
       {pointId, numericResponse("HT: +1")}},
      {"PN:+5\r\nHT:+1", "HT:\r\nPN:PT1234567\r\nPN:P99999999", nullptr,
       {pointId, pointId, numericResponse("HT: +1")}},
      {"BR:+1\r\nHT:*1E308\r\nPN:+5", "PN:PT1234567\r\nHT:1E300\r\nBR:NXE",
       "PN:PT1234567\r\nHT:1E300\r\nBR:-99999\r\n",
       {badAngle, pointId,
        "Invalid math operation.  The line 'HT: *1E+308' gives a result that is not a finite "
        "number.  The records it applies to are left unchanged."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trn);
    messages_.Clear();
    const Outcome outcome = Run(c.trn, c.input);
    EXPECT_EQ(outcome.ok, c.output != nullptr);
    EXPECT_EQ(outcome.output, c.output ? std::optional<std::string>(c.output) : std::nullopt);
    EXPECT_EQ(MessageTexts(), c.messages);
  }
}

// Commands without a tag, of a one-character tag and of a longer one are kept
// apart, yet a record meets them all in file order.  The first case shows how
// untagged commands read a record: its value from the second character on, and
// a delete leaves ":".  Each pair after it gives different records in the other
// order, and the last case hands records from list to list as their tags change.
TEST_F(FilterEngineTest, TaggedAndUntaggedCommandsApplyInFileOrder) {
  struct Case {
    const char* trn;
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {":N\r\n: CD:NEW", "PN:5\r\nHT:1", "CD:NEW\r\nCD:NEWT:1\r\n"},
      {":N\r\nPN: CD:NEW", "PN:5", ""},
      {"PN: CD:NEW\r\n:N", "PN:5", "CD:NEW5\r\n"},
      {": PN:\r\nPN:+1", "X5", "PN:6\r\n"},
      {"PN:+1\r\n: PN:", "X5", "PN:5\r\n"},
      {"P: HT:\r\nHT:+1", "P:5", "HT:6\r\n"},
      {"HT:+1\r\nP: HT:", "P:5", "HT:5\r\n"},
      {"HT: P:\r\nP:1 P:2", "HT:1", "P:2\r\n"},
      {"P:1 P:2\r\nHT: P:", "HT:1", "P:1\r\n"},
      {": P:\r\nP: HT:", "X5", "HT:5\r\n"},
      {"P: HT:\r\n: P:", "X5", "P:5\r\n"},
      {"P:5 H:6\r\nH:6 HT:7\r\nHT:+1\r\n:T\r\n: P:9\r\nP:9 HT:10\r\nHT:*2",
       "P:5\r\nHT:1", "HT:20\r\nHT:20\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trn);
    const Outcome outcome = Run(c.trn, c.input);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.output, c.output);
  }
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
}

// The commands a record meets are looked up by its first characters; the output
// must be what trying every command on every record gives, command after
// command, where tags begin one another ("", "P", "PN", "PNX"), a replacement
// or a delete changes a record's tag, and records have no colon or one
// character.  Random filters over random records, against that plain reading.
TEST_F(FilterEngineTest, CommandsLookedUpByTagDoWhatTryingEachOnEveryRecordDoes) {
  const std::vector<std::string> tags = {"", "P", "PN", "PNX", "PD", "C", "CD", "DS", "H", "HT"};
  const std::vector<std::string> values = {"", "1", "10", "A", "A B", "5.5"};
  const std::vector<std::string> operations = {"+1", "*2", "-0.5"};
  std::mt19937 random(42);
  const auto pick = [&random](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };

  // Every command over every record, in file order, as the engine's rules read.
  struct Expected {
    std::optional<std::string> output;
    std::vector<std::string> messages;
  };
  const auto expect = [](const std::vector<FilterCommand>& commands,
                         std::vector<std::string> lines) -> Expected {
    for (const FilterCommand& command : commands) {
      const std::string& tag = command.FindTag;
      for (std::string& line : lines) {
        if (!line.starts_with(tag)) continue;
        const std::string value = line.size() > tag.size() + 1 ? line.substr(tag.size() + 1) : "";
        if (!command.Replacement.empty()) {
          if (value.starts_with(command.FindValue)) {
            line = command.Replacement + value.substr(command.FindValue.size());
          }
        } else if (!command.Operator.empty()) {
          if (!platform::IsNumeric(value)) {
            return {std::nullopt,
                    {"Invalid math operation.  The line '" + tag + ": " + command.Operator +
                     platform::FormatGeneral(command.Operand) +
                     "' is invalid.  The math operation requires a numeric response."}};
          }
          line =
              tag + ":" +
              SearchReplace_APPLY_Math(value, command.Operand, command.TagClass, command.Operator);
        } else if (value.starts_with(command.FindValue)) {
          line = tag + ":";
        }
      }
    }
    std::string output;
    for (const std::string& line : lines) {
      const std::string_view record = platform::TrimSpaces(line);
      if (record.empty() || record.find(':') + 1 == record.size()) continue;
      output += std::string(record) + "\r\n";
    }
    return {output, {}};
  };

  for (int trial = 0; trial < 400; ++trial) {
    std::string trn;
    std::vector<FilterCommand> commands;
    const int commandCount = std::uniform_int_distribution<int>(1, 8)(random);
    for (int c = 0; c < commandCount; ++c) {
      std::string line = pick(tags) + ":";
      switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:  // delete
          line += pick(values);
          break;
        case 1:  // replace, with or without a find value, by one or two records
        case 2:
          line += pick(values) + " " + pick({"P", "PN", "PNX", "CD", "DS", "HT", "X"}) + ":" +
                  pick(values);
          if (random() % 3 == 0) line += " " + pick(tags) + ":" + pick(values);
          break;
        default:  // arithmetic on a tag that has a class
          line = pick({"HT", "HTX"}) + ":" + pick(operations);
          break;
      }
      trn += line + "\r\n";
      ASSERT_TRUE(
          SearchReplace_PARSE_Command(platform::TrimEndSpaces(line), commands.emplace_back()))
          << line;
    }
    std::string input;
    std::vector<std::string> lines;
    const int lineCount = std::uniform_int_distribution<int>(1, 10)(random);
    for (int l = 0; l < lineCount; ++l) {
      std::string line = pick(tags);
      if (random() % 8 != 0) line += ":" + pick(values);
      if (line.empty()) line = pick({"P", "C", "HT:5"});
      lines.push_back(line);
      input += line + "\r\n";
    }
    SCOPED_TRACE(trn + "|" + input);
    messages_.Clear();
    const Expected expected = expect(commands, lines);
    const Outcome outcome = Run(trn, input);
    ASSERT_EQ(outcome.ok, expected.output.has_value());
    ASSERT_EQ(outcome.output, expected.output);
    ASSERT_EQ(MessageTexts(), expected.messages);
  }
}

TEST_F(FilterEngineTest, EveryRecordIsTrimmedUpperCasedAndEmptyValuesDropped) {
  const Outcome outcome =
      Run("  \r\n\r\n", " pn:1 \r\n\r\nhT:\n   \r cd:a b\tc  \r\npr\xE9mier:\xE9");
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(*outcome.output, "PN:1\r\nCD:A B\tC\r\nPR\xC9MIER:\xC9\r\n");
  EXPECT_FALSE(FilterCommandsPresent);
}

TEST_F(FilterEngineTest, BearingsKeepTheirQuadrantAndTheTurnsNameTheirDirection) {
  struct Case {
    const char* value;
    const char* command;
    const char* expected;
  };
  const Case cases[] = {
      {"N45.0000E", "+10", "N55.0000E"},
      {"N10.0000E", "-20", "N10.0000W"},
      {"S30.0000E", "+10", "S20.0000E"},
      {"S30.0000W", "+10", "S40.0000W"},
      {"N30.0000W", "+10", "N20.0000W"},
      {"N10.3015E", "+0.2945", "N11.0000E"},
      // Exactly on a turn: the letters name the direction.
      {"N0.0000E", "+0", "N0.0000E"},
      {"N80.0000E", "+10", "N90.0000E"},
      {"S0.0000E", "+0", "S0.0000E"},
      {"S90.0000W", "+0", "S90.0000W"},
      {"N0.0000W", "+0", "N0.0000W"},
      {"N0.0000E", "*-1", "N0.0000E"},
      // Past a full turn either way.
      {"N10.0000E", "+720", "N10.0000E"},
      {"N10.0000E", "-730", "N0.0000E"},
      // A bearing that is not a packed angle.
      {"X", "+1", "-99999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.command);
    messages_.Clear();
    const Outcome outcome = Run(std::string("BR:") + c.command, std::string("BR:") + c.value);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(*outcome.output, std::string("BR:") + c.expected + "\r\n");
  }
}

// The folding of whole turns once looped a turn at a time; a huge operand must
// end, and a result that is not finite must never reach the file.
TEST_F(FilterEngineTest, HugeOperandsEndAndResultsStayFinite) {
  Outcome outcome =
      Run("BR:+1E300\r\nAZ:-1E300\r\nBR:+100000000000000", "BR:N10.0000E\r\nAZ:1.0000");
  ASSERT_TRUE(outcome.ok);
  EXPECT_TRUE(messages_.Shown().empty());
  EXPECT_EQ(outcome.output->find("INF"), std::string::npos);
  EXPECT_EQ(outcome.output->find("NAN"), std::string::npos);

  messages_.Clear();
  outcome = Run("HT:*1E308\r\nAZ:/0.00001\r\nHT:+1", "HT:10\r\nHT:20\r\nAZ:10.0000\r\nVE:3");
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(*outcome.output, "HT:11\r\nHT:21\r\nAZ:10.0000\r\nVE:3\r\n");
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, kCommandTitle);
  EXPECT_EQ(messages_.Shown()[0].text,
            "Invalid math operation.  The line 'HT: *1E+308' gives a result that is not a finite "
            "number.  The records it applies to are left unchanged.");

  EXPECT_EQ(SearchReplace_APPLY_Math("10", 0, "Math", "/"), "10");
  EXPECT_EQ(SearchReplace_APPLY_Math("1E300", 1e300, "Seconds", "*"), "1E300");
}

TEST_F(FilterEngineTest, FailuresWriteNothingAndSayWhy) {
  // Missing input: the .TRN file is not read.
  test::WriteBytes(temp_.File("filter.trn"), "PN 5\r\n");
  EXPECT_FALSE(SearchReplace_RUN_Filter(temp_.File("none.prj"), temp_.File("out.prj"),
                                        temp_.File("filter.trn")));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The file '" + temp_.File("none.prj") +
                                                     "' can not be found."});
  EXPECT_EQ(messages_.Shown()[0].title, "File Not Found");

  // Missing .TRN file.
  messages_.Clear();
  test::WriteBytes(temp_.File("in.prj"), "PN:1\r\n");
  EXPECT_FALSE(SearchReplace_RUN_Filter(temp_.File("in.prj"), temp_.File("out.prj"),
                                        temp_.File("none.trn")));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The file '" + temp_.File("none.trn") +
                                                     "' can not be found."});
  EXPECT_FALSE(platform::FileExists(temp_.File("out.prj")));

  // The first invalid line ends the reading: one message, later lines unread.
  messages_.Clear();
  Outcome outcome = Run("PN:1 PN:2\r\nQQ:+1\r\nNO COLON\r\n", "PN:1");
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.output.has_value());
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{InvalidLine(
                                "QQ:+1", "The math operation can not be performed on this tag.")});
  EXPECT_EQ(FilterCommands.size(), 2u);

  // An output that cannot be written is named.
  messages_.Clear();
  test::WriteBytes(temp_.File("filter.trn"), "PN:1 PN:2\r\n");
  const std::string blocked = temp_.File("no/such/folder/out.prj");
  EXPECT_FALSE(SearchReplace_RUN_Filter(temp_.File("in.prj"), blocked, temp_.File("filter.trn")));
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"The file '" + blocked + "' can not be written."});
  EXPECT_EQ(messages_.Shown()[0].title, "File Not Written");
}

// A filter file or a tagged file that an editor saved as UTF-8 with a mark before
// it filters as the same file without the mark: the mark is no part of the first
// command or record, and is not written.  Files saved so and joined carry the
// next one's mark before its first line, which is no part of it either.
TEST_F(FilterEngineTest, AUtf8MarkBeforeTheFilterOrTheRecordsIsNoPartOfThem) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    std::string trn;
    std::string input;
  };
  const Case cases[] = {
      {mark + "PN:10 PN:20\r\nHT:-5", "PN:105\r\nHT:100\r\n"},
      {"PN:10 PN:20\r\nHT:-5", mark + "PN:105\r\nHT:100\r\n"},
      {mark + "PN:10 PN:20\r\nHT:-5", mark + "PN:105\r\nHT:100\r\n"},
      {mark + "PN:10 PN:20\r\n" + mark + "HT:-5", mark + "PN:105\r\n" + mark + "HT:100\r\n"},
      {"PN:10 PN:20\n" + mark + mark + "HT:-5\r\n" + mark, "PN:105\r" + mark + "HT:100\n" + mark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.trn + "|" + c.input));
    const Outcome outcome = Run(c.trn, c.input);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.output, "PN:205\r\nHT:95\r\n");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
  }
}

TEST_F(FilterEngineTest, ParsesCommandFields) {
  struct Case {
    const char* line;
    const char* findTag;
    const char* findValue;
    const char* replacement;
    const char* op;
    const char* tagClass;
  };
  const Case cases[] = {
      {"PN:", "PN", "", "", "", ""},
      {"PN: 10 ", "PN", "10", "", "", ""},
      {":X", "", "X", "", "", ""},
      {"CD:A  B C:D E:F", "CD", "A  B", "C:D\r\nE:F", "", ""},
      {"BR: +1.3", "BR", "", "", "+", "Bearing"},
      {"OD:-1", "OD", "", "", "-", "PointID"},
      {"VT:*2", "VT", "", "", "*", "Angle"},
      {"VE:/2", "VE", "", "", "/", "Seconds"},
      {"ZZ1:+2", "ZZ1", "", "", "+", "Math"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FilterCommand command;
    ASSERT_TRUE(SearchReplace_PARSE_Command(c.line, command));
    EXPECT_EQ(command.FindTag, c.findTag);
    EXPECT_EQ(command.FindValue, c.findValue);
    EXPECT_EQ(command.Replacement, c.replacement);
    EXPECT_EQ(command.Operator, c.op);
    EXPECT_EQ(command.TagClass, c.tagClass);
    EXPECT_EQ(command.Operand == -99999, *c.op == '\0');
  }
  EXPECT_EQ(SearchReplace_GET_TagClass("P"), "");
  EXPECT_EQ(SearchReplace_GET_TagClass("W3"), "Math");
  EXPECT_EQ(SearchReplace_GET_TagClass("XY"), "");
}

}  // namespace
}  // namespace marquill
