#pragma once
// The program's own name and version, as it shows them in titles and writes them
// into the files it makes.

#include <string>

namespace marquill::platform {

// Title of every message box that does not name one of its own, and the name the
// program gives itself in what it writes.
inline constexpr const char* kAppTitle = "KOVA Zezevarode";

inline constexpr int kVersionMajor = MARQUILL_VERSION_MAJOR;
inline constexpr int kVersionMinor = MARQUILL_VERSION_MINOR;
inline constexpr int kVersionRevision = MARQUILL_VERSION_PATCH;

// "KOVA Zezevarode 1.0.0": the title, a blank and major.minor.revision.
std::string AppTitleWithVersion();

}  // namespace marquill::platform
