/*
 * Turns the launch files on disk into a list of records in memory and answers the main window's
 * questions from that list. Loading fills the shared vector in a fixed order. Queries by label
 * then search it, and two of them, the program query and the read of the last translation, also
 * move the shared current index. Saving a filter or remembering the last translation works on the
 * record at that index, so one of these lookups has to come first for the right record to be
 * written. The start-up defaults are a separate shared value that feeds only the default file
 * names and the dialogs.
 */
#include "shell/catalogue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/text_ops.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/text_case.h"
#include "platform/text_files.h"
#include "shell/text_editor.h"

namespace marquill {

std::vector<TranslationRecord> TranslationCatalogue;
// Starts at 0, so once a catalogue is loaded its first record is current even before any lookup
// has chosen one.
int CurrentTranslation = 0;
StartupDefaultValues StartupDefaults;

namespace {

constexpr std::string_view kLaunchExtension = ".rkd";
constexpr std::string_view kUserDefinedAscii = "User-Defined ASCII Files (*.*)";
constexpr std::string_view kFilterFileFilter = "Translation/Filter Files (*.TRN)|*.trn";
// Ask before replacing, no read-only check box, the path must exist.
constexpr std::uint32_t kCatalogueDialogFlags = platform::kDialogOverwritePrompt |
                                                platform::kDialogHideReadOnly |
                                                platform::kDialogPathMustExist;

// Either slash counts, so both "sub\a.trn" and "sub/a.trn" are taken as paths and not as bare
// names.
bool HoldsSeparator(std::string_view path) {
  return path.find_first_of("\\/") != std::string_view::npos;
}

// A name beginning with "." is hidden on this platform, as a file with the hidden
// attribute was on the original one.
bool IsHidden(std::string_view name) {
  return !name.empty() && name.front() == '.';
}

bool IsLaunchFileName(std::string_view name) {
  // The length test comes first because the subtraction below is unsigned and would wrap for a
  // name shorter than the extension. "a.rkd" has 5 characters against 4, so its tail from position
  // 1 is compared.
  return name.size() > kLaunchExtension.size() && !IsHidden(name) &&
         platform::EqualsIgnoreCase1252(name.substr(name.size() - kLaunchExtension.size()),
                                        kLaunchExtension);
}

// The launch files' names in file-name order, letter case ignored.
std::vector<std::string> ListLaunchFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code passed in, a missing or unreadable folder gives an empty list instead of
  // an exception.
  std::filesystem::directory_iterator entries(LaunchFileFolder(), ec);
  if (ec) return names;
  for (const std::filesystem::directory_entry& entry : entries) {
    std::string name = entry.path().filename().string();
    if (IsLaunchFileName(name) && entry.is_regular_file(ec)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int order = platform::CompareIgnoreCase1252(a, b);
    // Names that differ only in letter case can stand side by side on a case-sensitive file
    // system. The exact comparison gives them a fixed order, which matters because FindLast lets
    // the later record win.
    return order != 0 ? order < 0 : a < b;
  });
  return names;
}

bool Matches(const TranslationRecord& record, std::string_view input, std::string_view output,
             std::string_view action) {
  return record.Input == input && record.Output == output && record.Action == action;
}

// Index of the last record with the three labels; -1 when none has them.
int FindLast(std::string_view input, std::string_view output, std::string_view action) {
  // The index is signed so that the countdown can pass 0 and stop. An empty catalogue starts at -1
  // and skips the loop.
  for (int i = static_cast<int>(TranslationCatalogue.size()) - 1; i >= 0; --i) {
    if (Matches(TranslationCatalogue[static_cast<std::size_t>(i)], input, output, action)) {
      return i;
    }
  }
  return -1;
}

// Null when the index is outside the vector, which covers the empty catalogue with its index of 0.
// The pointer goes into the vector, so it must not be kept across a load or a reset.
TranslationRecord* Current() {
  if (CurrentTranslation < 0 ||
      CurrentTranslation >= static_cast<int>(TranslationCatalogue.size())) {
    return nullptr;
  }
  return &TranslationCatalogue[static_cast<std::size_t>(CurrentTranslation)];
}

// ".CTL" of "KOVA Control Files (*.CTL)": the four characters two after the
// first "(", or characters 2 to 5 of a label without one.
std::string DefaultExtension(std::string_view label) {
  const std::size_t open = label.find('(');
  // For "(*.CTL)" the offset of 2 skips "(*" and lands on the dot. The min below keeps substr from
  // throwing on a label shorter than the start position.
  const std::size_t start = open == std::string_view::npos ? 1 : open + 2;
  return std::string(label.substr(std::min(start, label.size()), 4));
}

std::string DefaultFile(std::string_view typeLabel, const std::string& folder) {
  const std::string path = folder + StartupDefaults.BaseName + DefaultExtension(typeLabel);
  // An empty base name leaves only ".CTL" after a folder that ends in a slash; that counts as
  // hidden, so the folder alone is returned.
  if (platform::FileExists(path) && !IsHidden(GET_FileName(path))) return path;
  return folder;
}

bool WriteOrReport(const std::string& path, const std::vector<std::string>& lines) {
  if (platform::WriteTextLines(path, lines)) return true;
  platform::MsgBox("Can not write the file '" + path + "'.", platform::Buttons::OK,
                   platform::Icon::Exclamation);
  return false;
}

}  // namespace

void ResetCatalogue() {
  TranslationCatalogue.clear();
  CurrentTranslation = 0;
  StartupDefaults = StartupDefaultValues{};
}

std::string LaunchFileFolder() {
  return platform::ProgramPath("RKDFiles");
}
std::string FilterFileFolder() {
  return platform::ProgramPath("TRNFiles");
}
std::string LastTranslationFile() {
  return platform::ProgramPath("Marquill.cfg");
}

std::optional<std::vector<std::string>> Translate_READ_LaunchFile(const std::string& path) {
  std::optional<std::vector<std::string>> lines = platform::ReadTextLines(path);
  if (!lines || lines->size() < 4) return std::nullopt;
  // The reader skips one mark; a second one, there too, is no part of the
  // program's name either.
  std::string& program = lines->front();
  while (program.starts_with(platform::kUtf8Mark)) program.erase(0, platform::kUtf8Mark.size());
  return lines;
}

// Nothing is cleared first, so a second call without ResetCatalogue in between lists the
// translations twice.
bool Translate_LOAD_Catalogue() {
  bool readOne = false;
  for (const std::string& name : ListLaunchFiles()) {
    const std::string path = platform::JoinPath(LaunchFileFolder(), name);
    const std::optional<std::vector<std::string>> lines = Translate_READ_LaunchFile(path);
    if (!lines) continue;
    TranslationRecord record;
    record.Program = (*lines)[0];
    record.Action = (*lines)[1];
    record.Input = (*lines)[2];
    record.Output = (*lines)[3];
    // Exactly four lines leave ConfigFile empty, whereas an empty fifth line gives the filter
    // folder followed by "/".
    if (lines->size() > 4) {
      const std::string& filter = (*lines)[4];
      // A bare name, even an empty one, is meant in the filter folder.
      record.ConfigFile = HoldsSeparator(filter) ? filter : FilterFileFolder() + "/" + filter;
    }
    // Translate_READ_LastTranslation compares this text exactly with the remembered one, so a
    // change in how the path is put together makes the remembered translation unfindable.
    record.LaunchPath = path;
    TranslationCatalogue.push_back(std::move(record));
    readOne = true;
  }
  return readOne;
}

void Translate_SET_StartupDefaults(bool viewOutput, std::string inputFolder,
                                   std::string outputFolder, std::string filterFolder,
                                   std::string baseName) {
  // The braces fill the struct by position. Four of the values are strings, so a swapped pair
  // would still compile.
  StartupDefaults = {viewOutput, std::move(inputFolder), std::move(outputFolder),
                     std::move(filterFolder), std::move(baseName)};
}

std::string Translate_QUERY_Catalogue(std::string_view kind, std::string_view input,
                                      std::string_view output, std::string_view action) {
  std::string list;
  if (kind == "Input") {
    for (const TranslationRecord& record : TranslationCatalogue) list += record.Input + "|";
    return list;
  }
  if (kind == "Output") {
    for (const TranslationRecord& record : TranslationCatalogue) {
      // Two records that share input and output but differ in action put the same output in the
      // list twice.
      if (record.Input == input) list += record.Output + "|";
    }
    return list;
  }
  if (kind == "Action") {
    for (const TranslationRecord& record : TranslationCatalogue) {
      if (record.Input == input && record.Output == output) list += record.Action + "|";
    }
    return list;
  }
  if (kind == "ConfigFile" || kind == "Program") {
    // FindLast serves both kinds, so the filter file and the program come from the same record.
    // Only the program query makes it current, and a failed search leaves the current index as it
    // was.
    const int index = FindLast(input, output, action);
    if (index < 0) return {};
    const TranslationRecord& record = TranslationCatalogue[static_cast<std::size_t>(index)];
    if (kind == "ConfigFile") return record.ConfigFile;
    CurrentTranslation = index;
    return record.Program;
  }
  return {};
}

std::string Translate_GET_DefaultInputFile(std::string_view typeLabel) {
  return DefaultFile(typeLabel, StartupDefaults.InputFolder);
}

std::string Translate_GET_DefaultOutputFile(std::string_view typeLabel) {
  return DefaultFile(typeLabel, StartupDefaults.OutputFolder);
}

std::string Translate_SHOW_FileDialog(std::string_view kind, std::string_view typeLabel,
                                      platform::FileDialog& dialog) {
  const std::string pattern =
      typeLabel == kUserDefinedAscii ? std::string("*.*") : TextEditor_GET_FilterPattern(typeLabel);
  const std::string typeFilter = std::string(typeLabel) + "|" + pattern;
  dialog.Flags = kCatalogueDialogFlags;
  // The caller's dialog object may be used again, and a "txt" left from a user-defined output
  // would otherwise carry over to the next type.
  dialog.DefaultExtension.clear();
  if (kind == "Input") {
    dialog.Title = "Select the Input File:";
    dialog.Filter = typeFilter;
    dialog.InitialFolder = StartupDefaults.InputFolder;
    return platform::ShowOpen(dialog);
  }
  if (kind == "Output") {
    dialog.Title = "Output to File:";
    dialog.Filter = typeFilter;
    dialog.InitialFolder = StartupDefaults.OutputFolder;
    if (typeLabel == kUserDefinedAscii) dialog.DefaultExtension = "txt";
    return platform::ShowSave(dialog);
  }
  if (kind == "ConfigFile") {
    dialog.Title = "Select a Configuration File:";
    dialog.Filter = kFilterFileFilter;
    dialog.InitialFolder = StartupDefaults.FilterFolder;
    return platform::ShowOpen(dialog);
  }
  return {};
}

bool Translate_SAVE_LaunchFile(const std::string& filterFile) {
  TranslationRecord* record = Current();
  if (record == nullptr) return false;
  // The record changes before the write, so it keeps the new filter even when the file can not be
  // written. The path is stored as given; a bare name gets the filter folder in front only at the
  // next load.
  record->ConfigFile = filterFile;
  return WriteOrReport(record->LaunchPath, {record->Program, record->Action, record->Input,
                                            record->Output, record->ConfigFile});
}

std::string Translate_READ_LastTranslation() {
  const std::string file = LastTranslationFile();
  if (!platform::FileExists(file)) return {};
  const std::optional<std::vector<std::string>> lines = platform::ReadTextLines(file);
  if (!lines || lines->empty()) return {};
  const std::string& launchPath = lines->front();
  for (std::size_t i = 0; i < TranslationCatalogue.size(); ++i) {
    const TranslationRecord& record = TranslationCatalogue[i];
    // The first record with this path wins, and the index moves only on a match, so a stale path
    // leaves the current translation alone.
    if (record.LaunchPath == launchPath) {
      CurrentTranslation = static_cast<int>(i);
      return record.Input + "|" + record.Output + "|" + record.Action;
    }
  }
  return {};
}

bool Translate_WRITE_LastTranslation() {
  const TranslationRecord* record = Current();
  // Without a current record the result is false with no message, unlike a failed write, which
  // WriteOrReport tells the user about.
  if (record == nullptr) return false;
  return WriteOrReport(LastTranslationFile(), {record->LaunchPath});
}

}  // namespace marquill
