/*
 * Builds the lists of transformation names and answers lookups in them. The helpers compose each
 * group from fixed texts, the NADCON regions and the geoid models; TransformationMethodList keeps
 * the finished groups, and IS_TransformationMethod searches them through it. A name added to a
 * helper is therefore both offered and recognised.
 */
#include "csdb/transformation_methods.h"

#include <algorithm>

#include "csdb/datum_db.h"
#include "geodesy/nadcon.h"

namespace marquill {

namespace {

// Each region adds a forward and an inverse name after the two fixed ones, so n regions give 2 +
// 2n names; 49 regions make 100.
std::vector<std::string> HorizontalNames() {
  std::vector<std::string> names{"NADCON NAD 27 to NAD 83", "NADCON NAD 83 to NAD 27"};
  for (const HpgnRegion& region : NADCON_HpgnRegions()) {
    names.push_back(NADCON_ForwardMethodName(region));
    names.push_back(NADCON_InverseMethodName(region));
  }
  return names;
}

// Two loops keep all names to NAVD 88 ahead of all names back to NAD 83. Four models give 8 names,
// five give 10.
std::vector<std::string> GeoidNames(bool withGeoid12A) {
  std::vector<std::string> models{"GEOID99", "GEOID03", "GEOID06", "GEOID09"};
  if (withGeoid12A) models.push_back("GEOID12A");
  std::vector<std::string> names;
  for (const std::string& model : models) names.push_back(model + " NAD 83 to NAVD 88");
  for (const std::string& model : models) names.push_back(model + " NAVD 88 to NAD 83");
  return names;
}

// Two VERTCON names and 8 geoid names make 10; GEOID12A is left to the 3D group.
std::vector<std::string> VerticalNames() {
  std::vector<std::string> names{"VERTCON NGVD 29 to NAVD 88", "VERTCON NAVD 88 to NGVD 29"};
  for (std::string& name : GeoidNames(false)) names.push_back(std::move(name));
  return names;
}

// Ten geoid names, GEOID12A included, and the five below make 15.
std::vector<std::string> ThreeDNames() {
  std::vector<std::string> names = GeoidNames(true);
  names.insert(names.end(), {"GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS",
                             "GEOCON Beta NAD 83 (2007) to NAD 83 (HARN) - CONUS",
                             "GEOCON11 Beta NAD 83 (2007) to NAD 83 (2011) - CONUS",
                             "GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007) - CONUS",
                             "HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)"});
  return names;
}

}  // namespace

// The lists are built on the first call and live until the program ends, so callers may keep the
// reference. The type must match exactly, letter case included; an unknown one gets the empty
// list.
const std::vector<std::string>& TransformationMethodList(std::string_view datumType) {
  static const std::vector<std::string> horizontal = HorizontalNames();
  static const std::vector<std::string> vertical = VerticalNames();
  static const std::vector<std::string> threeD = ThreeDNames();
  static const std::vector<std::string> none;
  if (datumType == kDatumTypeHorizontal) return horizontal;
  if (datumType == kDatumTypeVertical) return vertical;
  if (datumType == kDatumType3D) return threeD;
  return none;
}

// Names standing in two groups do no harm, as the first hit ends the search.
bool IS_TransformationMethod(std::string_view method) {
  for (const char* type : {kDatumTypeHorizontal, kDatumTypeVertical, kDatumType3D}) {
    const auto& names = TransformationMethodList(type);
    if (std::find(names.begin(), names.end(), method) != names.end()) return true;
  }
  return false;
}

}  // namespace marquill
