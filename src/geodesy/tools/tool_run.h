#pragma once
// The frame every run of an outside NGS or NGA program follows: the program in
// its tool folder under the program folder, work files written there (answers,
// a /bin/sh script in place of the batch file, the input), the script started
// hidden from the tool folder without a time-out, the output read back, and the
// program folder current afterwards.
//
// Work files the tools read end their lines with LF alone (a CR would stay on
// the file names the tools open) and carry "." in numbers; outputs are read with
// any line end.  Earlier work files and outputs are found in any letter case.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/survey_records.h"

namespace marquill {

struct ToolFrame {
  std::string errorTitle;   // title of the frame's own messages ("Vertcon Error")
  std::string toolFolder;   // absolute, "/" separated
  std::string programFile;  // the program's file name as found in the tool folder
};

// Step 1 of the frame: the tool folder (`relativeFolder` under the program
// folder) and the program there, found as given, without ".exe" or in any letter
// case.  A missing program shows the run's own message (`missingTitle`,
// `missingText`); a folder that cannot be entered or written shows one naming
// it.  Nothing when the run cannot go on.
std::optional<ToolFrame> TOOL_OPEN_Frame(std::string_view relativeFolder, std::string_view program,
                                         std::string_view missingTitle,
                                         std::string_view missingText);

// The files in the folder whose names equal `name` in any letter case.
std::vector<std::string> TOOL_FIND_Files(const std::string& folder, std::string_view name);

// The path of a file of the tool folder, in the letter case it has there; the
// name as given when it does not exist.
std::string TOOL_GET_FilePath(const ToolFrame& frame, std::string_view name);

// Deletes each named file of the tool folder, in any letter case, where present.
void TOOL_DELETE_Files(const ToolFrame& frame, const std::vector<std::string_view>& names);

// Writes a work file: each line ended by LF, through a temporary file.  A file
// that cannot be written gets a message naming it and false.
bool TOOL_WRITE_WorkFile(const ToolFrame& frame, std::string_view name,
                         const std::vector<std::string>& lines);

// The script line that deletes a file, the line of a batch file's "del".
std::string TOOL_ScriptDeleteLine(std::string_view name);
// The script line that starts the program with the given arguments and
// redirections ("oht <vertcon.con >junk"): the program quoted as "./name".
std::string TOOL_ScriptProgramLine(const ToolFrame& frame, std::string_view rest);

// Steps 4 to 6: makes the tool folder current, starts {"/bin/sh", script} (or,
// with `script` empty, the program itself) hidden and waits for it, then makes
// the program folder current.  False, after a message naming it, when the tool
// folder cannot be made current; the exit code is not used.
bool TOOL_RUN_Program(const ToolFrame& frame, std::string_view script);

// The lines of an output file of the tool folder (any line end); nothing after a
// message naming the program and the file when there is none.
std::optional<std::vector<std::string>> TOOL_READ_Output(const ToolFrame& frame,
                                                         std::string_view name);

// Characters `first` to `last` (counted from 1) of a line, blanks around them
// trimmed; shorter lines give what they have.
std::string TOOL_GET_Columns(std::string_view line, std::size_t first, std::size_t last);
// The line from character `first` on, blanks around it trimmed.
std::string TOOL_GET_ColumnsFrom(std::string_view line, std::size_t first);

// The text without the blanks and tabs around it.
std::string TOOL_GET_Trimmed(std::string_view text);

// True for a line of blanks and tabs only.
bool TOOL_IsBlankLine(std::string_view line);

// A number of an output field ("." decimals); nothing after the message "The
// <what> '<text>' in <file> of <program> is not a number." when it is not one.
std::optional<double> TOOL_READ_Number(const ToolFrame& frame, std::string_view text,
                                       std::string_view what, std::string_view file);

// True when the point's latitude and longitude are both set: only such points
// are sent to a tool.
bool TOOL_HasPosition(const SurveyPoint& point);

// A point that has a position takes its angles into a tool's own convention by
// its direction letters: a latitude direction other than N or S, or a
// longitude direction other than E or W ("-W" too), would put a number of no
// angle into the input file.  False, after a message naming the first such
// point, before the run writes any file.
bool TOOL_CHECK_Directions(const ToolFrame& frame, const std::vector<SurveyPoint>& points);

// TOOL_HasPosition of each point.
std::vector<bool> TOOL_GET_SentPoints(const std::vector<SurveyPoint>& points);

// A degree value with `decimals` decimals and "." as the decimal sign.
std::string TOOL_FORMAT_Degrees(double radians, int decimals);

// The input line of VERTCON and the GEOID interpolator: the latitude north
// positive and the longitude west positive (0 to less than 360) in degrees with 9
// decimals, one blank between, blanks up to 41 characters, then the point name.
std::string TOOL_FORMAT_NamedPositionLine(const SurveyPoint& point);

// A point name as an input file carries it and an output file gives it back:
// line breaks would end the line, so they become blanks, a double quote (which
// would end HTDP's quoted name) becomes a single one, and blanks around it go.
std::string TOOL_GET_SentName(std::string_view name);

// Pairs the named lines of an output file with the points sent: each line takes
// the next point of its name that no line has taken yet, searching forward from
// the point of the previous match and then from the first, so that points which
// share a name each get their own line and lines in input order match at once.
class ToolNameMatcher {
 public:
  // Only the `sent` points take lines.
  ToolNameMatcher(const std::vector<SurveyPoint>& points, const std::vector<bool>& sent);
  // The index of the line's point; nothing when no point is left for the name.
  std::optional<std::size_t> Match(const std::string& name);
  // The sent points no line has taken, in order.
  std::vector<std::size_t> Unmatched() const;

 private:
  std::unordered_map<std::string, std::set<std::size_t>> waiting_;
  std::size_t previous_ = 0;
};

// A height in meters from the tool, in the point's vertical units; nothing,
// after a message naming the point and its units, when they are no length unit.
std::optional<double> TOOL_CONVERT_Height(const ToolFrame& frame, double meters,
                                          const SurveyPoint& point, std::string_view what);

// Shows a frame message: the run's title, the exclamation icon and OK.
void TOOL_SHOW_Error(const ToolFrame& frame, std::string_view text);

}  // namespace marquill
