#include "geodesy/tools/egm96.h"

namespace marquill {

// Not built yet.
bool EGM96_RUN_GeoidHeights() {
  return false;
}

}  // namespace marquill
