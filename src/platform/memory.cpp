#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/messages.h"

namespace marquill::platform {

namespace {
// Blocks up to this size come from, and go back to, the program's own heap.
constexpr int kKeptMemory = 256 << 20;
}  // namespace

void KeepFreedMemory() {
#if defined(__GLIBC__)
  ::mallopt(M_MMAP_THRESHOLD, kKeptMemory);
  ::mallopt(M_TRIM_THRESHOLD, kKeptMemory);
#endif
}

void TakePagesInBulk(const void* start, std::size_t bytes) noexcept {
#if defined(__linux__)
  // Linux 5.14 and later; older systems refuse the advice, which is harmless.
#if defined(MADV_POPULATE_WRITE)
  constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
  constexpr int kPopulateWrite = 23;
#endif
  static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // Whole pages inside the block only: the pages at its ends may hold other blocks.
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(start) + page - 1) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(page - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, kPopulateWrite);
#else
  (void)start;
  (void)bytes;
#endif
}

void ReportNotEnoughMemory() {
  MsgBox("There is not enough memory to finish this translation.", Buttons::OK, Icon::Exclamation);
}

void ReportCaughtException() noexcept {
  std::string text;
  try {
    try {
      throw;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    } catch (const std::exception& e) {
      text = "This translation could not be finished.";
      if (*e.what() != '\0') text += std::string("\r\n") + e.what();
    } catch (...) {
      text = "This translation could not be finished.";
    }
    if (text.empty()) {
      ReportNotEnoughMemory();
    } else {
      MsgBox(text, Buttons::OK, Icon::Exclamation);
    }
  } catch (...) {
    // The box itself failed (no memory left to show it): the words still go
    // where a caller of the batch reads them.
    std::fputs(text.empty() ? "There is not enough memory to finish this translation.\n"
                            : "This translation could not be finished.\n",
               stderr);
  }
}

}  // namespace marquill::platform
