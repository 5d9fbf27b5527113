#pragma once
// The three KOVA readers take the same records: each harness reads the input with
// its reader and, when the file was taken, writes what it read with the writer of
// the same type.  (One writer only: each claims a large buffer, which under the
// sanitizers costs more than the reading.)

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"

namespace marquill::fuzz {

inline void ReadAndWriteKova(bool (*reader)(const std::string&), bool (*writer)(const std::string&),
                             const char* inputName, const std::uint8_t* data, std::size_t size) {
  QuietMessages();
  const std::string input = WriteInput(inputName, Bytes(data, size));
  ClearInputSide();
  if (reader(input)) {
    MoveInputToOutput();
    const std::string written = Folder().File(std::string("written-") + inputName);
    // A writer never writes a file its own reader refuses.
    if (writer(written) && !reader(written)) std::abort();
  }
  ResetTranslationBuffer();
  Forget();
}

}  // namespace marquill::fuzz
