// A stand-in for the converters that job launchers start.  Tests copy it into a
// converter folder under the name of the program it replaces (CONVERT, EXTRACT,
// LOCAL, TRUV, SORT, CHN2GDM, ...; with or without ".EXE", any letter case).
//
// Every run
// - appends "<NAME> <argument count> <current folder>" as one line to STANDIN.LOG
//   in its current folder, so a test sees whether, where and how it ran;
// - copies TRANS.JOB from its current folder, byte for byte, to STANDIN.JOB (or
//   writes "NO TRANS.JOB" there);
// - unless MARQUILL_STANDIN_QUIET is set, writes the files its program leaves:
//     CONVERT  the output (job line 2) and "Convert.out"
//     EXTRACT  the output
//     LOCAL    "LATLONG.OUT"
//     TRUV     job line 1 less its last 3 characters followed by "prj"
//     SORT     the output and "PTNUM.INF"
//     others   the output
//   each file holding "<NAME> wrote <file>", or, for the two reports
//   "Convert.out" and "PTNUM.INF", the bytes of MARQUILL_STANDIN_REPORT when it
//   is set;
// - when MARQUILL_STANDIN_HOLD names a FIFO, reads it to its end before ending, so
//   that a test can keep the program that started it running for as long as it
//   needs;
// - ends with the exit code in MARQUILL_STANDIN_EXIT (0 when not set).

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "standin_name.h"

namespace {

using marquill::standin::ProgramName;

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = ProgramName(argv[0]);
  char folder[4096] = {};
  if (::getcwd(folder, sizeof folder) == nullptr) folder[0] = '\0';
  {
    std::ofstream log("STANDIN.LOG", std::ios::binary | std::ios::app);
    log << name << ' ' << (argc - 1) << ' ' << folder << '\n';
  }

  std::ifstream jobFile("TRANS.JOB", std::ios::binary);
  const bool haveJob = jobFile.good();
  const std::string job((std::istreambuf_iterator<char>(jobFile)),
                        std::istreambuf_iterator<char>());
  WriteFile("STANDIN.JOB", haveJob ? job : "NO TRANS.JOB");

  if (haveJob && std::getenv("MARQUILL_STANDIN_QUIET") == nullptr) {
    const std::vector<std::string> lines = SplitCrLf(job);
    const std::string line1 = lines.size() > 0 ? lines[0] : std::string();
    const std::string line2 = lines.size() > 1 ? lines[1] : std::string();
    std::vector<std::string> files;
    if (name == "LOCAL") {
      files = {"LATLONG.OUT"};
    } else if (name == "TRUV") {
      if (line1.size() >= 3) files = {line1.substr(0, line1.size() - 3) + "prj"};
    } else if (name == "CONVERT") {
      files = {line2, "Convert.out"};
    } else if (name == "SORT") {
      files = {line2, "PTNUM.INF"};
    } else {
      files = {line2};
    }
    const char* report = std::getenv("MARQUILL_STANDIN_REPORT");
    for (const std::string& file : files) {
      if (file.empty()) continue;
      const bool isReport = file == "Convert.out" || file == "PTNUM.INF";
      WriteFile(file, isReport && report != nullptr ? report : name + " wrote " + file);
    }
  }

  if (const char* hold = std::getenv("MARQUILL_STANDIN_HOLD"); hold != nullptr) {
    std::ifstream fifo(hold, std::ios::binary);
    std::string rest((std::istreambuf_iterator<char>(fifo)), std::istreambuf_iterator<char>());
  }

  const char* exitCode = std::getenv("MARQUILL_STANDIN_EXIT");
  return exitCode != nullptr ? std::atoi(exitCode) : 0;
}
