#pragma once
// The height step of the conversion pipeline, over the working points: the
// vertical datum transformation when the vertical datums differ, the geoid
// heights when asked, then every height of every point into the output vertical
// units.  It stops at the first step that fails; that step has told the user.

#include <string_view>

namespace marquill {

// The geoid models of geoid heights, by their exact names: "GEOID99", "GEOID03",
// "GEOID06", "GEOID09", "GEOID12A" through the GEOID interpolator, "EGM96"
// through the EGM96 program; any other name is refused with a message.
// `inVUnits` is not read: each point converts from its own vertical units.  An
// `outVUnits` that is no length unit (empty when the output vertical datum is
// "None") leaves the heights and their units as they are.
bool CoordConvert_CONVERT_Heights(std::string_view inVDatum, std::string_view outVDatum,
                                  std::string_view inVUnits, std::string_view outVUnits,
                                  bool computeGeoidHeights, std::string_view geoidModel);

}  // namespace marquill
