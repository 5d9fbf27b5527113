#pragma once
// The transformation methods a datum may name for the way to another datum: the
// fixed names the datum editor offers by datum type and stores in datums.ini,
// and on whose exact text the conversion engine chooses the transformation
// (NADCON grids, VERTCON, the GEOID interpolator, GEOCON, GEOCON11, HTDP).  A
// name changed by one character no longer reaches its transformation, so the
// names live here once.  Texts are Windows-1252: the degree sign of six NADCON
// names is the single byte 176.

#include <string>
#include <string_view>
#include <vector>

namespace marquill {

// The names offered for a datum of the type "Horizontal" (100 names: NADCON),
// "Vertical" (10: VERTCON and GEOID) or "3D" (15: GEOID, GEOCON, GEOCON11,
// HTDP), in the order of the editor's list; none for any other type.  The GEOID99
// to GEOID09 names stand in both the vertical and the 3D group.
const std::vector<std::string>& TransformationMethodList(std::string_view datumType);

// Whether the text is one of the names, exactly.
bool IS_TransformationMethod(std::string_view method);

}  // namespace marquill
