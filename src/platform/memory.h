#pragma once
// Memory hints for the few large blocks the program fills at once (the points of
// a whole survey file, the bytes of the file itself).

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

namespace marquill::platform {

// Keeps the memory the program frees for its next blocks, up to 256 MB, instead
// of handing every large block back to the system.  The viewer passes a survey
// file of 20 MB through several buffers of that size each time the user changes
// its layout; a block taken fresh from the system again costs the first touch
// of each of its pages, which on a busy machine takes longer than the work done
// in it.  Called once by the desktop program as it starts.
void KeepFreedMemory();

// Tells the user that a translation, a conversion or a converter job needed more
// memory than the system gave it, and was given up.
void ReportNotEnoughMemory();

// Whether a ScopedRefusedReservations refuses the reservation asked now; counts it.
bool ReservationRefused();

// Claims room in `list` for `count` elements ahead; true when it was had.  The
// count is a reader's guess at what a file holds, made from its lines before it
// is read, and may ask for far more than its points take: a file of millions of
// comment lines beside two points.  Room the system will not give is no failure:
// the reader reads on without it, the list growing as it is filled, and only
// elements that do not fit are a lack of memory.
template <class T, class Allocator>
bool ReserveAhead(std::vector<T, Allocator>& list, std::size_t count) {
  try {
    if (ReservationRefused()) throw std::bad_alloc();
    list.reserve(count);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

// For tests: while one lives, every ReserveAhead fails as where the system gives
// no room for it (a test build under AddressSanitizer ends the process instead
// of failing an allocation), and the guard counts them.
class ScopedRefusedReservations {
 public:
  ScopedRefusedReservations();
  ~ScopedRefusedReservations();
  ScopedRefusedReservations(const ScopedRefusedReservations&) = delete;
  ScopedRefusedReservations& operator=(const ScopedRefusedReservations&) = delete;

  std::size_t Refused() const { return refused_; }

 private:
  friend bool ReservationRefused();
  ScopedRefusedReservations* previous_;
  std::size_t refused_ = 0;
};

}  // namespace marquill::platform
