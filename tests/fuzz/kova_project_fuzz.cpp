// The KOVA project file reader (*.PRJ, *.EDI, *.CAL), then its writer with what it read.
// Dictionary: tests/fuzz/kova.dict
// Seed: tests/data/model/kova/project.PRJ
// Seed: tests/data/model/kova/written/*.PRJ

#include "fuzz/kova_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marquill::fuzz::ReadAndWriteKova(marquill::KOVAFiles_READ_ProjectFile,
                                   marquill::KOVAFiles_WRITE_ProjectFile, "input.PRJ", data, size);
  return 0;
}
