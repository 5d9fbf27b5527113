#pragma once
// Summary index files (*.WSI): a block of tagged header lines, then one block per
// group of points, each point a fixed-column row (name, X, Y, Z, remark and two
// accuracy codes) followed by its own tagged lines.

#include <string>
#include <string_view>

#include "model/point_text.h"

namespace marquill {

inline constexpr const char* kWsiFilesLabel = "Zudazodoz Summary Index Files (*.WSI)";

// Fills InputHeader and InputPoints from the file; false after a message, the
// input side then untouched.  A file without a point row is refused.
bool WSIFiles_READ_File(const std::string& path);

// Writes OutputHeader and OutputPoints.  Refuses geographic data, an empty point
// list and any name or number wider than its columns, naming the point and the
// field; false after a message, with no file written.  A feature code wider than
// the remark's columns is cut to them, and once the file is written one message
// lists the codes cut.  Converted coordinates are stored
// back into the points, the header's horizontal unit becomes the file's unit code
// and the lines the header block and the rows carry leave the header and points.
bool WSIFiles_WRITE_File(const std::string& path);

// The last line of `block` (lines joined by CR LF) that begins with `tag`: whole,
// or from its fourth character.  With `remove`, every line that begins with the
// tag leaves the block.  Empty when no line matches or the block or tag is empty.
std::string WSIFiles_GET_TagValue(std::string& block, std::string_view tag, bool wholeLine,
                                  bool remove);
std::string WSIFiles_GET_TagValue(PointText& block, std::string_view tag, bool wholeLine,
                                  bool remove);

// The short code of an NGS position-source word ("ADJUSTED" gives "ADJ"); any
// other word its first three characters in capitals.  A word of three characters
// or fewer comes back trimmed and otherwise unchanged.
std::string WSIFiles_GET_SourceCode(std::string_view word);

}  // namespace marquill
