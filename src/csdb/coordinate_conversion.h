#pragma once
// The coordinate conversion dialog's work without its window: the input and
// output coordinate reference, the output options and the rules by which one
// choice fills, enables and disables the others; the 17 remembered choices; the
// checks of OK and the pipeline run; the editors it opens.
//
// A list never reruns its rule for the entry it already shows, so a remembered
// choice survives where the caller's InputReference leaves a field empty.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "csdb/record_editor.h"
#include "platform/edit_controls.h"
#include "platform/pick_list.h"

namespace marquill {

// The user's settings section of the dialog's remembered choices.
inline constexpr const char* kConversionSettingsSection = "Coordinate Conversion";

struct CoordinateConversionControls {
  platform::PickList& cmbConvertFCSIn;
  platform::PickList& cmbConvertFZoneIn;
  platform::PickList& cmbConvertFHDatumIn;
  platform::PickList& cmbConvertFHUnitsIn;
  platform::PickList& cmbConvertFVDatumIn;
  platform::PickList& cmbConvertFVUnitsIn;
  platform::PickList& cmbConvertFCSOut;
  platform::PickList& cmbConvertFZoneOut;
  platform::PickList& cmbConvertFHDatumOut;
  platform::PickList& cmbConvertFHUnitsOut;
  platform::PickList& cmbConvertFVDatumOut;
  platform::PickList& cmbConvertFVUnitsOut;
  platform::CheckBox& chkConvertFScaleFactor;
  platform::CheckBox& chkConvertFConvAngle;
  platform::CheckBox& chkConvertFLatLong;
  platform::CheckBox& chkConvertFGeoid;
  platform::PickList& cmbConvertFGeoid;
};

// Which editor "&Edit" opens.
enum class EditParameters { Zones, Datums, Ellipsoids };

class CoordinateConversion {
 public:
  CoordinateConversion(const CoordinateConversionControls& controls, EditorView& view);
  CoordinateConversion(const CoordinateConversion&) = delete;
  CoordinateConversion& operator=(const CoordinateConversion&) = delete;

  CoordinateConversionControls c;
  EditParameters EditOption = EditParameters::Zones;  // optConvertFZones on opening
  // The single point entry's answer: "True" when it stored a point, "False" otherwise.
  std::string Tag;

  void Form_Load();
  void LOAD_Settings();
  void SAVE_Settings();

  void cmbConvertFCSIn_Click();
  void cmbConvertFCSOut_Click();
  void cmbConvertFZoneIn_Click() { ApplyZoneDefaults(true); }
  void cmbConvertFZoneOut_Click() { ApplyZoneDefaults(false); }
  void cmbConvertFVDatumIn_Click();
  void cmbConvertFVDatumOut_Click();
  void chkConvertFGeoid_Click();
  void cmdConvertFEdit_Click();
  // True when the dialog closes: the conversion ran, or it ran out of memory
  // or met another fault and was given up, unaccepted.
  bool cmdConvertFOK_Click();
  void cmdConvertFCancel_Click();

  // What the rules last made of a control; controls no rule touched are enabled.
  bool IsEnabled(std::string_view control) const;

  // Every entry each list that the rules fill may come to hold, whichever of the
  // loaded coordinate systems its side takes, by the list's name
  // ("cmbConvertFZoneIn"...): what the window sizes its lists for as it opens.
  // Reads the database only; the controls and the error record stay as they were.
  std::map<std::string, std::vector<std::string>> EveryListEntry() const;

 private:
  void SetEnabled(std::string_view control, bool enabled);
  // Fills one side for its coordinate system.
  void CoordinateSystemRule(bool input);
  void ApplyZoneDefaults(bool input);
  // Selects without rerunning the list's rule for the entry it already shows.
  void SelectByText(platform::PickList& list, std::string_view text);
  void SelectByCode(platform::PickList& list, std::string_view text);
  // The message of a failed check; the focus goes to its list, or to the nearest
  // enabled control before it when the list is disabled.
  bool Refuse(const char* caption, const char* message, std::string_view control);
  // True when the coordinate-system list filled; else its error was shown.
  bool ReportedLoad(bool loaded);

  EditorView& view_;
  std::map<std::string, bool, std::less<>> enabled_;
};

}  // namespace marquill
