// The SRV reader (*.SRV), then the SRV writer with what it read.
// Dictionary: tests/fuzz/srv.dict
// Seed: tests/data/formats/*.SRV

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/srv_files.h"
#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "model/translation_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  const std::string input = fuzz::WriteInput("input.SRV", fuzz::Bytes(data, size));
  ClearInputSide();
  if (SRVFiles_READ_File(input)) {
    MoveInputToOutput();
    SRVFiles_WRITE_File(fuzz::Folder().File("written.SRV"));
  }
  ResetTranslationBuffer();
  fuzz::Forget();
  return 0;
}
