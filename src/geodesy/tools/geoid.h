#pragma once
// Geoid heights from the NGS geoid models (GEOID99, GEOID03, GEOID06, GEOID09,
// GEOID12A), computed by the NGS program intg in the program folder's
// NGS/GEOID folder, and the NAD 83 ellipsoid height / NAVD 88 orthometric
// height transformations built on them.

#include <string>
#include <vector>

#include "model/survey_records.h"

namespace marquill {

// A model name ("GEOID09") gives every sent point of
// ConversionSettings.ConversionPoints its geoid height; a method name
// ("GEOID09 NAD 83 to NAVD 88") then derives the one height from the other.
// All or nothing: on False (after a message naming the cause) no point has
// changed.
bool Geoid_RUN_Intg(const std::string& name);

// The source datum of the method name (its characters 9 to 15): "NAD 83" sets
// elevation = ellipsoid height - geoid height, "NAVD 88" sets ellipsoid height
// = elevation + geoid height, NoValue where either is missing.  Anything else:
// the "Aborting Datum Transformation" message and False, nothing changed.
bool Geoid_CONVERT_Heights(const std::string& method);
bool Geoid_CONVERT_Heights(const std::string& method, std::vector<SurveyPoint>& points);

// The answer-file code of a model ("GEOID09" gives "7"); empty when unknown.
std::string Geoid_GET_ModelCode(const std::string& model);

bool Geoid_WRITE_ConFile(const std::string& toolFolder, const std::string& model);
bool Geoid_WRITE_BatFile(const std::string& toolFolder);
bool Geoid_WRITE_InpFile(const std::string& toolFolder, const std::vector<SurveyPoint>& points);
bool Geoid_READ_OutFile(const std::string& toolFolder, const std::string& model,
                        std::vector<SurveyPoint>& points);

}  // namespace marquill
