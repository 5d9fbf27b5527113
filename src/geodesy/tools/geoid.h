#pragma once
// Geoid heights from the NGS geoid models (GEOID99, GEOID03, GEOID06, GEOID09,
// GEOID12A), computed by the NGS program intg in the program folder's
// NGS/GEOID folder, and the NAD 83 ellipsoid height / NAVD 88 orthometric
// height transformations built on them.

#include <string>
#include <vector>

#include "geodesy/tools/tool_run.h"
#include "model/survey_records.h"

namespace marquill {

// A model name ("GEOID09") gives every sent point of
// ConversionSettings.ConversionPoints its geoid height; a method name
// ("GEOID09 NAD 83 to NAVD 88") then derives the one height from the other.
// All or nothing: on False (after a message naming the cause) no point has
// changed.
bool Geoid_RUN_Intg(const std::string& name);

// The source datum of the method name (the seven characters after the model
// and its blank, characters 9 to 15 after "GEOID09"): "NAD 83" sets
// elevation = ellipsoid height - geoid height, "NAVD 88" sets ellipsoid height
// = elevation + geoid height, NoValue where either is missing.  Anything else:
// the "Aborting Datum Transformation" message and False, nothing changed.
bool Geoid_CONVERT_Heights(const std::string& method);
bool Geoid_CONVERT_Heights(const std::string& method, std::vector<SurveyPoint>& points);

// The answer-file code of a model ("GEOID09" gives "7"); empty when unknown.
std::string Geoid_GET_ModelCode(const std::string& model);

// The work files, in the tool folder.  The answer file of an unknown model is
// not written: its message and False.
bool Geoid_WRITE_ConFile(const ToolFrame& frame, const std::string& model);
bool Geoid_WRITE_BatFile(const ToolFrame& frame);
bool Geoid_WRITE_InpFile(const ToolFrame& frame, const std::vector<SurveyPoint>& points);
// Reads "geoid.out" into `points`; on False they may be half changed, so the
// caller works on a copy.
bool Geoid_READ_OutFile(const ToolFrame& frame, const std::string& model,
                        std::vector<SurveyPoint>& points);

}  // namespace marquill
