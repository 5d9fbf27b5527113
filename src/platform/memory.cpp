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
#include <string_view>

#include "platform/encoding.h"
#include "platform/messages.h"

namespace marquill::platform {

namespace {
// Blocks up to this size come from, and go back to, the program's own heap.
constexpr int kKeptMemory = 256 << 20;

// What the user is told of work given up; a translation's words stay as the
// batch's callers read them.
constexpr std::string_view kNoMemory = "There is not enough memory to ";
constexpr std::string_view kTranslation = "finish this translation";
constexpr std::string_view kTranslationNotFinished = "This translation could not be finished.";
constexpr std::string_view kCouldNot = "Could not ";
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

void ReportNotEnoughMemory(std::string_view what) {
  std::string text(kNoMemory);
  text.append(what.empty() ? kTranslation : what).append(".");
  MsgBox(text, Buttons::OK, Icon::Exclamation);
}

void ReportCaughtException(std::string_view what) noexcept {
  bool noMemory = false;
  try {
    std::string detail;
    try {
      throw;
    } catch (const std::bad_alloc&) {
      noMemory = true;
    } catch (const std::length_error&) {
      noMemory = true;
    } catch (const std::exception& e) {
      detail = e.what();
    } catch (...) {
    }
    if (noMemory) {
      ReportNotEnoughMemory(what);
      return;
    }
    std::string text = what.empty() ? std::string(kTranslationNotFinished)
                                    : std::string(kCouldNot).append(what).append(".");
    if (!detail.empty()) text.append("\r\n").append(detail);
    MsgBox(text, Buttons::OK, Icon::Exclamation);
  } catch (...) {
    // The box itself failed (no memory left to show it): the words still go
    // where a caller of the batch reads them, piece by piece, for there may be
    // no room to join them.
    const auto put = [](std::string_view piece) { WriteToConsole(stderr, piece); };
    if (noMemory) {
      put(kNoMemory);
      put(what.empty() ? kTranslation : what);
      put(".");
    } else if (what.empty()) {
      put(kTranslationNotFinished);
    } else {
      put(kCouldNot);
      put(what);
      put(".");
    }
    put("\n");
  }
}

}  // namespace marquill::platform
