#pragma once
// The launchers of the user-defined ASCII dialogs: the reader and the writer of
// "User-Defined ASCII Files (*.*)".  Each opens its dialog modally for the path
// and tells whether the user confirmed it and the import or export ran.  Without
// a display the dialog counts as cancelled.

#include <string>

namespace marquill {

inline constexpr const char* kUserDefinedAsciiLabel = "User-Defined ASCII Files (*.*)";

// True only after a successful OK of the dialog last opened.
extern bool FlexDialogAccepted;

bool FlexInOut_SHOW_FlexIn(const std::string& path);
bool FlexInOut_SHOW_FlexOut(const std::string& path);

}  // namespace marquill
