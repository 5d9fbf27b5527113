/*
 * Builds a dialog on the stack for each request, loads it before it is shown and turns its modal
 * result into the answer.
 */
#include "flex/frm_flex.h"

#include "flex/frm_flex_in.h"
#include "flex/frm_flex_out.h"
#include "platform/qt/qt_window_fit.h"

namespace marquill {

namespace {

template <class Form>
platform::FormAnswer ShowFor(const platform::FormFields& inputs) {
  Form form(platform::qt::ActiveOwner());
  const auto path = inputs.find("FilePath");
  // Without a FilePath the form keeps the value it was constructed with.
  if (path != inputs.end()) form.FilePath = path->second;
  form.Form_Load();
  platform::FormAnswer answer;
  answer.accepted = form.exec() == QDialog::Accepted;
  return answer;
}

}  // namespace

void RegisterFlexForms(platform::RegisteredForms& forms) {
  forms.Register("frmFlexIn", ShowFor<frmFlexIn>);
  forms.Register("frmFlexOut", ShowFor<frmFlexOut>);
}

}  // namespace marquill
