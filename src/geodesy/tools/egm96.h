#pragma once
// Geoid heights from the EGM96 model, computed by the NGA program F477 in the
// program folder's NGA/EGM96 folder.  Its input carries no names: output lines
// pair with the sent points by position and are checked by coordinates.

#include <vector>

#include "geodesy/tools/tool_run.h"
#include "model/survey_records.h"

namespace marquill {

// Gives every point of ConversionSettings.ConversionPoints that has coordinates
// its EGM96 geoid height (in its vertical units) and the model "EGM96".  All or
// nothing: on False (after a message naming the cause) no point has changed.
bool EGM96_RUN_GeoidHeights();

bool EGM96_WRITE_InputFile(const ToolFrame& frame, const std::vector<SurveyPoint>& points);
// Reads "OUTF477.DAT" into `points`; on False they may be half changed, so the
// caller works on a copy.
bool EGM96_READ_OutputFile(const ToolFrame& frame, std::vector<SurveyPoint>& points);

}  // namespace marquill
