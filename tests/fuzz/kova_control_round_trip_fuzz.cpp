// Round trips through the KOVA control file writer (*.CTL): a hostile translation
// buffer written, then read back as it was written, or refused with a message and
// the old file left as it was.
// Dictionary: tests/fuzz/kova.dict
// Seed: tests/data/model/kova/control.CTL

#include "fuzz/kova_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const marquill::fuzz::KovaRoundTrip type{marquill::KovaFileKind::Control,
                                                  marquill::KOVAFiles_WRITE_ControlFile,
                                                  marquill::KOVAFiles_READ_ControlFile,
                                                  {"CTL"}};
  marquill::fuzz::RoundTripKova(type, data, size);
  return 0;
}
