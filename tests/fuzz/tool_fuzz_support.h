#pragma once
// What the harnesses of the outside-program readers share: a program folder of
// their own under the temporary folder, no messages, and a set of points for the
// output lines to reach.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "geodesy/tools/tool_run.h"
#include "model/angles.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "platform/text_files.h"

namespace marquill::fuzz {

// The messages of the harness: answered by default, kept for one input only.
inline platform::ScriptedMessages& Messages() {
  static platform::ScriptedMessages messages;
  messages.Clear();
  return messages;
}

// The program folder of the harness, made once, with MARQUILL_HOME naming it
// and messages silenced.
inline const std::string& ProgramFolder() {
  // Removed with everything in it when the program ends.
  struct Folder {
    std::string path;
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder{[] {
    platform::InstallMessages(&Messages());
    std::string path = (std::filesystem::temp_directory_path() / "marquill-fuzz-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    ::setenv("MARQUILL_HOME", path.c_str(), 1);
    return path;
  }()};
  return folder.path;
}

// A frame on the tool folder `relative`, made when missing.
inline ToolFrame Frame(const std::string& relative) {
  Messages();
  const std::string folder = platform::JoinPath(ProgramFolder(), relative);
  std::filesystem::create_directories(folder);
  return ToolFrame{"Fuzz Error", folder, "tool"};
}

// Points with names the output lines may carry, some sharing one, one unsent.
inline std::vector<SurveyPoint> Points() {
  std::vector<SurveyPoint> points(6);
  const char* names[] = {"BM12", "A", "A", "X Y", "", "Z"};
  for (std::size_t i = 0; i < points.size(); ++i) {
    SurveyPoint& p = points[i];
    p.Name = names[i];
    p.Latitude = (30 + static_cast<double>(i)) * kDegreesToRadians;
    p.Longitude = (80 + static_cast<double>(i)) * kDegreesToRadians;
    p.Elevation = 10;
    p.EllipsoidHeight = 20;
    p.VerticalUnits = i == 1 ? "U.S. Survey Feet" : "Meters";
    p.HorizontalUnits = "DDD MM SS.ssss";
  }
  points[5].Latitude = NoValue;
  return points;
}

inline void WriteInput(const ToolFrame& frame, const std::string& name, const uint8_t* data,
                       size_t size) {
  platform::WriteFileBytes(platform::JoinPath(frame.toolFolder, name),
                           std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace marquill::fuzz
