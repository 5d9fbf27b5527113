/*
 * Joins the title and the three version constants, turned into decimal text, with points.
 */
#include "platform/app_info.h"

namespace marquill::platform {

std::string AppTitleWithVersion() {
  return std::string(kAppTitle) + " " + std::to_string(kVersionMajor) + "." +
         std::to_string(kVersionMinor) + "." + std::to_string(kVersionRevision);
}

}  // namespace marquill::platform
