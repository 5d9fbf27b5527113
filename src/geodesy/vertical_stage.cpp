#include "geodesy/vertical_stage.h"

#include <string>

#include "geodesy/datum_selection.h"
#include "geodesy/tools/egm96.h"
#include "geodesy/tools/geoid.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "platform/messages.h"

namespace marquill {

namespace {

constexpr const char* kGeoidIntgModels[] = {"GEOID99", "GEOID03", "GEOID06", "GEOID09", "GEOID12A"};

bool ComputeGeoidHeights(std::string_view model) {
  for (const char* known : kGeoidIntgModels) {
    if (model == known) return Geoid_RUN_Intg(std::string(model));
  }
  if (model == "EGM96") return EGM96_RUN_GeoidHeights();
  platform::MsgBox(
      "Unknown Geoid Model '" + std::string(model) + "'.  Can not compute geoid heights.",
      platform::Buttons::OK, platform::Icon::Exclamation, "Geoid Error");
  return false;
}

// An error estimate, computed in double and kept in single precision.
float ConvertedError(float error, const LengthConversion& conversion) {
  if (IsNoValue(error)) return error;
  return static_cast<float>(conversion(static_cast<double>(error)));
}

}  // namespace

bool CoordConvert_CONVERT_Heights(std::string_view inVDatum, std::string_view outVDatum,
                                  std::string_view /*inVUnits*/, std::string_view outVUnits,
                                  bool computeGeoidHeights, std::string_view geoidModel) {
  if (outVDatum != inVDatum && !CoordConvert_RUN_VerticalTransformation(inVDatum, outVDatum)) {
    return false;
  }
  if (computeGeoidHeights && !ComputeGeoidHeights(geoidModel)) return false;

  // Units the conversion does not know would turn every height into NoValue.
  if (!Distances_IS_Unit(outVUnits)) return true;
  const UnitName outUnits(outVUnits);
  LengthConversionTo toOutUnits(outVUnits);
  UnitName lastHorizontalUnits;
  bool lastIsLength = Distances_IS_Unit(lastHorizontalUnits);
  for (SurveyPoint& point : ConversionSettings.ConversionPoints) {
    // Each point from its own units, which may differ from its neighbours'.
    const LengthConversion& conversion = toOutUnits.From(point.VerticalUnits);
    point.Elevation = conversion(point.Elevation);
    point.HeightError = ConvertedError(point.HeightError, conversion);
    // A point held in an angle format keeps its north and east estimates in its
    // vertical units too, so they follow its heights.
    if (point.HorizontalUnits != lastHorizontalUnits) {
      lastHorizontalUnits = point.HorizontalUnits;
      lastIsLength = Distances_IS_Unit(lastHorizontalUnits);
    }
    if (!lastIsLength) {
      point.NorthingError = ConvertedError(point.NorthingError, conversion);
      point.EastingError = ConvertedError(point.EastingError, conversion);
    }
    point.EllipsoidHeight = conversion(point.EllipsoidHeight);
    point.GeoidHeight = conversion(point.GeoidHeight);
    point.VerticalUnits = outUnits;
  }
  return true;
}

}  // namespace marquill
