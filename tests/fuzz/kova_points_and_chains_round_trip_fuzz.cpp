// Round trips through the KOVA points-and-chains file writer (*.PAC): a hostile
// translation buffer with chains written, then read back as it was written, or
// refused with a message and the old file left as it was.
// Dictionary: tests/fuzz/kova.dict
// Seed: tests/data/model/kova/points_and_chains.PAC

#include "fuzz/kova_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const marquill::fuzz::KovaRoundTrip type{marquill::KovaFileKind::PointsAndChains,
                                                  marquill::KOVAFiles_WRITE_PointsAndChainsFile,
                                                  marquill::KOVAFiles_READ_PointsAndChainsFile,
                                                  {"PAC"}};
  marquill::fuzz::RoundTripKova(type, data, size);
  return 0;
}
