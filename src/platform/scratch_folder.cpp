/*
 * Makes the folder lazily and caches its path; an empty path_ means none exists, so a failed call
 * is tried again next time and the destructor removes nothing.
 */
#include "platform/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace marquill::platform {

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

const std::string& ScratchFolder::Path() {
  if (!path_.empty()) return path_;
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) return path_;
  std::string pattern = (temp / "marquill-XXXXXX").string();
  // mkdtemp writes the unique name into the pattern itself.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  return path_;
}

}  // namespace marquill::platform
