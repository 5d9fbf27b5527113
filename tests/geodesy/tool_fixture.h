#pragma once
// A program folder for the outside-program runners: under a path with blanks,
// with the NGS stand-in copied into tool folders, a scripted message service, no
// display, fresh conversion settings, and the current folder put back after.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/survey_records.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill::test {

class ToolRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::CurrentFolder();
    program_ = std::filesystem::canonical(temp_.Path()).string() + "/Program Files/Marquill";
    std::filesystem::create_directories(program_);
    home_.emplace(program_);
    ResetConversionSettings();
  }
  void TearDown() override {
    platform::ChangeFolder(previous_);
    ResetConversionSettings();
  }

  // The stand-in as `name` in the tool folder `relative`; that folder's path.
  std::string Install(const std::string& relative, const std::string& name) {
    const std::string folder = platform::JoinPath(program_, relative);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(TestToolPath("ngs_standin"), platform::JoinPath(folder, name),
                               std::filesystem::copy_options::overwrite_existing);
    return folder;
  }

  // The names of the files left in a folder, sorted.
  static std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string Log(const std::string& folder) {
    const std::string log = platform::JoinPath(folder, "STANDIN.LOG");
    return platform::FileExists(log) ? ReadBytes(log) : std::string();
  }

  // A point at the given degrees (north, west positive) with heights in meters.
  static SurveyPoint Point(const std::string& name, double latitude, double westLongitude,
                           double elevation = NoValue) {
    SurveyPoint point;
    point.Name = name;
    point.Latitude = latitude * kDegreesToRadians;
    point.Longitude = westLongitude * kDegreesToRadians;
    point.Elevation = elevation;
    point.VerticalUnits = "Meters";
    point.HorizontalUnits = "DDD MM SS.ssss";
    point.IsGeographic = true;
    return point;
  }

  std::vector<SurveyPoint>& Points() { return ConversionSettings.ConversionPoints; }

  TempFolder temp_;
  ScopedNoDisplay noDisplay_;
  std::optional<ScopedProgramFolder> home_;
  platform::ScriptedMessages script_;
  platform::ScopedMessages use_{script_};
  std::string previous_;
  std::string program_;
};

}  // namespace marquill::test
