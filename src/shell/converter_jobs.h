#pragma once
// Converter jobs: the translations that a console converter does.  A converter
// takes no arguments; it reads TRANS.JOB from its current folder.  Each launcher
// writes TRANS.JOB into the work folder, makes the work folder current (it stays
// current afterwards), runs its converter in a console window and waits for it,
// then deletes the job file.  The converter's exit status is kept for the caller
// (LastConverterExitCode), who judges the job by it and by the files it leaves.
//
// A launcher that cannot prepare the job (a path the job file cannot carry: a
// line break in it, a blank at either end; an input, output or filter file that
// is one of the work folder's work files below; the output or TRANS.JOB cannot be
// created, the work folder cannot be entered) says so, naming the path, file or
// folder, does not start the converter and returns false; so does one whose
// converter cannot be started, naming the converter.  Once the converter has
// been started the launcher reports nothing and returns true.
//
// Callers pass the program folder's Veltrix folder as both the converter folder
// and the work folder; x and y place the console window on the screen.

#include <string>
#include <vector>

#include "converters/work_files.h"

namespace marquill {

// The reports converters leave in the work folder, which their callers show and
// then delete: CONVERT.EXE's codes that had no match, SORT.EXE's available point
// numbers, Local.EXE's report.
inline constexpr const char* kConvertReportName = "Convert.out";
inline constexpr const char* kSortReportName = "PTNUM.INF";
inline constexpr const char* kLocalReportName = "LATLONG.OUT";

// The work files: every file of the work folder that a job or its caller writes
// over, shows as a report or deletes, and the alignment CHN2GDM writes there
// over the last one.  No input, output or filter file of any translation may be
// one of them, whichever road it takes: a job would lose it, and an output left
// there would pass for the next job's report.
inline constexpr const char* kWorkFileNames[] = {kJobFileName, kConvertReportName, kSortReportName,
                                                 kLocalReportName, kConvertedAlignmentFile};

// False, after telling the user ("Incompatible Files", naming the work file),
// when one of the paths names a work file of the work folder; empty paths are
// none.  A path names it by any spelling: by identity when the file is there (a
// hard link too), and where it is not yet, by the folder's identity (whatever
// link or mount reaches it) and the name, in any letter case, as the program's
// own platform and a folder that folds case would take it.  Every road of the
// window and of the batch asks before it asks, saves, opens or writes
// anything; the launchers ask again for callers of their own.
bool Veltrix_CHECK_NotWorkFile(const std::string& workFolder,
                               const std::vector<std::string>& paths);

// The exit code of the converter the last launcher ran: 0 when the job went
// well, another status when the converter gave it up (an input it could not
// use, a file it could not write), which the window and the batch both take as
// a failed translation.  kNoConverterRun when the last launcher ran none;
// kNoConverterResult when its converter ended well but the launcher could not
// take the result it should have left (TRUV's "prj" file), a failure too.
inline constexpr int kNoConverterRun = -1;
inline constexpr int kNoConverterResult = -2;
extern int LastConverterExitCode;

// CONVERT.EXE: recodes through the filter file (a .TRN path; its last 4 characters
// are dropped); leaves "Convert.out" with the codes that had no match.
bool Veltrix_RUN_Convert(const std::string& input, const std::string& output,
                         const std::string& filterFile, const std::string& converterFolder,
                         const std::string& workFolder, int x, int y);

// ARC2VTX: PC/PT alignment to PI alignment.
bool Veltrix_RUN_ARC2VTX(const std::string& input, const std::string& output,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y);

// VTX2ARC: PI alignment to PC/PT alignment.
bool Veltrix_RUN_VTX2ARC(const std::string& input, const std::string& output,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y);

// EXTRACT.EXE: extracts the records the filter file names; `anyMatch` goes to the
// job as "Y" or "N".
bool Veltrix_RUN_Extract(const std::string& input, const std::string& output,
                         const std::string& filterFile, bool anyMatch,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y);

// Local.EXE from grid to local coordinates: mode 1, 2 or 3 and its value (empty for
// mode 1).  The job names the output without its extension.
bool Veltrix_RUN_GridToLocal(const std::string& input, const std::string& output,
                             const std::string& converterFolder, const std::string& workFolder,
                             int mode, const std::string& value, int x, int y);

// Local.EXE from local to grid coordinates in the given datum and zone with the
// combined factor.  The job names the output without its extension.
bool Veltrix_RUN_LocalToGrid(const std::string& input, const std::string& output,
                             const std::string& datum, const std::string& zone,
                             const std::string& combinedFactor, const std::string& converterFolder,
                             const std::string& workFolder, int x, int y);

// The run half of the two local launchers, once they have written TRANS.JOB.
bool Veltrix_RUN_Local(const std::string& converterFolder, const std::string& workFolder, int x,
                       int y);

// PTS2GDM: control points to an instrument area file.
bool Veltrix_RUN_PTS2GDM(const std::string& input, const std::string& output,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y);

// CHN2GDM: alignment to an instrument alignment file.
bool Veltrix_RUN_CHN2GDM(const std::string& input, const std::string& output,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y);

// TRUV.EXE: converts a levelling file up to the given point number.  The converter
// leaves its result beside the input, named as the input with the extension "prj";
// that file becomes the output.  It is taken only when this job created it and it
// is neither the input nor the output, so a file of the user's is never copied over
// the output or deleted.  A job whose converter ended well but whose result is
// missing, cannot be taken or cannot be copied onto the output failed
// (kNoConverterResult), and the output stays as it was; so does the output of a
// converter that gave up.
bool Veltrix_RUN_TRUV(const std::string& input, const std::string& output, double upperLimit,
                      const std::string& converterFolder, const std::string& workFolder, int x,
                      int y);

// SORT.EXE: sorts the points; leaves "PTNUM.INF" with the available point numbers.
// The output path goes to the job as given, and is not created beforehand.
bool Veltrix_RUN_Sort(const std::string& input, const std::string& output,
                      const std::string& converterFolder, const std::string& workFolder, int x,
                      int y);

}  // namespace marquill
