#pragma once
// Start-up and the command line.  The command line is the program's arguments
// joined by single blanks, split at every "|" (nothing trimmed, unquoted or
// case-folded):
//   (empty)                                   the main window, default values
//   -s|view|inFolder|outFolder|baseName       the main window, the caller's values
//   -t|launchName|inputFile|outputFile[|filterFile]   one batch translation
//   -t||tccin.tmp|tccout.tmp                  the coordinate computation job
// The window itself is the program's (shell/main.cpp); this is what comes before.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/instance_lock.h"
#include "shell/batch.h"

namespace marquill {

// Takes the locks of one running copy, in order, before anything else runs: true
// when this copy may go on.  A lock another copy holds gives the instance
// message; one that cannot be made is refused naming its path.
bool Main_TAKE_InstanceLocks(std::initializer_list<platform::InstanceLock*> locks);

// How the program starts, by field 0 of the command line.
enum class StartForm { Window, PresetWindow, Batch, Invalid };

// The arguments after the program's own name, joined by single blanks.
std::string Main_JOIN_Arguments(int argc, const char* const* argv);

// Fills CommandLineFields from a non-empty command line and tells the start form;
// an empty command line leaves them empty.  Refuses nothing itself.
StartForm Main_SPLIT_CommandLine(const std::string& commandLine);

// The "-s" view field: True or False in any letter case, or a number, 0 for off.
std::optional<bool> Main_READ_Boolean(std::string_view text);

// The launch file a "-t" launch name names, in the program folder's RKDFiles
// folder ("RKDFiles\" or "RKDFiles/" in front taken as that folder).
std::string Main_GET_LaunchFile(const std::string& launchName);

// The "-t" start: the field count checked (reported), the launch file found, the
// batch run, its reports shown by the viewer.  The program's exit status: 0 when the translation
// ran and succeeded, 1 otherwise.
int Main_RUN_BatchTranslation(const ReportViewer& viewer = Batch_PRINT_Report);

// The start-up values of the "-s" start; false (reported) for a wrong field
// count or a view field that is no Boolean.  Folders are made absolute against
// the current folder, so that they keep their meaning once a translation has
// changed it.
bool Main_SET_PresetDefaults();

// The start-up values of a start without arguments.
void Main_SET_Defaults();

}  // namespace marquill
