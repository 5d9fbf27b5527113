#include "geodesy/tools/vertcon.h"

namespace marquill {

// Not built yet.
bool Vertcon_RUN_Transformation(bool) {
  return false;
}

}  // namespace marquill
