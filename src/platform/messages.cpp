/*
 * Turns a call for a message or input box into a request, hands it to the service the slot yields,
 * and clears the vector state once the answer is in. The slot falls back on a console instance
 * built at first use. That one answers without waiting: it works out the default button from the
 * request's button set and writes the exchange to standard error.
 */
#include "platform/messages.h"

#include <cstdio>

#include "platform/encoding.h"
#include "platform/vector_state.h"

namespace marquill::platform {

namespace {

ConsoleMessages& ConsoleInstance() {
  static ConsoleMessages console;
  return console;
}

ServiceSlot<MessageService> g_slot;

const char* AnswerName(Answer answer) {
  switch (answer) {
    case Answer::OK:
      return "OK";
    case Answer::Cancel:
      return "Cancel";
    case Answer::Abort:
      return "Abort";
    case Answer::Retry:
      return "Retry";
    case Answer::Ignore:
      return "Ignore";
    case Answer::Yes:
      return "Yes";
    case Answer::No:
      return "No";
  }
  // Reached only by a value outside the enumeration. The switch has no default label, so a
  // compiler can warn of an enumerator left out.
  return "";
}

}  // namespace

std::vector<Answer> AnswersOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK:
      return {Answer::OK};
    case Buttons::OKCancel:
      return {Answer::OK, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
      return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel:
      return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
      return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
      return {Answer::Retry, Answer::Cancel};
  }
  // DefaultAnswer calls front() on this list, so even an unknown button set must give one answer.
  return {Answer::OK};
}

Answer DefaultAnswer(const MessageBoxRequest& request) {
  const std::vector<Answer> answers = AnswersOf(request.buttons);
  // An index outside the set falls back to the first button: YesNo has two answers, so 1 gives No,
  // while 2 or -1 gives Yes.
  if (request.defaultButton >= 0 && request.defaultButton < static_cast<int>(answers.size())) {
    return answers[static_cast<std::size_t>(request.defaultButton)];
  }
  return answers.front();
}

Answer ConsoleMessages::Show(const MessageBoxRequest& request) {
  const Answer answer = DefaultAnswer(request);
  std::string said = "[" + request.title + "] " + request.text;
  // A box with OK alone offers no choice, so its line leaves the answer out.
  if (request.buttons != Buttons::OK) said += std::string(" (answered ") + AnswerName(answer) + ")";
  WriteToConsole(stderr, said + "\n");
  return answer;
}

// The default text counts as entered, even when empty, so this service never reports a cancel.
std::optional<std::string> ConsoleMessages::Input(const InputBoxRequest& request) {
  WriteToConsole(stderr, "[" + request.title + "] " + request.prompt + " (answered '" +
                             request.defaultText + "')\n");
  return request.defaultText;
}

MessageService& Messages() {
  return g_slot.Get(ConsoleInstance());
}

MessageService* InstallMessages(MessageService* service) {
  return g_slot.Install(service);
}

Answer MsgBox(std::string_view text, Buttons buttons, Icon icon, std::string_view title,
              int defaultButton) {
  MessageBoxRequest request{std::string(text), std::string(title), buttons, icon, defaultButton};
  const Answer answer = Messages().Show(request);
  ClearVectorState();
  return answer;
}

std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                    std::string_view defaultText) {
  InputBoxRequest request{std::string(prompt), std::string(title), std::string(defaultText)};
  std::optional<std::string> answer = Messages().Input(request);
  ClearVectorState();
  return answer;
}

}  // namespace marquill::platform
