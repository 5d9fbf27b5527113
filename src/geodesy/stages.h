#pragma once
// The two plane-coordinate stages of the conversion pipeline, over the working
// points of ConversionSettings: plane coordinates of a zone to latitude and
// longitude, and latitude and longitude to the plane coordinates of a zone, each
// with the point's convergence angle and grid scale factor.
//
// Both open with the zone lookup and stop with False after a message when the
// zone cannot be used; then every point that has both coordinates is converted in
// order.  A point the stage cannot convert (direction letters that do not convert,
// a position the projection cannot take, a result that is not a finite number)
// stops the stage with a message naming it, the points before it converted and
// it left as it was.

#include <string_view>

namespace marquill {

class CoordinateSystemFiles;

// Projects every point with a latitude and a longitude into the zone of
// `outCS`/`outZone` (ellipsoid of `outHDatum` unless the zone names its own); the
// northing, easting and their error estimates end in `outHUnits`, a length unit
// name or code, which is refused when it is none.
bool CoordConvert_CONVERT_GeographicToGrid(std::string_view outCS, std::string_view outZone,
                                           std::string_view outHDatum, std::string_view outHUnits);
// The same with the zone looked up in the files as this conversion has read them.
bool CoordConvert_CONVERT_GeographicToGrid(CoordinateSystemFiles& files, std::string_view outCS,
                                           std::string_view outZone, std::string_view outHDatum,
                                           std::string_view outHUnits);

// Turns every point with a northing and an easting, in its own horizontal units,
// into latitude and longitude (north-positive, west-positive, letters "N" and
// "W"); the northing, easting and their error estimates are left in the family's
// working unit, which becomes the point's horizontal units.  A point to convert
// whose horizontal units are no length unit (or none) refuses the stage before
// the zone is read and any point changes.
bool CoordConvert_CONVERT_GridToGeographic(std::string_view inCS, std::string_view inZone,
                                           std::string_view inHDatum);
bool CoordConvert_CONVERT_GridToGeographic(CoordinateSystemFiles& files, std::string_view inCS,
                                           std::string_view inZone, std::string_view inHDatum);

}  // namespace marquill
