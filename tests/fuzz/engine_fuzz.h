#pragma once
// What the harnesses of engine readers share: quiet, scripted message boxes in
// place of the console's, which would print every refusal of a hostile input.

#include "platform/scripted_messages.h"

namespace marquill::fuzz {

// Installed for the whole run; every box takes its default answer and input
// boxes are cancelled, as without a user.  Call Forget() after each input so the
// record of boxes does not grow without end.
inline platform::ScriptedMessages& QuietMessages() {
  static platform::ScriptedMessages messages;
  static const bool installed = (platform::InstallMessages(&messages), true);
  (void)installed;
  return messages;
}

inline void Forget() {
  QuietMessages().Clear();
}

}  // namespace marquill::fuzz
