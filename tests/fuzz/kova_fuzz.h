#pragma once
// The three KOVA readers take the same records: each harness reads the input with
// its reader and, when the file was taken, writes what it read with the writer of
// the same type.  (One writer only: each claims a large buffer, which under the
// sanitizers costs more than the reading.)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill::fuzz {

// A chain's point list as its reader gives back the lines the writer laid out.
inline std::string PointListAsWritten(std::string_view pointListLines) {
  if (pointListLines.empty()) return {};
  std::string lines;
  for (const std::string& line : platform::SplitLines(KOVAFiles_WRAP_PointList(pointListLines))) {
    if (!lines.empty()) lines += "\r\n";
    lines += platform::TrimEndSpaces(line);
  }
  return lines;
}

// The carried lines of a point or a chain, those of its description and of its
// other lines together and sorted: a line written among the one may come back
// among the other, which loses nothing.
inline std::vector<std::string> CarriedLines(std::string_view description, std::string_view other) {
  std::vector<std::string> lines = platform::SplitLines(description);
  for (std::string& line : platform::SplitLines(other)) lines.push_back(std::move(line));
  std::sort(lines.begin(), lines.end());
  return lines;
}

// What a writer carries whole reads back where it was written (the header's lines
// followed by the writer's own dated records; a point's or a chain's lines among
// its own), and every point and chain comes back, the points with their names and
// feature codes.
inline bool ReadBackAsWritten() {
  // Files joined one after another each keep their project line, a later
  // file's among the header lines; a file keeps one, the last of those, which
  // reads back as the project line.
  std::string header = OutputHeader.HeaderLines;
  std::string project = OutputHeader.ProjectLine;
  const std::vector<std::string> lines = platform::SplitLines(header);
  if (std::any_of(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.starts_with("PR:"); })) {
    header.clear();
    for (const std::string& line : lines) {
      if (line.starts_with("PR:")) {
        project = line;
        continue;
      }
      if (!header.empty()) header += "\r\n";
      header += line;
    }
  }
  const std::string& headerBack = InputHeader.HeaderLines;
  if (InputHeader.ProjectLine != project ||
      InputHeader.HeaderPointLines != OutputHeader.HeaderPointLines ||
      !headerBack.starts_with(header) ||
      (!header.empty() && headerBack.size() > header.size() &&
       !std::string_view(headerBack).substr(header.size()).starts_with("\r\n"))) {
    return false;
  }
  if (InputPoints.size() != OutputPoints.size() || InputChains.size() != OutputChains.size()) {
    return false;
  }
  for (std::size_t k = 0; k < OutputPoints.size(); ++k) {
    const SurveyPoint& written = OutputPoints[k];
    const SurveyPoint& back = InputPoints[k];
    if (back.Name != written.Name || back.FeatureCode != written.FeatureCode ||
        CarriedLines(back.DescriptionLines, back.ExtraLines) !=
            CarriedLines(written.DescriptionLines, written.ExtraLines)) {
      return false;
    }
  }
  for (std::size_t k = 0; k < OutputChains.size(); ++k) {
    const ChainRecord& written = OutputChains[k];
    const ChainRecord& back = InputChains[k];
    if (CarriedLines(back.DescriptionLines, back.ExtraLines) !=
            CarriedLines(written.DescriptionLines, written.ExtraLines) ||
        back.PointListLines != PointListAsWritten(written.PointListLines) ||
        back.ChainNumberLines != written.ChainNumberLines) {
      return false;
    }
  }
  return true;
}

inline void ReadAndWriteKova(bool (*reader)(const std::string&), bool (*writer)(const std::string&),
                             const char* inputName, const std::uint8_t* data, std::size_t size) {
  QuietMessages();
  const std::string input = WriteInput(inputName, Bytes(data, size));
  ClearInputSide();
  if (reader(input)) {
    MoveInputToOutput();
    const std::string written = Folder().File(std::string("written-") + inputName);
    // A writer never writes a file its own reader refuses or reads otherwise.
    if (writer(written) && (!reader(written) || !ReadBackAsWritten())) std::abort();
  }
  ResetTranslationBuffer();
  Forget();
}

}  // namespace marquill::fuzz
