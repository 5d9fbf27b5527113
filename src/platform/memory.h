#pragma once
// Memory hints for the few large blocks the program fills at once (the points of
// a whole survey file, the bytes of the file itself).

#include <cstddef>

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

// Tells the user that a translation, a conversion or a converter job needed more
// memory than the system gave it, and was given up.
void ReportNotEnoughMemory();

}  // namespace marquill::platform
