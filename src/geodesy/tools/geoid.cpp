#include "geodesy/tools/geoid.h"

namespace marquill {

// Not built yet.
bool Geoid_RUN_Intg(const std::string&) {
  return false;
}
bool Geoid_CONVERT_Heights(const std::string&) {
  return false;
}

}  // namespace marquill
