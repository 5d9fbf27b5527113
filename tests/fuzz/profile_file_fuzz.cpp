// Profile (.ini) files: reading every section, and a key written into the first
// section and into a new one, each read back, and the new section deleted again.
// Seed: tests/data/platform/hand_written.ini
// Seed: data/program/ellipsoids.ini

#include <cstdlib>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "platform/profile_files.h"

namespace {

using namespace marquill::platform;

// A write that says it succeeded must read back as written.
void WriteAndReadBack(const std::string& path, const std::string& section) {
  constexpr std::string_view kKey = "Fuzz Key";
  constexpr std::string_view kValue = "fuzz value";
  if (WriteProfileValue(path, section, kKey, kValue) &&
      ReadProfileValue(path, section, kKey) != kValue) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marquill::fuzz::QuietMessages();
  const std::string path =
      marquill::fuzz::WriteInput("input.ini", marquill::fuzz::Bytes(data, size));
  const ProfileFile file = ProfileFile::Read(path);
  for (const std::string& section : file.SectionNames()) {
    (void)file.Value(section, "Show In");
  }
  if (!file.SectionNames().empty()) WriteAndReadBack(path, file.SectionNames().front());
  WriteAndReadBack(path, "Fuzz Section");
  if (DeleteProfileSection(path, "Fuzz Section") &&
      ReadProfileValue(path, "Fuzz Section", "Fuzz Key").has_value()) {
    std::abort();
  }
  marquill::fuzz::Forget();
  return 0;
}
