// A list filled one element at a time has the pages it is about to fill taken
// from the system ahead of the filling, and no more.

#include "platform/memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace marquill::platform {
namespace {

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
