#pragma once
// The batch translation of the "-t" command line: another program names a launch
// file, an input file, an output file and optionally a filter file, and one
// translation runs without the main window.  It is the twin of the main window's
// translation with its own checks and tables: the window's same-file check and an
// overwrite question instead of the window's other checks, converter consoles
// at the top left corner of the screen, no completion message, and report
// viewers that it waits on.  It also runs the
// coordinate computation job for "-t||tccin.tmp|tccout.tmp".

#include <functional>
#include <string>

namespace marquill {

// Shows a report file read-only under the given label and returns when the user
// has closed it.
using ReportViewer = std::function<void(const std::string& path, const std::string& label)>;

// A viewer for a run nobody watches: the report's text on standard output.
void Batch_PRINT_Report(const std::string& path, const std::string& label);

// Runs one translation.  The launch file and the caller's filter file are paths
// as the command line gives them; the input, output and filter files are read and
// written as resolved against the current folder at the call, while the marker of
// the coordinate job, the checks and every message use them as given.
//
// True when the translation ran and its working step succeeded: the reader and
// the writer, the filter engine, the coordinate job, a converter that exited
// with 0 (SORT.EXE also leaving its point numbers).  False for a refused run (a
// check, an output that is the input or the filter file, a file of the run that
// is one of the converters' work files, whichever road it takes, No to the
// overwrite question, an unknown routine or type) and for any failure, each
// reported; a run that runs out of memory is given up and said so.
bool Translate_RUN_Batch(const std::string& launchFile, const std::string& inputFile,
                         const std::string& outputFile, const std::string& filterFile,
                         const ReportViewer& viewer = Batch_PRINT_Report);

}  // namespace marquill
