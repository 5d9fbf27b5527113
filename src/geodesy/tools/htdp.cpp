#include "geodesy/tools/htdp.h"

namespace marquill {

// Not built yet.
bool HTDP_RUN_Transformation(const std::string&) {
  return false;
}

}  // namespace marquill
