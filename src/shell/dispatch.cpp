#include "shell/dispatch.h"

#include <filesystem>
#include <new>
#include <span>
#include <system_error>
#include <utility>

#include "flex/flex_in_out.h"
#include "formats/kml_document.h"
#include "formats/ngs_datasheet.h"
#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "model/conversion_settings.h"
#include "model/kova_format.h"
#include "model/text_ops.h"
#include "model/translation_buffer.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "platform/vector_state.h"
#include "shell/catalogue.h"
#include "shell/converter_jobs.h"
#include "shell/filter_engine.h"
#include "shell/localize.h"

namespace marquill {

namespace {

template <class Function>
struct Entry {
  const char* label;
  Function function;
};

constexpr Entry<FileReader> kReaders[] = {
    {kNgsDataSheetsTxtLabel, NGSFiles_READ_DataSheet},
    {kNgsDataSheetsHtmLabel, NGSFiles_READ_DataSheet},
    {kNgsDataSheetsDatLabel, NGSFiles_READ_DataSheet},
    {"KOVA Control Files (*.CTL)", KOVAFiles_READ_ControlFile},
    {"KOVA Points and Chains Files (*.PAC)", KOVAFiles_READ_PointsAndChainsFile},
    {"KOVA Project Files (*.PRJ)", KOVAFiles_READ_ProjectFile},
    {"KOVA Edited Project Files (*.EDI)", KOVAFiles_READ_ProjectFile},
    {"KOVA Calculated Files (*.CAL)", KOVAFiles_READ_ProjectFile},
    {kWsiFilesLabel, WSIFiles_READ_File},
    {kSrvFilesLabel, SRVFiles_READ_File},
    {"User-Defined ASCII Files (*.*)", FlexInOut_SHOW_FlexIn},
};

// A plain file conversion never writes the project types: they need the
// reprojected output flags to mean anything.
constexpr Entry<FileWriter> kConvertFileWriters[] = {
    {"KOVA Control Files (*.CTL)", KOVAFiles_WRITE_ControlFile},
    {"KOVA Points and Chains Files (*.PAC)", KOVAFiles_WRITE_PointsAndChainsFile},
    {kWsiFilesLabel, WSIFiles_WRITE_File},
    {kSrvFilesLabel, SRVFiles_WRITE_File},
    {kKMLOutputType, KML_SHOW_KMLOut},
    {"User-Defined ASCII Files (*.*)", FlexInOut_SHOW_FlexOut},
};

constexpr Entry<FileWriter> kMultiPointWriters[] = {
    {"KOVA Control Files (*.CTL)", KOVAFiles_WRITE_ControlFile},
    {"KOVA Points and Chains Files (*.PAC)", KOVAFiles_WRITE_PointsAndChainsFile},
    {"KOVA Project Files (*.PRJ)", KOVAFiles_WRITE_ProjectFile},
    {"KOVA Edited Project Files (*.EDI)", KOVAFiles_WRITE_ProjectFile},
    {"KOVA Calculated Files (*.CAL)", KOVAFiles_WRITE_ProjectFile},
    {kWsiFilesLabel, WSIFiles_WRITE_File},
    {kSrvFilesLabel, SRVFiles_WRITE_File},
    {"User-Defined ASCII Files (*.*)", FlexInOut_SHOW_FlexOut},
};

constexpr Entry<FileWriter> kBatchWriters[] = {
    {"KOVA Control Files (*.CTL)", KOVAFiles_WRITE_ControlFile},
    {"KOVA Points and Chains Files (*.PAC)", KOVAFiles_WRITE_PointsAndChainsFile},
    {kWsiFilesLabel, WSIFiles_WRITE_File},
    {kSrvFilesLabel, SRVFiles_WRITE_File},
    // The batch shows the options dialog too, as for the user-defined ASCII export.
    {kKMLOutputType, KML_SHOW_KMLOut},
    {"User-Defined ASCII Files (*.*)", FlexInOut_SHOW_FlexOut},
};

std::span<const Entry<FileWriter>> Writers(WriterTable table) {
  switch (table) {
    case WriterTable::ConvertFile:
      return kConvertFileWriters;
    case WriterTable::MultiPoint:
      return kMultiPointWriters;
    case WriterTable::Batch:
      return kBatchWriters;
  }
  return {};
}

template <class Function>
Function Find(std::span<const Entry<Function>> table, std::string_view label) {
  for (const Entry<Function>& entry : table) {
    if (label == entry.label) return entry.function;
  }
  return nullptr;
}

template <class Function>
std::vector<std::string> Labels(std::span<const Entry<Function>> table) {
  std::vector<std::string> labels;
  for (const Entry<Function>& entry : table) labels.emplace_back(entry.label);
  return labels;
}

}  // namespace

FileReader FindReader(std::string_view inputTypeLabel) {
  return Find<FileReader>(kReaders, inputTypeLabel);
}

FileWriter FindWriter(WriterTable table, std::string_view outputTypeLabel) {
  return Find<FileWriter>(Writers(table), outputTypeLabel);
}

std::vector<std::string> ReaderLabels() {
  return Labels<FileReader>(kReaders);
}

std::vector<std::string> WriterLabels(WriterTable table) {
  return Labels<FileWriter>(Writers(table));
}

// --- The main window's translation.

namespace {

using platform::Buttons;
using platform::Icon;

constexpr const char* kConversionForm = "frmCoordinateConversion";
// The width of a converter job's console window, which the position centres.
constexpr int kConsoleWidth = 640;
constexpr const char* kOutFileLabel = "Out File (*.OUT)";

void Refuse(std::string_view text, std::string_view title = platform::kAppTitle) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation, title);
}

void Inform(std::string_view text) {
  platform::MsgBox(text, Buttons::OK, Icon::Information);
}

// The existence tests look a location up as typed: relative to the current folder.
bool Exists(const std::string& text) {
  return !text.empty() && platform::FileExists(platform::ToSlashes(text));
}

std::string VeltrixFolder() {
  return platform::ProgramPath("Veltrix");
}

std::string VeltrixFile(const char* name) {
  return platform::JoinPath(VeltrixFolder(), name);
}

// The paths of one click, resolved before anything changes the current folder.
struct Paths {
  std::string input;
  std::string output;
  std::string filter;
};

class Dispatcher {
 public:
  Dispatcher(const TranslateRequest& request, TranslateWindow& window, ConsolePosition console)
      : request_(request),
        window_(window),
        console_(console),
        paths_{Translate_RESOLVE_Location(request.Input),
               Translate_RESOLVE_Location(request.Output),
               Translate_RESOLVE_Location(request.FilterFile)} {}

  bool WorkFilesAllowed() const;
  bool Run(const std::string& program);

 private:
  bool Completion();
  bool ReportConvertOut();
  bool ReportPointNumbers();
  void ReportViewer(const char* file);
  bool ReadInput(const char* refusal);
  bool ConvertFile();
  bool MultiPoint();
  bool SinglePoint();
  bool Replace();
  bool Local();
  bool Extract();
  bool Levelling();
  bool Done(bool launched);
  bool Failed(const char* report = nullptr);

  const TranslateRequest& request_;
  TranslateWindow& window_;
  ConsolePosition console_;
  Paths paths_;
  std::string veltrix_ = VeltrixFolder();
};

bool Dispatcher::Run(const std::string& program) {
  const std::string& in = paths_.input;
  const std::string& out = paths_.output;
  const int x = console_.x;
  const int y = console_.y;
  if (program == "CONVERT.EXE") {
    if (!window_.VALIDATE_ConfigFile()) return false;
    if (!Veltrix_RUN_Convert(in, out, paths_.filter, veltrix_, veltrix_, x, y)) return Done(false);
    if (LastConverterExitCode != 0) return Failed(kConvertReportName);
    return ReportConvertOut();
  }
  if (program == "ARC2VTX.EXE") {
    return Done(Veltrix_RUN_ARC2VTX(in, out, veltrix_, veltrix_, x, y));
  }
  if (program == "VTX2ARC.EXE") {
    return Done(Veltrix_RUN_VTX2ARC(in, out, veltrix_, veltrix_, x, y));
  }
  if (program == "EXTRACT.EXE") return Extract();
  if (program == "Local.EXE") return Local();
  if (program == "PTS2GDM.EXE") {
    return Done(Veltrix_RUN_PTS2GDM(in, out, veltrix_, veltrix_, x, y));
  }
  if (program == "CHN2GDM.EXE") {
    return Done(Veltrix_RUN_CHN2GDM(in, out, veltrix_, veltrix_, x, y));
  }
  if (program == "TRUV.EXE") return Levelling();
  if (program == "SORT.EXE") {
    if (!Veltrix_RUN_Sort(in, out, veltrix_, veltrix_, x, y)) return Done(false);
    if (LastConverterExitCode != 0) return Failed(kSortReportName);
    return ReportPointNumbers();
  }
  if (program == "SinglePoint") return SinglePoint();
  if (program == "MultiPoint") return MultiPoint();
  if (program == "ConvertFile") return ConvertFile();
  if (program == "Replace") return Replace();
  window_.SET_NormalPointer();
  Refuse("Could not perform translation.");
  return false;
}

// The files of the click that its road uses, whichever road it is: none may be
// one of the converters' work files.
bool Dispatcher::WorkFilesAllowed() const {
  return Veltrix_CHECK_NotWorkFile(veltrix_,
                                   {request_.InputEnabled ? paths_.input : std::string(),
                                    request_.OutputEnabled ? paths_.output : std::string(),
                                    request_.FilterEnabled ? paths_.filter : std::string()});
}

// After a converter job: the completion when it ran and ended well.  A
// converter that could not be prepared or started has said so; one that ended
// with another status than 0 failed, whatever files it left.
bool Dispatcher::Done(bool launched) {
  if (!launched) {
    window_.SET_NormalPointer();
    return false;
  }
  if (LastConverterExitCode != 0) return Failed();
  return Completion();
}

bool Dispatcher::Failed(const char* report) {
  // A failed job's report is no outcome, and must not pass for the next job's.
  if (report != nullptr) platform::DeleteFile(VeltrixFile(report));
  window_.SET_NormalPointer();
  Inform("The Translation appears to have failed.");
  return false;
}

bool Dispatcher::Completion() {
  window_.SET_NormalPointer();
  Inform("Translation Complete.");
  window_.Translate_SHOW_Output(paths_.output, request_.OutputType);
  return true;
}

// A report the converter left: shown read-only, then deleted at once; the viewer
// keeps the text it loaded.
void Dispatcher::ReportViewer(const char* file) {
  const std::string path = VeltrixFile(file);
  if (!platform::FileExists(path)) return;
  window_.SHOW_Report(path, kOutFileLabel);
  platform::DeleteFile(path);
}

bool Dispatcher::ReportConvertOut() {
  if (!platform::FileExists(VeltrixFile(kConvertReportName))) return Completion();
  window_.SET_NormalPointer();
  Inform("The following codes had no match.");
  ReportViewer(kConvertReportName);
  return true;
}

bool Dispatcher::ReportPointNumbers() {
  window_.SET_NormalPointer();
  const std::string path = VeltrixFile(kSortReportName);
  if (!platform::FileExists(path)) return Failed();
  Inform("Translation Complete.");
  window_.Translate_SHOW_Output(paths_.output, request_.OutputType);
  window_.SHOW_Report(path, "Available Point Numbers");
  platform::DeleteFile(path);
  return true;
}

bool Dispatcher::Extract() {
  if (!window_.VALIDATE_ConfigFile()) return false;
  const bool anyMatch = Translate_ASK_AnyMatch();
  return Done(Veltrix_RUN_Extract(paths_.input, paths_.output, paths_.filter, anyMatch, veltrix_,
                                  veltrix_, console_.x, console_.y));
}

bool Dispatcher::Levelling() {
  const std::optional<double> limit = Translate_ASK_UpperLimit();
  if (!limit) {
    window_.SET_NormalPointer();
    return false;
  }
  return Done(Veltrix_RUN_TRUV(paths_.input, paths_.output, *limit, veltrix_, veltrix_, console_.x,
                               console_.y));
}

bool Dispatcher::Local() {
  // The dialog may close without running the converter: only a run sets the code.
  LastConverterExitCode = kNoConverterRun;
  const bool ran = Localize_SHOW_GridLocalDialog(paths_.input, paths_.output);
  if (LastConverterExitCode != kNoConverterRun && LastConverterExitCode != 0) {
    return Failed(kLocalReportName);
  }
  window_.SET_NormalPointer();
  ReportViewer(kLocalReportName);
  window_.Translate_SHOW_Output(paths_.output, request_.OutputType);
  return ran;
}

bool Dispatcher::Replace() {
  if (!window_.VALIDATE_ConfigFile()) return false;
  const bool ran = SearchReplace_RUN_Filter(paths_.input, paths_.output, paths_.filter);
  window_.SET_NormalPointer();
  if (!ran) return false;
  Inform("Translation Complete.");
  window_.Translate_SHOW_Output(paths_.output, request_.OutputType);
  return true;
}

bool Dispatcher::SinglePoint() {
  ConversionSettings.SinglePointMode = true;
  // The dialog says whether it converted; one that never opened did not.
  ConversionSettings.ConversionAccepted = false;
  platform::ShowModalForm(kConversionForm);
  window_.SET_NormalPointer();
  return ConversionSettings.ConversionAccepted;
}

// The input into the buffer's input side by the reader of its type.
bool Dispatcher::ReadInput(const char* refusal) {
  ClearInputSide();
  const FileReader reader = FindReader(request_.InputType);
  if (reader == nullptr) {
    Refuse(refusal + request_.InputType, "Invalid Format");
    window_.SET_NormalPointer();
    return false;
  }
  if (!reader(paths_.input)) {
    window_.SET_NormalPointer();
    return false;
  }
  return true;
}

bool Dispatcher::ConvertFile() {
  ConversionSettings.SinglePointMode = false;
  if (!ReadInput("Can not convert from ")) return false;
  MoveInputToOutput();
  const FileWriter writer = FindWriter(WriterTable::ConvertFile, request_.OutputType);
  if (writer == nullptr) {
    Refuse("Can not convert to " + request_.OutputType, "Invalid Format");
    window_.SET_NormalPointer();
    return false;
  }
  if (!writer(paths_.output)) {
    window_.SET_NormalPointer();
    return false;
  }
  platform::MsgBox("Conversion Complete.", Buttons::OK, Icon::Information, "Conversion Complete");
  window_.Translate_SHOW_Output(paths_.output, request_.OutputType);
  window_.SET_NormalPointer();
  return true;
}

bool Dispatcher::MultiPoint() {
  ConversionSettings.SinglePointMode = false;
  ReprojectionFlag = true;
  if (!ReadInput("Can not reproject ")) return false;
  ConversionSettings.InputReference = InputHeader.Reference;
  // The points read are converted where they are: nothing reads the input list
  // again, and one list of a large survey is all the memory there is room for.
  ConversionSettings.ConversionPoints = std::move(InputPoints);
  InputPoints.clear();
  // The dialog says whether it converted; one that never opened did not.
  ConversionSettings.ConversionAccepted = false;
  platform::ShowModalForm(kConversionForm);

  OutputHeader = InputHeader;
  OutputHeader.Reference = ConversionSettings.OutputReference;
  OutputPoints = std::move(ConversionSettings.ConversionPoints);
  ConversionSettings.ConversionPoints.clear();
  OutputChains = std::move(InputChains);
  InputChains.clear();
  if (!ConversionSettings.ConversionAccepted) {
    window_.SET_NormalPointer();
    return false;
  }
  const FileWriter writer = FindWriter(WriterTable::MultiPoint, request_.OutputType);
  if (writer == nullptr) {
    Refuse("Can not write the reprojected file to " + request_.OutputType, "Invalid Format");
    window_.SET_NormalPointer();
    return false;
  }
  if (!writer(paths_.output)) {
    window_.SET_NormalPointer();
    return false;
  }
  window_.Translate_SHOW_Output(paths_.output, request_.OutputType);
  if (ConversionSettings.ConversionAccepted) Inform("Translation Complete.");
  window_.SET_NormalPointer();
  return true;
}

}  // namespace

ConsolePosition Translate_GET_ConsolePosition(int left, int top, int width, int height) {
  const double x = left + width / 2.0 - kConsoleWidth / 2.0;
  return {static_cast<int>(platform::RoundHalfEven(x)), top + height};
}

namespace {

// An absolute path cleaned of "." and ".." where that names what the system
// opens.  The system takes ".." from the folder a link leads to, so "lnk/.." is
// the parent of that folder, not the folder that holds the link: there the
// folder is looked up as the system reaches it.  Where the system reaches
// nothing by a "..", the path is left as it was, for the system to refuse.
std::filesystem::path ResolveAsTheSystemDoes(const std::filesystem::path& absolute) {
  namespace fs = std::filesystem;
  const fs::path lexical = absolute.lexically_normal();
  fs::path reached = absolute.root_path();  // the names walked: no ".", ".." nor empty one
  bool relinked = false;
  fs::path last;
  for (const fs::path& name : absolute.relative_path()) {
    last = name;
    if (name.empty() || name == ".") continue;
    if (name != "..") {
      reached /= name;
      continue;
    }
    const fs::path up = reached / "..";
    std::error_code same;
    if (fs::equivalent(up, reached.parent_path(), same)) {
      reached = reached.parent_path();
      continue;
    }
    std::error_code ec;
    fs::path real = fs::canonical(up, ec);
    if (ec) return absolute;
    reached = std::move(real);
    relinked = true;
  }
  // Without a link before a "..", the clean-up text is the one it always was.
  if (!relinked) return lexical;
  if (last.empty() || last == "." || last == "..") reached /= "";
  return reached;
}

}  // namespace

std::string Translate_RESOLVE_Location(const std::string& text) {
  if (text.empty()) return {};
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(platform::ToSlashes(text), ec);
  return ec ? platform::ToSlashes(text) : ResolveAsTheSystemDoes(absolute).string();
}

bool Translate_ASK_AnyMatch() {
  return platform::MsgBox("Is extract by any match?", Buttons::YesNo, Icon::None, "Any Match?") ==
         platform::Answer::Yes;
}

std::optional<double> Translate_ASK_UpperLimit() {
  std::string answer =
      platform::InputBox("Upper limit point number used to exclude points from KOVA Project File:",
                         "Enter Point Number")
          .value_or("");
  if (answer.empty()) answer = "0";  // Cancel gives an empty answer too
  const std::optional<double> limit =
      platform::IsNumeric(answer) ? platform::ParseNumber(answer) : std::nullopt;
  if (!limit) Refuse("You must enter a numeric point number.");
  return limit;
}

bool Translate_CHECK_Request(const TranslateRequest& r) {
  if (r.InputType.empty()) {
    Refuse("You must select an input type");
    return false;
  }
  if (r.InputEnabled && r.Input.empty()) {
    Refuse("You must enter an input file location and name.");
    return false;
  }
  if (r.InputEnabled && !Exists(r.Input)) {
    Refuse("The specified input file does not exist.");
    return false;
  }
  if (r.OutputType.empty()) {
    Refuse("You must select an output type");
    return false;
  }
  if (r.OutputEnabled && r.Output.empty()) {
    Refuse("You must enter an output file location and name.");
    return false;
  }
  if (r.OutputEnabled && !CHECK_OutputFileName(r.Output)) {
    Refuse("The output file does not appear to be valid.");
    return false;
  }
  // The files themselves are compared, so that no spelling of the input, nor of
  // the filter file the translation reads, lets a run write over it.
  if (r.OutputEnabled && ((r.InputEnabled && platform::IsSameFile(r.Input, r.Output)) ||
                          (r.FilterEnabled && !r.FilterFile.empty() &&
                           platform::IsSameFile(r.FilterFile, r.Output)))) {
    Refuse("The input and output files can not be the same.", "Incompatible Files");
    return false;
  }
  if (r.Action.empty()) {
    Refuse("You must select an action type");
    return false;
  }
  if (r.FilterEnabled && !Exists(r.FilterFile)) {
    Refuse("The specified translation/filter file does not exist.");
    return false;
  }
  return true;
}

bool Translate_RUN_Dispatch(const TranslateRequest& request, TranslateWindow& window,
                            ConsolePosition console) {
  // The window has just run its own code for the click.
  platform::ClearVectorState();
  ReprojectionFlag = false;
  if (!Translate_CHECK_Request(request)) return false;
  // Resolved now, against the folder the checks looked in.
  Dispatcher dispatcher(request, window, console);
  // One guard for every road, the ones to come too: refused, the click changes
  // nothing, as after a failed check.
  if (!dispatcher.WorkFilesAllowed()) return false;
  const std::string program =
      Translate_QUERY_Catalogue("Program", request.InputType, request.OutputType, request.Action);
  platform::ChangeFolder(platform::ProgramFolder());
  window.SET_Hourglass();
  bool done = false;
  try {
    done = dispatcher.Run(program);
  } catch (...) {
    // Nothing may go on into the window system's loop.  Writers commit whole
    // files only, so the old output is as it was.
    window.SET_NormalPointer();
    Translate_REPORT_Exception();
  }
  window.SET_NormalPointer();
  return done;
}

void Translate_REPORT_Exception() noexcept {
  // Swapped out rather than cleared, so that their blocks go back at once and
  // the message and the user's next steps have room.  What a run left half
  // done there is no file's content either.
  std::vector<SurveyPoint>().swap(InputPoints);
  std::vector<SurveyPoint>().swap(OutputPoints);
  std::vector<ChainRecord>().swap(InputChains);
  std::vector<ChainRecord>().swap(OutputChains);
  std::vector<SurveyPoint>().swap(ConversionSettings.ConversionPoints);
  platform::ReportCaughtException();
}

}  // namespace marquill
