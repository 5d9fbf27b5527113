#pragma once
// The program's openers of the user-defined ASCII dialogs.

#include "platform/modal_forms.h"

namespace marquill {

// Registers "frmFlexIn" and "frmFlexOut" with the program's form service: each
// opens its dialog modally for the "FilePath" handed over, accepted after a
// successful OK.
void RegisterFlexForms(platform::RegisteredForms& forms);

}  // namespace marquill
