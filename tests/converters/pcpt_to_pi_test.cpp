/*
 * Checks the way back from tangent points to intersection points. Each test puts a header, a start
 * point and some groups together, converts them and compares every record and message. A PC and
 * its PT become one SI:PI point where their tangents meet; a point that cannot be paired or
 * computed is kept as a plain one, with or without a message. The last test goes from PI to PC/PT
 * form and back, so it needs both conversions to agree on the sign of a radius.
 */
#include "converters/pcpt_to_pi.h"

#include <gtest/gtest.h>

#include "converters/converter_test_support.h"
#include "converters/pi_to_pcpt.h"

namespace marquill {
namespace {

using test::Group;
using test::Join;
using test::Records;

// A point as written: "AC:OS", marks, "YC:", "XC:", then the rest.
Records Point(Records marks, const char* y, const char* x, Records more = {}) {
  // The output order is fixed whatever the input had: marks, YC:, XC:, then station, name, radius
  // or remark.
  Records lines{"AC:OS"};
  lines.insert(lines.end(), marks.begin(), marks.end());
  lines.push_back(std::string("YC:") + y);
  lines.push_back(std::string("XC:") + x);
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

const Records kStart = Group({"PN:1", "ST:10+00", "YC:0", "XC:0"});
const Records kPT = Group({"SI:PT", "YC:100", "XC:50"});
const Records kEnd = Group({"YC:100", "XC:100", "PN:9"});
// The first point of an alignment carries no SI:PI mark; the ones after it do, the end point
// included.
const Records kWrittenStart = Point({}, ".0000", ".0000", {"ST:10+00", "PN:1"});
const Records kWrittenEnd = Point({"SI:PI"}, "100.0000", "100.0000", {"PN:9"});

using test::Converted;

Converted Convert(const Records& input) {
  return test::RunConversion(PCPTAlignment_CONVERT_ToPI, input, "PC.ALI");
}

TEST(PCPTToPITest, TangentPointsGiveTheirIntersectionPoint) {
  struct Case {
    const char* what;
    Records pc;
    Records pt;
    Records pi;
  };
  // The radius sign picks the side: 50 turns right and puts the PI at YC 100, XC 0, while -50
  // turns left and puts it at YC 50, XC 50. With the PT's radius of 60 the PI lies 25.7855 from
  // the chord's middle (YC 75, XC 25), which is 18.2331 along each axis: YC 93.2331, XC 6.7669.
  // The RA: written is still the PC's 50.
  const Case cases[] = {
      {"radius 50", Group({"SI:PC", "YC:50", "XC:0", "RA:50"}), kPT,
       Point({"SI:PI"}, "100.0000", ".0000", {"RA:50.0000"})},
      {"radius -50", Group({"SI:PC", "YC:50", "XC:0", "RA:-50"}), kPT,
       Point({"SI:PI"}, "50.0000", "50.0000", {"RA:-50.0000"})},
      {"the PT's radius computes, the PC's is written", Group({"SI:PC", "YC:50", "XC:0", "RA:50"}),
       Group({"SI:PT", "YC:100", "XC:50", "RA:60"}), Point({"SI:PI"}, "93.2331", "6.7669", {"RA:50.0000"})},
      {"only the PT gives a radius", Group({"SI:PC", "YC:50", "XC:0"}), Group({"SI:PT", "YC:100", "XC:50", "RA:50"}),
       Point({"SI:PI"}, "100.0000", ".0000", {"RA:50.0000"})},
  };
  for (const Case& c : cases) {
    const Converted converted = Convert(Join({{"AC:PR", "PR:ROUTE 5", "TY:PC"}, kStart, c.pc, c.pt, kEnd}));
    ASSERT_TRUE(converted.ok) << c.what;
    EXPECT_EQ(converted.out, Join({{"AC:PR", "PR:ROUTE 5", "TY:PI"}, kWrittenStart, c.pi, kWrittenEnd})) << c.what;
    EXPECT_TRUE(converted.console.empty()) << c.what;
  }
}

TEST(PCPTToPITest, CurveWithoutAnyRadiusKeepsItsTangentPointsAsPoints) {
  // The input has no TY: record, yet TY:PI is written at the end of the header. Both points keep
  // their places, and the PC its remark.
  const Converted c = Convert(Join({{"AC:PR"}, kStart, Group({"SI:PC", "PD:PC OF CURVE", "YC:50", "XC:0"}), kPT, kEnd}));
  EXPECT_EQ(c.out, Join({{"AC:PR", "TY:PI"}, kWrittenStart, Point({"SI:PI"}, "50.0000", ".0000", {"PD:PC OF CURVE"}),
                         Point({"SI:PI"}, "100.0000", "50.0000"), kWrittenEnd}));
  EXPECT_EQ(c.console,
            Records{" CURVE FROM THE PC AT LINE 7 OF PC.ALI CANNOT BE COMPUTED - PC AND PT WRITTEN AS PLAIN POINTS"});
}

TEST(PCPTToPITest, NoPointOfTheAlignmentIsLost) {
  struct Case {
    const char* what;
    Records groups;  // after the start point
    Records expected;
    Records console;
  };
  const Case cases[] = {
      {"a group without coordinates is left out and said",
       Join({Group({"PD:REMARK"}), kEnd}),
       Join({kWrittenStart, kWrittenEnd}),
       {" POINT GROUP AT LINE 7 OF PC.ALI HAS NO COORDINATES - LEFT OUT"}},
      {"a PT without a PC is a point",
       Join({kPT, kEnd}),
       Join({kWrittenStart, Point({"SI:PI"}, "100.0000", "50.0000"), kWrittenEnd}),
       {" PT AT LINE 7 OF PC.ALI HAS NO PC - WRITTEN AS A PLAIN POINT"}},
      {"a PC with a radius and no PT is a point",
       Join({Group({"SI:PC", "YC:50", "XC:0", "RA:50"}), kEnd}),
       Join({kWrittenStart, Point({"SI:PI"}, "50.0000", ".0000"), kWrittenEnd}),
       {" PC AT LINE 7 OF PC.ALI HAS NO PT - WRITTEN AS A PLAIN POINT"}},
      {"points after the last curve marked PC without a radius, as VTX2ARC writes them",
       Join({Group({"SI:PC", "YC:50", "XC:0", "RA:50"}), kPT, Group({"SI:PC", "YC:100", "XC:75"}),
             Group({"SI:PC", "YC:100", "XC:100"})}),
       Join({kWrittenStart, Point({"SI:PI"}, "100.0000", ".0000", {"RA:50.0000"}),
             Point({"SI:PI"}, "100.0000", "75.0000"), Point({"SI:PI"}, "100.0000", "100.0000")}),
       {}},
      {"a plain point keeps its station and remark",
       Join({Group({"ST:10+50", "YC:50", "XC:0", "PD:FENCE"}), kEnd}),
       Join({kWrittenStart, Point({"SI:PI"}, "50.0000", ".0000", {"ST:10+50", "PD:FENCE"}), kWrittenEnd}),
       {}},
  };
  for (const Case& c : cases) {
    const Converted converted = Convert(Join({{"AC:PR"}, kStart, c.groups}));
    EXPECT_EQ(converted.out, Join({{"AC:PR", "TY:PI"}, c.expected})) << c.what;
    EXPECT_EQ(converted.console, c.console) << c.what;
  }
}

TEST(PCPTToPITest, AlignmentThatStartsWithACurveStartsAtItsPC) {
  // The PC serves twice, as the unmarked start point with its station and as one end of the curve.
  // The PT is written as well because no point follows it; otherwise the alignment would stop at
  // the PI.
  const Converted c = Convert(Join({{"AC:PR"}, Group({"SI:PC", "ST:5+00", "YC:50", "XC:0", "RA:50"}), kPT}));
  EXPECT_EQ(c.out, Join({{"AC:PR", "TY:PI"}, Point({}, "50.0000", ".0000", {"ST:5+00"}),
                         Point({"SI:PI"}, "100.0000", ".0000", {"RA:50.0000"}),
                         Point({"SI:PI"}, "100.0000", "50.0000")}));
}

TEST(PCPTToPITest, HeaderIsCopiedUntilTheFirstGroup) {
  // TY:PC and the blank record are dropped and trailing blanks cut. AC:OS WORD does not begin a
  // group, so it is copied as header text. With no group at all the result is false and TY:PI is
  // not written.
  const Converted c = Convert({"TY:PC", "AC:PR", "", "PR:X  ", "AC:OS WORD"});
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.out, (Records{"AC:PR", "PR:X", "AC:OS WORD"}));
}

TEST(PCPTToPITest, RoundTripThroughPCPTFormKeepsEveryPoint) {
  // A right-hand curve (positive radius), then a left-hand one.
  const Records pi = Join({{"AC:PR", "TY:PI"}, kStart, Group({"SI:PI", "YC:100", "XC:0", "RA:50", "PN:V"}),
                           Group({"SI:PI", "YC:100", "XC:200", "RA:-80"}), Group({"SI:PI", "YC:300", "XC:200"})});
  // Both turns are right angles, so each tangent is as long as its radius: 50 and 80 fit on the
  // 200 between the two PIs. The name PN:V does not come back, since the curve's PI is computed
  // anew.
  RecordWriter pcpt;
  test::ConsoleRecorder console;
  ASSERT_TRUE(PIAlignment_CONVERT_ToPCPT(pi, "PI.ALI", pcpt, console));
  RecordWriter back;
  ASSERT_TRUE(PCPTAlignment_CONVERT_ToPI(pcpt.Lines, "PC.ALI", back, console));
  EXPECT_TRUE(console.Lines.empty());
  EXPECT_EQ(back.Lines,
            Join({{"AC:PR", "TY:PI"}, kWrittenStart, Point({"SI:PI"}, "100.0000", ".0000", {"RA:50.0000"}),
                  Point({"SI:PI"}, "100.0000", "200.0000", {"RA:-80.0000"}),
                  Point({"SI:PI"}, "300.0000", "200.0000")}));
}

}  // namespace
}  // namespace marquill
