/*
 * Checks how the points of a PC/PT alignment get their stations. Each test builds point groups,
 * runs one pass through Write and compares the records, the console messages and the waits.
 * Stations add up from point to point, by arc length on a curve and by straight distance
 * elsewhere, so one wrong length shows in the later stations too. The last tests cover the choices
 * around a pass: whether the alignment is a PI one, and what each pass file is called.
 */
#include "converters/fla.h"

#include <gtest/gtest.h>

#include "converters/converter_test_support.h"

namespace marquill {
namespace {

using test::Group;
using test::Join;
using test::Records;

// The FLA records of a point.
Records Fla(const char* station, const char* y, const char* x, Records more = {}) {
  // 37= takes the YC value and 38= the XC value. A PC also has a 64= record with its radius, given
  // through the last argument.
  Records lines{std::string("80=") + station, std::string("37=") + y, std::string("38=") + x};
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

struct Pass {
  FlaPassResult result = FlaPassResult::Written;
  Records out;
  Records console;
  int waits = 0;
};

Pass Write(const Records& records, double offset = 0.0) {
  Pass pass;
  RecordWriter out;
  test::ConsoleRecorder console;
  // The same name goes in twice: it shows up both in the 15= record and in the messages.
  pass.result = CHN2GDM_WRITE_FlaPass(records, "RT5.ALI", "RT5.ALI", offset, out, console);
  pass.out = out.Lines;
  pass.console = console.Lines;
  pass.waits = console.Waits;
  return pass;
}

// The two points lie on a circle of radius 50 around YC 50, XC 50, a quarter turn apart. The arc
// is 50 * pi / 2 = 78.5398 and the chord 70.7107, so the stations below tell which of the two was
// used. The PT has neither station nor radius: both follow from its PC.
const Records kPC = Group({"SI:PC", "ST:1+00", "YC:50", "XC:0", "RA:50"});
const Records kPT = Group({"SI:PT", "YC:100", "XC:50"});

TEST(FlaTest, StationsRunAlongTheCurvesAndTangents) {
  // The fourth point's own 10+00 is written but moves neither the running station nor the place
  // measured from. The last point is therefore 100 from the third, at XC 100, YC 100: 228.5398 +
  // 100 = 328.5398.
  const Pass pass = Write(Join({{"AC:PR", "PR:ROUTE 5"}, kPC, kPT, Group({"YC:100", "XC:100"}),
                                Group({"ST:10+00", "YC:0", "XC:100"}), Group({"YC:100", "XC:200"})}));
  ASSERT_EQ(pass.result, FlaPassResult::Written);
  EXPECT_EQ(pass.out, Join({{"15=RT5.ALI"}, Fla("100.0000", "50.0000", ".0000", {"64=50.0000"}),
                            Fla("178.5398", "100.0000", "50.0000"),   // 100 + a quarter circle of radius 50
                            Fla("228.5398", "100.0000", "100.0000"),  // the PT + 50 along the tangent
                            Fla("1000.0000", ".0000", "100.0000"),    // its own station, which does not carry on
                            Fla("328.5398", "100.0000", "200.0000")}));
  EXPECT_TRUE(pass.console.empty());
}

TEST(FlaTest, FirstPCIsMeasuredFromTheLastPointWritten) {
  struct Case {
    const char* what;
    Records start;
    const char* startStation;
    const char* pcStation;
    const char* ptStation;
  };
  // The PC has no station here and lies 50 from the start point, so it gets 0 + 50 or 1000 + 50,
  // and its PT 78.5398 more. 1000 is the station a first point gets when it brings none.
  const Case cases[] = {
      {"start point with a station", Group({"ST:0+00", "YC:0", "XC:0"}), ".0000", "50.0000", "128.5398"},
      {"start point without one", Group({"YC:0", "XC:0"}), "1000.0000", "1050.0000", "1128.5398"},
  };
  for (const Case& c : cases) {
    const Pass pass = Write(Join({{"AC:PR"}, c.start, Group({"SI:PC", "YC:50", "XC:0", "RA:50"}), kPT}));
    EXPECT_EQ(pass.out, Join({{"15=RT5.ALI"}, Fla(c.startStation, ".0000", ".0000"),
                              Fla(c.pcStation, "50.0000", ".0000", {"64=50.0000"}), Fla(c.ptStation, "100.0000", "50.0000")}))
        << c.what;
  }
  // With nothing written before it, the PC takes the starting station.
  const Pass alone = Write(Join({{"AC:PR"}, Group({"SI:PC", "YC:50", "XC:0", "RA:50"})}));
  EXPECT_EQ(alone.out, Join({{"15=RT5.ALI"}, Fla("1000.0000", "50.0000", ".0000", {"64=50.0000"})}));
  // Points after a last curve, each a PC without radius as VTX2ARC writes them.
  const Pass trailing =
      Write(Join({{"AC:PR"}, kPC, kPT, Group({"SI:PC", "YC:100", "XC:75"}), Group({"SI:PC", "YC:100", "XC:100"})}));
  // Each of the two points is 25 further along, measured straight, and still gets a 64= record,
  // with a zero radius, because it is marked PC.
  EXPECT_EQ(trailing.out,
            Join({{"15=RT5.ALI"}, Fla("100.0000", "50.0000", ".0000", {"64=50.0000"}), Fla("178.5398", "100.0000", "50.0000"),
                  Fla("203.5398", "100.0000", "75.0000", {"64=.0000"}),
                  Fla("228.5398", "100.0000", "100.0000", {"64=.0000"})}));
}

TEST(FlaTest, PointsThatCannotBeStationedAsGivenAreSaid) {
  struct Case {
    const char* what;
    Records groups;
    Records expected;
    Records console;
  };
  const Case cases[] = {
      {"PC without coordinates: left out, its PT measured straight from the point before",
       Join({Group({"ST:0+00", "YC:0", "XC:0"}), Group({"SI:PC", "RA:50"}), Group({"SI:PT", "YC:0", "XC:30"})}),
       Join({Fla(".0000", ".0000", ".0000"), Fla("30.0000", ".0000", "30.0000")}),
       {" POINT GROUP AT LINE 6 OF RT5.ALI HAS NO COORDINATES - LEFT OUT",
        " PT AT LINE 9 OF RT5.ALI HAS NO PC - STATION MEASURED ALONG A STRAIGHT LINE"}},
      {"curve without a radius: the PT is measured along the chord",
       Join({Group({"SI:PC", "ST:1+00", "YC:50", "XC:0"}), kPT}),
       Join({Fla("100.0000", "50.0000", ".0000", {"64=.0000"}), Fla("170.7107", "100.0000", "50.0000")}),
       {" CURVE ENDING AT LINE 7 OF RT5.ALI CANNOT BE COMPUTED - STATION MEASURED ALONG THE CHORD"}},
      {"chord longer than the diameter",
       Join({Group({"SI:PC", "ST:1+00", "YC:0", "XC:0", "RA:10"}), Group({"YC:30", "XC:0"})}),
       Join({Fla("100.0000", ".0000", ".0000", {"64=10.0000"}), Fla("130.0000", "30.0000", ".0000")}),
       {" CURVE TO LINE 8 OF RT5.ALI CANNOT BE COMPUTED - STATION MEASURED ALONG THE CHORD"}},
      {"a station that is no number counts as none",
       Join({kPC, Group({"SI:PT", "ST:1+7A", "YC:100", "XC:50"}),
             Group({"ST:X", "YC:100", "XC:100"})}),
       Join({Fla("100.0000", "50.0000", ".0000", {"64=50.0000"}),
             Fla("178.5398", "100.0000", "50.0000"), Fla("228.5398", "100.0000", "100.0000")}),
       {" STATION AT LINE 8 OF RT5.ALI IS NOT A NUMBER - MEASURED ALONG THE ALIGNMENT",
        " STATION AT LINE 13 OF RT5.ALI IS NOT A NUMBER - MEASURED ALONG THE ALIGNMENT"}},
      {"a PT's own station stands",
       Join({kPC, Group({"SI:PT", "ST:1+78.54", "YC:100", "XC:50"})}),
       Join({Fla("100.0000", "50.0000", ".0000", {"64=50.0000"}), Fla("178.5400", "100.0000", "50.0000")}),
       {}},
      {"an equation group of a PC/PT file sets the running station only",
       Join({Group({"YC:0", "XC:0"}), {"AC:EQ", "EQ:1", "SB:10+00", "ST:20+00"},
             Group({"SI:PC", "YC:10", "XC:0", "RA:50"})}),
       Join({Fla("1000.0000", ".0000", ".0000"), Fla("2010.0000", "10.0000", ".0000", {"64=50.0000"})}),
       {" POINT GROUP AT LINE 5 OF RT5.ALI HAS NO COORDINATES - LEFT OUT"}},
  };
  for (const Case& c : cases) {
    const Pass pass = Write(Join({{"AC:PR"}, c.groups}));
    EXPECT_EQ(pass.out, Join({{"15=RT5.ALI"}, c.expected})) << c.what;
    EXPECT_EQ(pass.console, c.console) << c.what;
  }
}

TEST(FlaTest, PIGroupInAPCPTFileWaitsForEnterAndIsAPlainPoint) {
  // The message takes two lines but asks for Enter once. The point is still written, without a 64=
  // record.
  const Pass pass = Write(Join({{"AC:PR"}, Group({"SI:PI", "ST:10+00", "YC:0", "XC:0"})}));
  EXPECT_EQ(pass.out, Join({{"15=RT5.ALI"}, Fla("1000.0000", ".0000", ".0000")}));
  EXPECT_EQ(pass.console, (Records{" AN SI:PI WAS FOUND IN YOUR ALIGNMENT FILE WHICH SHOULD NOT",
                                   " HAPPEN FOR A PC/PT ALIGNMENT.  PRESS ENTER TO CONTINUE."}));
  EXPECT_EQ(pass.waits, 1);
}

TEST(FlaTest, OffsetMovesTheStationsReadOnly) {
  // The offset is added to the 1+00 read from the PC, giving 95. The first point's starting 1000
  // stays, and the PT moves only because it is measured from its PC: 95 + 78.5398.
  const Pass pass = Write(Join({{"AC:PR"}, Group({"YC:0", "XC:0"}), kPC, kPT}), -5.0);
  EXPECT_EQ(pass.out, Join({{"15=RT5.ALI"}, Fla("1000.0000", ".0000", ".0000"),
                            Fla("95.0000", "50.0000", ".0000", {"64=50.0000"}), Fla("173.5398", "100.0000", "50.0000")}));
}

TEST(FlaTest, HeaderWithoutPointsOrWithTYPIEndsTheRun) {
  EXPECT_EQ(Write({"AC:PR", "PR:X", "AC:PR"}).result, FlaPassResult::NoPCPTInformation);
  // The 15= record is already out when TY:PI is met, so a run that ends this way still leaves one
  // record behind.
  const Pass pi = Write({"AC:PR", "PR:X", "TY:PI", "AC:OS", "YC:0", "XC:0"});
  EXPECT_EQ(pi.result, FlaPassResult::HeaderHasPI);
  EXPECT_EQ(pi.out, Records{"15=RT5.ALI"});
}

TEST(FlaTest, PIAlignmentIsKnownByItsFirstTwentyRecords) {
  // TY:PI is record 20 here and still counts. The record inserted in front below pushes it to 21,
  // which is too late.
  Records records(19, "PR:X");
  records.push_back("TY:PI");
  EXPECT_TRUE(CHN2GDM_IS_PIAlignment(records));
  records.insert(records.begin(), "AC:PR");
  EXPECT_FALSE(CHN2GDM_IS_PIAlignment(records));
  EXPECT_FALSE(CHN2GDM_IS_PIAlignment({"AC:PR", "TY:P"}));
}

TEST(FlaTest, PassFilesAreNumberedBeforeTheExtension) {
  struct Case {
    const char* path;
    int pass;
    const char* expected;
  };
  // The number goes before the last dot of the file name; a dot in a folder name does not count. A
  // name without an extension, or ending in a bare dot, gets it at the end.
  const Case cases[] = {
      {"OUT.FLA", 1, "OUT1.FLA"},          {"OUT.FLA", 9, "OUT9.FLA"},
      {"OUT.FLA", 10, "OUT10.FLA"},        {"/job/v1.2/OUT.FLA", 11, "/job/v1.2/OUT11.FLA"},
      {"/job/v1.2/OUT", 2, "/job/v1.2/OUT2"}, {"OUT.", 3, "OUT.3"},
  };
  for (const Case& c : cases) EXPECT_EQ(CHN2GDM_FORM_PassPath(c.path, c.pass), c.expected) << c.path;
}

}  // namespace
}  // namespace marquill
