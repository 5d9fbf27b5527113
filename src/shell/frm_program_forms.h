#pragma once
// Every modal form the program opens by name, registered in one place, so that
// the program and the tests that look over every form see the same list.

#include "platform/modal_forms.h"

namespace marquill {

void RegisterProgramForms(platform::RegisteredForms& forms);

}  // namespace marquill
