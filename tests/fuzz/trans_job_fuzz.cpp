// The converters' job file, TRANS.JOB: the two paths it hands them.
// Seed: tests/data/converters/TRANS.JOB

#include <cstdlib>

#include "fuzz/converter_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  const std::optional<ConverterJob> job =
      Converter_READ_JobFile(fuzz::WriteInput("TRANS.JOB", fuzz::Bytes(data, size)));
  // The paths come without their trailing blanks.
  if (job && (job->InputPath.ends_with(' ') || job->OutputPath.ends_with(' '))) std::abort();
  return 0;
}
