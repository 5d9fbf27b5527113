#pragma once
// Memory hints for the few large blocks the program fills at once (the points of
// a whole survey file, the bytes of the file itself).

#include <algorithm>
#include <cstddef>
#include <vector>

namespace marquill::platform {

// Keeps the memory the program frees for its next blocks, up to 256 MB, instead
// of handing every large block back to the system.  The viewer passes a survey
// file of 20 MB through several buffers of that size each time the user changes
// its layout; a block taken fresh from the system again costs the first touch
// of each of its pages, which on a busy machine takes longer than the work done
// in it.  Called once by the desktop program as it starts.
void KeepFreedMemory();

// Asks the system for every page of a block the program is about to fill, in
// one call, rather than letting each page come at its first touch.  Where a
// page fault is dear (a virtual machine whose host backs each page as it is
// first touched) taking 300 MB of points a page at a time costs more than the
// reading and writing of them.  Pages already there are left as they are;
// where the system cannot do it, or has not the memory, the block fills page
// by page as before.
void TakePagesInBulk(const void* start, std::size_t bytes) noexcept;

// The pages of a list filled one element at a time, taken a few megabytes ahead
// of the filling: one call for every stretch instead of a fault for every page.
// Only the stretch the list is about to fill is taken, so room reserved from a
// count that was too high costs no memory.  Called before each element is added.
template <class T>
class PagesAhead {
 public:
  void Before(const std::vector<T>& list) noexcept {
    const std::size_t size = list.size();
    if (size < taken_ && list.data() == data_) return;
    const std::size_t end = std::min(list.capacity(), size + kStretch);
    if (end > size) TakePagesInBulk(list.data() + size, (end - size) * sizeof(T));
    data_ = list.data();
    taken_ = end;
  }

 private:
  static constexpr std::size_t kStretch =
      std::max<std::size_t>(1, (std::size_t{4} << 20) / sizeof(T));
  const T* data_ = nullptr;
  std::size_t taken_ = 0;
};

// Tells the user that a translation, a conversion or a converter job needed more
// memory than the system gave it, and was given up.
void ReportNotEnoughMemory();

}  // namespace marquill::platform
