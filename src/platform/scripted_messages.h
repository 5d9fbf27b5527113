#pragma once
// A message service for tests: it records every box and answers from a queue.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace marquill::platform {

class ScriptedMessages : public MessageService {
 public:
  // Answers given to the next boxes, first queued first used.  A box shown with
  // the queue empty gets its default button.
  void QueueAnswer(Answer answer) { answers_.push_back(answer); }
  // Texts given to the next input boxes; nothing means the user cancelled.
  void QueueInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }

  Answer Show(const MessageBoxRequest& request) override;
  std::optional<std::string> Input(const InputBoxRequest& request) override;

  const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
  const std::vector<InputBoxRequest>& Asked() const { return asked_; }
  std::size_t PendingAnswers() const { return answers_.size() + inputs_.size(); }
  void Clear();

 private:
  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> inputs_;
  std::vector<MessageBoxRequest> shown_;
  std::vector<InputBoxRequest> asked_;
};

}  // namespace marquill::platform
