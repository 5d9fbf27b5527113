#include "geodesy/tools/geocon.h"

namespace marquill {

// Not built yet.
bool GEOCON_RUN_Transformation(const std::string&) {
  return false;
}

}  // namespace marquill
