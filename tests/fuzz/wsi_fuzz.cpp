// The summary index reader (*.WSI), then the summary index writer with what it
// read.
// Dictionary: tests/fuzz/wsi.dict
// Seed: tests/data/formats/*.WSI

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/wsi_files.h"
#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "model/translation_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  const std::string input = fuzz::WriteInput("input.WSI", fuzz::Bytes(data, size));
  ClearInputSide();
  if (WSIFiles_READ_File(input)) {
    MoveInputToOutput();
    WSIFiles_WRITE_File(fuzz::Folder().File("written.WSI"));
  }
  ResetTranslationBuffer();
  fuzz::Forget();
  return 0;
}
