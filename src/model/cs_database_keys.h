#pragma once
// The key names of the coordinate-system database (zones.ini, datums.ini,
// ellipsoids.ini) that the conversion reads as well as the editors that write
// them, and the six projection names a zone may hold.  They live once, here, so
// that a key the zone editor saves is the key the grid stages read.

namespace marquill {

// zones.ini, in the order a save writes the common ones.
inline constexpr const char* kZoneKeyFullName = "Full Name";
inline constexpr const char* kZoneKeyHorizontalDatum = "Horizontal Datum";
inline constexpr const char* kZoneKeyComputationalEllipsoid = "Computational Ellipsoid";
inline constexpr const char* kZoneKeyVerticalDatum = "Vertical Datum";
inline constexpr const char* kZoneKeyProjection = "Projection";
inline constexpr const char* kZoneKeyShowIn = "Show In";
inline constexpr const char* kZoneKeyShowOut = "Show Out";
inline constexpr const char* kZoneKeyCentralLatitude = "Central Latitude";
inline constexpr const char* kZoneKeyCentralLongitude = "Central Longitude";
inline constexpr const char* kZoneKeyFalseNorthing = "False Northing";
inline constexpr const char* kZoneKeyFalseEasting = "False Easting";
inline constexpr const char* kZoneKeyScaleFactor = "Scale Factor";
inline constexpr const char* kZoneKeyNorthernParallel = "Northern Parallel";
inline constexpr const char* kZoneKeySouthernParallel = "Southern Parallel";
inline constexpr const char* kZoneKeyAzimuth = "Azimuth";
inline constexpr const char* kZoneKeyPositiveLatitudeDirection = "Positive Latitude Direction";
inline constexpr const char* kZoneKeyPositiveLongitudeDirection = "Positive Longitude Direction";
inline constexpr const char* kZoneKeyLinearUnits = "Linear Units";

// The six projections, in the order the zone editor lists them.
inline constexpr const char* kProjectionTransverseMercator = "Transverse Mercator";
inline constexpr const char* kProjectionLambertOneParallel =
    "Lambert Conformal Conic - One Parallel";
inline constexpr const char* kProjectionLambertTwoParallels =
    "Lambert Conformal Conic - Two Parallels";
inline constexpr const char* kProjectionObliqueMercatorHotine = "Oblique Mercator - Hotine";
inline constexpr const char* kProjectionTransverseMercatorNad27 =
    "Transverse Mercator - NAD 27 Equations";
inline constexpr const char* kProjectionLambertNad27 = "Lambert Conformal Conic - NAD 27 Equations";
inline constexpr const char* kZoneProjections[] = {
    kProjectionTransverseMercator,      kProjectionLambertOneParallel,
    kProjectionLambertTwoParallels,     kProjectionObliqueMercatorHotine,
    kProjectionTransverseMercatorNad27, kProjectionLambertNad27};

// datums.ini: the ellipsoid of a horizontal or three-dimensional datum.
inline constexpr const char* kDatumKeyEllipsoid = "Ellipsoid";

// ellipsoids.ini: the two parameters the projections take.
inline constexpr const char* kEllipsoidKeySemimajorAxis = "Semimajor Axis";  // meters
inline constexpr const char* kEllipsoidKeyEccentricity = "Eccentricity";     // first eccentricity

}  // namespace marquill
