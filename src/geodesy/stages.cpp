/*
 * Converts the working points of ConversionSettings in place between geographic coordinates and
 * the plane grid of one zone. Each direction checks the units, has CoordConvert_READ_Zone fill the
 * zone definition, then takes the points one by one: bring the input to the projection's
 * conventions, call Forward or Inverse, check the result and only then write the point. The
 * projections keep their constants in their own modules and no INIT is called here, so these must
 * be in place when the zone has been read. The first point that fails ends the run with a message
 * and false, and the points before it stay converted.
 */
#include "geodesy/stages.h"

#include <cmath>
#include <string>

#include "geodesy/projections/alaska_nad27.h"
#include "geodesy/projections/lcc_nad27.h"
#include "geodesy/projections/lcc_one_parallel.h"
#include "geodesy/projections/lcc_two_parallels.h"
#include "geodesy/projections/omerc_hotine.h"
#include "geodesy/projections/tmerc.h"
#include "geodesy/projections/tmerc_nad27.h"
#include "geodesy/zone_lookup.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "platform/messages.h"

namespace marquill {

namespace {

constexpr const char* kStageTitle = "Coordinate Conversion Error";

// Shows the message and nothing more; the caller still has to return false. The text passed in
// continues a sentence that begins with the point's name.
void RefusePoint(const SurveyPoint& point, const std::string& why) {
  platform::MsgBox("The point '" + point.Name + "' " + why, platform::Buttons::OK,
                   platform::Icon::Exclamation, kStageTitle);
}

// What one projection call gives back: first and second are northing and easting after Forward,
// latitude and longitude after Inverse. All four start as NoValue, so a result that was not filled
// in fails Usable.
struct Four {
  double first = NoValue;
  double second = NoValue;
  double convergence = NoValue;
  double scaleFactor = NoValue;

  // A result the family could not give (NoValue), or one that would write "inf"
  // or "nan" into a file as if it were a coordinate.
  bool Usable() const {
    return !IsNoValue(first) && !IsNoValue(second) && std::isfinite(first) &&
           std::isfinite(second) && std::isfinite(convergence) && std::isfinite(scaleFactor);
  }
};

// Takes radians with latitude positive north and longitude positive west, and answers in the
// zone's working unit. The switch has no default: a family without a case leaves NoValue in the
// result, which the caller refuses.
Four Forward(const ZoneDefinition& z, double latitude, double longitude) {
  Four r;
  switch (z.Family) {
    case ProjectionFamily::TransverseMercator:
      NAD83TMercator_CONVERT_ToGrid(latitude, longitude, r.first, r.second, r.convergence,
                                    r.scaleFactor);
      break;
    case ProjectionFamily::LambertOneParallel:
      LambertNI_CONVERT_ToGrid(latitude, longitude, r.first, r.second, r.convergence,
                               r.scaleFactor);
      break;
    case ProjectionFamily::LambertTwoParallels:
      NAD83Lambert_CONVERT_ToGrid(latitude, longitude, r.first, r.second, r.convergence,
                                  r.scaleFactor);
      break;
    case ProjectionFamily::ObliqueMercatorHotine:
      NAD83OMercator_CONVERT_ToGrid(latitude, longitude, r.first, r.second, r.convergence,
                                    r.scaleFactor);
      break;
    case ProjectionFamily::TransverseMercatorNad27:
      // The Alaska zones share this family value but use equations of their own, which take the
      // zone's false easting and centre with every call.
      if (z.Alaska) {
        NAD27AK2to9_CONVERT_ToGrid(latitude, longitude, z.FalseEasting, z.CentralLatitude,
                                   z.CentralLongitude, r.first, r.second, r.convergence,
                                   r.scaleFactor);
      } else {
        NAD27TMercator_CONVERT_ToGrid(latitude, longitude, r.first, r.second, r.convergence,
                                      r.scaleFactor);
      }
      break;
    case ProjectionFamily::LambertNad27:
      NAD27Lambert_CONVERT_ToGrid(latitude, longitude, r.first, r.second, r.convergence,
                                  r.scaleFactor);
      break;
  }
  return r;
}

// The counterpart of Forward. Northing and easting must already be in the zone's working unit, and
// the angles come back in radians, positive north and west. A family added to one switch needs its
// case in the other, or that direction refuses its points.
Four Inverse(const ZoneDefinition& z, double northing, double easting) {
  Four r;
  switch (z.Family) {
    case ProjectionFamily::TransverseMercator:
      NAD83TMercator_CONVERT_ToGeographic(northing, easting, r.first, r.second, r.convergence,
                                          r.scaleFactor);
      break;
    case ProjectionFamily::LambertOneParallel:
      LambertNI_CONVERT_ToGeographic(northing, easting, r.first, r.second, r.convergence,
                                     r.scaleFactor);
      break;
    case ProjectionFamily::LambertTwoParallels:
      NAD83Lambert_CONVERT_ToGeographic(northing, easting, r.first, r.second, r.convergence,
                                        r.scaleFactor);
      break;
    case ProjectionFamily::ObliqueMercatorHotine:
      NAD83OMercator_CONVERT_ToGeographic(northing, easting, r.first, r.second, r.convergence,
                                          r.scaleFactor);
      break;
    case ProjectionFamily::TransverseMercatorNad27:
      // The same choice as in Forward; both directions have to use the same equations for a point
      // to return to where it started.
      if (z.Alaska) {
        NAD27AK2to9_CONVERT_ToGeographic(northing, easting, z.FalseEasting, z.CentralLatitude,
                                         z.CentralLongitude, r.first, r.second, r.convergence,
                                         r.scaleFactor);
      } else {
        NAD27TMercator_CONVERT_ToGeographic(northing, easting, r.first, r.second, r.convergence,
                                            r.scaleFactor);
      }
      break;
    case ProjectionFamily::LambertNad27:
      NAD27Lambert_CONVERT_ToGeographic(northing, easting, r.first, r.second, r.convergence,
                                        r.scaleFactor);
      break;
  }
  return r;
}

// An error estimate in another unit, computed in double and kept in single
// precision; NoValue stays NoValue.
float ConvertError(float error, const LengthConversion& conversion) {
  // Tested before converting, since a scaled NoValue would no longer be recognised and would pass
  // for a real estimate.
  if (IsNoValue(error)) return error;
  return static_cast<float>(conversion(static_cast<double>(error)));
}

// The texts every converted point gets are given only to the points that do not
// have them yet: a run over a million points mostly finds them there already.
void SetText(PointText& text, std::string_view value) {
  if (text != value) text = value;
}

}  // namespace

// Opens a set of zone files for this one call. A caller that already holds one uses the overload
// below.
bool CoordConvert_CONVERT_GeographicToGrid(std::string_view outCS, std::string_view outZone,
                                           std::string_view outHDatum, std::string_view outHUnits) {
  CoordinateSystemFiles files;
  return CoordConvert_CONVERT_GeographicToGrid(files, outCS, outZone, outHDatum, outHUnits);
}

bool CoordConvert_CONVERT_GeographicToGrid(CoordinateSystemFiles& files, std::string_view outCS,
                                           std::string_view outZone, std::string_view outHDatum,
                                           std::string_view outHUnits) {
  // Every northing would come back as NoValue in units the conversion does not know.
  if (!Distances_IS_Unit(outHUnits)) {
    platform::MsgBox(
        "Unknown horizontal units '" + std::string(outHUnits) + "'.  Can not convert coordinates.",
        platform::Buttons::OK, platform::Icon::Exclamation, kStageTitle);
    return false;
  }
  ZoneDefinition zone;
  // No point has been changed yet, so a zone that can't be read leaves the whole run as it was.
  if (!CoordConvert_READ_Zone(files, outCS, outZone, outHDatum, zone)) return false;

  const UnitName outUnits(outHUnits);
  // Every projected value is in the zone's unit, so one conversion serves all points. The error
  // estimates come in each point's own units, so theirs is looked up inside the loop.
  const LengthConversion toOutUnits(zone.WorkingUnit, outHUnits);
  LengthConversionTo errorsToOutUnits(outHUnits);
  for (SurveyPoint& point : ConversionSettings.ConversionPoints) {
    // A point without a position is left untouched and is not an error: a run made up of such
    // points still returns true.
    if (IsNoValue(point.Latitude) || IsNoValue(point.Longitude)) continue;
    const double latitude = Angles_CONVERT_Direction(point.Latitude, point.LatitudeDirection, "N");
    const double longitude =
        Angles_CONVERT_Direction(point.Longitude, point.LongitudeDirection, "W");
    if (IsNoValue(latitude) || IsNoValue(longitude)) {
      RefusePoint(point, "has the directions '" + point.LatitudeDirection + "' and '" +
                             point.LongitudeDirection + "', which can not be converted.");
      return false;
    }
    const Four grid = Forward(zone, latitude, longitude);
    const double northing = toOutUnits(grid.first);
    const double easting = toOutUnits(grid.second);
    // The projection's own numbers are tested for NoValue, because after the change of unit it
    // could not be told apart. The converted values are tested again since a finite number can
    // still overflow when it is scaled.
    if (!grid.Usable() || !std::isfinite(northing) || !std::isfinite(easting)) {
      RefusePoint(point, "can not be projected into the zone '" + zone.SectionName + "'.");
      return false;
    }
    // Writing starts after the last check, so a refused point keeps its old values. The angles and
    // their letters change together: 100 with the letter W after an input in E would otherwise be
    // read with the wrong sign by the next conversion.
    point.Latitude = latitude;
    point.Longitude = longitude;
    SetText(point.LatitudeDirection, "N");
    SetText(point.LongitudeDirection, "W");
    point.ConvergenceAngle = grid.convergence;
    point.ScaleFactor = grid.scaleFactor;
    // This flag makes the report print the grid layout for the point.
    point.IsGeographic = false;
    point.Northing = northing;
    point.Easting = easting;
    // A point held in an angle format keeps its north and east estimates in its
    // vertical units, the one length it has.
    const UnitName& errorUnits =
        Distances_IS_Unit(point.HorizontalUnits) ? point.HorizontalUnits : point.VerticalUnits;
    const LengthConversion& errorConversion = errorsToOutUnits.From(errorUnits);
    point.NorthingError = ConvertError(point.NorthingError, errorConversion);
    point.EastingError = ConvertError(point.EastingError, errorConversion);
    // Written after the error conversion, which reads the old units. Set earlier, an error of 1 in
    // meters would be taken as already in the output unit and stay 1 under a label of feet.
    point.HorizontalUnits = outUnits;
  }
  return true;
}

bool CoordConvert_CONVERT_GridToGeographic(std::string_view inCS, std::string_view inZone,
                                           std::string_view inHDatum) {
  CoordinateSystemFiles files;
  return CoordConvert_CONVERT_GridToGeographic(files, inCS, inZone, inHDatum);
}

bool CoordConvert_CONVERT_GridToGeographic(CoordinateSystemFiles& files, std::string_view inCS,
                                           std::string_view inZone, std::string_view inHDatum) {
  // Plane coordinates without a length unit would be taken as already in the
  // working unit and land somewhere else without a word; the conversion is
  // refused as the conversion dialog refuses input without units.
  // Each point's units are looked at only when they are not the last point's.
  UnitName lastUnits;
  // Worked out for the starting name too, so a first point whose units equal it is judged
  // correctly although the test in the loop finds no change.
  bool lastIsUnit = Distances_IS_Unit(lastUnits);
  for (const SurveyPoint& point : ConversionSettings.ConversionPoints) {
    if (point.HorizontalUnits != lastUnits) {
      lastUnits = point.HorizontalUnits;
      lastIsUnit = Distances_IS_Unit(lastUnits);
    }
    // A point lacking a northing or easting may have no units, as the conversion below passes over
    // it. The check covers the whole list before anything is converted, so a refusal here changes
    // no point.
    if (!IsNoValue(point.Northing) && !IsNoValue(point.Easting) && !lastIsUnit) {
      platform::MsgBox("You must specify the input Horizontal Units.", platform::Buttons::OK,
                       platform::Icon::Exclamation, "Horizontal Units Required");
      return false;
    }
  }
  ZoneDefinition zone;
  if (!CoordConvert_READ_Zone(files, inCS, inZone, inHDatum, zone)) return false;

  const UnitName workingUnit(zone.WorkingUnit);
  // Points may come in different units, so each one's conversion is looked up from its own name.
  LengthConversionTo toWorkingUnit(zone.WorkingUnit);
  for (SurveyPoint& point : ConversionSettings.ConversionPoints) {
    if (IsNoValue(point.Northing) || IsNoValue(point.Easting)) continue;
    const LengthConversion& conversion = toWorkingUnit.From(point.HorizontalUnits);
    const double northing = conversion(point.Northing);
    const double easting = conversion(point.Easting);
    const Four geographic = Inverse(zone, northing, easting);
    // Northing and easting are tested besides the result because they are stored in the point as
    // well.
    if (!geographic.Usable() || !std::isfinite(northing) || !std::isfinite(easting)) {
      RefusePoint(point, "can not be converted from the zone '" + zone.SectionName + "'.");
      return false;
    }
    // The plane coordinates are kept, now in the working unit, along with their errors and the
    // unit's name. HorizontalUnits thus names a length although the point becomes geographic.
    point.Northing = northing;
    point.Easting = easting;
    point.NorthingError = ConvertError(point.NorthingError, conversion);
    point.EastingError = ConvertError(point.EastingError, conversion);
    point.HorizontalUnits = workingUnit;
    point.Latitude = geographic.first;
    point.Longitude = geographic.second;
    // Convergence and scale factor belong to the zone the point came from, at the position just
    // computed.
    point.ConvergenceAngle = geographic.convergence;
    point.ScaleFactor = geographic.scaleFactor;
    point.IsGeographic = true;
    SetText(point.LatitudeDirection, "N");
    SetText(point.LongitudeDirection, "W");
  }
  return true;
}

}  // namespace marquill
