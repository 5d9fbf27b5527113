// The NGS data sheet reader (*.TXT, *.HTM, *.DAT).  Its points are geographic,
// which the exchange writers refuse, so nothing is written.
// Dictionary: tests/fuzz/ngs_datasheet.dict
// Seed: tests/data/formats/*.TXT

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/ngs_datasheet.h"
#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "model/translation_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  const std::string input = fuzz::WriteInput("input.TXT", fuzz::Bytes(data, size));
  ClearInputSide();
  NGSFiles_READ_DataSheet(input);
  ResetTranslationBuffer();
  fuzz::Forget();
  return 0;
}
