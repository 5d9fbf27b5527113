// The KOVA control file reader (*.CTL), then its writer with what it read.
// Dictionary: tests/fuzz/kova.dict
// Seed: tests/data/model/kova/control.CTL
// Seed: tests/data/model/kova/written/*.CTL
// Seed: tests/data/converters/CTRL.CTL

#include "fuzz/kova_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marquill::fuzz::ReadAndWriteKova(marquill::KOVAFiles_READ_ControlFile,
                                   marquill::KOVAFiles_WRITE_ControlFile, "input.CTL", data, size);
  return 0;
}
