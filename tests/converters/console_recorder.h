#pragma once
// A converter console for tests: keeps every line said and counts the waits.

#include <string>
#include <string_view>
#include <vector>

#include "converters/frame.h"

namespace marquill::test {

class ConsoleRecorder : public ConverterConsole {
 public:
  void Say(std::string_view line) override { Lines.emplace_back(line); }
  void WaitForEnter() override { ++Waits; }

  std::vector<std::string> Lines;
  int Waits = 0;
};

}  // namespace marquill::test
