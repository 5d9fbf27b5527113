#pragma once
// The files the console converters keep in their current folder, which is the
// work folder the main program runs them in: the job file that hands them their
// paths, and the PC/PT alignment CHN2GDM makes there from a PI alignment and
// leaves behind.  The main program takes their names from here too, for it must
// never give a user's file of these names in that folder to a translation.

namespace marquill {

inline constexpr const char* kJobFileName = "TRANS.JOB";
inline constexpr const char* kConvertedAlignmentFile = "JJJJJJJJ.ALI";

}  // namespace marquill
