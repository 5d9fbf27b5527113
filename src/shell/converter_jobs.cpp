#include "shell/converter_jobs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text_case.h"
#include "platform/text_files.h"

namespace marquill {

int LastConverterExitCode = kNoConverterRun;

namespace {

struct ConverterProgram {
  const char* file;   // in the converter folder; found without ".EXE" too
  const char* title;  // of its console window
};

constexpr ConverterProgram kConvert{"CONVERT.EXE", "CHANGE"};
constexpr ConverterProgram kArc2Vtx{"ARC2VTX.EXE", "Converting PCPT Alignment"};
constexpr ConverterProgram kVtx2Arc{"VTX2ARC.EXE", "Converting PI Alignment"};
constexpr ConverterProgram kExtract{"EXTRACT.EXE", "Extracting Data"};
constexpr ConverterProgram kLocal{"Local.EXE", "LOCAL"};
constexpr ConverterProgram kPts2Gdm{"PTS2GDM.EXE", "KOVA Coordinates to Geodimeter Area"};
constexpr ConverterProgram kChn2Gdm{"CHN2GDM.EXE", "KOVA Alignment to Geodimeter Alignment"};
constexpr ConverterProgram kTruv{"TRUV.EXE", "Convert Leica Leveling File"};
constexpr ConverterProgram kSort{"SORT.EXE", "Sort Points and Display Unused Point Numbers"};

// The console window of every job: 640 x 125 pixels, black text on bright white.
constexpr int kJobWindowWidth = 640;
constexpr int kJobWindowHeight = 125;
constexpr int kJobWindowColours = 240;

void ReportFailure(const std::string& text) {
  platform::MsgBox(text, platform::Buttons::OK, platform::Icon::Exclamation);
}

// A path made absolute against the current folder, before the job changes it.
std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(platform::ToSlashes(path), ec);
  return ec ? platform::ToSlashes(path) : absolute.string();
}

// Whether anything (a file, a folder, a link) is at the path.
bool Occupied(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The text less its last `count` characters; empty when it has no more.
std::string DropLast(const std::string& text, std::size_t count) {
  return text.size() > count ? text.substr(0, text.size() - count) : std::string();
}

// An integer the way a formatted print writes it: the sign position (a blank for
// a positive number), the digits and a trailing blank (" 2 ").
std::string PrintedInteger(int value) {
  const std::string digits = platform::FormatInteger(static_cast<std::int64_t>(value));
  return (value < 0 ? digits : " " + digits) + " ";
}

// Before a job: an empty output file when no ordinary file is there, so that
// the output has a path the job can give.  `created` tells whether this call made
// it.  Only where any output may be written: not through a link another user left
// in a shared folder such as /tmp, which would make the file wherever it points.
bool CREATE_EmptyOutput(const std::string& output, bool& created) {
  created = false;
  const std::string path = platform::ToSlashes(output);
  if (platform::FileExists(path)) return true;
  platform::TextFileWriter writable(path);
  const int fd = path.empty() || !writable.Open()
                     ? -1
                     : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    ReportFailure("The output file could not be created:\r\n" + output);
    return false;
  }
  ::close(fd);
  created = true;
  return true;
}

// An output that was not there before a job is made empty for it, and goes again
// unless the job ran: also when the preparation is given up for want of memory,
// so that no run that failed leaves a file where there was none.
class JobOutput {
 public:
  explicit JobOutput(const std::string& output)
      : output_(output), path_(platform::ToSlashes(output)) {}
  JobOutput(const JobOutput&) = delete;
  JobOutput& operator=(const JobOutput&) = delete;
  ~JobOutput() {
    if (made_) platform::DeleteFile(path_);
  }
  // False after the user was told why.
  bool Make() { return CREATE_EmptyOutput(output_, made_); }
  void Keep() { made_ = false; }

 private:
  const std::string& output_;
  std::string path_;
  bool made_ = false;
};

// A converter reads each path from a line of the job file and drops the blanks
// at its end, so a path with a line break, or with a blank at either end, would
// name another file there.  Such a path is refused before anything is done.
// `cut` is how many characters of its end the job leaves out (an extension).
bool CHECK_JobPath(const std::string& path, std::size_t cut = 0) {
  const auto carries = [](const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return text.find_first_of("\r\n") == std::string::npos &&
           (text.empty() || (!blank(text.front()) && !blank(text.back())));
  };
  if (carries(path) && carries(DropLast(path, cut))) return true;
  ReportFailure("The path can not be given to the converter:\r\n" + path);
  return false;
}

// A sort job hands its output to the converter as given, and the converter
// takes a relative one from the work folder it runs in.
std::string AsTheConverterSeesIt(const std::string& path, const std::string& workFolder) {
  if (path.empty() || std::filesystem::path(platform::ToSlashes(path)).is_absolute()) return path;
  return platform::JoinPath(workFolder, path);
}

bool WRITE_JobFile(const std::string& workFolder, const std::vector<std::string>& lines) {
  const std::string jobFile = platform::JoinPath(workFolder, kJobFileName);
  if (!platform::WriteTextLines(jobFile, lines)) {
    ReportFailure("The job file could not be written:\r\n" + jobFile);
    return false;
  }
  return true;
}

// Once TRANS.JOB is written: enter the work folder, run the converter and wait for
// it, delete the job file.  The work folder stays current.
bool RUN_Job(const ConverterProgram& program, const std::string& converterFolder,
             const std::string& workFolder, int x, int y) {
  LastConverterExitCode = kNoConverterRun;
  // Both named before the current folder changes, so that relative folders keep
  // meaning what the caller meant.
  const std::string jobFile = AbsolutePath(platform::JoinPath(workFolder, kJobFileName));
  const std::string commandLine = AbsolutePath(platform::JoinPath(converterFolder, program.file));
  if (workFolder.empty() || !platform::ChangeFolder(workFolder)) {
    platform::DeleteFile(jobFile);
    ReportFailure("The work folder could not be opened:\r\n" + workFolder);
    return false;
  }
  // Once the converter runs nothing is reported: it speaks on its own console and
  // the caller judges its exit status and the files it leaves.  A converter that never started is
  // named, so that no caller takes the job for done.
  const int exitCode =
      platform::RUN_ProgramAndWait(commandLine, platform::kShowNormal, program.title, x, y,
                                   kJobWindowWidth, kJobWindowHeight, kJobWindowColours);
  platform::DeleteFile(jobFile);
  if (exitCode == platform::kNotStarted) {
    LastConverterExitCode = kNoConverterRun;
    ReportFailure("The converter could not be started:\r\n" +
                  platform::FIND_ProgramFile(commandLine));
    return false;
  }
  LastConverterExitCode = exitCode;
  return true;
}

// The job file, then the run.
bool WRITE_AndRunJob(const ConverterProgram& program, const std::vector<std::string>& lines,
                     const std::string& converterFolder, const std::string& workFolder, int x,
                     int y) {
  return WRITE_JobFile(workFolder, lines) && RUN_Job(program, converterFolder, workFolder, x, y);
}

// The standard job: input and output in their job form, then the extra lines.
// `filterFile` is the filter the extra lines name, empty for none.
bool RUN_StandardJob(const ConverterProgram& program, const std::string& input,
                     const std::string& output, const std::string& filterFile,
                     const std::vector<std::string>& extraLines, const std::string& converterFolder,
                     const std::string& workFolder, int x, int y) {
  LastConverterExitCode = kNoConverterRun;
  if (!CHECK_JobPath(filterFile, 4) || !CHECK_JobPath(input) || !CHECK_JobPath(output)) {
    return false;
  }
  if (!Veltrix_CHECK_NotWorkFile(workFolder, {input, output, filterFile})) return false;
  JobOutput made(output);
  if (!made.Make()) return false;
  std::vector<std::string> lines{platform::GET_ShortPath(input), platform::GET_ShortPath(output)};
  lines.insert(lines.end(), extraLines.begin(), extraLines.end());
  if (!WRITE_AndRunJob(program, lines, converterFolder, workFolder, x, y)) return false;
  made.Keep();
  return true;
}

// The two local jobs: the output less its extension, then the mode's lines.
bool RUN_LocalJob(const std::string& input, const std::string& output,
                  const std::vector<std::string>& extraLines, const std::string& converterFolder,
                  const std::string& workFolder, int x, int y) {
  LastConverterExitCode = kNoConverterRun;
  if (!CHECK_JobPath(input) || !CHECK_JobPath(output, 4)) return false;
  if (!Veltrix_CHECK_NotWorkFile(workFolder, {input, output})) return false;
  JobOutput made(output);
  if (!made.Make()) return false;
  std::vector<std::string> lines{platform::GET_ShortPath(input),
                                 DropLast(platform::GET_ShortPath(output), 4)};
  lines.insert(lines.end(), extraLines.begin(), extraLines.end());
  if (!WRITE_JobFile(workFolder, lines) || !Veltrix_RUN_Local(converterFolder, workFolder, x, y)) {
    return false;
  }
  made.Keep();
  return true;
}

}  // namespace

bool Veltrix_CHECK_NotWorkFile(const std::string& workFolder,
                               const std::vector<std::string>& paths) {
  const std::optional<platform::FileIdentity> folder = platform::IdentityOf(workFolder);
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    const std::optional<platform::FilePlace> place = platform::PlaceOfFile(path);
    const bool inWorkFolder = folder && place && place->folder == *folder;
    for (const char* name : kWorkFileNames) {
      const std::string workFile = platform::JoinPath(workFolder, name);
      const bool named = inWorkFolder && platform::EqualsIgnoreCase1252(place->name, name);
      if (!named && !platform::IsSameFile(path, workFile)) continue;
      // The job file keeps the words its refusal always had.
      const char* kind = std::string_view(name) == kJobFileName ? "job" : "work";
      platform::MsgBox("The input and output files can not be the converter's " +
                           std::string(kind) + " file:\r\n" + workFile,
                       platform::Buttons::OK, platform::Icon::Exclamation, "Incompatible Files");
      return false;
    }
  }
  return true;
}

bool Veltrix_RUN_Convert(const std::string& input, const std::string& output,
                         const std::string& filterFile, const std::string& converterFolder,
                         const std::string& workFolder, int x, int y) {
  return RUN_StandardJob(kConvert, input, output, filterFile, {DropLast(filterFile, 4)},
                         converterFolder, workFolder, x, y);
}

bool Veltrix_RUN_ARC2VTX(const std::string& input, const std::string& output,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y) {
  return RUN_StandardJob(kArc2Vtx, input, output, {}, {}, converterFolder, workFolder, x, y);
}

bool Veltrix_RUN_VTX2ARC(const std::string& input, const std::string& output,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y) {
  return RUN_StandardJob(kVtx2Arc, input, output, {}, {}, converterFolder, workFolder, x, y);
}

bool Veltrix_RUN_Extract(const std::string& input, const std::string& output,
                         const std::string& filterFile, bool anyMatch,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y) {
  return RUN_StandardJob(kExtract, input, output, filterFile,
                         {DropLast(filterFile, 4), anyMatch ? "Y" : "N"}, converterFolder,
                         workFolder, x, y);
}

bool Veltrix_RUN_GridToLocal(const std::string& input, const std::string& output,
                             const std::string& converterFolder, const std::string& workFolder,
                             int mode, const std::string& value, int x, int y) {
  return RUN_LocalJob(input, output, {PrintedInteger(mode), value}, converterFolder, workFolder, x,
                      y);
}

bool Veltrix_RUN_LocalToGrid(const std::string& input, const std::string& output,
                             const std::string& datum, const std::string& zone,
                             const std::string& combinedFactor, const std::string& converterFolder,
                             const std::string& workFolder, int x, int y) {
  return RUN_LocalJob(input, output, {datum, zone, combinedFactor}, converterFolder, workFolder, x,
                      y);
}

bool Veltrix_RUN_Local(const std::string& converterFolder, const std::string& workFolder, int x,
                       int y) {
  return RUN_Job(kLocal, converterFolder, workFolder, x, y);
}

bool Veltrix_RUN_PTS2GDM(const std::string& input, const std::string& output,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y) {
  return RUN_StandardJob(kPts2Gdm, input, output, {}, {}, converterFolder, workFolder, x, y);
}

bool Veltrix_RUN_CHN2GDM(const std::string& input, const std::string& output,
                         const std::string& converterFolder, const std::string& workFolder, int x,
                         int y) {
  return RUN_StandardJob(kChn2Gdm, input, output, {}, {}, converterFolder, workFolder, x, y);
}

bool Veltrix_RUN_TRUV(const std::string& input, const std::string& output, double upperLimit,
                      const std::string& converterFolder, const std::string& workFolder, int x,
                      int y) {
  // The converter leaves its result as the input's name with the extension "prj"
  // (the input as given, not its job form).  Both paths are fixed before the work
  // folder becomes current, and what is there before the run is the user's.
  const std::string result =
      input.size() >= 3 ? AbsolutePath(DropLast(input, 3) + "prj") : std::string();
  const std::string source = AbsolutePath(input);
  const std::string target = AbsolutePath(output);
  LastConverterExitCode = kNoConverterRun;
  if (!CHECK_JobPath(input)) return false;
  if (!Veltrix_CHECK_NotWorkFile(workFolder, {input, output})) return false;
  const bool resultWasThere = result.empty() || Occupied(result);

  const std::vector<std::string> lines{platform::GET_ShortPath(input),
                                       platform::FormatGeneral(upperLimit)};
  if (!WRITE_AndRunJob(kTruv, lines, converterFolder, workFolder, x, y)) return false;
  // A converter that gave up has failed already, and its output is not taken.
  if (LastConverterExitCode != 0) return true;

  // Only a result of this job's own that reaches the output is a success: one
  // that is missing, that cannot be told from a file of the user's (there
  // before, or the input itself), or that cannot be copied fails the job, and
  // the output stays as it was.
  const auto failed = [] {
    LastConverterExitCode = kNoConverterResult;
    return true;
  };
  if (resultWasThere || !platform::FileExists(result)) return failed();
  if (platform::IsSameFile(result, source)) return failed();
  if (target.empty() || platform::IsSameFile(result, target))
    return true;  // already where it belongs
  // The result is deleted only once its copy is complete, so it is never lost.
  const std::optional<std::string> bytes = platform::ReadFileBytes(result);
  if (!bytes || !platform::WriteFileBytes(target, *bytes)) return failed();
  platform::DeleteFile(result);
  return true;
}

bool Veltrix_RUN_Sort(const std::string& input, const std::string& output,
                      const std::string& converterFolder, const std::string& workFolder, int x,
                      int y) {
  LastConverterExitCode = kNoConverterRun;
  if (!CHECK_JobPath(input) || !CHECK_JobPath(output)) return false;
  if (!Veltrix_CHECK_NotWorkFile(workFolder, {input, AsTheConverterSeesIt(output, workFolder)})) {
    return false;
  }
  return WRITE_AndRunJob(kSort, {platform::GET_ShortPath(input), output}, converterFolder,
                         workFolder, x, y);
}

}  // namespace marquill
