#pragma once
// The zone editor's work without its window: the record frame over zones.ini,
// where a record is a coordinate system and one of its zones, the datum,
// ellipsoid and projection lists, the three frames of projection constants (one
// per parameter group, at most one shown) and the save.

#include <array>
#include <string>
#include <vector>

#include "csdb/record_editor.h"
#include "csdb/zone_db.h"
#include "platform/edit_controls.h"
#include "platform/pick_list.h"

namespace marquill {

// The boxes of one parameter frame; the ones the group lacks are null.
struct ZoneFrameControls {
  platform::TextBox* Lat;
  platform::PickList* LatDirection;  // "N", "S"
  platform::TextBox* Long;
  platform::PickList* LongDirection;  // "E", "W"
  platform::TextBox* FN;
  platform::TextBox* FE;
  platform::TextBox* SF;  // P1, P3
  platform::TextBox* NP;  // P2
  platform::TextBox* SP;  // P2
  platform::TextBox* Az;  // P3
  platform::PickList* LinearUnits;
  platform::PickList* AngularUnits;
};

struct ZoneControls {
  platform::PickList& cmbZonesCS;  // sorted, the user may type
  platform::PickList& cmbZones;    // sorted, pick only
  platform::TextBox& txtZonesShortName;
  platform::TextBox& txtZonesFullName;
  platform::PickList& cmbZonesHDatum;     // sorted, pick only
  platform::PickList& cmbZonesEllipsoid;  // sorted, pick only
  platform::PickList& cmbZonesVDatum;     // sorted, pick only
  platform::PickList& cmbZonesProjection;
  platform::CheckBox& chkZonesShowIn;
  platform::CheckBox& chkZonesShowOut;
  std::array<ZoneFrameControls, 3> frames;  // P1, P2, P3
};

class ZoneEditor : public RecordEditor {
 public:
  ZoneEditor(const ZoneControls& controls, EditorView& view);

  ZoneControls c;

  // Baselines; the three frames share theirs.
  std::string BaseCoordinateSystem;
  std::string BaseShortName;
  std::string BaseFullName;
  std::string BaseHorizontalDatum;
  std::string BaseEllipsoid;
  std::string BaseVerticalDatum;
  std::string BaseProjection;
  int BaseShowIn = 1;
  int BaseShowOut = 1;
  std::string BaseLatitude;
  std::string BaseLongitude;
  std::string BaseFalseNorthing;
  std::string BaseFalseEasting;
  std::string BaseScaleFactor;
  std::string BaseNorthernParallel;
  std::string BaseSouthernParallel;
  std::string BaseAzimuth;
  std::string BaseLatitudeDirection = "N";
  std::string BaseLongitudeDirection = "W";
  std::string BaseLinearUnits = "Meters";
  std::string BaseAngularUnits = "DDD.MMSSssss";

  void Form_Load();
  void LOAD_Datums_Lists();
  void LOAD_Ellipsoids_List();
  void LOAD_CS_List();
  void LOAD_Zones_List();
  // Every zone the zone list may come to hold, whichever system is chosen.
  static std::vector<std::string> EveryZoneEntry();
  void RESET_Form();
  void LOAD_Zone();
  bool SAVE_Zone();

  void cmbZonesCS_Click();
  void cmbZonesCS_LostFocus();
  void cmbZones_Click() { ChooseRecord(); }
  void cmbZonesProjection_Click();
  void cmdZonesNew_Click() { NewCommand(); }
  void cmdZonesDelete_Click() { DeleteCommand(); }
  bool cmdZonesOK_Click() { return OKCommand(); }
  // The scale-factor boxes of P1 and P3 (frame 0 or 2): a ratio "1:N" becomes
  // 1 - 1/N.
  void txtZonesSF_LostFocus(int frame);

 protected:
  void ResetRecord() override { RESET_Form(); }
  void LoadRecord(const std::string&) override { LOAD_Zone(); }
  bool SaveRecord() override { return SAVE_Zone(); }
  bool RemoveRecord(const std::string& name) override;
  std::string ChosenRecord() const override { return c.cmbZones.Text(); }
  const char* ShortNameControl() const override { return "txtZonesShortName"; }
  void NewRecordDefaults() override;
  bool MayDelete() override;
  void AfterDelete() override;

 private:
  bool CheckFrame(const ZoneFrameControls& frame, int number);
  StoredValueLists stored_;
  // The coordinate system a loaded record is edited under: the one it was loaded
  // from, or one typed before the box last lost the focus.  A choice in the list
  // replaces the box's text before its handler runs; the save that the choice
  // asks for belongs to this system, not to the chosen one.
  std::string editedSystem_;
  bool choosingSystem_ = false;
};

// The zone editor over controls held in memory, for what drives it without a
// window (the benchmarks, the fuzzing harness): the sorted lists sort as the
// window's do.
struct MemoryZoneEditor {
  struct Frame {
    platform::MemoryTextBox lat, lon, fn, fe, sf, np, sp, az;
    platform::MemoryPickList latDirection, longDirection, linearUnits, angularUnits;
    ZoneFrameControls Controls(int group) {
      return {&lat,
              &latDirection,
              &lon,
              &longDirection,
              &fn,
              &fe,
              group != 2 ? &sf : nullptr,
              group == 2 ? &np : nullptr,
              group == 2 ? &sp : nullptr,
              group == 3 ? &az : nullptr,
              &linearUnits,
              &angularUnits};
    }
  };
  platform::MemoryPickList cs{true, true}, zones{true}, hDatum{true}, ellipsoid{true}, vDatum{true},
      projection;
  platform::MemoryTextBox shortName, fullName;
  platform::MemoryCheckBox showIn, showOut;
  Frame p1, p2, p3;
  MemoryEditorView view;
  ZoneEditor editor{{cs,
                     zones,
                     shortName,
                     fullName,
                     hDatum,
                     ellipsoid,
                     vDatum,
                     projection,
                     showIn,
                     showOut,
                     {p1.Controls(1), p2.Controls(2), p3.Controls(3)}},
                    view};
};

}  // namespace marquill
