#pragma once
// A private folder for scratch files under the system's temporary folder, made on
// first use and removed with everything in it when the object goes, so scratch
// files never land beside, or over, the user's own files.

#include <string>

namespace marquill::platform {

class ScratchFolder {
 public:
  ScratchFolder() = default;
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder, made the first time; empty when it cannot be made.
  const std::string& Path();

 private:
  std::string path_;
};

}  // namespace marquill::platform
