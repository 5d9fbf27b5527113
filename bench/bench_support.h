#pragma once
// What the file benchmarks share: a temporary folder of their own, removed with
// everything in it, the resident memory one step takes at its peak, the median
// of timed runs, and a main window that shows nothing.

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/dispatch.h"

extern char** environ;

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

// What a whole run cost the system beside its wall time: its page faults, each
// a trip into the kernel that a virtual machine may make dear, and its time in
// the kernel.
struct RunUsage {
  double pageFaults = 0;
  double kernelSeconds = 0;
};

// One whole run of a program (a path, or a name on the search path) from an
// argument vector, standard input from
// `input` (or nothing), standard output to `output`, its messages to nothing;
// its wall time in seconds, or a negative number when it did not end with
// status 0.  `usage`, when given, gets what the run cost the system.
inline double TimeRun(const std::vector<std::string>& arguments,
                      const std::string& input = "/dev/null",
                      const std::string& output = "/dev/null", RunUsage* usage = nullptr) {
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int started =
      posix_spawnp(&child, words[0].c_str(), &actions, nullptr, argv.data(), ::environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage used{};
  const bool ran = started == 0 && ::wait4(child, &status, 0, &used) == child &&
                   WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (usage != nullptr) {
    usage->pageFaults = static_cast<double>(used.ru_minflt + used.ru_majflt);
    usage->kernelSeconds = static_cast<double>(used.ru_stime.tv_sec) +
                           static_cast<double>(used.ru_stime.tv_usec) / 1e6;
  }
  return ran ? seconds : -1;
}

// The middle value, or the mean of the two middle ones.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The filter's yardstick: a project file of `points` points, 12 records each,
// and a .TRN file of 20 commands of every kind over them: deletes, replacements
// with and without a find value and with several records, and arithmetic on
// plain numbers, point names, angles, bearings and seconds.
inline std::string FilterBenchProject(int points) {
  std::string project;
  project.reserve(static_cast<std::size_t>(points) * 160);
  for (int i = 0; i < points; ++i) {
    const std::string n = std::to_string(i);
    project += "AC:OS\r\nPN:P" + std::to_string(10000 + i % 80000) +
               "\r\nYC:" + std::to_string(2000000 + i) +
               ".1234\r\nXC:" + std::to_string(6000000 + i) + ".5678\r\nZC:1" +
               std::to_string(i % 1000) + ".25\r\nCD:EP" + n +
               "\r\nPD:EDGE OF PAVEMENT\r\nHT:5.25\r\nBR:N" + std::to_string(i % 90) +
               ".3015E\r\nAZ:" + std::to_string(i % 360) + ".4530\r\nVE:1." +
               std::to_string(i % 10) + "\r\nFG:P1\r\n";
  }
  return project;
}

inline constexpr const char* kFilterBenchCommands =
    "CD:EP CD:EDGE\r\n"
    "PD:EDGE PD:EOP\r\n"
    "FG:\r\n"
    "CD:TREE CD:TREE AC:OAK\r\n"
    "AC:OS AC:SS\r\n"
    "SX:\r\n"
    "OD:P1\r\n"
    "DS: DS:NONE\r\n"
    "HT:+0.5\r\n"
    "HT:/2\r\n"
    "ZC:-100\r\n"
    "ZC:+0.01\r\n"
    "YC:*0.3048006096\r\n"
    "XC:*0.3048006096\r\n"
    "PN:+1000\r\n"
    "PN:-1\r\n"
    "BR:+0.3000\r\n"
    "AZ:-1.1500\r\n"
    "VE:+0.5\r\n"
    "EH:*1\r\n";

// The main window as the dispatch sees it, with nothing to show: the road's own
// work alone is timed.
class QuietWindow : public TranslateWindow {
 public:
  bool VALIDATE_ConfigFile() override { return true; }
  void Translate_SHOW_Output(const std::string&, const std::string&) override {}
  void SHOW_Report(const std::string&, const std::string&) override {}
  void SET_Hourglass() override {}
  void SET_NormalPointer() override {}
};

}  // namespace marquill::bench
