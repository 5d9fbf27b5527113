// Round trips through the KOVA project file writer, which writes project (*.PRJ),
// edited project (*.EDI) and calculated (*.CAL) files alike (a byte of the input
// chooses which): a hostile translation buffer with chains and activity codes
// written, then read back as it was written, or refused with a message and the
// old file left as it was.
// Dictionary: tests/fuzz/kova.dict
// Seed: tests/data/model/kova/project.PRJ

#include "fuzz/kova_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const marquill::fuzz::KovaRoundTrip type{marquill::KovaFileKind::Project,
                                                  marquill::KOVAFiles_WRITE_ProjectFile,
                                                  marquill::KOVAFiles_READ_ProjectFile,
                                                  {"PRJ", "EDI", "CAL"}};
  marquill::fuzz::RoundTripKova(type, data, size);
  return 0;
}
