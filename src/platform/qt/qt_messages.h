#pragma once
// Message and input boxes as Qt dialogs, for a program that has a display.

#include <QString>

#include "platform/messages.h"

namespace marquill::platform::qt {

class QtMessages : public MessageService {
 public:
  Answer Show(const MessageBoxRequest& request) override;
  std::optional<std::string> Input(const InputBoxRequest& request) override;
};

// The width a box needs for the window manager to show its whole title beside
// the frame's icon and buttons, in pixels, measured in the design's font with a
// margin for the window manager's own.
int TitleBarWidthNeeded(const QString& title);

// True when the program runs on a real display, where a box can be seen and
// answered; false offscreen or without a display.
bool HasDisplay();

// Installs the Qt services of the platform layer (message boxes, file dialogs,
// clipboard, printer, the user's settings) when there is a display, and keeps the
// console ones otherwise; with or without a display, the program keeps the
// memory it frees (platform/memory.h).  Needs a QApplication.
void InstallQtPlatform();

}  // namespace marquill::platform::qt
