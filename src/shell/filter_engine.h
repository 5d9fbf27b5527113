#pragma once
// The translation/filter engine: rewrites a file of tagged records (TAG:value, one
// a line) by the commands of a .TRN file.  A command deletes records, renames
// tags, replaces whole values or their leading part, puts several records in the
// place of one, or does arithmetic on numbers, angles, bearings, seconds of arc
// and the number at the end of point names.
//
// .TRN file: one command a non-blank line, upper-cased before it is read, so
// commands ignore letter case; there are no comments.  Three forms:
//   TAG:[value]                        delete (the record's value begins with value)
//   TAG:[value ]TAG2:value2 [TAG3:...] replace by one or more records
//   TAG:{+|-|*|/}number                arithmetic on the record's value
// Every record of the output is upper case and trimmed; records whose value is
// empty are dropped.  The engine works on text only, never on the translation
// buffer.

#include <string>
#include <string_view>
#include <vector>

#include "model/survey_records.h"

namespace marquill {

struct FilterCommand {
  std::string FindTag;       // before the first colon, as written (may be empty)
  std::string FindValue;     // what a record's value must begin with; empty = any
  std::string Replacement;   // records joined by CR LF; empty = none
  std::string Operator;      // "+", "-", "*" or "/" of an arithmetic command
  std::string TagClass;      // "Bearing", "PointID", "Angle", "Seconds" or "Math"
  double Operand = NoValue;  // until an arithmetic command sets it
};

// The last run's commands.
extern std::vector<FilterCommand> FilterCommands;
// True once a command line was read from the .TRN file.
extern bool FilterCommandsPresent;

// Everything back to its start-up state; for tests.
void ResetFilterEngine();

// Reads the input, then the .TRN file, applies every command in file order to
// each record in turn, and writes the output.  False when either file is missing
// or cannot be read, when a command line is invalid, when an arithmetic command
// meets a value that is not a number, and when the output cannot be written;
// every such failure has been reported, and the output is then not written.  The
// messages come in command order, as if each command had gone through the whole
// file before the next: a command that ends the run on a later record silences
// the commands after it even where they met earlier records.
bool SearchReplace_RUN_Filter(const std::string& input, const std::string& output,
                              const std::string& trnFile);

// Every command line of the file into FilterCommands; false (reported) at the
// first invalid line, whose followers are not read.
bool SearchReplace_READ_TRNFile(const std::string& path);

// One upper-cased, right-trimmed command line into `command`; false (reported)
// when it is not a valid command.  A division by zero is refused here.
bool SearchReplace_PARSE_Command(std::string_view line, FilterCommand& command);

// The class of a find tag by its first two characters; empty when arithmetic is
// not done on it.
std::string SearchReplace_GET_TagClass(std::string_view findTag);

// The value `op` operand as the tag class reads both.  An empty value and
// "-99999" come back unchanged, as does a value whose result would not be a finite
// number.
std::string SearchReplace_APPLY_Math(std::string_view value, double operand,
                                     std::string_view tagClass, std::string_view op);

}  // namespace marquill
