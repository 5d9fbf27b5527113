#include "platform/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marquill::platform {
namespace {

// Room claimed ahead that cannot be had leaves the list as it was, and the
// caller goes on filling it: more than a list can hold at all, or room the
// system refuses (played by the watch, which the tests of the readers use).
TEST(MemoryTest, RoomAheadThatCannotBeHadLeavesTheListToGrow) {
  std::vector<std::string> list = {"1"};
  EXPECT_FALSE(ReserveAhead(list, list.max_size() + 1));
  {
    ScopedReservationWatch refuse(ScopedReservationWatch::Answer::Refuse);
    EXPECT_FALSE(ReserveAhead(list, 1000));
    EXPECT_FALSE(ReserveAhead(list, 10));
    EXPECT_EQ(refuse.Asked(), (std::vector<std::size_t>{1000, 10}));
  }
  EXPECT_EQ(list, std::vector<std::string>{"1"});
  list.push_back("2");
  {
    ScopedReservationWatch grant;
    EXPECT_TRUE(ReserveAhead(list, 1000));
    EXPECT_EQ(grant.Asked(), std::vector<std::size_t>{1000});
  }
  EXPECT_GE(list.capacity(), 1000u);
  EXPECT_EQ(list, (std::vector<std::string>{"1", "2"}));
}

// Room far above what the list came to hold goes back; room the list fills
// for the most part stays, so that its elements are not moved again.
TEST(MemoryTest, RoomAheadLeftMostlyUnusedIsGivenBack) {
  struct Case {
    std::size_t reserved;
    std::size_t held;
    bool givenBack;
  };
  const Case cases[] = {{1000, 2, true}, {1000, 499, true}, {1000, 500, false},
                        {1000, 1000, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reserved << " " << c.held);
    std::vector<std::string> list;
    ASSERT_TRUE(ReserveAhead(list, c.reserved));
    for (std::size_t i = 0; i < c.held; ++i) list.push_back(std::to_string(i));
    const std::size_t before = list.capacity();
    GiveBackRoomAhead(list);
    EXPECT_EQ(list.capacity(), c.givenBack ? c.held : before);
    ASSERT_EQ(list.size(), c.held);
    if (c.held > 0) {
      EXPECT_EQ(list.back(), std::to_string(c.held - 1));
    }
  }
}

}  // namespace
}  // namespace marquill::platform
