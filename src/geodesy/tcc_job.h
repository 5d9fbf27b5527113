#pragma once
// The coordinate computation job: another program leaves "tccin.tmp" in the
// program folder, asks for it with the command line "-t||tccin.tmp|tccout.tmp",
// and takes the converted points from "tccout.tmp" there.

namespace marquill {

// Runs the job on the program folder's "tccin.tmp" and "tccout.tmp"; false when
// it did not write its output (reported).
bool CoordConvert_RUN_TccJob();

}  // namespace marquill
