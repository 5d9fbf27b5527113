#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

void ReportNotEnoughMemory() {
  MsgBox("There is not enough memory to finish this translation.", Buttons::OK, Icon::Exclamation);
}

namespace {
ScopedReservationWatch* watching = nullptr;
}  // namespace

bool ReservationRefused(std::size_t count) {
  if (watching == nullptr) return false;
  watching->asked_.push_back(count);
  return watching->answer_ == ScopedReservationWatch::Answer::Refuse;
}

ScopedReservationWatch::ScopedReservationWatch(Answer answer)
    : answer_(answer), previous_(watching) {
  watching = this;
}

ScopedReservationWatch::~ScopedReservationWatch() {
  watching = previous_;
}

}  // namespace marquill::platform
