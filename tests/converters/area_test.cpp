/*
 * Runs short control point lists through the conversion and compares the whole output in order,
 * the leading 15= record included. A second table checks the name taken from a path. Both loops
 * use EXPECT with the case's text, so one failing row is named and the rows after it still run.
 */
#include "converters/area.h"

#include <gtest/gtest.h>

namespace marquill {
namespace {

using Records = std::vector<std::string>;

Records Convert(const Records& input) {
  RecordWriter out;
  PTS2GDM_CONVERT_Points(input, "CTRL", out);
  return out.Lines;
}

TEST(AreaTest, PointsWithACoordinateGiveNameAndCoordinateLabels) {
  struct Case {
    const char* what;
    Records input;
    Records expected;
  };
  // A point is written when the next AC:OS or the end of the list closes it. 37= (X) comes before
  // 38= (Y) even where YC: was read first, and a point without a name gets 0.
  const Case cases[] = {
      {"control file",
       {"AC:PR", "PR:JOB", "AC:OS", "PN:101", "YC:100.5", "XC:200.25", "ZC:10", "AC:OS", "PN:102", "ZC:9.1"},
       {"15=CTRL", "5=101", "37=200.2500", "38=100.5000", "39=10.0000", "5=102", "39=9.1000"}},
      {"XX: and YY: only", {"PN:7", "XX:1", "YY:2"}, {"15=CTRL", "5=7", "37=1.0000", "38=2.0000"}},
      {"no name", {"AC:OS", "XC:1", "", "AC:OS"}, {"15=CTRL", "5=0", "37=1.0000"}},
      {"name with blanks", {"PN:AB CD  ", "ZC:1", "AC:OS", "PN:   7", "ZC:2"},
       {"15=CTRL", "5=AB CD", "39=1.0000", "5=   7", "39=2.0000"}},
      {"name cut at 8 characters", {"PN:123456789", "ZC:1"}, {"15=CTRL", "5=12345678", "39=1.0000"}},
      {"-9000 makes the point count but is not written", {"PN:8", "ZC:-9000"}, {"15=CTRL", "5=8"}},
      {"no coordinate: nothing", {"PN:9", "PD:NOTE", "AC:OS"}, {"15=CTRL"}},
      {"later record wins; the value ends at a blank", {"PN:1", "XC:12.5 M", "XX:13", "YC:12.5M", "YY:1,5"},
       {"15=CTRL", "5=1", "37=13.0000", "38=1.0000"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.input), c.expected) << c.what;
}

TEST(AreaTest, NameIsTheFileNameWithoutItsExtension) {
  struct Case {
    const char* path;
    const char* name;
  };
  // A dot counts as the start of an extension only after the last slash of either kind, so v1.2
  // stays whole.
  const Case cases[] = {
      {"/data/job/CTRL.CTL", "CTRL"}, {"C:\\JOB\\CTRL.CTL", "CTRL"}, {"/data/control.points", "control"},
      {"/data/v1.2/CTRL", "CTRL"},    {"CTRL.CTL", "CTRL"},
  };
  for (const Case& c : cases) EXPECT_EQ(PTS2GDM_GET_AreaName(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace marquill
