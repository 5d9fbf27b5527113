#pragma once
// VERTCON: orthometric height shifts between NGVD 29 and NAVD 88, computed by
// the NGS program vertcon in the program folder's NGS/VERTCON folder.

#include <vector>

#include "geodesy/tools/tool_run.h"
#include "model/survey_records.h"

namespace marquill {

// Shifts the elevation of every point of ConversionSettings.ConversionPoints
// that has coordinates and an elevation: NGVD 29 to NAVD 88 adds the shift,
// NAVD 88 to NGVD 29 subtracts it.  All or nothing: on False (after a message
// naming the cause) no point has changed.
bool Vertcon_RUN_Transformation(bool ngvd29ToNavd88);

// The work files, in the tool folder.
bool Vertcon_WRITE_ConFile(const ToolFrame& frame);
bool Vertcon_WRITE_BatFile(const ToolFrame& frame);
bool Vertcon_WRITE_InpFile(const ToolFrame& frame, const std::vector<SurveyPoint>& points);
// Reads "vertcon.out" into `points`; on False they may be half changed, so the
// caller works on a copy.
bool Vertcon_READ_OutFile(const ToolFrame& frame, bool ngvd29ToNavd88,
                          std::vector<SurveyPoint>& points);

}  // namespace marquill
