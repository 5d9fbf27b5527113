#include "platform/memory.h"

#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>

#include "platform/messages.h"

namespace marquill::platform {

namespace {
// The large page of x86-64 and of 64-bit ARM with 4 KiB base pages.
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
// Blocks up to this size come from, and go back to, the program's own heap.
constexpr int kKeptMemory = 256 << 20;
}  // namespace

void PreferLargePages(void* data, std::size_t bytes) {
  // Only whole large pages inside the block can be advised.
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kLargePage - 1);
  if (data == nullptr || last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void KeepFreedMemory() {
#if defined(__GLIBC__)
  ::mallopt(M_MMAP_THRESHOLD, kKeptMemory);
  ::mallopt(M_TRIM_THRESHOLD, kKeptMemory);
#endif
}

void ReportNotEnoughMemory() {
  MsgBox("There is not enough memory to finish this translation.", Buttons::OK, Icon::Exclamation);
}

}  // namespace marquill::platform
