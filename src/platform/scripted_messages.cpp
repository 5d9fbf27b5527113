/*
 * Records each request before answering it, message boxes and input boxes through separate queues.
 */
#include "platform/scripted_messages.h"

namespace marquill::platform {

Answer ScriptedMessages::Show(const MessageBoxRequest& request) {
  shown_.push_back(request);
  if (answers_.empty()) return DefaultAnswer(request);
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedMessages::Input(const InputBoxRequest& request) {
  asked_.push_back(request);
  // An empty queue accepts the default text, while a queued nullopt is returned as a cancellation.
  if (inputs_.empty()) return request.defaultText;
  std::optional<std::string> text = inputs_.front();
  inputs_.pop_front();
  return text;
}

void ScriptedMessages::Clear() {
  answers_.clear();
  inputs_.clear();
  shown_.clear();
  asked_.clear();
}

}  // namespace marquill::platform
