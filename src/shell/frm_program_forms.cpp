/*
 * Adds the program's modal forms to the service the caller hands in, by calling each form module's
 * own registration function in turn; it keeps no state and reads nothing back.
 */
#include "shell/frm_program_forms.h"

#include "csdb/frm_coordinate_conversion.h"
#include "csdb/frm_coordinate_results.h"
#include "csdb/frm_database_editors.h"
#include "flex/frm_flex.h"
#include "formats/frm_kml_out.h"
#include "geodesy/frm_htdp_dates.h"
#include "shell/frm_grid_local.h"

namespace marquill {

void RegisterProgramForms(platform::RegisteredForms& forms) {
  RegisterGridLocalForms(forms);
  RegisterCoordinateResultsForm(forms);
  RegisterDatabaseEditorForms(forms);
  RegisterHTDPDatesForm(forms);
  RegisterCoordinateConversionForms(forms);
  RegisterKMLOutForm(forms);
  RegisterFlexForms(forms);
}

}  // namespace marquill
