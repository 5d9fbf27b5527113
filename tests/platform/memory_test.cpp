// A list filled one element at a time: room claimed ahead from a guess, which
// may not be had, and pages taken from the system ahead of the filling.  And
// how a lack of memory, or any other fault, ends a road and a reader.

#include "platform/memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app_info.h"
#include "platform/scripted_messages.h"

namespace marquill::platform {
namespace {

// An allocator that gives blocks of up to `most` elements and refuses larger
// ones, as a system that limits a process's memory does; the sizes asked for are
// kept.  (A test build under AddressSanitizer ends the process where a real
// allocation fails, instead of failing it.)
struct Refusals {
  std::size_t most = 0;
  std::vector<std::size_t> asked;
};

template <class T>
struct RefusingAllocator {
  using value_type = T;
  explicit RefusingAllocator(Refusals& refusals) : refusals(&refusals) {}
  template <class U>
  RefusingAllocator(const RefusingAllocator<U>& other) : refusals(other.refusals) {}
  T* allocate(std::size_t count) {
    refusals->asked.push_back(count);
    if (count > refusals->most) throw std::bad_alloc();
    return std::allocator<T>().allocate(count);
  }
  void deallocate(T* block, std::size_t count) { std::allocator<T>().deallocate(block, count); }
  friend bool operator==(const RefusingAllocator& a, const RefusingAllocator& b) {
    return a.refusals == b.refusals;
  }
  Refusals* refusals;
};

// Room claimed ahead that cannot be had leaves the list as it was, and the
// caller goes on filling it: more than a list can hold at all, or room the
// system refuses.
TEST(MemoryTest, RoomAheadThatCannotBeHadLeavesTheListToGrow) {
  std::vector<std::string> list = {"1"};
  EXPECT_FALSE(ReserveAhead(list, list.max_size() + 1));
  EXPECT_EQ(list, std::vector<std::string>{"1"});

  Refusals refusals{100, {}};
  using Refused = std::vector<std::string, RefusingAllocator<std::string>>;
  Refused refused({"1"}, RefusingAllocator<std::string>(refusals));
  EXPECT_FALSE(ReserveAhead(refused, 1000));
  EXPECT_FALSE(ReserveAhead(refused, 101));
  EXPECT_TRUE(ReserveAhead(refused, 100));
  EXPECT_EQ(refusals.asked, (std::vector<std::size_t>{1, 1000, 101, 100}));
  EXPECT_EQ(refused, Refused({"1"}, RefusingAllocator<std::string>(refusals)));
  EXPECT_EQ(refused.capacity(), 100u);
}

// A list filled through Add takes the room the guess claims where it can be
// had, fills without it where it cannot, and gives back what the guess left
// mostly unused.
TEST(MemoryTest, AListFilledAheadReadsOnWithoutTheRoomItCannotHave) {
  struct Case {
    std::size_t most;   // elements the allocator gives at once
    std::size_t guess;  // room claimed ahead
    std::size_t held;
    std::size_t capacity;  // once taken
  };
  const Case cases[] = {
      {1 << 20, 1000, 1000, 1000},  // the guess fitted: the room stays
      {1 << 20, 1000, 600, 1000},
      {1 << 20, 1000, 3, 3},        // far above: given back
      {64, 1000, 40, 64},           // refused: the list grows as it is filled
      {64, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.most << " " << c.guess << " " << c.held);
    Refusals refusals{c.most, {}};
    ListFilledAhead<std::string, RefusingAllocator<std::string>> list(
        RefusingAllocator<std::string>{refusals});
    list.ReserveAhead(c.guess);
    if (c.guess > 0) {
      EXPECT_EQ(refusals.asked.front(), c.guess);
    }
    for (std::size_t i = 0; i < c.held; ++i) list.Add(std::to_string(i));
    EXPECT_EQ(list.size(), c.held);
    const std::vector<std::string, RefusingAllocator<std::string>> taken = list.Take();
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(taken.size(), c.held);
    for (std::size_t i = 0; i < c.held; ++i) ASSERT_EQ(taken[i], std::to_string(i));
    EXPECT_EQ(taken.capacity(), c.capacity);
  }
}

// Room far above what the list came to hold goes back; room the list fills
// for the most part stays, so that its elements are not moved again.
TEST(MemoryTest, RoomAheadLeftMostlyUnusedIsGivenBack) {
  struct Case {
    std::size_t reserved;
    std::size_t held;
    bool givenBack;
  };
  const Case cases[] = {
      {1000, 2, true}, {1000, 499, true}, {1000, 500, false}, {1000, 1000, false}, {0, 0, false}};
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

// At the top of a road every exception ends in a message: a lack of memory
// where the system would not give it or where a text is longer than the
// program can hold, the exception's own words for anything else.  A road that
// is no translation says what could not be done.
TEST(MemoryTest, ACaughtExceptionIsToldInTheProgramsWords) {
  const std::string kNoMemory = "There is not enough memory to finish this translation.";
  const std::string kNotFinished = "This translation could not be finished.";
  const std::string kOpen = "open the file '/home/ann/My \xC9tude.ctl'";
  const std::string kNoMemoryToOpen =
      "There is not enough memory to open the file '/home/ann/My \xC9tude.ctl'.";
  const std::string kNotOpened = "Could not open the file '/home/ann/My \xC9tude.ctl'.";
  struct Case {
    std::exception_ptr fault;
    std::string what;  // empty: a translation
    std::string text;
  };
  const Case cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "", kNoMemory},
      {std::make_exception_ptr(std::length_error("a point's text longer than 4 GB")), "",
       kNoMemory},
      {std::make_exception_ptr(std::out_of_range("stoul")), "", kNotFinished + "\r\nstoul"},
      {std::make_exception_ptr(std::runtime_error("")), "", kNotFinished},
      {std::make_exception_ptr(42), "", kNotFinished},
      {std::make_exception_ptr(std::bad_alloc()), kOpen, kNoMemoryToOpen},
      {std::make_exception_ptr(std::length_error("basic_string::_M_create")), kOpen,
       kNoMemoryToOpen},
      {std::make_exception_ptr(std::runtime_error("Input/output error")), kOpen,
       kNotOpened + "\r\nInput/output error"},
      {std::make_exception_ptr(42), "finish this command", "Could not finish this command."},
  };
  ScriptedMessages messages;
  ScopedMessages use(messages);
  for (const Case& c : cases) {
    try {
      std::rethrow_exception(c.fault);
    } catch (...) {
      ReportCaughtException(c.what);
    }
  }
  ASSERT_EQ(messages.Shown().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(messages.Shown()[i].text, cases[i].text);
    EXPECT_EQ(messages.Shown()[i].title, kAppTitle);
    EXPECT_EQ(messages.Shown()[i].buttons, Buttons::OK);
    EXPECT_EQ(messages.Shown()[i].icon, Icon::Exclamation);
  }
}

// Where not even the box can be had, the same words go to the standard error,
// where a caller of the batch reads them.
TEST(MemoryTest, WordsNoBoxCanShowGoToTheStandardError) {
  struct NoRoomForABox : ScriptedMessages {
    Answer Show(const MessageBoxRequest&) override { throw std::bad_alloc(); }
  };
  struct Case {
    std::exception_ptr fault;
    const char* what;  // empty: a translation
    const char* printed;
  };
  const Case cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "",
       "There is not enough memory to finish this translation.\n"},
      {std::make_exception_ptr(std::length_error("vector")), "save the file 'a.TRN'",
       "There is not enough memory to save the file 'a.TRN'.\n"},
      {std::make_exception_ptr(std::runtime_error("gone")), "",
       "This translation could not be finished.\n"},
      {std::make_exception_ptr(42), "finish this command", "Could not finish this command.\n"},
      // A file's name in UTF-8 and a Windows-1252 text, as the console shows them.
      {std::make_exception_ptr(std::bad_alloc()), "open the file '/j/CAF\xC3\x89 \xC9.TRN'",
       "There is not enough memory to open the file '/j/CAF\xC3\x89 \xC3\x89.TRN'.\n"},
  };
  NoRoomForABox messages;
  ScopedMessages use(messages);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    testing::internal::CaptureStderr();
    try {
      std::rethrow_exception(c.fault);
    } catch (...) {
      ReportCaughtException(c.what);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
  }
}

// A reader that meets a text longer than the program can hold refuses the file
// with the message of points that do not fit; what else it raises goes on to
// the top of the road, and its own result passes as it is.
TEST(MemoryTest, AReaderRefusesWhatCannotBeHeld) {
  ScriptedMessages messages;
  ScopedMessages use(messages);
  EXPECT_TRUE(ReadRefusingWhatCannotBeHeld([] { return true; }));
  EXPECT_FALSE(ReadRefusingWhatCannotBeHeld([] { return false; }));
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_FALSE(ReadRefusingWhatCannotBeHeld([]() -> bool {
    throw std::length_error("a point's text longer than 4 GB");
  }));
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "There is not enough memory to finish this translation.");
  EXPECT_THROW(ReadRefusingWhatCannotBeHeld([]() -> bool { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(messages.Shown().size(), 1u);
}

struct Record {
  char bytes[312];
};

// How many whole pages from `from` to `to` (bytes into the list's room) are there.
std::size_t PagesPresent(const std::vector<Record>& list, std::size_t from, std::size_t to) {
  const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(list.data());
  const std::uintptr_t begin = (start + from + page - 1) & ~(page - 1);
  const std::uintptr_t end = (start + to) & ~(page - 1);
  std::vector<unsigned char> present((end - begin) / page);
  if (::mincore(reinterpret_cast<void*>(begin), end - begin, present.data()) != 0) return 0;
  std::size_t count = 0;
  for (unsigned char p : present) count += p & 1;
  return count;
}

bool SystemTakesPagesInBulk() {
  const long page = ::sysconf(_SC_PAGESIZE);
  void* block = ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return false;
  const bool done = ::madvise(block, page, 23 /* MADV_POPULATE_WRITE */) == 0;
  ::munmap(block, page);
  return done;
}

TEST(PagesAheadTest, TakesTheStretchAboutToBeFilledAndNoMore) {
  if (!SystemTakesPagesInBulk()) GTEST_SKIP() << "this system takes pages only as they are touched";
  constexpr std::size_t kMB = 1 << 20;
  constexpr std::size_t kRoom = 64 * kMB / sizeof(Record);
  std::vector<Record> list;
  list.reserve(kRoom);
  const std::size_t pagesIn3MB = 3 * kMB / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

  PagesAhead<Record> ahead;
  ahead.Before(list);
  EXPECT_GE(PagesPresent(list, 0, 3 * kMB), pagesIn3MB - 1) << "the first stretch, before a touch";
  EXPECT_EQ(PagesPresent(list, 8 * kMB, 64 * kMB), 0u) << "nothing far ahead of the filling";

  // Filled up to 10 MB: the stretch after it is there, what lies beyond is not.
  while (list.size() * sizeof(Record) < 10 * kMB) {
    ahead.Before(list);
    list.push_back(Record{});
  }
  ahead.Before(list);
  EXPECT_GE(PagesPresent(list, 10 * kMB, 11 * kMB + kMB / 2), pagesIn3MB / 2 - 1);
  EXPECT_EQ(PagesPresent(list, 20 * kMB, 64 * kMB), 0u);
}

}  // namespace
}  // namespace marquill::platform
