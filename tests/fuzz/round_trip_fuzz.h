#pragma once
// What the round-trip harnesses of the exchange writers share: an old output
// file placed before each write, which a refused write must leave as it was; a
// fixed date, so that the writer's dated lines are known; the notice of texts
// written in another form; and the stop on any difference, naming the field.

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/hostile_texts.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/text_files.h"

namespace marquill::fuzz {

inline constexpr std::string_view kOldOutput = "old output\r\n";

// The file the harness wrote last, shown when what came back differs.
inline std::string& WrittenPath() {
  static std::string path;
  return path;
}

// A difference between what was written and what came back, with the boxes
// shown on the way (a reader's refusal says why) and the start of the file.
[[noreturn]] inline void Differs(std::string_view what) {
  std::fprintf(stderr, "round trip: %.*s differs\n", static_cast<int>(what.size()), what.data());
  for (const auto& shown : QuietMessages().Shown()) {
    std::fprintf(stderr, "  box \"%s\": %.300s\n", shown.title.c_str(), shown.text.c_str());
  }
  if (const std::optional<std::string> bytes = platform::ReadFileBytes(WrittenPath())) {
    std::fprintf(stderr, "  the file begins:\n");
    for (std::size_t k = 0; k < bytes->size() && k < 30000; ++k) {
      const unsigned char c = static_cast<unsigned char>((*bytes)[k]);
      if (c == '\n' || (c >= 32 && c < 127)) {
        std::fputc(c, stderr);
      } else if (c != '\r') {
        std::fprintf(stderr, "\\x%02X", c);
      }
    }
    std::fputc('\n', stderr);
  }
  std::abort();
}

inline void Expect(bool same, std::string_view what) {
  if (!same) Differs(what);
}

// The date every harness writes with, installed once.
inline void FixedDate() {
  static platform::FixedClock clock({2024, 3, 7, 9, 5, 1});
  static const bool installed = (platform::InstallClock(&clock), true);
  (void)installed;
}
inline constexpr std::string_view kFileDate = "03/07/2024";

// The output's path, holding the old file.
inline std::string OldOutputAt(std::string_view name) {
  WrittenPath() = WriteInput(name, kOldOutput);
  return WrittenPath();
}

// The refusals a harness's own model expects of a list: for each thing the
// format cannot hold by a name or a number (ROUND_TRIPS.md), a part of the
// message that tells of it.  No reason: the list must be written.
class Refusals {
 public:
  void Add(std::string part) { parts_.push_back(std::move(part)); }
  bool Expected() const { return !parts_.empty(); }
  // Whether `text` tells of one of the reasons.
  bool Tells(std::string_view text) const {
    for (const std::string& part : parts_) {
      if (text.find(part) != std::string_view::npos) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> parts_;
};

// A writer that refused did so for a reason the model expects, told the user of
// it and left the old file as it was; one that wrote had none to refuse for.
inline void CheckOutcome(bool written, const std::string& path, const Refusals& model) {
  if (written) {
    Expect(!model.Expected(), "a list the format cannot hold written (no refusal)");
    return;
  }
  Expect(model.Expected(), "a refusal of a list the format holds");
  const auto& shown = QuietMessages().Shown();
  Expect(!shown.empty(), "a refusal's message");
  Expect(model.Tells(shown.front().text), "the reason a refusal gives");
  const std::optional<std::string> bytes = platform::ReadFileBytes(path);
  Expect(bytes && *bytes == kOldOutput, "the old file after a refusal");
}

// How many notices of texts written in another form the write gave: one at most.
inline std::size_t ChangedNotices() {
  std::size_t count = 0;
  for (const auto& shown : QuietMessages().Shown()) count += shown.title == "Texts Changed";
  return count;
}

// A changed text is told once, and nothing is told when nothing changed.
inline void CheckTold(std::size_t notices, bool changed) {
  Expect(notices == (changed ? 1u : 0u), "the notice of changed texts");
}

// Units a header or a point may name: the three lengths, none, an angle format
// (geographic data), or any text at all.
inline std::string Units(HostileTexts& h) {
  static const char* const kUnits[] = {"Meters", "U.S. Survey Feet", "International Feet", "",
                                       "DDD.MMSSssss"};
  return h.Flag() ? kUnits[h.Below(std::size(kUnits))] : h.Text(2);
}

// The lines of a block joined by CR LF, and back.
inline std::vector<std::string> LinesOf(std::string_view block) {
  if (block.empty()) return {};
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = block.find("\r\n", start);
    lines.emplace_back(block.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) joined += "\r\n";
    joined += lines[k];
  }
  return joined;
}

}  // namespace marquill::fuzz
