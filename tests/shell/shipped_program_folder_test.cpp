// The launch files and folders the build lays out in its program folder: every
// launch file names a translation the dispatch can carry out, with labels exactly
// as its reader and writer tables spell them, every KOVA type reaches every KOVA
// type the tables allow, and the converter and tool folders are in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/paths.h"
#include "platform/text_files.h"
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

// The input types the file conversion and the reprojection read.
const std::set<std::string> kReaderLabels{"NGS Data Sheets (*.TXT)",
                                          "NGS Data Sheets (*.HTM)",
                                          "NGS Data Sheets (*.DAT)",
                                          "KOVA Control Files (*.CTL)",
                                          "KOVA Points and Chains Files (*.PAC)",
                                          "KOVA Project Files (*.PRJ)",
                                          "KOVA Edited Project Files (*.EDI)",
                                          "KOVA Calculated Files (*.CAL)",
                                          "Zudazodoz Summary Index Files (*.WSI)",
                                          "CAiCE SRV Files (*.SRV)",
                                          "User-Defined ASCII Files (*.*)"};
// The output types each of them writes.
const std::set<std::string> kConvertFileWriterLabels{"KOVA Control Files (*.CTL)",
                                                     "KOVA Points and Chains Files (*.PAC)",
                                                     "Zudazodoz Summary Index Files (*.WSI)",
                                                     "CAiCE SRV Files (*.SRV)",
                                                     "User-Defined ASCII Files (*.*)",
                                                     "OGC/Google KML Version 2.2 (*.KML)"};
const std::set<std::string> kMultiPointWriterLabels{
    "KOVA Control Files (*.CTL)",    "KOVA Points and Chains Files (*.PAC)",
    "KOVA Project Files (*.PRJ)",    "KOVA Edited Project Files (*.EDI)",
    "KOVA Calculated Files (*.CAL)", "Zudazodoz Summary Index Files (*.WSI)",
    "CAiCE SRV Files (*.SRV)",       "User-Defined ASCII Files (*.*)"};

const std::vector<std::string> kKovaLabels{
    "KOVA Control Files (*.CTL)", "KOVA Points and Chains Files (*.PAC)",
    "KOVA Project Files (*.PRJ)", "KOVA Edited Project Files (*.EDI)",
    "KOVA Calculated Files (*.CAL)"};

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
  std::vector<std::string> lines;  // program, action, input type, output type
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
      translations;                                                       // input, output, action
  std::set<std::tuple<std::string, std::string, std::string>> kovaPairs;  // program, input, output
  std::set<std::string> converters;
  for (const LaunchFile& file : files) {
    SCOPED_TRACE(file.name);
    // Four lines: none of these translations takes a filter file.
    ASSERT_EQ(file.lines.size(), 4u);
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
    EXPECT_TRUE(EndsInPattern(input)) << input;
    EXPECT_TRUE(EndsInPattern(output)) << output;
    // One translation per set of labels: a second one would shadow the first.
    EXPECT_TRUE(translations.insert({input, output, action}).second);

    if (program == "ConvertFile" || program == "MultiPoint") {
      EXPECT_TRUE(kReaderLabels.count(input)) << input;
      const auto& writers =
          program == "ConvertFile" ? kConvertFileWriterLabels : kMultiPointWriterLabels;
      EXPECT_TRUE(writers.count(output)) << output;
      kovaPairs.insert({program, input, output});
    } else {
      EXPECT_TRUE(kOwnConverters.count(program)) << program;
      converters.insert(program);
    }
  }
  // Every KOVA type to every KOVA type the writer tables allow.
  std::set<std::tuple<std::string, std::string, std::string>> expected;
  std::vector<std::string> labels = kKovaLabels;
  labels.push_back("User-Defined ASCII Files (*.*)");
  for (const std::string& input : labels) {
    for (const std::string& output : labels) {
      if (input == output && input == labels.back()) continue;
      if (kConvertFileWriterLabels.count(output)) expected.insert({"ConvertFile", input, output});
      expected.insert({"MultiPoint", input, output});
    }
  }
  EXPECT_EQ(kovaPairs, expected);
  EXPECT_EQ(converters, kOwnConverters);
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
