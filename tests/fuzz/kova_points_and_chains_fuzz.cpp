// The KOVA points-and-chains file reader (*.PAC), then its writer with what it read.
// Dictionary: tests/fuzz/kova.dict
// Seed: tests/data/model/kova/points_and_chains.PAC
// Seed: tests/data/model/kova/written/*.PAC
// Seed: tests/data/shell/route9.pac

#include "fuzz/kova_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marquill::fuzz::ReadAndWriteKova(marquill::KOVAFiles_READ_PointsAndChainsFile,
                                   marquill::KOVAFiles_WRITE_PointsAndChainsFile, "input.PAC", data,
                                   size);
  return 0;
}
