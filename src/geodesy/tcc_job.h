#pragma once
// The coordinate computation job: another program writes its points and their
// coordinate reference into the program folder's tccin.tmp, starts this program
// with the job's command line, and reads the converted points back from
// tccout.tmp.  An "Automatic" request converts plane points to geographic ones
// (with scale factor and convergence), or geographic points to the request's
// zone; any other mode lets the user choose in the coordinate conversion dialog.
//
// The other program sees success only as the presence of tccout.tmp: an older
// one is removed before the job starts (emptied where the folder keeps it, and
// the job refused when it can be neither), and every path that does not
// complete removes it.

#include <functional>
#include <string>
#include <string_view>

namespace marquill {

// The request and answer files, in the program folder.
inline constexpr const char* kTccInputFile = "tccin.tmp";
inline constexpr const char* kTccOutputFile = "tccout.tmp";

// True when tccout.tmp was written.  False after a message to the user (an older
// answer that cannot be removed or emptied, a request that cannot be read or
// that changed while it was read, no zone, a failed conversion) or a cancelled
// dialog.
//
// The request is checked whole first, then read again where it lies, whole, as
// its point lines are converted (a copy of a million would take new memory).
// A request changed in between is refused: one whose size or time of last
// change differs, after the check and before the answer is committed, from
// what they were when it was opened, and one whose lines no longer stand as
// they did where it is read again (a header line changed, a blank line among
// them is no longer blank, a point line moved, grew or shrank, or is now one
// the check would refuse).  A point line rewritten in place with the size and
// time of the file kept, as another line the check takes, is answered as it
// now lies: every point converted is one the check would take.
bool CoordConvert_RUN_TccJob();

// For tests, which play another program rewriting tccin.tmp: `run` runs in
// each job between the check of the request and its second reading.  An empty
// one runs nothing, as in the program.
void TccJob_SET_BetweenReadings(std::function<void()> run);

// The zones.ini section of a request: the section whose coordinate-system and
// zone codes match when both are given, else the first section whose name
// contains `zone` and whose "Horizontal Datum" is exactly `datum`, else the one
// section whose datum merely contains `datum`.  Empty when none is found, or when
// more than one section only contains the datum.
std::string CoordConvert_FIND_JobZone(std::string_view coordinateSystem, std::string_view zone,
                                      std::string_view datum);

}  // namespace marquill
