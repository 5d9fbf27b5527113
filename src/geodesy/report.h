#pragma once
// The report of a single-point conversion: the input block, written before any
// coordinate changes, and the whole report (title, input block, output block),
// shown in the results window at the end of the run.  Every line but the first of
// a block is indented by five blanks, and its value starts at the 33rd character
// with tab stops every 8 characters; lines are separated by CR LF, with no line
// end after the last.  Numbers are grouped by thousands with "," in any locale.
//
// All of it describes the first of the working points of ConversionSettings.

#include <string>
#include <string_view>

namespace marquill {

// The results window as the modal-form service knows it, and the field that
// hands it the report.
inline constexpr const char* kCoordinateResultsForm = "frmCoordinateResults";
inline constexpr const char* kCoordinateResultsText = "txtCoordResults";

// Sets ReportText of ConversionSettings to the input block.
void CoordConvert_FORMAT_ReportInput(std::string_view inCS, std::string_view inHDatum,
                                     std::string_view inZone, std::string_view inVDatum);

// Each gives its lines, every one preceded by CR LF.
// The latitude and longitude in both conventions of their axis, in the angle
// format (nothing for a text that names no angle format).
std::string CoordConvert_FORMAT_ReportLatLong(std::string_view angleFormat);
// Orthometric, geoid (when asked) and ellipsoid heights that hold a value.
std::string CoordConvert_FORMAT_ReportHeights(bool computeGeoidHeights);
// Convergence angle (to a tenth of the unit of the format) and scale factor.
std::string CoordConvert_FORMAT_ReportFactors(bool computeConvergence, bool computeScaleFactor,
                                              std::string_view angleFormat);
// Northing and easting, then latitude and longitude in "DDD MM SS.ssss" when asked.
std::string CoordConvert_FORMAT_ReportGrid(bool computeLatLong);

// The whole report under the platform's clock.
std::string CoordConvert_BUILD_Report(bool computeConvergence, bool computeScaleFactor,
                                      bool computeLatLong, bool computeGeoidHeights,
                                      bool computedOrthometricHeight, std::string_view outCS,
                                      std::string_view outHDatum, std::string_view outZone,
                                      std::string_view outVDatum, std::string_view outHUnits);

// Builds the report and shows it in the results window, modally; returns when the
// user has closed the window.
void CoordConvert_SHOW_Report(bool computeConvergence, bool computeScaleFactor, bool computeLatLong,
                              bool computeGeoidHeights, bool computedOrthometricHeight,
                              std::string_view outCS, std::string_view outHDatum,
                              std::string_view outZone, std::string_view outVDatum,
                              std::string_view outHUnits);

}  // namespace marquill
