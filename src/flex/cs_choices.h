#pragma once
// The coordinate-system choices of the ASCII import and export dialogs: the chain
// of selection handlers that keeps the coordinate type, system, zone, datums,
// units and directions consistent, their starting values and the "FlexIn" and
// "FlexOut" settings that remember them.  The dialogs bind their combo boxes as
// pick lists, so the chain runs and is tested without a window.

#include <functional>

#include "platform/pick_list.h"

namespace marquill::flex {

enum class ChoicesSide { Import, Export };

struct ChoiceControls {
  platform::PickList* CoordType = nullptr;
  platform::PickList* LatitudeDirection = nullptr;
  platform::PickList* LongitudeDirection = nullptr;
  platform::PickList* CoordinateSystem = nullptr;
  platform::PickList* Zone = nullptr;
  platform::PickList* HorizontalDatum = nullptr;
  platform::PickList* HorizontalUnits = nullptr;
  platform::PickList* VerticalDatum = nullptr;
  platform::PickList* VerticalUnits = nullptr;
  // Enable or disable controls (with their labels); none needed in tests.
  std::function<void(bool)> EnableDirections;
  std::function<void(bool)> EnableZone;
  std::function<void(bool)> EnableVerticalUnits;
  // The dialog's own parts of the chain: marks the format changed, refills the
  // column-kind list for the coordinate type shown.
  std::function<void()> FormatChanged;
  std::function<void()> LoadColumnList;
};

class CoordinateChoices {
 public:
  CoordinateChoices(ChoicesSide side, ChoiceControls controls);

  // Fills the fixed lists (coordinate types, directions) and installs the
  // selection handlers of the coordinate type, system, zone and vertical datum.
  void Start();

  void CoordType_Click();
  void CS_Click();
  void Zone_Click();
  void VDatum_Click();

  // Starting values after a coordinate type was chosen: the import's from its
  // settings section, the export's from InputHeader's reference.
  void LOAD_CSChoices(bool isPlane);
  // All eight texts into the side's settings section.
  void SAVE_CSChoices();

  const char* Section() const;
  bool ZoneEnabled() const { return zoneEnabled_; }
  bool VerticalUnitsEnabled() const { return verticalUnitsEnabled_; }
  bool DirectionsEnabled() const { return directionsEnabled_; }

 private:
  void SetZoneEnabled(bool enabled);
  void SetVerticalUnitsEnabled(bool enabled);
  void SetDirectionsEnabled(bool enabled);
  // Shows the error record's failure and clears it.
  static void ShowListFailure();

  ChoicesSide side_;
  ChoiceControls c_;
  bool zoneEnabled_ = true;
  bool verticalUnitsEnabled_ = true;
  bool directionsEnabled_ = false;
};

}  // namespace marquill::flex
