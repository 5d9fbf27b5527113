#pragma once
// The three database editors as modal forms of the form service, so that engine
// code and the conversion dialog can open them by name: "frmEllipsoids",
// "frmDatums" and "frmZones".  Each opens over the active window and answers
// accepted when the user left it with OK.

#include "platform/modal_forms.h"

namespace marquill {

void RegisterDatabaseEditorForms(platform::RegisteredForms& forms);

}  // namespace marquill
