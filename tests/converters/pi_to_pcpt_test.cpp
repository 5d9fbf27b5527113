/*
 * Runs PIAlignment_CONVERT_ToPCPT on small alignments held in memory and compares the written
 * records whole, so that order and number format count as much as content. Most of the curves
 * share one shape: from the start along Y to a vertex at Y 100, then along X to X 100. Convert
 * feeds the joined groups through the test runner, and Point and TrailingPoint build the records
 * expected back. The last test calls the conversion directly because it also collects station
 * equations.
 */
#include "converters/pi_to_pcpt.h"

#include <gtest/gtest.h>

#include "converters/converter_test_support.h"

namespace marquill {
namespace {

using test::Group;
using test::Join;
using test::Records;

const Records kHeader{"AC:PR", "PR:ROUTE 5", "TY:PI"};
const Records kStart = Group({"PN:1", "ST:10+00", "YC:0", "XC:0"});
const Records kEndVertex = Group({"SI:PI", "YC:100", "XC:100"});

// "AC:OS" and the coordinate records the conversion writes for a point.
Records Point(const char* y, const char* x, Records more = {}) {
  Records lines{"AC:OS", std::string("YC:") + y, std::string("XC:") + x};
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// A point written after the last curve: "SI:PC" marks it for CHN2GDM.
Records TrailingPoint(const char* y, const char* x, Records more = {}) {
  Records lines{"AC:OS", "SI:PC", "PD:PC OF CURVE", std::string("YC:") + y, std::string("XC:") + x};
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The path turns 90 degrees at Y 100, X 0, so radius 50 gives a tangent length of 50 * tan(45) =
// 50. The PC is 50 back from the vertex at Y 50, X 0, and the PT is 50 ahead at Y 100, X 50.
const Records kPC{"AC:OS", "SI:PC", "PD:PC OF CURVE", "YC:50.0000", "XC:.0000"};
const Records kPT{"AC:OS", "SI:PT", "PD:PT OF CURVE", "YC:100.0000", "XC:50.0000"};
// The input gives PN before ST, but the conversion writes ST first, so the order here differs from
// kStart on purpose. This unmarked form is expected when a curve follows the start.
const Records kWrittenStart = Point(".0000", ".0000", {"ST:10+00", "PN:1"});
// When no curve is written, even the start point counts as lying after the last curve and carries
// the mark.
const Records kTrailingStart = TrailingPoint(".0000", ".0000", {"ST:10+00", "PN:1"});

using test::Converted;

// The records come from memory; PI.ALI is just the name that the console notes are expected to
// quote.
Converted Convert(const Records& input) {
  return test::RunConversion(
      [](const Records& records, const std::string& name, RecordWriter& out,
         ConverterConsole& console) { return PIAlignment_CONVERT_ToPCPT(records, name, out, console); },
      input, "PI.ALI");
}

TEST(PIToPCPTTest, CurveOfRadius50GivesItsTangentPointsWhateverTheSign) {
  for (const char* radius : {"RA:50", "RA:-50"}) {
    const Converted c =
        Convert(Join({kHeader, kStart, Group({"SI:PI", "YC:100", "XC:0", radius}), kEndVertex}));
    ASSERT_TRUE(c.ok);
    // radius[3] is the first character after "RA:". The sign of the input has to come back in the
    // written radius, while the tangent points stay the same for both signs.
    const Records radiusRecord{radius[3] == '-' ? "RA:-50.0000" : "RA:50.0000"};
    EXPECT_EQ(c.out, Join({{"AC:PR", "PR:ROUTE 5"}, kWrittenStart, kPC, radiusRecord, kPT,
                           Point("100.0000", "100.0000")}))
        << radius;
    EXPECT_TRUE(c.console.empty());
  }
}

TEST(PIToPCPTTest, PlainPointsAreOrderedAroundTheTangentPoints) {
  struct Case {
    const char* what;
    Records middle;  // groups between the start point and the vertex
    Records after;   // groups between the vertex and the end vertex
    Records expected;
  };
  // The vertex of radius 50 sits between `middle` and `after`. In the first case the point at Y
  // 20, X 0 lies on the back tangent and moves ahead of the PC although it comes second in the
  // input; the point at Y 30, X 5 is off that line and lands between the curve's radius and its
  // PT.
  const Case cases[] = {
      {"on the back tangent: before the PC; off it: after",
       Join({Group({"YC:30", "XC:5", "PN:OFF"}), Group({"YC:20", "XC:0", "PN:ON"})}),
       {},
       Join({kWrittenStart, Point("20.0000", ".0000", {"PN:ON"}), kPC, {"RA:50.0000"},
             Point("30.0000", "5.0000", {"PN:OFF"}), kPT, Point("100.0000", "100.0000")})},
      {"a PI group with radius 0 is a plain point",
       Group({"SI:PI", "YC:30", "XC:0", "RA:0"}),
       {},
       Join({kWrittenStart, Point("30.0000", ".0000"), kPC, {"RA:50.0000"}, kPT,
             Point("100.0000", "100.0000")})},
      {"a group without a position merges into the next one",
       Join({Group({"PN:7", "ST:10+20"}), Group({"YC:20", "XC:0", "PD:MERGED"})}),
       {},
       Join({kWrittenStart, Point("20.0000", ".0000", {"ST:10+20", "PN:7", "PD:MERGED"}), kPC,
             {"RA:50.0000"}, kPT, Point("100.0000", "100.0000")})},
      {"a point on the last tangent comes before the end vertex",
       {},
       Group({"YC:100", "XC:75", "PN:M"}),
       Join({kWrittenStart, kPC, {"RA:50.0000"}, kPT,
             TrailingPoint("100.0000", "75.0000", {"PN:M"}), Point("100.0000", "100.0000")})},
  };
  for (const Case& c : cases) {
    const Converted converted = Convert(Join({{"AC:PR"}, kStart, c.middle,
                                              Group({"SI:PI", "YC:100", "XC:0", "RA:50"}), c.after,
                                              kEndVertex}));
    Records expected = c.expected;
    expected.insert(expected.begin(), "AC:PR");
    EXPECT_EQ(converted.out, expected) << c.what;
  }
}

TEST(PIToPCPTTest, LastVertexGetsItsCurveWhateverFollowsIt) {
  const Records vertex = Group({"SI:PI", "YC:100", "XC:0", "RA:50"});
  struct Case {
    const char* what;
    Records after;  // groups after the vertex, to the end of the file
    Records expected;
    Records console;
  };
  // In the case with a second vertex the two curves use up the shared tangent exactly, 50 + 50 =
  // 100. The first PT and the second PC then fall together at Y 100, X 50, and both are still
  // written.
  const Case cases[] = {
      {"a plain end point gives the ahead tangent",
       Group({"YC:100", "XC:100", "PN:END"}),
       Join({kWrittenStart,
             kPC,
             {"RA:50.0000"},
             kPT,
             TrailingPoint("100.0000", "100.0000", {"PN:END"})}),
       {}},
      {"the last of several plain points does",
       Join({Group({"YC:100", "XC:75", "PN:M"}), Group({"YC:100", "XC:100", "PN:END"})}),
       Join({kWrittenStart,
             kPC,
             {"RA:50.0000"},
             kPT,
             TrailingPoint("100.0000", "75.0000", {"PN:M"}),
             TrailingPoint("100.0000", "100.0000", {"PN:END"})}),
       {}},
      {"a second vertex before the plain end point gets its curve too",
       Join({Group({"SI:PI", "YC:100", "XC:100", "RA:50"}), Group({"YC:0", "XC:100", "PN:END"})}),
       Join({kWrittenStart,
             kPC,
             {"RA:50.0000"},
             kPT,
             {"AC:OS", "SI:PC", "PD:PC OF CURVE", "YC:100.0000", "XC:50.0000", "RA:50.0000"},
             {"AC:OS", "SI:PT", "PD:PT OF CURVE", "YC:50.0000", "XC:100.0000"},
             TrailingPoint(".0000", "100.0000", {"PN:END"})}),
       {}},
      {"an empty group after it: the vertex ends the alignment, and says so",
       Group({}),
       Join({kTrailingStart, Point("100.0000", ".0000")}),
       {" PI AT LINE 7 OF PI.ALI ENDS THE ALIGNMENT - NO CURVE FOR ITS RADIUS"}},
  };
  for (const Case& c : cases) {
    const Converted converted = Convert(Join({{"AC:PR"}, kStart, vertex, c.after}));
    EXPECT_EQ(converted.out, Join({{"AC:PR"}, c.expected})) << c.what;
    EXPECT_EQ(converted.console, c.console) << c.what;
  }
}

TEST(PIToPCPTTest, StraightAlignmentKeepsItsEndVertex) {
  const Converted c = Convert(Join({{"AC:PR"}, kStart, kEndVertex}));
  EXPECT_EQ(c.out, Join({{"AC:PR"}, kTrailingStart, Point("100.0000", "100.0000")}));
}

TEST(PIToPCPTTest, HeaderRecordsAreCopiedOrDropped) {
  // The blank record, the TY:PI record with text behind it and the second AC:PR do not reach the
  // output. AC:OS followed by a word opens no point group and is copied like other header text,
  // and trailing blanks are cut.
  const Converted c = Convert({"AC:PR", "", "TY:PI  WORD", "AC:OS WORD", "PR:X   ", "AC:PR  "});
  EXPECT_FALSE(c.ok);  // no point group: the caller says so
  EXPECT_EQ(c.out, (Records{"AC:PR", "AC:OS WORD", "PR:X"}));
}

TEST(PIToPCPTTest, GroupsThatCannotBeWrittenAreSaidOnTheConsole) {
  // A trailing group without coordinates is left out; an empty one is not worth a note.
  Converted c = Convert(Join({{"AC:PR"}, kStart, kEndVertex, Group({"PD:ORPHAN"}), Group({})}));
  // The end vertex is not the last group now, and without a radius it is a point.
  EXPECT_EQ(c.out, Join({{"AC:PR"}, kTrailingStart, TrailingPoint("100.0000", "100.0000")}));
  EXPECT_EQ(c.console, Records{" POINT GROUP AT LINE 11 OF PI.ALI HAS NO COORDINATES - LEFT OUT"});

  // Tangents that run back on each other fit no curve: the vertex stays a point.
  c = Convert(Join({{"AC:PR"}, kStart, Group({"SI:PI", "YC:100", "XC:0", "RA:50"}),
                    Group({"SI:PI", "YC:50", "XC:0"})}));
  // The path runs to Y 100 and straight back to Y 50, a turn of 180 degrees, for which radius *
  // tan(90) gives no usable tangent length.
  EXPECT_EQ(c.out, Join({{"AC:PR"}, kTrailingStart, TrailingPoint("100.0000", ".0000"), Point("50.0000", ".0000")}));
  EXPECT_EQ(c.console, Records{" NO CURVE FITS THE PI AT LINE 7 OF PI.ALI - WRITTEN AS A PLAIN POINT"});
}

TEST(PIToPCPTTest, StationEquationBlocksAreTakenOutForCHN2GDM) {
  const Records input = Join({{"AC:PR", "AC:EQ", "EQ:2", "SB:12+50", "ST:13+00"}, kStart,
                              {"AC:EQ", "EQ:1", "SB:5", "ST:4"}, Group({"SI:PI", "YC:100", "XC:0", "RA:50"}), kEndVertex});
  RecordWriter out;
  test::ConsoleRecorder console;
  StationEquationList equations;
  ASSERT_TRUE(PIAlignment_CONVERT_ToPCPT(input, "PI.ALI", out, console, &equations));
  EXPECT_EQ(out.Lines, Join({{"AC:PR"}, kWrittenStart, kPC, {"RA:50.0000"}, kPT, Point("100.0000", "100.0000")}));
  // The list keeps file order, so number 2 from the header comes first. Difference is ahead minus
  // back: 1300 - 1250 = 50, and 4 - 5 = -1 for the block that stands between the points.
  ASSERT_EQ(equations.size(), 2u);
  EXPECT_EQ(equations[0].Number, 2);
  EXPECT_DOUBLE_EQ(equations[0].Difference, 50.0);
  EXPECT_DOUBLE_EQ(equations[1].Difference, -1.0);
}

}  // namespace
}  // namespace marquill
