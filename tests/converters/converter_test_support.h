#pragma once
// Helpers of the converter tests: a console that keeps what is said, and builders
// of the record lists the conversions read.

#include <initializer_list>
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

using Records = std::vector<std::string>;

inline Records Join(std::initializer_list<Records> parts) {
  Records all;
  for (const Records& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A point group: "AC:OS" and its records.
inline Records Group(Records lines) {
  lines.insert(lines.begin(), "AC:OS");
  return lines;
}

// What an alignment conversion gave: its result, its records and its console.
struct Converted {
  bool ok = false;
  Records out;
  Records console;
};

template <class Conversion>
Converted RunConversion(Conversion convert, const Records& input, const std::string& fileName) {
  Converted result;
  RecordWriter out;
  ConsoleRecorder console;
  result.ok = convert(input, fileName, out, console);
  result.out = out.Lines;
  result.console = console.Lines;
  return result;
}

}  // namespace marquill::test
