#pragma once
// Memory hints for the few large blocks the program fills at once (the points of
// a whole survey file, the bytes of the file itself).

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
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
// count that was too high costs no memory.  Called before each element is added
// (ListFilledAhead::Add does).
template <class T>
class PagesAhead {
 public:
  template <class Allocator>
  void Before(const std::vector<T, Allocator>& list) noexcept {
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

// Tells the user that work needed more memory than the system gave it, and was
// given up.  `what` says what could not be done, as words after "to" ("open the
// file '...'"); without it, the work is a translation (a conversion or a
// converter job of one), which the batch's callers read the words of.
void ReportNotEnoughMemory(std::string_view what = {});

// Tells the user of the exception being handled, from inside a catch block, at
// the top of a road (a translation, a dialog's work, a window's handler) that it
// ends: no exception may go on into the window system's loop or out of the
// program.  Memory the system would not give (std::bad_alloc), and a list or
// text longer than the program can hold (std::length_error), are a lack of
// memory; anything else is told with its own words.  `what` says what could not
// be done, as for ReportNotEnoughMemory.  Nothing escapes from it.
void ReportCaughtException(std::string_view what = {}) noexcept;

// Runs a reader (`read` gives its result).  A text longer than the program can
// hold (a point carrying more than 4 GB of lines, std::length_error) refuses the
// file as points that do not fit in memory do: with that message, the reader
// storing nothing and giving false, so that its caller goes on as after any
// refusal of the reader's.
template <class Read>
bool ReadRefusingWhatCannotBeHeld(Read&& read) {
  try {
    return read();
  } catch (const std::length_error&) {
    ReportNotEnoughMemory();
    return false;
  }
}

// Claims room in `list` for `count` elements ahead; true when it was had.  The
// count is a reader's guess at what a file holds, made from its lines before it
// is read, and may ask for far more than its points take: a file of millions of
// comment lines beside two points.  Room the system will not give is no failure:
// the reader reads on without it, the list growing as it is filled, and only
// elements that do not fit are a lack of memory.
template <class T, class Allocator>
bool ReserveAhead(std::vector<T, Allocator>& list, std::size_t count) {
  try {
    list.reserve(count);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

// Gives back the room ReserveAhead claimed where the guess was far above what the
// list came to hold (half of it or more unused): room claimed and never used
// still takes the address space the rest of the run needs, where the system
// limits it.  A list the guess fitted keeps its room, so that a million points
// are not moved again.  The room stays where the system will not give a smaller
// block.
template <class T, class Allocator>
void GiveBackRoomAhead(std::vector<T, Allocator>& list) {
  if (list.capacity() / 2 <= list.size()) return;
  try {
    list.shrink_to_fit();
  } catch (const std::bad_alloc&) {
  }
}

// A list a reader fills one element at a time, from a file whose size tells
// roughly how many it will hold.  Its room is claimed ahead from that guess
// (ReserveAhead), its pages are taken ahead of the filling (PagesAhead), and
// once it is full the room the guess left mostly unused goes back
// (GiveBackRoomAhead).  Elements come in only through Add, so that no reader
// adds one without its pages.
template <class T, class Allocator = std::allocator<T>>
class ListFilledAhead {
 public:
  ListFilledAhead() = default;
  explicit ListFilledAhead(const Allocator& allocator) : list_(allocator) {}

  // Room for `count` elements; where it cannot be had the list grows as it is
  // filled, which is no failure.
  void ReserveAhead(std::size_t count) { platform::ReserveAhead(list_, count); }

  void Add(T&& element) {
    pagesAhead_.Before(list_);
    list_.push_back(std::move(element));
  }

  std::size_t size() const noexcept { return list_.size(); }
  bool empty() const noexcept { return list_.empty(); }
  const T& back() const { return list_.back(); }

  // The elements, for the list that keeps them; this one is left empty.
  std::vector<T, Allocator> Take() {
    GiveBackRoomAhead(list_);
    std::vector<T, Allocator> taken = std::move(list_);
    list_.clear();
    pagesAhead_ = {};
    return taken;
  }

 private:
  std::vector<T, Allocator> list_;
  PagesAhead<T> pagesAhead_;
};

}  // namespace marquill::platform
