#pragma once
// What the harnesses of the console converters share: the input read as the
// programs read it, from a file, and a console that keeps nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "converters/frame.h"
#include "fuzz/fuzz_support.h"

namespace marquill::fuzz {

class QuietConsole : public ConverterConsole {
 public:
  void Say(std::string_view) override {}
  void WaitForEnter() override {}
};

// The records of the input written to `name`; a file that exists is always read.
inline std::vector<std::string> ReadRecords(std::string_view name, const std::uint8_t* data,
                                            std::size_t size) {
  std::optional<std::vector<std::string>> records =
      Converter_READ_Records(WriteInput(name, Bytes(data, size)));
  if (!records) std::abort();
  return std::move(*records);
}

}  // namespace marquill::fuzz
