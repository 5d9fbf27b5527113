#pragma once
// CAiCE SRV files (*.SRV): "#" header records, then point records of
// blank-separated words, the points of a chain between a "BEGIN" line and an
// "END" line.  A point record as the writer lays it out is geometry, class, group
// number, easting, northing, elevation, feature code, point id and description
// words; the reader takes each word by what it looks like ("P" a geometry, a whole
// number a group, any other number the easting that opens the coordinates).

#include <string>
#include <string_view>

#include "model/survey_records.h"

namespace marquill {

inline constexpr const char* kSrvFilesLabel = "CAiCE SRV Files (*.SRV)";

// Fills InputHeader, InputPoints and InputChains from the file; false after a
// message, the input side then untouched.  A "#AC:PR" record after points starts
// a file joined after them, which reads in its own units; the files holding
// points must name one coordinate system, zone and datums (JoinedReference).
bool SRVFiles_READ_File(const std::string& path);

// Writes OutputHeader, OutputPoints and OutputChains.  Refuses geographic data,
// and any point or chain whose name, code or coordinate the reader would take for
// something else; a description word it would is left out, a header line goes
// out as SrvHeaderLineAsWritten gives it, and once the file is written the user
// hears once of what was not written as it was.
// Marks the points written in chain blocks as no longer pending, leaves each
// chain's blocks in its ExtraLines and clears Keep of a chain of fewer than two
// points.  False after a message, with no file written.
bool SRVFiles_WRITE_File(const std::string& path);

// A header line (or the project line) as the writer puts it after its "#": as it
// is, but with one blank before a line the reader would take for a record of its
// own ("CS:", "HD:", "ZN:", "VD:", "UL:"; "AC:PR", "CM:START DATA" and
// "AV:1.000000" in any case, which it drops), so that it reads back as a header
// line.  Empty for a line of blanks alone, which is left out.
std::string SrvHeaderLineAsWritten(std::string_view line);

// One point record; empty when the point is no longer pending and `force` is
// false.  Lengths go out in `outputUnit` (unconverted when it names no unit).
std::string SRVFiles_FORMAT_Point(SurveyPoint& point, const std::string& outputUnit, bool force);

// Formats the blocks of one chain from OutputPoints into the chain's ExtraLines;
// `chainCounter` numbers chains without a name.  Always true.
bool SRVFiles_FORMAT_Chain(ChainRecord& chain, const std::string& outputUnit, int& chainCounter);

}  // namespace marquill
