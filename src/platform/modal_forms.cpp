/*
 * Routes a form's name and input texts to the service in the slot, and clears the vector state
 * once the form has answered. The registered service finds an opener by name, the scripted one
 * compares the name with the front of its queue, and both answer as cancelled when nothing
 * matches.
 */
#include "platform/modal_forms.h"

#include <cstdio>
#include <utility>

#include "platform/encoding.h"
#include "platform/vector_state.h"

namespace marquill::platform {

namespace {

ServiceSlot<ModalFormService> g_slot;

CancellingForms& CancellingInstance() {
  static CancellingForms forms;
  return forms;
}

}  // namespace

FormAnswer CancellingForms::Show(const std::string& form, const FormFields&) {
  WriteToConsole(stderr, form + ": no display to show the dialog; it counts as cancelled.\n");
  return {};
}

void RegisteredForms::Register(const std::string& form, Opener opener) {
  // Registering a name again replaces its earlier opener.
  openers_[form] = std::move(opener);
}

bool RegisteredForms::IsRegistered(const std::string& form) const {
  return openers_.count(form) != 0;
}

std::vector<std::string> RegisteredForms::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : openers_) names.push_back(entry.first);
  return names;
}

FormAnswer RegisteredForms::Show(const std::string& form, const FormFields& inputs) {
  auto found = openers_.find(form);
  if (found == openers_.end()) return CancellingInstance().Show(form, inputs);
  return found->second(inputs);
}

void ScriptedForms::Queue(const std::string& form, FormAnswer answer) {
  // The answer is wrapped in a callable that ignores the inputs, so both overloads share one queue
  // and its order.
  queue_.emplace_back(form, [answer](const FormFields&) { return answer; });
}

void ScriptedForms::Queue(const std::string& form, Answerer answerer) {
  queue_.emplace_back(form, std::move(answerer));
}

FormAnswer ScriptedForms::Show(const std::string& form, const FormFields& inputs) {
  shown_.push_back({form, inputs});
  // A mismatch leaves the queue untouched: with B queued and A shown, A is listed as unexpected
  // and B still waits.
  if (queue_.empty() || queue_.front().first != form) {
    unexpected_.push_back(form);
    return {};
  }
  // Taken off the queue before it runs, so an answerer that itself shows a form meets the next
  // entry.
  Answerer answerer = std::move(queue_.front().second);
  queue_.pop_front();
  return answerer(inputs);
}

ModalFormService& ModalForms() {
  return g_slot.Get(CancellingInstance());
}

ModalFormService* InstallModalForms(ModalFormService* service) {
  return g_slot.Install(service);
}

FormAnswer ShowModalForm(const std::string& form, const FormFields& inputs) {
  FormAnswer answer = ModalForms().Show(form, inputs);
  ClearVectorState();
  return answer;
}

}  // namespace marquill::platform
