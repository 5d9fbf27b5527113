#include "geodesy/tcc_job.h"

#include "platform/messages.h"

namespace marquill {

// Stands in until the job itself is built: a caller hears that nothing ran.
bool CoordConvert_RUN_TccJob() {
  platform::MsgBox("The coordinate computation job is not available.", platform::Buttons::OK,
                   platform::Icon::Exclamation);
  return false;
}

}  // namespace marquill
