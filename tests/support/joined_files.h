#pragma once
// The tests' own model of survey files joined one after another: which names
// of a coordinate system, zone or datum agree, and the words with which each
// reader refuses files that name different ones.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace marquill::test {

enum class SurveyFormat { kWsi, kSrv, kKova };

// Whether two names of a reference field (0 to 3: the coordinate system, zone,
// horizontal and vertical datum) name one thing: a system or zone by its code,
// the text before its first "-" without blanks, in capitals; a datum as written.
inline bool SameReferenceName(int field, const std::string& a, const std::string& b) {
  if (field > 1) return a == b;
  const auto code = [](const std::string& text) {
    std::string code = text.substr(0, text.find('-'));
    code.erase(0, code.find_first_not_of(' '));
    code.erase(code.find_last_not_of(' ') + 1);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
  };
  return code(a) == code(b);
}

// The refusal of a joined file at its line `number`, `text`: the title and text
// of the message.  `kovaTitle`: a KOVA reader's title of its messages.
inline std::pair<std::string, std::string> OtherReferenceRefusal(SurveyFormat format,
                                                                 const std::string& kovaTitle,
                                                                 const std::string& path,
                                                                 std::size_t number,
                                                                 const std::string& text) {
  const std::string n = std::to_string(number);
  const std::string other =
      "' names another coordinate system, zone or datum than a file joined before it, so the "
      "points of both cannot be read in one coordinate system.";
  switch (format) {
    case SurveyFormat::kWsi:
      return {"KOVA Zezevarode", "Invalid WSI File.  Line " + n + " '" + text + other};
    case SurveyFormat::kSrv:
      return {"Invalid SRV File", "Invalid CAiCE SRV File '" + path +
                                      ".  An error occurred on line '" + n + "'.  The line '" +
                                      text + other};
    case SurveyFormat::kKova:
      break;
  }
  return {kovaTitle,
          kovaTitle + " '" + path + "'.\r\nError on line " + n + ".\r\nThe line '" + text + other};
}

// The sample files of a folder of tests/data whose extension (in capitals) is
// one of `extensions`, in the order of their paths.
inline std::vector<std::string> SamplesIn(const std::string& folder,
                                          const std::vector<std::string>& extensions) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(TestDataPath(folder))) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (entry.is_regular_file() &&
        std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace marquill::test
