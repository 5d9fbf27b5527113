#pragma once
// Memory hints for the few large blocks the program fills at once (the points of
// a whole survey file, the bytes of the file itself).

#include <cstddef>

namespace marquill::platform {

// Asks the system to back the block with large pages where it can, before the
// block is first written.  A file of some hundred thousand points fills a hundred
// megabytes in one go; with small pages most of a read goes into the system's
// handling of their first touch.  Only a hint: nothing changes where the system
// does not offer large pages.
void PreferLargePages(void* data, std::size_t bytes);

}  // namespace marquill::platform
