/*
 * Checks how station equation blocks are read into a list and in which order they are handed out
 * again. ReadBlocks walks the records and calls CHN2GDM_READ_StationEquation at each AC:EQ, which
 * appends what it accepts and returns where to go on. CHN2GDM_TAKE_NextStationEquation then draws
 * from such a list until nothing unused is left.
 */
#include "converters/station_equations.h"

#include <gtest/gtest.h>

namespace marquill {
namespace {

using Records = std::vector<std::string>;

// Reads every block of `records` that follows an "AC:EQ" record, in order.
StationEquationList ReadBlocks(const Records& records) {
  StationEquationList list;
  for (std::size_t i = 0; i < records.size();) {
    if (records[i].rfind("AC:EQ", 0) == 0) {
      const std::size_t end = CHN2GDM_READ_StationEquation(records, i + 1, list);
      // The reader must stop at the next AC: record or at the end. The loop goes on from there, so
      // a following AC:EQ opens a block of its own.
      EXPECT_TRUE(end == records.size() || records[end].rfind("AC:", 0) == 0);
      i = end;
    } else {
      ++i;
    }
  }
  return list;
}

TEST(StationEquationTest, BlocksGiveNumberAndDifferenceOrAreDropped) {
  struct Case {
    const char* what;
    Records records;
    std::vector<std::pair<int, double>> equations;
  };
  const Case cases[] = {
      {"whole block",
       {"AC:EQ", "EQ:2", "SB:12+50.00", "ST:13+00.00", "AC:OS"},
       {{2, 50.0}}},
      {"first without EQ: is 1, second dropped",
       {"AC:EQ", "SB:10+00", "ST:10+10", "AC:EQ", "SB:20+00", "ST:20+10"},
       {{1, 10.0}}},
      {"EQ: 0 first is 1, later dropped",
       {"AC:EQ", "EQ:0", "SB:1", "ST:2", "AC:EQ", "EQ:0", "SB:1", "ST:2"},
       {{1, 1.0}}},
      {"no ahead station", {"AC:EQ", "EQ:1", "SB:10+00", "AC:OS"}, {}},
      {"no back station", {"AC:EQ", "EQ:1", "ST:10+00"}, {}},
      {"back station does not convert", {"AC:EQ", "EQ:3", "SB:ABC", "ST:10+00"}, {}},
      {"later record of a tag wins, other tags ignored",
       {"AC:EQ", "EQ:4", "EQ:5", "PD:NOTE", "SB:1000", "SB:900", "ST:1000"},
       {{5, 100.0}}},
  };
  for (const Case& c : cases) {
    const StationEquationList list = ReadBlocks(c.records);
    ASSERT_EQ(list.size(), c.equations.size()) << c.what;
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].Number, c.equations[i].first) << c.what;
      EXPECT_NEAR(list[i].Difference, c.equations[i].second, 1e-9) << c.what;
    }
  }
}

TEST(StationEquationTest, PassesTakeTheSmallestUnusedNumberFirst) {
  // The two equations numbered 1 come out in list order, -5 before 7, then number 2 with 10 and
  // last number 10000 with 1. Taking one marks it as used, which is what ends the loop.
  StationEquationList list{{2, 10.0, false}, {1, -5.0, false}, {1, 7.0, false}, {10000, 1.0, false}};
  std::vector<double> order;
  while (std::optional<StationEquation> next = CHN2GDM_TAKE_NextStationEquation(list)) {
    order.push_back(next->Difference);
  }
  EXPECT_EQ(order, (std::vector<double>{-5.0, 7.0, 10.0, 1.0}));
}

}  // namespace
}  // namespace marquill
