#pragma once
// The file readers and writers a translation chooses by its type labels.  Labels
// are compared exactly, case and blanks included, as the launch files spell them.
// Each reader or writer takes the file's path, reports its own refusals and
// returns whether it succeeded.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marquill {

using FileReader = bool (*)(const std::string& path);
using FileWriter = bool (*)(const std::string& path);

// The writer tables differ by the road a translation takes: a plain file
// conversion, a conversion of the coordinates, or a command-line run.
enum class WriterTable { ConvertFile, MultiPoint, Batch };

// Nothing when the label is not in the table.
FileReader FindReader(std::string_view inputTypeLabel);
FileWriter FindWriter(WriterTable table, std::string_view outputTypeLabel);

// Every label of a table, in the table's order.
std::vector<std::string> ReaderLabels();
std::vector<std::string> WriterLabels(WriterTable table);

// --- The main window's translation (its OK button).

// The window's choices as the click reads them: the three lists' texts, and the
// three location boxes' texts as typed with whether each box is enabled.
struct TranslateRequest {
  std::string InputType;
  std::string OutputType;
  std::string Action;
  std::string Input;
  std::string Output;
  std::string FilterFile;
  bool InputEnabled = true;
  bool OutputEnabled = true;
  bool FilterEnabled = false;
};

// What the translation needs of the main window.
class TranslateWindow {
 public:
  virtual ~TranslateWindow() = default;
  // The filter file is named and exists (refusals reported, normal pointer back).
  virtual bool VALIDATE_ConfigFile() = 0;
  // The output in a viewer, when the start-up values ask for it.
  virtual void Translate_SHOW_Output(const std::string& output, const std::string& typeLabel) = 0;
  // A read-only viewer of a report file, modeless and owned by the window; it has
  // read the file when this returns.
  virtual void SHOW_Report(const std::string& path, const std::string& label) = 0;
  virtual void SET_Hourglass() = 0;
  virtual void SET_NormalPointer() = 0;
};

// The console position of converter jobs below a window of this frame (pixels):
// horizontally centred on it, the top at its bottom edge.
struct ConsolePosition {
  int x = 0;
  int y = 0;
};
ConsolePosition Translate_GET_ConsolePosition(int left, int top, int width, int height);

// The nine checks of a click, in order; the first that fails is reported and the
// result is false.
bool Translate_CHECK_Request(const TranslateRequest& request);

// A location text (either separator) as an absolute path against the current
// folder, naming the file the system opens at it: a ".." after a link leads
// from the folder the link leads to.  Empty stays empty.
std::string Translate_RESOLVE_Location(const std::string& text);

// The any-match question of an extraction: true for Yes.
bool Translate_ASK_AnyMatch();

// The limit question of a levelling job: the point number, 0 for an empty answer
// or Cancel; nothing (reported) for an answer that is no number.
std::optional<double> Translate_ASK_UpperLimit();

// Inside a catch block, after a run that raised an exception (more memory than
// it got, or any other): the buffer's points and chains are given back to the
// system, and the user is told (platform::ReportCaughtException).
void Translate_REPORT_Exception() noexcept;

// One click of OK: the checks, the files of the click refused where one is a
// converters' work file (whatever the road; the click then changes nothing),
// the catalogue lookup (which sets the current translation), the program folder
// made current, and the translation its Program value names, told to the user.
// The locations are resolved once, before anything changes the current folder,
// and those paths are what is read and written.  True when the translation ran
// and its working step succeeded; a converter that ended with another status
// than 0 failed.
bool Translate_RUN_Dispatch(const TranslateRequest& request, TranslateWindow& window,
                            ConsolePosition console);

}  // namespace marquill
