/*
 * Turns the program's arguments into the fields held in CommandLineFields, and from them runs a
 * batch translation or sets the start-up values. The split has to come first: the batch run and
 * the preset values read the shared fields instead of taking them as parameters. Both check the
 * field count before they use an index, and answer a wrong count with a message and a failing
 * result.
 */
#include "shell/startup.h"

#include "model/translation_buffer.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "shell/catalogue.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;

void Inform(std::string_view text) {
  platform::MsgBox(text, Buttons::OK, Icon::Information);
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only the letters A to Z change; other bytes, accented letters among them, stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// A folder of the command line as an absolute path against the current folder,
// its end kept: the start-up values join folder and name without a separator.
std::string AbsoluteFolder(const std::string& folder) {
  const std::string slashes = platform::ToSlashes(folder);
  // A leading slash marks the folder as absolute; a relative "out/" under "/work" becomes
  // "/work/out/", and an empty field becomes the current folder with its separator.
  if (!slashes.empty() && slashes.front() == '/') return slashes;
  return platform::CurrentFolder() + "/" + slashes;
}

}  // namespace

bool Main_TAKE_InstanceLocks(std::initializer_list<platform::InstanceLock*> locks) {
  // The first lock that is refused ends the loop: later ones are not tried, and those already
  // taken are not released here.
  for (platform::InstanceLock* lock : locks) {
    switch (lock->TryLock()) {
      case platform::LockState::Taken:
        continue;
      case platform::LockState::HeldElsewhere:
        platform::MsgBox("An instance of KOVA Zezevarode is already running.", Buttons::OK,
                         Icon::Information, "KOVA Zezevarode");
        return false;
      case platform::LockState::CannotMake:
        platform::MsgBox("The lock could not be made:\r\n" + lock->Path(), Buttons::OK,
                         Icon::Exclamation);
        return false;
    }
  }
  return true;
}

std::string Main_JOIN_Arguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    // The blank goes between arguments only, so a field split by the shell, as in "-t|a|my
    // file|b", comes back whole.
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

StartForm Main_SPLIT_CommandLine(const std::string& commandLine) {
  // Cleared before the empty test, so fields of an earlier call never remain.
  CommandLineFields.clear();
  if (commandLine.empty()) return StartForm::Window;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = commandLine.find('|', start);
    // Without a further bar the length is npos, which takes the rest of the line. Empty fields are
    // kept: "-t||a|b" gives four fields, the second empty, and a bar at the end adds an empty last
    // field.
    CommandLineFields.push_back(
        commandLine.substr(start, bar == std::string::npos ? bar : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (CommandLineFields[0] == "-t") return StartForm::Batch;
  if (CommandLineFields[0] == "-s") return StartForm::PresetWindow;
  return StartForm::Invalid;
}

std::optional<bool> Main_READ_Boolean(std::string_view text) {
  const std::string lower = LowerCase(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  if (!platform::IsNumeric(text)) return std::nullopt;
  const std::optional<double> number = platform::ParseNumber(text);
  if (!number) return std::nullopt;
  return *number != 0.0;
}

std::string Main_GET_LaunchFile(const std::string& launchName) {
  // Only this spelling names the launch-file folder itself; "rkdfiles\" is a
  // folder inside it.
  const std::string_view name = launchName;
  // The name "RKDFiles\a" is joined to the program folder and "a" to its RKDFiles folder, so both
  // lead to a.rkd in the same place. A name shorter than nine characters simply fails the
  // comparison.
  if (name.substr(0, 9) == "RKDFiles\\" || name.substr(0, 9) == "RKDFiles/") {
    return platform::JoinPath(platform::ProgramFolder(), launchName + ".rkd");
  }
  return platform::JoinPath(platform::ProgramPath("RKDFiles"), launchName + ".rkd");
}

int Main_RUN_BatchTranslation(const ReportViewer& viewer) {
  const std::vector<std::string>& fields = CommandLineFields;
  if (fields.size() != 4 && fields.size() != 5) {
    Inform("Incorrect Number of Command Line Arguments.");
    return 1;
  }
  bool done = false;
  // An empty launch name in the four-field form is passed on as an empty path; Main_GET_LaunchFile
  // would make a file named ".rkd" of it.
  if (fields.size() == 4 && fields[1].empty()) {
    done = Translate_RUN_Batch("", fields[2], fields[3], "", viewer);
  } else {
    done = Translate_RUN_Batch(Main_GET_LaunchFile(fields[1]), fields[2], fields[3],
                               fields.size() == 5 ? fields[4] : std::string(), viewer);
  }
  return done ? 0 : 1;
}

bool Main_SET_PresetDefaults() {
  const std::vector<std::string>& fields = CommandLineFields;
  if (fields.size() != 5) {
    Inform("Incorrect Number of Command Line Arguments.");
    return false;
  }
  const std::optional<bool> view = Main_READ_Boolean(fields[1]);
  if (!view) {
    Inform("Invalid Command Line Argument.");
    return false;
  }
  Translate_SET_StartupDefaults(*view, AbsoluteFolder(fields[2]), AbsoluteFolder(fields[3]),
                                platform::ProgramPath("TRNFiles"), fields[4]);
  return true;
}

void Main_SET_Defaults() {
  // Ended by a separator, so that the proposed locations read as the folder.
  const std::string here = platform::CurrentFolder() + "/";
  Translate_SET_StartupDefaults(false, here, here, platform::ProgramPath("TRNFiles"), "");
}

}  // namespace marquill
