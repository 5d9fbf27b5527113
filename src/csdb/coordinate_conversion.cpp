/*
 * Fills and links the lists of a coordinate conversion dialog, checks the choices and runs the
 * conversion with them. Selections cascade: a coordinate system reloads the zones, datums and
 * units of its side, a zone selects default datums and units, and a vertical datum switches the
 * controls that matter only with heights. Loading therefore replays remembered settings, and then
 * the known input reference, from system to zone to datum to units. The enabled state is kept in
 * enabled_ beside the view, because the rules and the final check depend on it. OK copies the
 * output choices and options into the shared ConversionSettings and remembers the selections only
 * after a successful conversion.
 */
#include "csdb/coordinate_conversion.h"

#include <array>
#include <functional>
#include <new>
#include <vector>

#include "geodesy/pipeline.h"
#include "model/conversion_settings.h"
#include "model/pick_lists.h"
#include "model/profiles.h"
#include "platform/error_record.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/paths.h"
#include "platform/settings.h"

namespace marquill {
namespace {

using platform::PickList;

// Vertical datum entry that means the data has no heights. It is compared as exact text, so the
// entry in the datum lists must be spelled the same.
constexpr const char* kNone = "None";
constexpr std::array<const char*, 5> kGeoidModels = {"GEOID12A", "GEOID09", "GEOID03", "GEOID99",
                                                     "EGM96"};

// The dialog's tab order, along which a refused check looks for a control to
// take the focus.
constexpr std::array<const char*, 15> kTabOrder = {
    "cmbConvertFCSIn",      "cmbConvertFZoneIn",    "cmbConvertFHDatumIn",  "cmbConvertFHUnitsIn",
    "cmbConvertFVDatumIn",  "cmbConvertFVUnitsIn",  "cmbConvertFCSOut",     "cmbConvertFZoneOut",
    "cmbConvertFHDatumOut", "cmbConvertFHUnitsOut", "cmbConvertFVDatumOut", "cmbConvertFVUnitsOut",
    "chkConvertFGeoid",     "cmbConvertFGeoid",     "cmdConvertFOK"};

bool IsGeographic(std::string_view coordinateSystem) {
  return coordinateSystem == kGeographicCoordinateSystem;
}

bool Checked(const platform::CheckBox& box) {
  return box.Value() == 1;
}

// The reference leads to the live error record, so the message has to be built before the record
// is cleared.
void ShowLoadError() {
  const platform::ErrorRecord& error = platform::Err();
  platform::MsgBox("Error: " + error.Description + "\r\nFunction: " + error.Source);
  platform::ClearError();
}

}  // namespace

CoordinateConversion::CoordinateConversion(const CoordinateConversionControls& controls,
                                           EditorView& view)
    : c(controls), view_(view) {
  c.cmbConvertFGeoid.Clear();
  for (const char* model : kGeoidModels) c.cmbConvertFGeoid.AddItem(model);
  // The handlers capture this object, so the controls must not raise a selection or click after it
  // is gone.
  c.cmbConvertFCSIn.SetSelectionHandler([this] { cmbConvertFCSIn_Click(); });
  c.cmbConvertFCSOut.SetSelectionHandler([this] { cmbConvertFCSOut_Click(); });
  c.cmbConvertFZoneIn.SetSelectionHandler([this] { cmbConvertFZoneIn_Click(); });
  c.cmbConvertFZoneOut.SetSelectionHandler([this] { cmbConvertFZoneOut_Click(); });
  c.cmbConvertFVDatumIn.SetSelectionHandler([this] { cmbConvertFVDatumIn_Click(); });
  c.cmbConvertFVDatumOut.SetSelectionHandler([this] { cmbConvertFVDatumOut_Click(); });
  c.chkConvertFGeoid.SetClickHandler([this] { chkConvertFGeoid_Click(); });
}

// A control that SetEnabled has not touched yet counts as enabled.
bool CoordinateConversion::IsEnabled(std::string_view control) const {
  const auto found = enabled_.find(control);
  return found == enabled_.end() || found->second;
}

// Changes to the enabled state have to go through here: a control switched directly in the view
// would leave IsEnabled answering with the old state.
void CoordinateConversion::SetEnabled(std::string_view control, bool enabled) {
  enabled_[std::string(control)] = enabled;
  view_.SetEnabled(control, enabled);
}

// A new entry is recognised by its index, not its text. Going from -1 to 2 runs the rule of the
// list, while finding entry 2 again, or ending with no selection, runs nothing.
void CoordinateConversion::SelectByText(PickList& list, std::string_view text) {
  // The handler is lifted while selecting and run only for a new entry.
  const int before = list.ListIndex();
  // The rule is found by comparing addresses, and a list without one, such as the horizontal
  // datums, gets a handler that does nothing. The handler stays installed after this call; its
  // capture refers to the control itself, which must outlive it.
  std::function<void()> handler = [&list, this] {
    if (&list == &c.cmbConvertFCSIn) cmbConvertFCSIn_Click();
    if (&list == &c.cmbConvertFCSOut) cmbConvertFCSOut_Click();
    if (&list == &c.cmbConvertFZoneIn) cmbConvertFZoneIn_Click();
    if (&list == &c.cmbConvertFZoneOut) cmbConvertFZoneOut_Click();
    if (&list == &c.cmbConvertFVDatumIn) cmbConvertFVDatumIn_Click();
    if (&list == &c.cmbConvertFVDatumOut) cmbConvertFVDatumOut_Click();
  };
  list.SetSelectionHandler({});
  SELECT_ByText_ComboBoxList(list, text);
  list.SetSelectionHandler(handler);
  if (list.ListIndex() >= 0 && list.ListIndex() != before) handler();
}

// Selects a zone and, when the selection moved to another entry, applies the defaults of that zone
// at once. This overwrites datums and units, so a caller with its own values for those must select
// them afterwards.
void CoordinateConversion::SelectByCode(PickList& list, std::string_view text) {
  const int before = list.ListIndex();
  list.SetSelectionHandler({});
  SELECT_ByCode_ComboBoxList(list, text);
  // Whatever is not the input zone list is taken for the output side, so only the two zone lists
  // may be passed here.
  const bool input = &list == &c.cmbConvertFZoneIn;
  list.SetSelectionHandler([this, input] { ApplyZoneDefaults(input); });
  if (list.ListIndex() >= 0 && list.ListIndex() != before) ApplyZoneDefaults(input);
}

bool CoordinateConversion::ReportedLoad(bool loaded) {
  if (!loaded) ShowLoadError();
  return loaded;
}

// A list that cannot be loaded ends the setup after its message, leaving the later lists and the
// remembered settings unapplied.
void CoordinateConversion::Form_Load() {
  // Cleared first, so that an acceptance from an earlier run cannot be taken for one of this run.
  ConversionSettings.ConversionAccepted = false;
  if (!ReportedLoad(LOAD_CS_ComboBoxList(c.cmbConvertFCSIn))) return;
  c.cmbConvertFCSIn.AddItem(kGeographicCoordinateSystem, 0);
  if (!ReportedLoad(LOAD_CS_ComboBoxList(c.cmbConvertFCSOut))) return;
  c.cmbConvertFCSOut.AddItem(kGeographicCoordinateSystem, 0);
  c.chkConvertFGeoid.SetValue(0);
  SetEnabled("lblConvertFGeoid", false);
  SetEnabled("cmbConvertFGeoid", false);

  // Remembered choices come before the input reference, so what is known about the current input
  // wins over the last session. The output side has no such reference and starts from the
  // remembered choices.
  LOAD_Settings();

  const CoordinateReference& in = ConversionSettings.InputReference;
  if (!in.CoordinateSystem.empty()) SelectByText(c.cmbConvertFCSIn, in.CoordinateSystem);
  // The zone list is filled by the choice of a system, so without a selected system there is
  // nothing to search.
  if (!in.Zone.empty() && !c.cmbConvertFCSIn.Text().empty()) {
    SelectByCode(c.cmbConvertFZoneIn, in.Zone);
  }
  // Datums and units follow the zone because its defaults would otherwise replace them.
  if (!in.HorizontalDatum.empty()) SelectByText(c.cmbConvertFHDatumIn, in.HorizontalDatum);
  if (!in.HorizontalUnits.empty()) SelectByText(c.cmbConvertFHUnitsIn, in.HorizontalUnits);
  if (!in.VerticalDatum.empty()) {
    SelectByText(c.cmbConvertFVDatumIn, in.VerticalDatum);
  } else if (IsGeographic(in.CoordinateSystem)) {
    // Geographic data on a 3D datum takes that datum as its vertical datum too.
    SelectByText(c.cmbConvertFVDatumIn, in.HorizontalDatum);
  }
  if (!in.VerticalUnits.empty()) SelectByText(c.cmbConvertFVUnitsIn, in.VerticalUnits);
}

namespace {

// One list setting: its key in the settings section, the control it belongs to, and whether the
// stored text is matched by code, as for zones, or by text. The control is reached through a plain
// function pointer, so the table can be static and serve whichever dialog object passes in its
// controls.
struct RememberedList {
  const char* key;
  PickList& (*list)(CoordinateConversionControls&);
  bool byCode;
};

// One check box setting. The absent text is used when nothing is stored and also when the stored
// text is no whole number.
struct RememberedBox {
  const char* key;
  platform::CheckBox& (*box)(CoordinateConversionControls&);
  const char* absent;
};

// A lambda without captures converts to the function pointer the tables hold.
#define MARQUILL_LIST(member) [](CoordinateConversionControls& c) -> PickList& { return c.member; }
#define MARQUILL_BOX(member) \
  [](CoordinateConversionControls& c) -> platform::CheckBox& { return c.member; }

// The order matters, since LOAD_Settings selects from top to bottom. A system reloads the lists
// below it on its side and a zone sets the datums and units; if a datum stood above its zone, the
// zone's default would replace the remembered datum. The input side comes first because its
// vertical datum can force "None" on the output.
const RememberedList kRememberedLists[] = {
    {"Input Coordinate System", MARQUILL_LIST(cmbConvertFCSIn), false},
    {"Input Zone", MARQUILL_LIST(cmbConvertFZoneIn), true},
    {"Input Horizontal Datum", MARQUILL_LIST(cmbConvertFHDatumIn), false},
    {"Input Horizontal Units", MARQUILL_LIST(cmbConvertFHUnitsIn), false},
    {"Input Vertical Datum", MARQUILL_LIST(cmbConvertFVDatumIn), false},
    {"Input Vertical Units", MARQUILL_LIST(cmbConvertFVUnitsIn), false},
    {"Output Coordinate System", MARQUILL_LIST(cmbConvertFCSOut), false},
    {"Output Zone", MARQUILL_LIST(cmbConvertFZoneOut), true},
    {"Output Horizontal Datum", MARQUILL_LIST(cmbConvertFHDatumOut), false},
    {"Output Horizontal Units", MARQUILL_LIST(cmbConvertFHUnitsOut), false},
    {"Output Vertical Datum", MARQUILL_LIST(cmbConvertFVDatumOut), false},
    {"Output Vertical Units", MARQUILL_LIST(cmbConvertFVUnitsOut), false},
};

// With nothing stored, scale factor and convergence start ticked, the other two unticked.
const RememberedBox kRememberedBoxes[] = {
    {"Scale Factor", MARQUILL_BOX(chkConvertFScaleFactor), "1"},
    {"Convergence Angle", MARQUILL_BOX(chkConvertFConvAngle), "1"},
    {"Lat Long", MARQUILL_BOX(chkConvertFLatLong), "0"},
    {"Geoid Heights", MARQUILL_BOX(chkConvertFGeoid), "0"},
};

#undef MARQUILL_LIST
#undef MARQUILL_BOX

constexpr const char* kGeoidModelKey = "Geoid Model";

}  // namespace

void CoordinateConversion::LOAD_Settings() {
  for (const RememberedList& remembered : kRememberedLists) {
    const std::string value = platform::GetSetting(kConversionSettingsSection, remembered.key);
    // An empty setting keeps whatever the selections before it have put in the list, for example a
    // default of the zone.
    if (value.empty()) continue;
    if (remembered.byCode) {
      SelectByCode(remembered.list(c), value);
    } else {
      SelectByText(remembered.list(c), value);
    }
  }
  for (const RememberedBox& remembered : kRememberedBoxes) {
    const std::string value =
        platform::GetSetting(kConversionSettingsSection, remembered.key, remembered.absent);
    if (value.empty()) continue;
    // A value that is no whole number counts as absent; the design's boxes know
    // only ticked (1) and not.
    const int state = ToWholeNumber(value, ToWholeNumber(remembered.absent, 0));
    // A stored "2" gives 0, while an unreadable text for "Scale Factor" falls back to its absent
    // value and gives 1.
    remembered.box(c).SetValue(state == 1 ? 1 : 0);
  }
  const std::string model = platform::GetSetting(kConversionSettingsSection, kGeoidModelKey);
  // The model is selected even while its list is disabled, so it is already there when the geoid
  // box gets ticked.
  if (!model.empty()) SelectByText(c.cmbConvertFGeoid, model);
}

// A list without a selection is saved as an empty text, which replaces the older value and is
// skipped by the next LOAD_Settings.
void CoordinateConversion::SAVE_Settings() {
  for (const RememberedList& remembered : kRememberedLists) {
    platform::SaveSetting(kConversionSettingsSection, remembered.key, remembered.list(c).Text());
  }
  for (const RememberedBox& remembered : kRememberedBoxes) {
    platform::SaveSetting(kConversionSettingsSection, remembered.key,
                          std::to_string(remembered.box(c).Value()));
  }
  platform::SaveSetting(kConversionSettingsSection, kGeoidModelKey, c.cmbConvertFGeoid.Text());
}

void CoordinateConversion::cmbConvertFCSIn_Click() {
  CoordinateSystemRule(true);
}
void CoordinateConversion::cmbConvertFCSOut_Click() {
  CoordinateSystemRule(false);
}

// Rebuilds the lists of one side for its chosen system and switches the options that depend on
// both sides. The other side is only read, and an empty text there counts as not geographic.
void CoordinateConversion::CoordinateSystemRule(bool input) {
  PickList& cs = input ? c.cmbConvertFCSIn : c.cmbConvertFCSOut;
  PickList& zone = input ? c.cmbConvertFZoneIn : c.cmbConvertFZoneOut;
  PickList& hDatum = input ? c.cmbConvertFHDatumIn : c.cmbConvertFHDatumOut;
  PickList& hUnits = input ? c.cmbConvertFHUnitsIn : c.cmbConvertFHUnitsOut;
  PickList& vDatum = input ? c.cmbConvertFVDatumIn : c.cmbConvertFVDatumOut;
  PickList& vUnits = input ? c.cmbConvertFVUnitsIn : c.cmbConvertFVUnitsOut;
  const char* zoneName = input ? "cmbConvertFZoneIn" : "cmbConvertFZoneOut";
  const std::string system = cs.Text();
  const std::string other = (input ? c.cmbConvertFCSOut : c.cmbConvertFCSIn).Text();
  // Without a chosen system the lists and states stay as they are.
  if (system.empty()) return;

  if (IsGeographic(system)) {
    // A geographic system has no zone. Emptying the list keeps an old plane zone from being passed
    // to the conversion, and the check on OK asks for no zone in this case.
    zone.Clear();
    SetEnabled(zoneName, false);
    LOAD_Units_ComboBoxList(hUnits, false);
    // One geographic side is enough to switch off the latitude and longitude option.
    SetEnabled("chkConvertFLatLong", false);
    // Convergence and scale factor belong to a plane side, so they are switched off only when both
    // sides are geographic. With geographic input and plane output they stay available.
    if (IsGeographic(other)) {
      SetEnabled("chkConvertFConvAngle", false);
      SetEnabled("chkConvertFScaleFactor", false);
    }
    LOAD_Datums_ComboBoxList(hDatum, input, true, true, false);
    LOAD_Datums_ComboBoxList(vDatum, input, false, true, false);
  } else {
    SetEnabled(zoneName, true);
    // After a failed load the message is shown and the datums and units of this side keep their
    // earlier entries.
    if (!LOAD_Zones_ComboBoxList(zone, input, system)) {
      ShowLoadError();
      return;
    }
    LOAD_Units_ComboBoxList(hUnits, true);
    // Beside a geographic output the box is left alone, because choosing that output has already
    // disabled it. The output branch sets the state either way.
    if (input) {
      if (!IsGeographic(other)) SetEnabled("chkConvertFLatLong", true);
    } else {
      SetEnabled("chkConvertFLatLong", !IsGeographic(other));
    }
    SetEnabled("chkConvertFConvAngle", true);
    SetEnabled("chkConvertFScaleFactor", true);
    LOAD_Datums_ComboBoxList(hDatum, input, true, false, false);
    LOAD_Datums_ComboBoxList(vDatum, input, false, false, false);
  }
  // Heights use the same kind of units with a geographic system as with a plane one, hence the
  // same flag for both.
  LOAD_Units_ComboBoxList(vUnits, true);
  // An input without heights keeps "None" on the output side, whichever side was
  // chosen first.
  if (!input && c.cmbConvertFVDatumIn.Text() == kNone) SelectByText(vDatum, kNone);
}

// Gathers the texts the dependent lists can offer under any loaded system, keyed by control name
// such as "cmbConvertFZoneIn". It fills lists in memory, so the dialog's selections and handlers
// are not disturbed. The systems are read from the dialog, so Form_Load must have filled them or
// no zones are found. Texts that occur in several loads are repeated in the result.
std::map<std::string, std::vector<std::string>> CoordinateConversion::EveryListEntry() const {
  // A copy, not a reference: the loads below may change the live record, and it is put back at the
  // end so that this query leaves no error behind.
  const platform::ErrorRecord kept = platform::Err();
  std::map<std::string, std::vector<std::string>> entries;
  const auto add = [&entries](const std::string& name, const platform::MemoryPickList& list) {
    const std::vector<std::string> items = list.Items();
    std::vector<std::string>& texts = entries[name];
    texts.insert(texts.end(), items.begin(), items.end());
  };
  for (const bool input : {true, false}) {
    const std::string side = input ? "In" : "Out";
    const PickList& systems = input ? c.cmbConvertFCSIn : c.cmbConvertFCSOut;
    for (int i = 0; i < systems.ListCount(); ++i) {
      const std::string system = systems.List(i);
      if (IsGeographic(system)) continue;
      platform::MemoryPickList zones;
      // The result is not checked; a system whose zones fail to load adds just what its list then
      // holds.
      LOAD_Zones_ComboBoxList(zones, input, system);
      add("cmbConvertFZone" + side, zones);
    }
    // A plane system's lists and the geographic one's.
    for (const bool geographic : {false, true}) {
      platform::MemoryPickList hDatum;
      platform::MemoryPickList hUnits;
      platform::MemoryPickList vDatum;
      LOAD_Datums_ComboBoxList(hDatum, input, true, geographic, false);
      LOAD_Units_ComboBoxList(hUnits, !geographic);
      LOAD_Datums_ComboBoxList(vDatum, input, false, geographic, false);
      add("cmbConvertFHDatum" + side, hDatum);
      add("cmbConvertFHUnits" + side, hUnits);
      add("cmbConvertFVDatum" + side, vDatum);
    }
    platform::MemoryPickList vUnits;
    LOAD_Units_ComboBoxList(vUnits, true);
    add("cmbConvertFVUnits" + side, vUnits);
  }
  platform::Err() = kept;
  return entries;
}

// Selects the datums and units that belong to the chosen system and zone. Disabled lists are
// skipped, so a zone chosen for the output cannot bring heights back when the input datum is
// "None".
void CoordinateConversion::ApplyZoneDefaults(bool input) {
  PickList& cs = input ? c.cmbConvertFCSIn : c.cmbConvertFCSOut;
  PickList& zone = input ? c.cmbConvertFZoneIn : c.cmbConvertFZoneOut;
  std::string horizontalDatum, verticalDatum, linearUnits;
  GET_ZoneDefaults(cs.Text(), zone.Text(), horizontalDatum, verticalDatum, linearUnits);
  const char* side = input ? "In" : "Out";
  const auto enabled = [&](const char* list) { return IsEnabled(std::string(list) + side); };
  if (enabled("cmbConvertFHDatum")) {
    SelectByText(input ? c.cmbConvertFHDatumIn : c.cmbConvertFHDatumOut, horizontalDatum);
  }
  // The vertical datum goes before the vertical units because its handler can enable or disable
  // the units list, and the test further down must see the new state.
  if (enabled("cmbConvertFVDatum")) {
    SelectByText(input ? c.cmbConvertFVDatumIn : c.cmbConvertFVDatumOut, verticalDatum);
  }
  if (enabled("cmbConvertFHUnits")) {
    SelectByText(input ? c.cmbConvertFHUnitsIn : c.cmbConvertFHUnitsOut, linearUnits);
  }
  if (enabled("cmbConvertFVUnits")) {
    SelectByText(input ? c.cmbConvertFVUnitsIn : c.cmbConvertFVUnitsOut, linearUnits);
  }
}

// Without input heights there is nothing to convert vertically, so this choice governs the
// vertical controls of both sides as well as the geoid option.
void CoordinateConversion::cmbConvertFVDatumIn_Click() {
  if (!IsEnabled("cmbConvertFVDatumIn")) return;
  if (c.cmbConvertFVDatumIn.Text() == kNone) {
    SetEnabled("cmbConvertFVUnitsIn", false);
    SetEnabled("cmbConvertFVDatumOut", false);
    SetEnabled("cmbConvertFVUnitsOut", false);
    // The output datum is disabled before it is set to "None", so its own handler returns at once
    // and leaves the output units disabled.
    SelectByText(c.cmbConvertFVDatumOut, kNone);
    // The box is disabled but keeps its tick. OK ignores a tick on a disabled box, and the tick
    // counts again once a vertical datum is chosen.
    SetEnabled("chkConvertFGeoid", false);
    SetEnabled("lblConvertFGeoid", false);
    SetEnabled("cmbConvertFGeoid", false);
  } else {
    SetEnabled("cmbConvertFVUnitsIn", true);
    SetEnabled("cmbConvertFVDatumOut", true);
    SetEnabled("cmbConvertFVUnitsOut", true);
    SetEnabled("chkConvertFGeoid", true);
    if (Checked(c.chkConvertFGeoid)) {
      SetEnabled("lblConvertFGeoid", true);
      SetEnabled("cmbConvertFGeoid", true);
    }
  }
}

void CoordinateConversion::cmbConvertFVDatumOut_Click() {
  // While the input has no heights the output datum is disabled, and its units must not be enabled
  // from here.
  if (!IsEnabled("cmbConvertFVDatumOut")) return;
  SetEnabled("cmbConvertFVUnitsOut", c.cmbConvertFVDatumOut.Text() != kNone);
}

void CoordinateConversion::chkConvertFGeoid_Click() {
  const bool checked = Checked(c.chkConvertFGeoid);
  SetEnabled("lblConvertFGeoid", checked);
  SetEnabled("cmbConvertFGeoid", checked);
}

// Any answer but OK ends here. Otherwise EditOption decides which parameter form is shown.
void CoordinateConversion::cmdConvertFEdit_Click() {
  if (platform::MsgBox("Changing any of the values on the following dialog can result in "
                       "incorrect coordinate values. Are you sure you want to proceed?",
                       platform::Buttons::OKCancel, platform::Icon::None,
                       "Edit Parameters?") != platform::Answer::OK) {
    return;
  }
  switch (EditOption) {
    case EditParameters::Zones:
      platform::ShowModalForm("frmZones");
      break;
    case EditParameters::Datums:
      platform::ShowModalForm("frmDatums");
      break;
    case EditParameters::Ellipsoids:
      platform::ShowModalForm("frmEllipsoids");
      break;
  }
}

// Reports a failed check and moves the focus to where it can be corrected. It returns false so
// that the OK handler can end with its result. The control must be one of the names in kTabOrder.
bool CoordinateConversion::Refuse(const char* caption, const char* message,
                                  std::string_view control) {
  platform::MsgBox(message, platform::Buttons::OK, platform::Icon::Exclamation, caption);
  // The focus cannot rest on a disabled list: the nearest enabled control before it.
  std::size_t at = 0;
  while (at < kTabOrder.size() && kTabOrder[at] != control) ++at;
  // The index starts one past the control and is lowered inside the test, so the control itself is
  // tried first and index 0 is still reached without the unsigned value wrapping. If
  // "cmbConvertFVUnitsIn" at 5 is disabled, the next try is "cmbConvertFVDatumIn" at 4.
  for (std::size_t i = at + 1; i-- > 0;) {
    if (IsEnabled(kTabOrder[i])) {
      view_.SetFocus(kTabOrder[i]);
      return false;
    }
  }
  view_.SetFocus(control);
  return false;
}

// True lets the dialog close and false keeps it open. True alone does not mean success, since a
// caught exception also closes it; ConversionAccepted tells the two apart.
bool CoordinateConversion::cmdConvertFOK_Click() {
  const std::string csIn = c.cmbConvertFCSIn.Text();
  const std::string csOut = c.cmbConvertFCSOut.Text();
  const std::string vDatumIn = c.cmbConvertFVDatumIn.Text();
  const std::string vDatumOut = c.cmbConvertFVDatumOut.Text();
  // An empty input datum counts as no heights for now, so the vertical units are not demanded. The
  // empty datum itself is refused only after the horizontal checks of both sides.
  const bool inHeights = !vDatumIn.empty() && vDatumIn != kNone;

  if (csIn.empty()) {
    return Refuse("Coordinate System Required", "You must specify the input Coordinate System.",
                  "cmbConvertFCSIn");
  }
  if (!IsGeographic(csIn) && c.cmbConvertFZoneIn.Text().empty()) {
    return Refuse("Zone Required", "You must specify the input Zone.", "cmbConvertFZoneIn");
  }
  if (c.cmbConvertFHDatumIn.Text().empty()) {
    return Refuse("Horizontal Datum Requied", "You must specify the input Horizonal Datum.",
                  "cmbConvertFHDatumIn");
  }
  if (c.cmbConvertFHUnitsIn.Text().empty()) {
    return Refuse("Horizontal Units Required", "You must specify the input Horizontal Units.",
                  "cmbConvertFHUnitsIn");
  }
  if (inHeights && c.cmbConvertFVUnitsIn.Text().empty()) {
    return Refuse("Vertical Units Required", "You must specify the Vertical Units.",
                  "cmbConvertFVUnitsIn");
  }
  if (csOut.empty()) {
    return Refuse("Coordinate System Required", "You must specify the output Coordinate System.",
                  "cmbConvertFCSOut");
  }
  if (!IsGeographic(csOut) && c.cmbConvertFZoneOut.Text().empty()) {
    return Refuse("Zone Required", "You must specify the output Zone.", "cmbConvertFZoneOut");
  }
  if (c.cmbConvertFHDatumOut.Text().empty()) {
    return Refuse("Horizontal Datum Requied", "You must specify the output Horizonal Datum.",
                  "cmbConvertFHDatumOut");
  }
  if (c.cmbConvertFHUnitsOut.Text().empty()) {
    return Refuse("Horizontal Units Required", "You must specify the output Horizontal Units.",
                  "cmbConvertFHUnitsOut");
  }
  if (vDatumIn.empty()) {
    return Refuse("Vertical Datum Requied", "You must specify the input Vertical Datum.",
                  "cmbConvertFVDatumIn");
  }
  if (inHeights && vDatumOut.empty()) {
    return Refuse("Vertical Datum Required", "You must specify the output Vertical Datum.",
                  "cmbConvertFVDatumOut");
  }
  // Output units are demanded only when the output has heights and input units are chosen.
  if (vDatumOut != kNone && !c.cmbConvertFVUnitsIn.Text().empty() &&
      c.cmbConvertFVUnitsOut.Text().empty()) {
    return Refuse("Vertical Units Required", "You must specify the output Vertical Units.",
                  "cmbConvertFVUnitsOut");
  }
  // A tick counts only on an enabled box. With both sides geographic, a scale factor box still
  // ticked from before gives false.
  const auto flag = [this](const platform::CheckBox& box, const char* name) {
    return Checked(box) && IsEnabled(name);
  };
  if (flag(c.chkConvertFGeoid, "chkConvertFGeoid") && c.cmbConvertFGeoid.Text().empty()) {
    return Refuse("Geoid Model Required",
                  "You must specfiy the Geoid Model to use in order to Compute Geoid Heights.",
                  "cmbConvertFGeoid");
  }

  // This refers to the shared record, which is written only from here on, so a refused check
  // leaves the earlier settings untouched.
  ConversionSettingsRecord& settings = ConversionSettings;
  settings.ComputeScaleFactor = flag(c.chkConvertFScaleFactor, "chkConvertFScaleFactor");
  settings.ComputeConvergence = flag(c.chkConvertFConvAngle, "chkConvertFConvAngle");
  settings.ComputeLatLong = flag(c.chkConvertFLatLong, "chkConvertFLatLong");
  settings.ComputeGeoidHeights = flag(c.chkConvertFGeoid, "chkConvertFGeoid");
  // The values are given by position: system, zone, horizontal datum and units, then vertical
  // datum and units. Their order has to match the fields of the reference.
  settings.OutputReference = {csOut,
                              c.cmbConvertFZoneOut.Text(),
                              c.cmbConvertFHDatumOut.Text(),
                              c.cmbConvertFHUnitsOut.Text(),
                              vDatumOut,
                              vDatumOut == kNone ? std::string() : c.cmbConvertFVUnitsOut.Text()};
  if (IsEnabled("cmbConvertFGeoid")) settings.GeoidModel = c.cmbConvertFGeoid.Text();

  // Heights are orthometric when the datum file gives the type "Vertical". Any other type, or a
  // datum without an entry, means ellipsoid heights, and "None" leaves the text empty.
  std::string heightType;
  if (vDatumIn != kNone) {
    heightType =
        READ_IniValue(platform::ProgramPath(kDatumsIni), vDatumIn, "Type", "") == "Vertical"
            ? "Orthometric"
            : "Ellipsoid";
  }

  // In single point mode the coordinates are entered in a second form before anything is
  // converted. Cancelling it returns to this dialog, with the settings stored above kept.
  if (settings.SinglePointMode) {
    const platform::FormAnswer entry = platform::ShowModalForm(
        "frmManualCoordEntry", {{"Geographic", IsGeographic(csIn) ? "True" : "False"},
                                {"HeightEnabled", vDatumIn != kNone ? "True" : "False"},
                                {"HorizontalUnits", c.cmbConvertFHUnitsIn.Text()},
                                {"VerticalUnits", c.cmbConvertFVUnitsIn.Text()},
                                {"HeightType", heightType}});
    Tag = entry.accepted ? "True" : "False";
    if (Tag == "False") return false;
  }

  settings.ConversionAccepted = false;
  std::string geoidModel = c.cmbConvertFGeoid.Text();
  // Running out of memory, or any other exception, is caught here, inside the
  // dialog's own event: it must not travel up through the window system's
  // loop.  The points may be half converted then, so they are dropped and the
  // dialog closes unaccepted: nothing is written, and a new run starts again
  // from the file.
  bool converted = false;
  try {
    converted = CoordConvert_CONVERT_Points(
        csIn, csOut, c.cmbConvertFZoneIn.Text(), c.cmbConvertFZoneOut.Text(),
        c.cmbConvertFHDatumIn.Text(), c.cmbConvertFHDatumOut.Text(), c.cmbConvertFHUnitsIn.Text(),
        c.cmbConvertFHUnitsOut.Text(), vDatumIn, vDatumOut, c.cmbConvertFVUnitsIn.Text(),
        c.cmbConvertFVUnitsOut.Text(), settings.ComputeConvergence, settings.ComputeScaleFactor,
        settings.ComputeLatLong, settings.ComputeGeoidHeights, false, geoidModel);
  } catch (...) {
    settings.ConversionAccepted = false;
    // Swapping with an empty temporary gives the memory back as well, whereas clear() would keep
    // the capacity, which matters when memory has just run out.
    std::vector<SurveyPoint>().swap(settings.ConversionPoints);
    platform::ReportCaughtException("convert the coordinates");
    return true;
  }
  // A conversion that ends with false instead of an exception keeps the dialog open, so the
  // choices can be changed and tried again.
  if (!converted) {
    settings.ConversionAccepted = false;
    return false;
  }
  settings.ConversionAccepted = true;
  // Saved only at this point, so a failed conversion does not replace the choices remembered from
  // the last good one.
  SAVE_Settings();
  return true;
}

// Only the acceptance is withdrawn; the remembered settings and the other shared values stay as
// they are.
void CoordinateConversion::cmdConvertFCancel_Click() {
  ConversionSettings.ConversionAccepted = false;
}

}  // namespace marquill
