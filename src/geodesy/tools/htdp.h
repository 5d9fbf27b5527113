#pragma once
// HTDP transformations from NAD 83 (2007/2011/CORS) at one reference date to
// WGS 84 (G1674) at another, with the NGS program htdp; the dates come from the
// modal form frmHTDPDates.

#include <string>

namespace marquill {

// Asks for the two reference dates and moves latitude, longitude and ellipsoid
// height of every point of ConversionSettings.ConversionPoints.  All or
// nothing: on False (after a message naming the cause) no point has changed.
bool HTDP_RUN_Transformation(const std::string& method);

}  // namespace marquill
