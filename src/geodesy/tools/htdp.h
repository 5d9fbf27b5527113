#pragma once
// HTDP transformations from NAD 83 (2007/2011/CORS) at one reference date to
// WGS 84 (G1674) at another, with the NGS program htdp; the dates come from the
// modal form frmHTDPDates.

#include <string>
#include <vector>

#include "geodesy/tools/tool_run.h"
#include "model/survey_records.h"

namespace marquill {

// The name the date form is opened by, and the fields of its answer: the two
// reference dates as HTDP takes them, "m,d,yyyy".
inline constexpr const char* kHTDPDatesForm = "frmHTDPDates";
inline constexpr const char* kHTDPDateInField = "DateIn";
inline constexpr const char* kHTDPDateOutField = "DateOut";

// "m,d,yyyy": month and day without leading zeros, the year in four digits.
std::string HTDP_FORMAT_Date(int year, int month, int day);

// Asks for the two reference dates and moves latitude, longitude and ellipsoid
// height of every point of ConversionSettings.ConversionPoints.  All or
// nothing: on False (after a message naming the cause) no point has changed.
bool HTDP_RUN_Transformation(const std::string& method);

void HTDP_DELETE_WorkFiles(const ToolFrame& frame);
bool HTDP_WRITE_ConFile(const ToolFrame& frame, const std::string& dateIn,
                        const std::string& dateOut);
bool HTDP_WRITE_InpFile(const ToolFrame& frame, const std::vector<SurveyPoint>& points);
bool HTDP_WRITE_BatFile(const ToolFrame& frame);
// Reads "htdp.out" into `points`, all of them or, on False, none.
bool HTDP_READ_OutFile(const ToolFrame& frame, std::vector<SurveyPoint>& points);

}  // namespace marquill
