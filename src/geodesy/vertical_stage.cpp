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

double Converted(double value, std::string_view from, std::string_view to) {
  return IsNoValue(value) ? value : Distances_CONVERT_Units(value, from, to);
}

// An error estimate, computed in double and kept in single precision.
float ConvertedError(float error, std::string_view from, std::string_view to) {
  if (IsNoValue(error)) return error;
  return static_cast<float>(Distances_CONVERT_Units(static_cast<double>(error), from, to));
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
  for (SurveyPoint& point : ConversionSettings.ConversionPoints) {
    // Each point from its own units, which may differ from its neighbours'.
    const std::string& from = point.VerticalUnits;
    point.Elevation = Converted(point.Elevation, from, outVUnits);
    point.HeightError = ConvertedError(point.HeightError, from, outVUnits);
    // A point held in an angle format keeps its north and east estimates in its
    // vertical units too, so they follow its heights.
    if (!Distances_IS_Unit(point.HorizontalUnits)) {
      point.NorthingError = ConvertedError(point.NorthingError, from, outVUnits);
      point.EastingError = ConvertedError(point.EastingError, from, outVUnits);
    }
    point.EllipsoidHeight = Converted(point.EllipsoidHeight, from, outVUnits);
    point.GeoidHeight = Converted(point.GeoidHeight, from, outVUnits);
    point.VerticalUnits = outVUnits;
  }
  return true;
}

}  // namespace marquill
