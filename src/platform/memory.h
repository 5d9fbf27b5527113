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

// Tells the user that a translation, a conversion or a converter job needed more
// memory than the system gave it, and was given up.
void ReportNotEnoughMemory();

}  // namespace marquill::platform
