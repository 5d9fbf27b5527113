#pragma once
// Modal forms opened from engine code.  An engine asks for a form by its name with
// the texts it hands over, and gets back whether the user accepted it and the texts
// the form gives back; whatever else a form edits (the conversion settings, the
// translation buffer) it edits in place, as the program's module-level data.
//
// The forms library registers the Qt side of each form with a RegisteredForms
// service, so nothing in the platform layer includes a form.  Tests install a
// ScriptedForms.  Without a display every form answers as its Cancel would, so a
// command-line run never waits on a window nobody can see.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/service_slot.h"

namespace marquill::platform {

// Named texts (Windows-1252 bytes) handed to a form or given back by it.
using FormFields = std::map<std::string, std::string>;

struct FormAnswer {
  // False for the form's Cancel, its close box, or no display at all.
  bool accepted = false;
  FormFields fields;
};

class ModalFormService {
 public:
  virtual ~ModalFormService() = default;
  virtual FormAnswer Show(const std::string& form, const FormFields& inputs) = 0;
};

// Without a display: every form counts as cancelled, and standard error says so.
class CancellingForms : public ModalFormService {
 public:
  FormAnswer Show(const std::string& form, const FormFields& inputs) override;
};

// The program's service: each form's Qt side, registered by name by the forms
// library.  A form nobody registered counts as cancelled, as without a display.
class RegisteredForms : public ModalFormService {
 public:
  using Opener = std::function<FormAnswer(const FormFields& inputs)>;
  void Register(const std::string& form, Opener opener);
  bool IsRegistered(const std::string& form) const;
  // Every registered form's name, in order of name.
  std::vector<std::string> Names() const;
  FormAnswer Show(const std::string& form, const FormFields& inputs) override;

 private:
  std::map<std::string, Opener> openers_;
};

// A form service for tests: it records every form shown and answers from a queue,
// first queued first used.  A form shown with the queue empty, or another form
// than the one queued next, counts as cancelled and is listed in Unexpected().
class ScriptedForms : public ModalFormService {
 public:
  using Answerer = std::function<FormAnswer(const FormFields& inputs)>;
  void Queue(const std::string& form, FormAnswer answer);
  // For a test that plays the user: it may change module-level data as the form
  // would before it answers.
  void Queue(const std::string& form, Answerer answerer);

  FormAnswer Show(const std::string& form, const FormFields& inputs) override;

  struct Shown {
    std::string form;
    FormFields inputs;
  };
  const std::vector<Shown>& ShownForms() const { return shown_; }
  const std::vector<std::string>& Unexpected() const { return unexpected_; }
  std::size_t PendingAnswers() const { return queue_.size(); }

 private:
  std::deque<std::pair<std::string, Answerer>> queue_;
  std::vector<Shown> shown_;
  std::vector<std::string> unexpected_;
};

// The service in use; CancellingForms until something else is installed.
ModalFormService& ModalForms();
// Installs a service (not owned) and returns the one it replaces; nullptr goes
// back to the cancelling one.
ModalFormService* InstallModalForms(ModalFormService* service);

using ScopedModalForms = ScopedService<ModalFormService, InstallModalForms>;

// Shows a form modally through the service in use.
FormAnswer ShowModalForm(const std::string& form, const FormFields& inputs = {});

}  // namespace marquill::platform
