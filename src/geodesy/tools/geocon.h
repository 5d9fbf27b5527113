#pragma once
// GEOCON transformations between NAD 83 realizations: (HARN) and (2007) with
// the NGS program geocon, (2007) and (2011) with geocon11, in batches of 10000
// points, adding the transformation's error estimates to the points'.

#include <string>

namespace marquill {

// Moves latitude, longitude and ellipsoid height of every point of
// ConversionSettings.ConversionPoints by the method named in full ("GEOCON Beta
// NAD 83 (HARN) to NAD 83 (2007) - CONUS").  All or nothing: on False (after a
// message naming the cause) no point has changed.
bool GEOCON_RUN_Transformation(const std::string& method);

}  // namespace marquill
