#include "shell/batch.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "geodesy/tcc_job.h"
#include "model/translation_buffer.h"
#include "platform/encoding.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "platform/vector_state.h"
#include "shell/catalogue.h"
#include "shell/converter_jobs.h"
#include "shell/dispatch.h"
#include "shell/filter_engine.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;

// The names that mark the coordinate computation job, compared exactly.
constexpr const char* kJobInput = "tccin.tmp";
constexpr const char* kJobOutput = "tccout.tmp";

void Refuse(std::string_view text, std::string_view title = platform::kAppTitle) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation, title);
}

// A launch file's filter line: a bare name is meant in the program's filter
// folder, anything with a separator is taken as written.
std::string FilterOfLaunchFile(const std::string& line) {
  if (line.find_first_of("\\/") != std::string::npos) return line;
  return platform::JoinPath(platform::ProgramPath("TRNFiles"), line);
}

struct Run {
  std::string program;
  std::string inputType;
  std::string outputType;
  std::string input;   // resolved
  std::string output;  // resolved
  std::string filter;  // resolved; empty for none
  const ReportViewer& viewer;
};

// A report the converter left in its folder: shown, waited on, then deleted.
void ShowReport(const Run& run, const char* file, const std::string& label) {
  const std::string path = platform::JoinPath(platform::ProgramPath("Veltrix"), file);
  if (!platform::FileExists(path)) return;
  run.viewer(path, label);
  platform::DeleteFile(path);
}

// A converter job went well when the launcher ran the converter and it ended
// with 0: the only word another program gets of it.
bool Converted(bool launched) {
  return launched && LastConverterExitCode == 0;
}

bool ConvertFile(const Run& run) {
  ClearInputSide();
  const FileReader reader = FindReader(run.inputType);
  if (reader == nullptr) {
    Refuse("Can not convert from " + run.inputType, "Invalid Format");
    return false;
  }
  if (!reader(run.input)) return false;
  MoveInputToOutput();
  const FileWriter writer = FindWriter(WriterTable::Batch, run.outputType);
  // A type this road cannot write is said, rather than a run that writes nothing
  // and passes for done.
  if (writer == nullptr) {
    Refuse("Can not convert to " + run.outputType, "Invalid Format");
    return false;
  }
  return writer(run.output);
}

bool Dispatch(const Run& run) {
  const std::string veltrix = platform::ProgramPath("Veltrix");
  const std::string& in = run.input;
  const std::string& out = run.output;
  const std::string& p = run.program;
  const bool needsFilter = p == "CONVERT.EXE" || p == "EXTRACT.EXE" || p == "Replace";
  if (needsFilter && run.filter.empty()) {
    Refuse("You must specify a configuration file to use for this translation.");
    return false;
  }
  // A report is this job's only when its converter ran: one a refused job finds
  // is no outcome of it, and is not shown nor deleted.
  if (p == "CONVERT.EXE") {
    const bool launched = Veltrix_RUN_Convert(in, out, run.filter, veltrix, veltrix, 0, 0);
    if (launched && platform::FileExists(platform::JoinPath(veltrix, kConvertReportName))) {
      platform::MsgBox("The following codes had no match.", Buttons::OK, Icon::Information);
      ShowReport(run, kConvertReportName, "Out File (*.OUT)");
    }
    return Converted(launched);
  }
  if (p == "ARC2VTX.EXE") return Converted(Veltrix_RUN_ARC2VTX(in, out, veltrix, veltrix, 0, 0));
  if (p == "VTX2ARC.EXE") return Converted(Veltrix_RUN_VTX2ARC(in, out, veltrix, veltrix, 0, 0));
  if (p == "EXTRACT.EXE") {
    const bool anyMatch = Translate_ASK_AnyMatch();
    return Converted(Veltrix_RUN_Extract(in, out, run.filter, anyMatch, veltrix, veltrix, 0, 0));
  }
  if (p == "TRUV.EXE") {
    const std::optional<double> limit = Translate_ASK_UpperLimit();
    return limit && Converted(Veltrix_RUN_TRUV(in, out, *limit, veltrix, veltrix, 0, 0));
  }
  if (p == "SORT.EXE") {
    const bool launched = Veltrix_RUN_Sort(in, out, veltrix, veltrix, 0, 0);
    if (!launched) return false;
    const bool numbers = platform::FileExists(platform::JoinPath(veltrix, kSortReportName));
    ShowReport(run, kSortReportName, "Available Point Numbers");
    return Converted(launched) && numbers;
  }
  if (p == "ConvertFile") return ConvertFile(run);
  if (p == "Replace") return SearchReplace_RUN_Filter(in, out, run.filter);
  Refuse("Unknown Translation Routine. Could not perform translation.", "Unknown Routine");
  return false;
}

}  // namespace

void Batch_PRINT_Report(const std::string& path, const std::string& label) {
  const std::optional<std::string> bytes = platform::ReadFileBytes(path);
  platform::WriteToConsole(stdout, label + ": " + path + "\n");
  // The report is a file's text, Windows-1252 with CR LF, shown as the console's.
  if (bytes) platform::WriteToConsole(stdout, *bytes);
  std::fflush(stdout);
}

namespace {

void RefuseSameFile() {
  Refuse("The input and output files can not be the same.", "Incompatible Files");
}

bool RunBatch(const std::string& launchFile, const std::string& inputFile,
              const std::string& outputFile, const std::string& filterFile,
              const ReportViewer& viewer) {
  // The job always works on the program folder's files of these names.
  if (launchFile.empty() && inputFile == kJobInput && outputFile == kJobOutput) {
    return CoordConvert_RUN_TccJob();
  }

  // Resolved before any converter changes the current folder.
  const std::string input = Translate_RESOLVE_Location(inputFile);
  const std::string output = Translate_RESOLVE_Location(outputFile);
  const std::string launch = platform::ToSlashes(launchFile);
  if (launch.empty() || !platform::FileExists(launch)) {
    Refuse("The specified translation file '" + launchFile + "' does not exist.");
    return false;
  }
  if (input.empty() || !platform::FileExists(input)) {
    Refuse("The specified input file '" + inputFile + "' does not exist.");
    return false;
  }
  // The files themselves are compared, as the window does, so that no spelling
  // of the input, nor a link to it, lets a run write over it.
  if (!output.empty() && platform::IsSameFile(input, output)) {
    RefuseSameFile();
    return false;
  }

  const std::optional<std::vector<std::string>> lines = Translate_READ_LaunchFile(launch);
  if (!lines) {
    Refuse("The specified translation file '" + launchFile + "' can not be read.");
    return false;
  }
  // A filter file passed by the caller is used as passed; an empty fifth line
  // names none.
  std::string filter = filterFile;
  if (filter.empty() && lines->size() > 4 && !(*lines)[4].empty()) {
    filter = FilterOfLaunchFile((*lines)[4]);
  }
  const std::string filterPath = Translate_RESOLVE_Location(filter);
  // Nor may the output be the filter the run reads, whatever the question's answer.
  if (!output.empty() && !filterPath.empty() && platform::IsSameFile(filterPath, output)) {
    RefuseSameFile();
    return false;
  }
  // Nor may any file of the run, whichever road it takes, be one of the
  // converters' work files: one guard for every road, before the question.
  if (!Veltrix_CHECK_NotWorkFile(platform::ProgramPath("Veltrix"), {input, output, filterPath})) {
    return false;
  }
  if (!output.empty() && platform::FileExists(output) &&
      platform::MsgBox(
          "The specified output file '" + outputFile + "' already exists.  Overwrite it?",
          Buttons::YesNo, Icon::None) != platform::Answer::Yes) {
    return false;
  }
  if (!filter.empty() && !platform::FileExists(filterPath)) {
    Refuse("The specified Translation/Filter file '" + filter + "' does not exist.");
    return false;
  }

  const Run run{(*lines)[0], (*lines)[2], (*lines)[3], input, output, filterPath, viewer};
  return Dispatch(run);
}

}  // namespace

bool Translate_RUN_Batch(const std::string& launchFile, const std::string& inputFile,
                         const std::string& outputFile, const std::string& filterFile,
                         const ReportViewer& viewer) {
  // The application object, made just before, leaves the vector registers in use.
  platform::ClearVectorState();
  try {
    return RunBatch(launchFile, inputFile, outputFile, filterFile, viewer);
  } catch (...) {
    // Writers commit whole files only, so the old output is as it was, and the
    // run ends as a failure.
    Translate_REPORT_Exception();
    return false;
  }
}

}  // namespace marquill
