#pragma once
// The translation catalogue: the translations that the launch files of the
// program folder's RKDFiles folder describe, one a file, with the questions the
// main window asks of them; the translation last used (Marquill.cfg); the start-up
// values of the command line; default file names and the file dialogs for input,
// output and filter files.
//
// A launch file ("*.rkd", any letter case) holds five lines: the Program value,
// the action, the input type and the output type labels, and optionally the
// filter (.TRN) file, a path or a bare name meant in the TRNFiles folder.  Lines
// are taken exactly as written, and every comparison is exact.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_dialogs.h"

namespace marquill {

struct TranslationRecord {
  std::string Input;       // input type label, line 3
  std::string Action;      // line 2
  std::string Output;      // output type label, line 4
  std::string Program;     // line 1: what the dispatch runs
  std::string ConfigFile;  // line 5 as a full path; empty without a fifth line
  std::string LaunchPath;  // the launch file it came from
};

struct StartupDefaultValues {
  bool ViewOutput = false;   // open every written output file in a viewer
  std::string InputFolder;   // default input names and the input dialog's folder
  std::string OutputFolder;  // the same for output files
  std::string FilterFolder;  // first folder of the filter file dialog
  std::string BaseName;      // file name without extension of the default names
};

// The launch-file translations in file-name order (letter case ignored).
extern std::vector<TranslationRecord> TranslationCatalogue;
// Index of the current translation in TranslationCatalogue.
extern int CurrentTranslation;
extern StartupDefaultValues StartupDefaults;

// Everything back to its start-up state; for tests.
void ResetCatalogue();

// The folder of the launch files and of the filter files, and the file that
// remembers the last translation, all in the program folder.
std::string LaunchFileFolder();
std::string FilterFileFolder();
std::string LastTranslationFile();

// A launch file's lines as written, without the mark a text editor may put
// before the first when it saves as UTF-8; nothing when the file cannot be read
// or has fewer than four lines.  The window's catalogue and the command line's
// batch both read launch files through it.
std::optional<std::vector<std::string>> Translate_READ_LaunchFile(const std::string& path);

// Reads every launch file into the catalogue, adding to what is there.  A file
// of fewer than four lines, or one that cannot be read, is skipped.  True when at
// least one translation was read.
bool Translate_LOAD_Catalogue();

void Translate_SET_StartupDefaults(bool viewOutput, std::string inputFolder,
                                   std::string outputFolder, std::string filterFolder,
                                   std::string baseName);

// By kind, over the records from the first on:
//   "Input"      every Input, each followed by "|" (duplicates included);
//   "Output"     the Output of each record with that input, each followed by "|";
//   "Action"     the Action of each record with that input and output, the same;
//   "ConfigFile" the ConfigFile of the last record with the three labels;
//   "Program"    the Program of that record, which becomes CurrentTranslation;
//   anything else, and no matching record, "".
std::string Translate_QUERY_Catalogue(std::string_view kind, std::string_view input,
                                      std::string_view output, std::string_view action);

// The folder (input or output), the base name and the extension of the type
// label (".CTL" of "(*.CTL)") joined without a separator, when a visible file of
// that path exists; else the folder alone.
std::string Translate_GET_DefaultInputFile(std::string_view typeLabel);
std::string Translate_GET_DefaultOutputFile(std::string_view typeLabel);

// Sets up the window's dialog for "Input", "Output" or "ConfigFile" and shows it:
// the chosen path, or "" on cancel and for any other kind.
std::string Translate_SHOW_FileDialog(std::string_view kind, std::string_view typeLabel,
                                      platform::FileDialog& dialog);

// Makes the path the current translation's filter file and rewrites its launch
// file with five lines.  False (reported, naming the file) when it cannot be
// written, and without a current translation.
bool Translate_SAVE_LaunchFile(const std::string& filterFile);

// "input|output|action" of the translation that Marquill.cfg names, which
// becomes CurrentTranslation; "" when the file is missing or empty or names no
// translation of the catalogue.
std::string Translate_READ_LastTranslation();

// Writes the current translation's launch path to Marquill.cfg.  With an empty
// catalogue nothing is written.  False (reported) when it cannot be written.
bool Translate_WRITE_LastTranslation();

}  // namespace marquill
