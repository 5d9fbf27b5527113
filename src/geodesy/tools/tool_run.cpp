/*
 * Shared steps for running a console program in its own folder and exchanging text files with it.
 * TOOL_OPEN_Frame comes first and yields the ToolFrame that the file, script and message helpers
 * take. Callers then write work files, run a script and pick values out of fixed columns of the
 * output. Points travel by name: TOOL_GET_SentName gives both the text written out and the key
 * ToolNameMatcher looks up, so the two sides must keep using the same function. Functions that
 * fail show their message themselves, leaving callers just to return.
 */
#include "geodesy/tools/tool_run.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/angles.h"
#include "model/distances.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;

// The window the original runs asked for; a hidden run shows none of it.
constexpr int kRunWidth = 640;
constexpr int kRunHeight = 320;
constexpr int kRunFill = 7;

// Changes only ASCII letters, whatever the locale; used to compare file names without regard to
// case.
std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// A word for /bin/sh that it takes as it is: single quotes, with a quote inside
// closed, escaped and reopened.
std::string ShellQuoted(std::string_view word) {
  // The word it's comes out as 'it'\''s', which the shell joins back into one word.
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

bool TOOL_HasPosition(const SurveyPoint& point) {
  return !IsNoValue(point.Latitude) && !IsNoValue(point.Longitude);
}

// Lets the formatting functions count on a known direction letter. Points without a position are
// passed over, whatever their letters are, and "-W" is accepted as a third longitude direction.
bool TOOL_CHECK_Directions(const ToolFrame& frame, const std::vector<SurveyPoint>& points) {
  for (const SurveyPoint& point : points) {
    if (!TOOL_HasPosition(point)) continue;
    const std::string latitude(point.LatitudeDirection);
    const std::string longitude(point.LongitudeDirection);
    if (latitude != "N" && latitude != "S") {
      TOOL_SHOW_Error(frame, "Point '" + point.Name + "' has the latitude direction '" + latitude +
                                 "', which is neither N nor S.");
      return false;
    }
    if (longitude != "E" && longitude != "W" && longitude != "-W") {
      TOOL_SHOW_Error(frame, "Point '" + point.Name + "' has the longitude direction '" +
                                 longitude + "', which is neither E nor W.");
      return false;
    }
  }
  return true;
}

// The result runs parallel to points, index by index, as ToolNameMatcher expects.
std::vector<bool> TOOL_GET_SentPoints(const std::vector<SurveyPoint>& points) {
  std::vector<bool> sent;
  sent.reserve(points.size());
  for (const SurveyPoint& point : points) sent.push_back(TOOL_HasPosition(point));
  return sent;
}

std::string TOOL_FORMAT_Degrees(double radians, int decimals) {
  return platform::FormatFixed(radians * kRadiansToDegrees, decimals);
}

// Nine decimals of a degree of latitude are about 0.1 mm on the ground, so the rounding does not
// matter for survey positions.
std::string TOOL_FORMAT_NamedPositionLine(const SurveyPoint& point) {
  std::string line =
      TOOL_FORMAT_Degrees(Angles_CONVERT_Direction(point.Latitude, point.LatitudeDirection, "N"),
                          9) +
      " " +
      TOOL_FORMAT_Degrees(Angles_CONVERT_Direction(point.Longitude, point.LongitudeDirection, "W"),
                          9);
  // The name has to start in column 42. "38.500000000 95.250000000" has 25 characters and gets 16
  // blanks; the size test keeps resize from cutting a longer line.
  if (line.size() < 41) line.resize(41, ' ');
  return line + TOOL_GET_SentName(point.Name);
}

std::string TOOL_GET_SentName(std::string_view name) {
  std::string text(name);
  // A line break would split the point's line in two, and a double quote would end a quoted name
  // early. Different names can become equal here, such as one with a quote and one with an
  // apostrophe; the matcher then treats them as repeats of one name.
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
    if (c == '"') c = '\'';
  }
  return std::string(platform::TrimBlanks(text));
}

ToolNameMatcher::ToolNameMatcher(const std::vector<SurveyPoint>& points,
                                 const std::vector<bool>& sent) {
  waiting_.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Only sent points wait for a result, and an index past the end of sent counts as not sent.
    // Points sharing a name share one set of indices, kept in ascending order.
    if (i < sent.size() && sent[i]) waiting_[TOOL_GET_SentName(points[i].Name)].insert(i);
  }
}

// Hands out each point at most once. Repeated names are resolved by position, on the expectation
// that results come back in roughly the order the points were sent.
std::optional<std::size_t> ToolNameMatcher::Match(const std::string& name) {
  auto found = waiting_.find(name);
  if (found == waiting_.end() || found->second.empty()) return std::nullopt;
  std::set<std::size_t>& points = found->second;
  // The previous match is already erased, so this finds the next point after it. With 2 and 5
  // waiting and 3 matched last, 5 is taken; the search after that runs off the end and wraps round
  // to 2.
  auto next = points.lower_bound(previous_);
  if (next == points.end()) next = points.begin();
  // The index is copied before the erase, which invalidates the iterator.
  previous_ = *next;
  points.erase(next);
  return previous_;
}

std::vector<std::size_t> ToolNameMatcher::Unmatched() const {
  std::vector<std::size_t> left;
  for (const auto& [name, points] : waiting_) left.insert(left.end(), points.begin(), points.end());
  // The indices were gathered name by name; sorting puts the first point of the list in front,
  // which callers name in their message.
  std::sort(left.begin(), left.end());
  return left;
}

std::optional<double> TOOL_CONVERT_Height(const ToolFrame& frame, double meters,
                                          const SurveyPoint& point, std::string_view what) {
  // NoValue is the sign that the point's units are not ones a height can be converted to.
  const double inUnits = Distances_CONVERT_Units(meters, kUnitMeters, point.VerticalUnits);
  if (IsNoValue(inUnits)) {
    TOOL_SHOW_Error(frame, "The heights of point '" + point.Name + "' are held in '" +
                               point.VerticalUnits + "', which " + std::string(what) +
                               " can not be given in.");
    return std::nullopt;
  }
  return inUnits;
}

void TOOL_SHOW_Error(const ToolFrame& frame, std::string_view text) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation, frame.errorTitle);
}

std::optional<ToolFrame> TOOL_OPEN_Frame(std::string_view relativeFolder, std::string_view program,
                                         std::string_view missingTitle,
                                         std::string_view missingText) {
  ToolFrame frame;
  // Set before anything can fail, since TOOL_SHOW_Error takes its title from the frame.
  frame.errorTitle = std::string(missingTitle);
  frame.toolFolder = platform::ProgramPath(relativeFolder);
  const std::string found =
      platform::FIND_ProgramFile(platform::JoinPath(frame.toolFolder, program));
  if (!platform::FileExists(found)) {
    platform::MsgBox(missingText, Buttons::OK, Icon::Exclamation, missingTitle);
    return std::nullopt;
  }
  // Keeps the name as it was found on disk, which the script must use. Without a slash rfind
  // returns npos, and npos + 1 is 0, so the whole text is kept.
  frame.programFile = found.substr(found.rfind('/') + 1);
  // The work files are written and the program runs in this folder.
  if (::access(frame.toolFolder.c_str(), W_OK | X_OK) != 0) {
    TOOL_SHOW_Error(frame, "Can not write to the folder '" + frame.toolFolder + "'.");
    return std::nullopt;
  }
  return frame;
}

// Finds a name in any letter case, since file names on Linux differ by case and a program may
// write its own spelling. A folder that cannot be opened gives an empty list.
std::vector<std::string> TOOL_FIND_Files(const std::string& folder, std::string_view name) {
  std::vector<std::string> found;
  const std::string wanted = UpperCase(name);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string entryName = entry.path().filename().string();
    if (UpperCase(entryName) == wanted) found.push_back(platform::JoinPath(folder, entryName));
  }
  // Directory order is unspecified; sorting makes the choice among several spellings repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

// The exact spelling wins over others. When no file exists the exact path is still returned, so
// the caller's attempt to read it fails in the ordinary way.
std::string TOOL_GET_FilePath(const ToolFrame& frame, std::string_view name) {
  const std::string exact = platform::JoinPath(frame.toolFolder, name);
  if (platform::FileExists(exact)) return exact;
  for (const std::string& path : TOOL_FIND_Files(frame.toolFolder, name)) {
    if (platform::FileExists(path)) return path;
  }
  return exact;
}

void TOOL_DELETE_Files(const ToolFrame& frame, const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    for (const std::string& path : TOOL_FIND_Files(frame.toolFolder, name)) {
      if (platform::FileExists(path)) platform::DeleteFile(path);
    }
  }
}

bool TOOL_WRITE_WorkFile(const ToolFrame& frame, std::string_view name,
                         const std::vector<std::string>& lines) {
  // A stale file of another letter case would be the one a tool opens.
  TOOL_DELETE_Files(frame, {name});
  const std::string path = platform::JoinPath(frame.toolFolder, name);
  platform::TextFileWriter writer(path);
  if (writer.Open()) {
    // Every line gets its newline, the last one too, and an empty list still produces an empty
    // file.
    for (const std::string& line : lines) {
      writer.Write(line);
      writer.Write("\n");
    }
    if (writer.Commit()) return true;
  }
  TOOL_SHOW_Error(frame, "Can not write the file '" + path + "'.");
  return false;
}

// The name is relative, so the script depends on TOOL_RUN_Program having changed to the tool
// folder. With -f a file that is not there is no error.
std::string TOOL_ScriptDeleteLine(std::string_view name) {
  return "rm -f " + ShellQuoted(name);
}

std::string TOOL_ScriptProgramLine(const ToolFrame& frame, std::string_view rest) {
  // The shell does not look in the current folder for a bare name, hence the "./".
  std::string program = "./";
  program += frame.programFile;
  std::string line = ShellQuoted(program);
  // Appended unquoted, because it carries redirections the shell must interpret: './intg.exe'
  // <geoid.con >junk.
  if (!rest.empty()) {
    line += ' ';
    line += rest;
  }
  return line;
}

// True means only that the run was attempted. Callers judge success by the output file, and must
// delete an old one beforehand.
bool TOOL_RUN_Program(const ToolFrame& frame, std::string_view script) {
  if (!platform::ChangeFolder(frame.toolFolder)) {
    TOOL_SHOW_Error(frame, "Can not make '" + frame.toolFolder + "' the current folder.");
    return false;
  }
  std::vector<std::string> arguments;
  if (script.empty()) {
    arguments = {platform::JoinPath(frame.toolFolder, frame.programFile)};
  } else {
    arguments = {"/bin/sh", platform::JoinPath(frame.toolFolder, script)};
  }
  platform::RUN_ProgramAndWait(arguments, platform::kShowHidden, "", 0, 0, kRunWidth, kRunHeight,
                               kRunFill);
  // The current folder belongs to the whole process, so it is set back to the program folder, not
  // to whichever folder was current before.
  platform::ChangeFolder(platform::ProgramFolder());
  return true;
}

std::optional<std::vector<std::string>> TOOL_READ_Output(const ToolFrame& frame,
                                                         std::string_view name) {
  const std::string path = TOOL_GET_FilePath(frame, name);
  std::optional<std::vector<std::string>> lines = platform::ReadTextLines(path);
  if (!lines) {
    TOOL_SHOW_Error(frame, "The program '" + frame.programFile + "' left no file '" +
                               std::string(name) + "' in '" + frame.toolFolder + "'.");
  }
  return lines;
}

std::string TOOL_GET_Columns(std::string_view line, std::size_t first, std::size_t last) {
  // Columns count from 1 and both ends are included, so 33 to 40 becomes substr(32, 8). A line
  // ending at column 36 gives its four characters; one ending before column 33 gives an empty
  // text, where substr could throw.
  if (first < 1 || line.size() < first || last < first) return {};
  return std::string(platform::TrimBlanks(line.substr(first - 1, last - first + 1)));
}

std::string TOOL_GET_ColumnsFrom(std::string_view line, std::size_t first) {
  if (first < 1 || line.size() < first) return {};
  return std::string(platform::TrimBlanks(line.substr(first - 1)));
}

std::string TOOL_GET_Trimmed(std::string_view text) {
  return std::string(platform::TrimBlanks(text));
}

bool TOOL_IsBlankLine(std::string_view line) {
  return platform::TrimBlanks(line).empty();
}

std::optional<double> TOOL_READ_Number(const ToolFrame& frame, std::string_view text,
                                       std::string_view what, std::string_view file) {
  // The message quotes the text as it was read, which shows whether the columns were off or the
  // program printed something other than a number.
  std::optional<double> value = platform::ParseNumber(text);
  if (!value) {
    TOOL_SHOW_Error(frame, "The " + std::string(what) + " '" + std::string(text) + "' in " +
                               std::string(file) + " of " + frame.programFile +
                               " is not a number.");
  }
  return value;
}

}  // namespace marquill
