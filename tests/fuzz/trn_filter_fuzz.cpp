// The .TRN reader and the filter run over hostile bytes: the first half of the
// input is the .TRN file, the rest the survey file it filters.  No command may
// crash, hang or write a number that is not finite.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/messages.h"
#include "platform/text_files.h"
#include "shell/filter_engine.h"

namespace {

using marquill::platform::SilentMessages;

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "trn-fuzz-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()) ? pattern.c_str() : ".");
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marquill;
  static SilentMessages silent;
  platform::ScopedMessages use(silent);

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string trn = Folder() + "/f.trn";
  const std::string input = Folder() + "/in.prj";
  const std::string output = Folder() + "/out.prj";
  platform::WriteFileBytes(trn, bytes.substr(0, size / 2));
  platform::WriteFileBytes(input, bytes.substr(size / 2));
  platform::DeleteFile(output);

  if (SearchReplace_RUN_Filter(input, output, trn)) {
    // Every record read is upper-cased, so "Inf" or "NaN" in the output can only
    // be a result the engine wrote.
    const auto written = platform::ReadFileBytes(output);
    if (!written || written->find("Inf") != std::string::npos ||
        written->find("NaN") != std::string::npos) {
      abort();
    }
  }
  // Each line parses on its own as well.
  FilterCommand command;
  SearchReplace_PARSE_Command(bytes, command);
  ResetFilterEngine();
  return 0;
}
