#pragma once
// GEOCON transformations between NAD 83 realizations: (HARN) and (2007) with
// the NGS program geocon, (2007) and (2011) with geocon11, in batches of 10000
// points, adding the transformation's error estimates to the points'.

#include <string>
#include <vector>

#include "geodesy/tools/tool_run.h"
#include "model/survey_records.h"

namespace marquill {

// The points of one run of the program, and the most a run takes in all.
inline constexpr int kGeoconBatchSize = 10000;
inline constexpr int kGeoconMaximumPoints = 40000;

// Moves latitude, longitude and ellipsoid height of every point of
// ConversionSettings.ConversionPoints by the method named in full ("GEOCON Beta
// NAD 83 (HARN) to NAD 83 (2007) - CONUS") and adds GEOCON's error estimates.
// All or nothing: on False (after a message naming the cause) no point has
// changed.
bool GEOCON_RUN_Transformation(const std::string& method);

// The work files, in the tool folder.  The answer file is not written when the
// name's region or method is unknown (its message and False).
bool GEOCON_WRITE_ConFile(const ToolFrame& frame, const std::string& method);
bool GEOCON_WRITE_BatFile(const ToolFrame& frame);
bool GEOCON_WRITE_InpFile(const ToolFrame& frame, int batch,
                          const std::vector<SurveyPoint>& points);
// Reads "geocon.out" and "qual.out" of a batch into `points`; on False they may
// be half changed, so the caller works on a copy.
bool GEOCON_READ_OutFile(const ToolFrame& frame, int batch, std::vector<SurveyPoint>& points);

// The two input records of a point: "*80*" with the position, "*86*" with the
// ellipsoid height.  Nothing, after its message, when the point cannot be sent.
std::optional<std::pair<std::string, std::string>> GEOCON_FORMAT_Records(const SurveyPoint& point,
                                                                         int ssn);

}  // namespace marquill
