// The command line as the program splits it: the arguments joined by blanks,
// split at every "|", the start form told by the first field, the "-s" values
// read and the launch file of a "-t" start found.  The fields put together again
// give the command line; a refusal always comes with its message.
// Seed: tests/data/shell/command_line_*.txt
// Dictionary: tests/fuzz/command_line.dict

#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "model/translation_buffer.h"
#include "platform/paths.h"
#include "shell/catalogue.h"
#include "shell/startup.h"

namespace {

using namespace marquill;

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietMessages();
  static const bool home = ::setenv("MARQUILL_HOME", fuzz::Folder().Path().c_str(), 1) == 0;
  if (!home) std::abort();

  // The arguments as the system hands them over: parted by NUL bytes.
  const std::string_view input = fuzz::Bytes(data, size);
  std::vector<std::string> arguments{"Marquill"};
  for (std::size_t start = 0;;) {
    const std::size_t end = input.find('\0', start);
    arguments.emplace_back(input.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const std::string line = Main_JOIN_Arguments(static_cast<int>(argv.size()), argv.data());
  std::string joined;
  for (std::size_t i = 1; i < arguments.size(); ++i) joined += (i > 1 ? " " : "") + arguments[i];
  if (line != joined) std::abort();

  const StartForm form = Main_SPLIT_CommandLine(line);
  const std::vector<std::string> fields = CommandLineFields;
  if (line.empty()) {
    if (form != StartForm::Window || !fields.empty()) std::abort();
  } else {
    std::string again;
    for (std::size_t i = 0; i < fields.size(); ++i) again += (i > 0 ? "|" : "") + fields[i];
    if (again != line) std::abort();
    const StartForm expected = fields[0] == "-t"   ? StartForm::Batch
                               : fields[0] == "-s" ? StartForm::PresetWindow
                                                   : StartForm::Invalid;
    if (form != expected) std::abort();
  }

  for (const std::string& field : fields) (void)Main_READ_Boolean(field);

  if (form == StartForm::PresetWindow) {
    const bool sound = fields.size() == 5 && Main_READ_Boolean(fields[1]).has_value();
    if (Main_SET_PresetDefaults() != sound) std::abort();
    if (sound) {
      if (StartupDefaults.ViewOutput != *Main_READ_Boolean(fields[1]) ||
          StartupDefaults.InputFolder.empty() || StartupDefaults.InputFolder.front() != '/' ||
          !EndsWith(StartupDefaults.InputFolder, platform::ToSlashes(fields[2])) ||
          !EndsWith(StartupDefaults.OutputFolder, platform::ToSlashes(fields[3])) ||
          StartupDefaults.BaseName != fields[4]) {
        std::abort();
      }
    } else if (fuzz::QuietMessages().Shown().empty()) {
      std::abort();
    }
  }
  if (form == StartForm::Batch) {
    if (fields.size() > 1) {
      const std::string launchFile = Main_GET_LaunchFile(fields[1]);
      if (launchFile.rfind(platform::ProgramFolder(), 0) != 0 || !EndsWith(launchFile, ".rkd")) {
        std::abort();
      }
    }
    // Only the refusal of a wrong field count: a run would translate files the
    // fuzzed line names.
    if (fields.size() != 4 && fields.size() != 5 &&
        (Main_RUN_BatchTranslation() != 1 || fuzz::QuietMessages().Shown().empty())) {
      std::abort();
    }
  }
  CommandLineFields.clear();
  ResetCatalogue();
  fuzz::Forget();
  return 0;
}
