#pragma once
// The one translation buffer of the program: readers fill the input side, a
// translation hands it to the output side, writers read the output side.

#include <string>
#include <vector>

#include "model/survey_records.h"

namespace marquill {

// True while the current main-window translation is a multi-point conversion; the
// tagged-record writers then obey the output flags of the conversion settings.
extern bool ReprojectionFlag;
extern FileHeader InputHeader;
extern FileHeader OutputHeader;
extern std::vector<ChainRecord> InputChains;
extern std::vector<ChainRecord> OutputChains;
extern std::vector<SurveyPoint> InputPoints;
extern std::vector<SurveyPoint> OutputPoints;
// The program's command line split on "|".
extern std::vector<std::string> CommandLineFields;

// Empties every text of InputHeader, InputPoints and InputChains: what a
// translation does before it calls a reader.
void ClearInputSide();

// The output side takes over the input side: OutputHeader becomes a copy of
// InputHeader (which writers and conversions still read), and OutputPoints and
// OutputChains take InputPoints and InputChains over whole, leaving them empty.
// Nothing reads the input lists after this, and a survey of a few million points
// has no room for them twice.
void MoveInputToOutput();

// Everything back to its start-up state; for tests.
void ResetTranslationBuffer();

}  // namespace marquill
