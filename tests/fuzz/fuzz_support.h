#pragma once
// What the fuzz harnesses share: the readers take paths, so every input is written
// to a file in a private folder of the process, removed at the end of the run.
// Standard library only, so the converters' harnesses can use it too.
//
// tools/dev.sh fuzz points TMPDIR at a folder of its own and removes it after the
// run, so even a harness that dies on a fault leaves nothing behind.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace marquill::fuzz {

class FuzzFolder {
 public:
  FuzzFolder() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "marquill-fuzz-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) ::abort();
    path_ = pattern;
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// The folder of this process, made on first use.
inline const FuzzFolder& Folder() {
  static const FuzzFolder folder;
  return folder;
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Writes the bytes to `name` in the folder (replacing it) and returns its path.
inline std::string WriteInput(std::string_view name, std::string_view bytes) {
  const std::string path = Folder().File(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) ::abort();
  return path;
}

}  // namespace marquill::fuzz
