#include "platform/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marquill::platform {
namespace {

// Room claimed ahead that cannot be had leaves the list as it was, and the
// caller goes on filling it: more than a list can hold at all, or room the
// system refuses (played by the guard, which the tests of the readers use).
TEST(MemoryTest, RoomAheadThatCannotBeHadLeavesTheListToGrow) {
  std::vector<std::string> list = {"1"};
  EXPECT_FALSE(ReserveAhead(list, list.max_size() + 1));
  {
    ScopedRefusedReservations refuse;
    EXPECT_FALSE(ReserveAhead(list, 1000));
    EXPECT_FALSE(ReserveAhead(list, 10));
    EXPECT_EQ(refuse.Refused(), 2u);
  }
  EXPECT_EQ(list, std::vector<std::string>{"1"});
  list.push_back("2");
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(ReserveAhead(list, 1000));
  EXPECT_GE(list.capacity(), 1000u);
  EXPECT_EQ(list, (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace marquill::platform
