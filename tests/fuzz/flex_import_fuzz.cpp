// The user-defined ASCII import over hostile bytes: the first line of the input
// chooses the layout (delimiter, units, up to seven kinds and their start
// positions, also positions the dialog would refuse), the rest is the file.
// Seed: tests/data/flex/fuzz_seed.bin

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "flex/flex_formats.h"
#include "flex/flex_import.h"
#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquill;
  fuzz::QuietMessages();
  const std::string_view bytes = fuzz::Bytes(data, size);
  const std::size_t end = bytes.find('\n');
  const std::string_view head = bytes.substr(0, end);
  const std::string_view file = end == std::string_view::npos ? "" : bytes.substr(end + 1);

  static const char* const kDelimiters[] = {
      "Comma", "Column Specific", "Space", "Tab", "Semicolon", " | ", ""};
  static const char* const kUnits[] = {"Meters", "DDD MM SS.ssss", "DDD.MMSSssss", "DDD.dddddd",
                                       "DDD MM.mmmm"};
  const std::vector<std::string> kinds = flex::ColumnKindsFor("");
  auto at = [&](std::size_t i) {
    return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u;
  };

  flex::ImportLayout layout;
  layout.Delimiter = kDelimiters[at(0) % 7];
  layout.HorizontalUnits = kUnits[at(1) % 5];
  layout.VerticalUnits = "Meters";
  layout.HeaderStart = "#";
  layout.IgnoreStart = at(2) % 2 ? "" : "!";
  const std::size_t columns = 1 + at(3) % 7;
  for (std::size_t c = 0; c < columns; ++c) {
    layout.Kinds.push_back(at(4 + c) % 18 == 17 ? "Unknown" : kinds[at(4 + c) % kinds.size()]);
    layout.Positions.push_back(std::to_string(at(11 + c) * 5 % 1100));
  }
  flex::ImportResult result;
  flex::ReadFlexFile(fuzz::WriteInput("input.txt", file), layout, result);
  fuzz::Forget();
  return 0;
}
