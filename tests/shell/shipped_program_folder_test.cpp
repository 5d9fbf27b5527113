// The launch files and folders the build lays out in its program folder: every
// launch file names a translation the dispatch can carry out, with labels exactly
// as its reader and writer tables spell them, every type read reaches every KOVA,
// summary index and SRV type the tables allow, and the converter and tool folders
// are in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "shell/dispatch.h"
#include "support/test_support.h"

namespace marquill {
namespace {

// The Program values of the translation dispatch.
const std::set<std::string> kProgramValues{
    "CONVERT.EXE", "ARC2VTX.EXE", "VTX2ARC.EXE", "EXTRACT.EXE", "Local.EXE",
    "PTS2GDM.EXE", "CHN2GDM.EXE", "TRUV.EXE",    "SORT.EXE",    "SinglePoint",
    "MultiPoint",  "ConvertFile", "Replace"};
// The converters that come with the program, and the outside ones that do not.
const std::set<std::string> kOwnConverters{"CHN2GDM.EXE", "VTX2ARC.EXE", "ARC2VTX.EXE",
                                           "PTS2GDM.EXE"};
const std::set<std::string> kOutsideConverters{"CONVERT.EXE", "EXTRACT.EXE", "Local.EXE",
                                               "TRUV.EXE", "SORT.EXE"};

constexpr const char* kAsciiLabel = "User-Defined ASCII Files (*.*)";

// The types the launch files pair with each other: the KOVA types, the exchange
// files the program reads and writes itself and the user-defined ASCII files.  The
// labels come from the dispatch tables, so a launch file names only what a table
// carries out.
bool IsShippedType(const std::string& label) {
  return label.starts_with("KOVA ") || label.starts_with("NGS Data Sheets ") ||
         label == kWsiFilesLabel || label == kSrvFilesLabel || label == kAsciiLabel;
}
// Data sheets hold geographic points, which these writers refuse: they reach them
// only through a reprojection.
bool IsGeographicInput(const std::string& label) {
  return label.starts_with("NGS Data Sheets ");
}
bool IsPlaneOnlyOutput(const std::string& label) {
  return label == kWsiFilesLabel || label == kSrvFilesLabel;
}
// The type of a point typed in and shown on screen, both sides of SinglePoint.
constexpr const char* kManualEntry = "Coordinate Conversion Manual Entry";

bool InTable(const std::vector<std::string>& labels, const std::string& label) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// A type label ends in its pattern: "(", "*.", a three-character extension, ")";
// the user-defined ASCII type takes any file, "(*.*)".
bool EndsInPattern(const std::string& label) {
  if (label.size() > 6 && label.compare(label.size() - 6, 6, " (*.*)") == 0) return true;
  if (label.size() < 8) return false;
  const std::string tail = label.substr(label.size() - 8);
  return tail[0] == ' ' && tail.compare(1, 3, "(*.") == 0 && tail[7] == ')' &&
         std::all_of(tail.begin() + 4, tail.begin() + 7,
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

struct LaunchFile {
  std::string name;
  std::vector<std::string> lines;  // program, action, input type, output type, filter
};

std::vector<LaunchFile> ReadLaunchFiles() {
  std::vector<LaunchFile> files;
  const std::string folder = platform::JoinPath(test::BuiltProgramFolder(), "RKDFiles");
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".rkd") continue;
    const std::string path = entry.path().string();
    const std::string bytes = test::ReadBytes(path);
    // Lines end in CR LF, the last one too; nothing but plain text.
    EXPECT_TRUE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0) << path;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              std::count(bytes.begin(), bytes.end(), '\r'))
        << path;
    files.push_back({entry.path().filename().string(), platform::SplitLines(bytes)});
  }
  std::sort(files.begin(), files.end(),
            [](const auto& x, const auto& y) { return x.name < y.name; });
  return files;
}

TEST(ShippedProgramFolderTest, LaunchFilesNameTranslationsTheDispatchCarriesOut) {
  const auto files = ReadLaunchFiles();
  ASSERT_FALSE(files.empty());
  std::set<std::tuple<std::string, std::string, std::string>>
      translations;                                                   // input, output, action
  std::set<std::tuple<std::string, std::string, std::string>> pairs;  // program, input, output
  std::set<std::string> converters;
  std::set<std::string> replaced;  // the type each filter translation keeps
  int singlePoints = 0;
  for (const LaunchFile& file : files) {
    SCOPED_TRACE(file.name);
    // Four lines; a filter translation has a fifth, empty, so the user picks or
    // writes the .TRN file.
    const bool replace = !file.lines.empty() && file.lines[0] == "Replace";
    ASSERT_EQ(file.lines.size(), replace ? 5u : 4u);
    if (replace) {
      EXPECT_EQ(file.lines[4], "");
    }
    const std::string& program = file.lines[0];
    const std::string& action = file.lines[1];
    const std::string& input = file.lines[2];
    const std::string& output = file.lines[3];
    EXPECT_TRUE(kProgramValues.count(program)) << program;
    EXPECT_FALSE(kOutsideConverters.count(program)) << program;
    for (const std::string& label : {action, input, output}) {
      EXPECT_FALSE(label.empty());
      EXPECT_EQ(label.find('|'), std::string::npos) << label;
    }
    // One translation per set of labels: a second one would shadow the first.
    EXPECT_TRUE(translations.insert({input, output, action}).second);

    if (program == "SinglePoint") {
      EXPECT_EQ(input, kManualEntry);
      EXPECT_EQ(output, kManualEntry);
      ++singlePoints;
      continue;
    }
    EXPECT_TRUE(EndsInPattern(input)) << input;
    EXPECT_TRUE(EndsInPattern(output)) << output;
    if (program == "Replace") {
      EXPECT_EQ(input, output);
      replaced.insert(input);
    } else if (program == "ConvertFile" || program == "MultiPoint") {
      // The dispatch's own tables, so that no launch file names a type they lack.
      EXPECT_TRUE(InTable(ReaderLabels(), input)) << input;
      const WriterTable table =
          program == "ConvertFile" ? WriterTable::ConvertFile : WriterTable::MultiPoint;
      EXPECT_TRUE(InTable(WriterLabels(table), output)) << output;
      pairs.insert({program, input, output});
    } else {
      EXPECT_TRUE(kOwnConverters.count(program)) << program;
      converters.insert(program);
    }
  }
  // Every type read to every type written that the writer tables allow, and to KML.
  std::set<std::tuple<std::string, std::string, std::string>> expected;
  for (const std::string& input : ReaderLabels()) {
    if (!IsShippedType(input)) continue;
    for (const std::string& output : WriterLabels(WriterTable::ConvertFile)) {
      if (input == output && input == kAsciiLabel) continue;
      const bool kml = output == "OGC/Google KML Version 2.2 (*.KML)";
      if ((IsShippedType(output) || kml) &&
          !(IsGeographicInput(input) && IsPlaneOnlyOutput(output))) {
        expected.insert({"ConvertFile", input, output});
      }
    }
    for (const std::string& output : WriterLabels(WriterTable::MultiPoint)) {
      if (IsShippedType(output) && !(input == output && input == kAsciiLabel)) {
        expected.insert({"MultiPoint", input, output});
      }
    }
  }
  EXPECT_EQ(pairs, expected);
  EXPECT_EQ(converters, kOwnConverters);
  std::set<std::string> kovaLabels;
  for (const std::string& label : ReaderLabels()) {
    if (label.starts_with("KOVA ")) kovaLabels.insert(label);
  }
  EXPECT_EQ(replaced, kovaLabels);
  EXPECT_EQ(singlePoints, 1);
}

TEST(ShippedProgramFolderTest, ConverterAndToolFoldersAreLaidOut) {
  const std::string home = test::BuiltProgramFolder();
  for (const char* file : {"zones.ini", "datums.ini", "ellipsoids.ini"}) {
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(home, file))) << file;
  }
  // Each folder tells the user, in a README, what goes into it.
  for (const char* folder : {"TRNFiles", "Veltrix", "NGS/VERTCON", "NGS/GEOID", "NGS/GEOCON",
                             "NGS/GEOCON11", "NGS/HTDP", "NGS/NADCON", "NGA/EGM96"}) {
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(home, std::string(folder) + "/README.txt")))
        << folder;
  }
  for (const char* converter : {"CHN2GDM", "VTX2ARC", "ARC2VTX", "PTS2GDM"}) {
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(home, std::string("Veltrix/") + converter)))
        << converter;
  }
}

}  // namespace
}  // namespace marquill
