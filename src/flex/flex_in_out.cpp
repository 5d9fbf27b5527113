/*
 * Opens the form registered under a dialog's name and keeps its answer in FlexDialogAccepted.
 */
#include "flex/flex_in_out.h"

#include "platform/modal_forms.h"

namespace marquill {

bool FlexDialogAccepted = false;

namespace {

bool Show(const char* form, const std::string& path) {
  // Cleared first, so an exception cannot leave an earlier success standing.
  FlexDialogAccepted = false;
  FlexDialogAccepted = platform::ShowModalForm(form, {{"FilePath", path}}).accepted;
  return FlexDialogAccepted;
}

}  // namespace

bool FlexInOut_SHOW_FlexIn(const std::string& path) {
  return Show("frmFlexIn", path);
}

bool FlexInOut_SHOW_FlexOut(const std::string& path) {
  return Show("frmFlexOut", path);
}

}  // namespace marquill
