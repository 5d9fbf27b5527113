#pragma once
// What the file benchmarks share: a temporary folder of their own, removed with
// everything in it, and the resident memory one step takes at its peak.

#include <malloc.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace marquill::bench {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marquill-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(std::string_view name) const { return folder_ + "/" + std::string(name); }

 private:
  std::string folder_;
};

// One file in a temporary folder of its own.
class TempFile {
 public:
  explicit TempFile(std::string_view name) : path_(folder_.File(name)) {}
  const std::string& Path() const { return path_; }
  std::int64_t Size() const { return static_cast<std::int64_t>(std::filesystem::file_size(path_)); }

 private:
  TempFolder folder_;
  std::string path_;
};

// The resident memory a step takes at its peak beyond what the process held
// before it: Start() gives freed memory back and starts counting.
class PeakMemory {
 public:
  void Start() {
    ::malloc_trim(0);
    before_ = Kilobytes("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak ("VmHWM")
  }
  double Bytes() const { return static_cast<double>(Kilobytes("VmHWM:") - before_) * 1024; }

 private:
  static long Kilobytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with(field)) return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
  }

  long before_ = 0;
};

}  // namespace marquill::bench
