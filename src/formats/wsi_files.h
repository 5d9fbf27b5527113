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
// input side then untouched.  A file without a point row is refused.  An
// "AC:PR" after a row of its file starts the header of a file joined after it
// (at the header's level, or inside a group block where the lines after it show
// a header rather than lines of the point before it, as older files carried
// it; where they show neither and the readings differ, the file is refused).
// Each joined file reads in its own units and heights; the files holding
// points must name one coordinate system, zone and datums (JoinedReference).
bool WSIFiles_READ_File(const std::string& path);

// Writes OutputHeader and OutputPoints.  Refuses geographic data, an empty point
// list and any name or number wider than its columns or that is no number, naming
// the point and the field; false after a message, with no file written.  A
// feature code is cut to the remark's columns, an accuracy word to its code, and
// a carried line goes out as WsiLineAsWritten gives it; once the file is written
// the user hears once of what was not written as it was, but for the codes of
// the position-source words of the accuracy table, which are the file's own way
// of writing those words.  Converted coordinates are stored back into the points,
// the header's horizontal unit becomes the file's unit code and the lines the
// header block and the rows carry leave the header and points.  The last group
// block ends with a blank line, as every other does, so that a file joined after
// this one starts with its own header.
bool WSIFiles_WRITE_File(const std::string& path);

// Where a line carried whole stands: among the header lines, or among the lines
// that follow a point's row.
enum class WsiPlace { Header, Point };

// A carried line as the writer puts it in `place`: as it is wherever the reader
// takes it back as itself (but for the blanks at its end, which every line read
// loses).  Otherwise the nearest form the reader does take back: without the
// UTF-8 marks at its start, which the reader skips; a point's line that begins
// with blanks begins with one, for two would make it a row; one blank before a
// line the reader would or could take for a record of its own ("AC:PR", which
// may start a joined file, and in the header "HD:", "CS:", "ZN:", "VD:", "HT:",
// "UL:" and "GR:").  Empty for a line that holds nothing but blanks and marks:
// it is left out.
std::string WsiLineAsWritten(std::string_view line, WsiPlace place);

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
