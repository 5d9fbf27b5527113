#pragma once
// Message boxes and input boxes.  Engines never talk to a window themselves: they
// call MsgBox/InputBox here, and the program installs the implementation that fits
// where it runs (Qt dialogs on a display, standard error without one, a script in
// tests).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app_info.h"
#include "platform/service_slot.h"

namespace marquill::platform {

enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK, Cancel, Abort, Retry, Ignore, Yes, No };

struct MessageBoxRequest {
  // Windows-1252 bytes, as everything the engines hold; a file it names is in
  // the file system's bytes, as the engines keep paths.
  std::string text;
  std::string title;
  Buttons buttons = Buttons::OK;
  Icon icon = Icon::None;
  int defaultButton = 0;  // index into the buttons: 0 first, 1 second, 2 third
};

struct InputBoxRequest {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

// The answers a box can give, in the order its buttons stand.
std::vector<Answer> AnswersOf(Buttons buttons);
// The answer of the default button, which is what Enter (or no user at all) gives.
Answer DefaultAnswer(const MessageBoxRequest& request);

class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual Answer Show(const MessageBoxRequest& request) = 0;
  // The text entered, or nothing when the user cancelled.
  virtual std::optional<std::string> Input(const InputBoxRequest& request) = 0;
};

// Prints each message to standard error and takes its default button, so that a
// run without a display never waits on a box nobody can see.
class ConsoleMessages : public MessageService {
 public:
  Answer Show(const MessageBoxRequest& request) override;
  std::optional<std::string> Input(const InputBoxRequest& request) override;
};

// Shows nothing and takes each box's default button, for runs nobody watches
// (benchmarks, fuzzing).
class SilentMessages : public MessageService {
 public:
  Answer Show(const MessageBoxRequest& request) override { return DefaultAnswer(request); }
  std::optional<std::string> Input(const InputBoxRequest&) override { return std::nullopt; }
};

// The service in use; ConsoleMessages until something else is installed.
MessageService& Messages();
// Installs a service (not owned) and returns the one it replaces; nullptr goes
// back to the console.
MessageService* InstallMessages(MessageService* service);

using ScopedMessages = ScopedService<MessageService, InstallMessages>;

// The message box of the original platform: text first, then buttons and icon,
// the application title when no title is given.
Answer MsgBox(std::string_view text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              std::string_view title = kAppTitle, int defaultButton = 0);

std::optional<std::string> InputBox(std::string_view prompt, std::string_view title = kAppTitle,
                                    std::string_view defaultText = {});

}  // namespace marquill::platform
