#pragma once
// The processor's vector state, as the libraries that run before our code leave it.
//
// Our code is built for every x86-64 processor, so its floating-point arithmetic
// uses the 128-bit SSE encoding.  Libraries loaded beside it (the window system's
// among them) pick 256-bit AVX code at run time and do not always clear the upper
// halves of the vector registers when they return.  While those halves are marked
// in use, recent processors make every SSE instruction wait on them or merge with
// them: the projection's arithmetic and the number formatting then run two to
// three times slower, for the whole of a run started from a window or after the
// application object was made.  One `vzeroupper` ends that state; it costs a few
// cycles and touches no value our code holds (SSE code never uses the upper
// halves).

#include <optional>

namespace marquill::platform {

// Marks the upper halves of the vector registers unused, where the processor has
// them; does nothing elsewhere.  Called where long work begins and where control
// comes back from the window system in the middle of it (a dialog, a message box).
void ClearVectorState();

// Whether the upper halves are marked in use now; empty where the processor cannot
// tell (no AVX, or no way to read the state in use).  For tests.
std::optional<bool> UpperVectorStateInUse();

}  // namespace marquill::platform
