/*
 * Gives the modal-form service one opener for each database editor, under the editor's form name;
 * an opener ignores the fields passed in, runs the editor over the active window and turns its
 * dialog result into an answer.
 */
#include "csdb/frm_database_editors.h"

#include "csdb/frm_datums.h"
#include "csdb/frm_ellipsoids.h"
#include "csdb/frm_zones.h"
#include "platform/qt/qt_window_fit.h"

namespace marquill {

namespace {

template <typename Form>
platform::RegisteredForms::Opener Opener() {
  return [](const platform::FormFields&) {
    platform::FormAnswer answer;
    answer.accepted = Form::ShowModal(platform::qt::ActiveOwner()) == QDialog::Accepted;
    return answer;
  };
}

}  // namespace

void RegisterDatabaseEditorForms(platform::RegisteredForms& forms) {
  forms.Register("frmEllipsoids", Opener<frmEllipsoids>());
  forms.Register("frmDatums", Opener<frmDatums>());
  forms.Register("frmZones", Opener<frmZones>());
}

}  // namespace marquill
