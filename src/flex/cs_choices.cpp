/*
 * Keeps the coordinate combo boxes of a dialog consistent by letting each selection refill or
 * preselect the ones that depend on it. Control runs from the coordinate type to the system, from
 * there to the zone, and from the zone to datums and units, while the vertical datum switches the
 * vertical units on or off. Starting values are laid over this chain from the outside in, because
 * a later selection higher up would replace what was set below it. Start must run before a
 * selection can set the chain going.
 */
#include "flex/cs_choices.h"

#include "flex/flex_formats.h"
#include "model/conversion_settings.h"
#include "model/pick_lists.h"
#include "model/profiles.h"
#include "model/translation_buffer.h"
#include "platform/error_record.h"
#include "platform/messages.h"
#include "platform/settings.h"

namespace marquill::flex {

namespace {

// These keys are shared by both sections and by loading and saving; a changed text would no longer
// find values stored under the old one.
constexpr const char* kKeyLatitude = "Latitude Direction";
constexpr const char* kKeyLongitude = "Longitude Direction";
constexpr const char* kKeyCS = "Coordinate System";
constexpr const char* kKeyZone = "Zone";
constexpr const char* kKeyHDatum = "Horizontal Datum";
constexpr const char* kKeyHUnits = "Horizontal Units";
constexpr const char* kKeyVDatum = "Vertical Datum";
constexpr const char* kKeyVUnits = "Vertical Units";

// Clearing first keeps a repeated call from doubling the items.
void Fill(platform::PickList& list, std::initializer_list<const char*> items) {
  list.Clear();
  for (const char* item : items) list.AddItem(item);
}

// A value from a header only where it has one: an empty field keeps what the
// zone's defaults selected.
void SelectIfGiven(platform::PickList& list, const std::string& value) {
  if (!value.empty()) SELECT_ByText_ComboBoxList(list, value);
}

}  // namespace

// The pick lists are only pointed to, not owned: all nine must be set and outlive this object,
// since the methods dereference them unchecked. The callbacks may stay empty.
CoordinateChoices::CoordinateChoices(ChoicesSide side, ChoiceControls controls)
    : side_(side), c_(std::move(controls)) {}

const char* CoordinateChoices::Section() const {
  return side_ == ChoicesSide::Import ? "FlexIn" : "FlexOut";
}

void CoordinateChoices::Start() {
  Fill(*c_.CoordType, {kCoordTypePlane, kCoordTypeGeographic});
  Fill(*c_.LatitudeDirection, {"N", "S"});
  Fill(*c_.LongitudeDirection, {"W", "E", "-W"});
  SetDirectionsEnabled(false);
  // Installed after the fixed lists are filled, so filling them can't run the chain. The handlers
  // capture this object's address, so it must not be moved or destroyed while the lists can still
  // call them.
  c_.CoordType->SetSelectionHandler([this] { CoordType_Click(); });
  c_.CoordinateSystem->SetSelectionHandler([this] { CS_Click(); });
  c_.Zone->SetSelectionHandler([this] { Zone_Click(); });
  c_.VerticalDatum->SetSelectionHandler([this] { VDatum_Click(); });
}

// The flag is kept even without a callback, so the state can be queried when no window is bound.
void CoordinateChoices::SetZoneEnabled(bool enabled) {
  zoneEnabled_ = enabled;
  if (c_.EnableZone) c_.EnableZone(enabled);
}

void CoordinateChoices::SetVerticalUnitsEnabled(bool enabled) {
  verticalUnitsEnabled_ = enabled;
  if (c_.EnableVerticalUnits) c_.EnableVerticalUnits(enabled);
}

void CoordinateChoices::SetDirectionsEnabled(bool enabled) {
  directionsEnabled_ = enabled;
  if (c_.EnableDirections) c_.EnableDirections(enabled);
}

// The message is built before the record is cleared, as `error` is a reference into it.
void CoordinateChoices::ShowListFailure() {
  const platform::ErrorRecord& error = platform::Err();
  platform::MsgBox("Error: " + error.Description + "\r\nFunction: " + error.Source);
  platform::ClearError();
}

void CoordinateChoices::CoordType_Click() {
  if (c_.FormatChanged) c_.FormatChanged();
  if (c_.LoadColumnList) c_.LoadColumnList();
  if (!LOAD_CS_ComboBoxList(*c_.CoordinateSystem)) {
    ShowListFailure();
    return;
  }
  const std::string type = c_.CoordType->Text();
  if (type == kCoordTypePlane) {
    SetDirectionsEnabled(false);
    LOAD_CSChoices(true);
  } else if (type == kCoordTypeGeographic) {
    SetDirectionsEnabled(true);
    // Added after the list is loaded and before LOAD_CSChoices, which selects this entry by its
    // text.
    c_.CoordinateSystem->AddItem(kGeographicCoordinateSystem);
    LOAD_CSChoices(false);
  }
}

// A geographic system has no zone and takes its own horizontal units and datums; any other text,
// even an empty one, is handled as a plane system.
void CoordinateChoices::CS_Click() {
  const bool showIn = side_ == ChoicesSide::Import;
  if (c_.CoordinateSystem->Text() == kGeographicCoordinateSystem) {
    c_.Zone->Clear();
    SetZoneEnabled(false);
    LOAD_Units_ComboBoxList(*c_.HorizontalUnits, false);
    LOAD_Datums_ComboBoxList(*c_.HorizontalDatum, showIn, true, true, false);
    LOAD_Datums_ComboBoxList(*c_.VerticalDatum, showIn, false, true, false);
  } else {
    SetZoneEnabled(true);
    // On failure the datum and unit lists keep their former items, and the zone stays enabled.
    if (!LOAD_Zones_ComboBoxList(*c_.Zone, showIn, c_.CoordinateSystem->Text())) {
      ShowListFailure();
      return;
    }
    LOAD_Units_ComboBoxList(*c_.HorizontalUnits, true);
    LOAD_Datums_ComboBoxList(*c_.HorizontalDatum, showIn, true, false, false);
    LOAD_Datums_ComboBoxList(*c_.VerticalDatum, showIn, false, false, false);
  }
  LOAD_Units_ComboBoxList(*c_.VerticalUnits, true);
}

// One linear unit from the zone serves both horizontal and vertical units.
void CoordinateChoices::Zone_Click() {
  std::string horizontalDatum;
  std::string verticalDatum;
  std::string linearUnits;
  GET_ZoneDefaults(c_.CoordinateSystem->Text(), c_.Zone->Text(), horizontalDatum, verticalDatum,
                   linearUnits);
  SELECT_ByText_ComboBoxList(*c_.HorizontalDatum, horizontalDatum);
  SELECT_ByText_ComboBoxList(*c_.VerticalDatum, verticalDatum);
  SELECT_ByText_ComboBoxList(*c_.HorizontalUnits, linearUnits);
  SELECT_ByText_ComboBoxList(*c_.VerticalUnits, linearUnits);
}

// Only the enabled state changes here; the selected unit stays in the list.
void CoordinateChoices::VDatum_Click() {
  SetVerticalUnitsEnabled(c_.VerticalDatum->Text() != "None");
}

void CoordinateChoices::LOAD_CSChoices(bool isPlane) {
  const std::string section = Section();
  auto setting = [&](const char* key, const char* fallback = "") {
    return platform::GetSetting(section, key, fallback);
  };
  if (side_ == ChoicesSide::Import) {
    if (isPlane) {
      // The system comes before the zone, whose list it refills, and both before datums and units,
      // which Zone_Click would otherwise overwrite with the zone's defaults.
      SELECT_ByText_ComboBoxList(*c_.CoordinateSystem, setting(kKeyCS));
      SELECT_ByText_ComboBoxList(*c_.Zone, setting(kKeyZone));
    } else {
      SELECT_ByText_ComboBoxList(*c_.CoordinateSystem, kGeographicCoordinateSystem);
      SELECT_ByText_ComboBoxList(*c_.LatitudeDirection, setting(kKeyLatitude, "N"));
      SELECT_ByText_ComboBoxList(*c_.LongitudeDirection, setting(kKeyLongitude, "W"));
    }
    SELECT_ByText_ComboBoxList(*c_.HorizontalDatum, setting(kKeyHDatum));
    SELECT_ByText_ComboBoxList(*c_.HorizontalUnits, setting(kKeyHUnits));
    SELECT_ByText_ComboBoxList(*c_.VerticalDatum, setting(kKeyVDatum));
    SELECT_ByText_ComboBoxList(*c_.VerticalUnits, setting(kKeyVUnits));
    return;
  }
  // The export takes only the directions from its settings. With a header that names a zone but no
  // vertical datum, the zone's default datum stays selected while the header's other values
  // replace theirs.
  const CoordinateReference& header = InputHeader.Reference;
  if (isPlane) {
    SelectIfGiven(*c_.CoordinateSystem, header.CoordinateSystem);
    SelectIfGiven(*c_.Zone, header.Zone);
  } else {
    SELECT_ByText_ComboBoxList(*c_.CoordinateSystem, kGeographicCoordinateSystem);
    SELECT_ByText_ComboBoxList(*c_.LatitudeDirection, setting(kKeyLatitude, "N"));
    SELECT_ByText_ComboBoxList(*c_.LongitudeDirection, setting(kKeyLongitude, "W"));
  }
  SelectIfGiven(*c_.HorizontalDatum, header.HorizontalDatum);
  SelectIfGiven(*c_.HorizontalUnits, header.HorizontalUnits);
  SelectIfGiven(*c_.VerticalDatum, header.VerticalDatum);
  SelectIfGiven(*c_.VerticalUnits, header.VerticalUnits);
}

// Disabled controls are saved too, with whatever text they show.
void CoordinateChoices::SAVE_CSChoices() {
  const std::string section = Section();
  platform::SaveSetting(section, kKeyLatitude, c_.LatitudeDirection->Text());
  platform::SaveSetting(section, kKeyLongitude, c_.LongitudeDirection->Text());
  platform::SaveSetting(section, kKeyCS, c_.CoordinateSystem->Text());
  platform::SaveSetting(section, kKeyZone, c_.Zone->Text());
  platform::SaveSetting(section, kKeyHDatum, c_.HorizontalDatum->Text());
  platform::SaveSetting(section, kKeyHUnits, c_.HorizontalUnits->Text());
  platform::SaveSetting(section, kKeyVDatum, c_.VerticalDatum->Text());
  platform::SaveSetting(section, kKeyVUnits, c_.VerticalUnits->Text());
}

}  // namespace marquill::flex
