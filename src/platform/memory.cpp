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
ScopedRefusedReservations* refusing = nullptr;
}  // namespace

bool ReservationRefused() {
  if (refusing == nullptr) return false;
  ++refusing->refused_;
  return true;
}

ScopedRefusedReservations::ScopedRefusedReservations() : previous_(refusing) {
  refusing = this;
}

ScopedRefusedReservations::~ScopedRefusedReservations() {
  refusing = previous_;
}

}  // namespace marquill::platform
