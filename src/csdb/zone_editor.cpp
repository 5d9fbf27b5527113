/*
 * Drives the zone editor's form over zones.ini: it fills the pick lists, loads a zone into the
 * controls, notes changes and saves. The Base members hold the values last loaded or reset, and
 * the handlers set in the constructor compare the controls with them through MarkIfChanged.
 * Choosing a system resets the form and lists that system's zones; choosing a zone goes through
 * ChooseRecord. The projection's parameter group decides which of the three frames is shown,
 * filled, checked and saved. SAVE_Zone checks the form before it writes, and leaves the baselines
 * and Dirty as they are.
 */
#include "csdb/zone_editor.h"

#include <optional>

#include "csdb/datum_db.h"
#include "csdb/ellipsoid_db.h"
#include "model/angles.h"
#include "model/pick_lists.h"
#include "model/profiles.h"
#include "model/survey_records.h"
#include "model/text_ops.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/profile_files.h"

namespace marquill {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MsgBox;

constexpr const char* kInvalidZone = "Invalid Zone";
constexpr const char* kCsLoadError = "Error loading coordinate systems.";

// Builds the window's name for a control in a frame: "txt", 1 and "SF" give "txtZonesP1SF". The
// number counts from 1 while c.frames counts from 0, so callers add 1 to an index.
std::string FrameControl(const char* prefix, int number, const char* field) {
  return std::string(prefix) + "ZonesP" + std::to_string(number) + field;
}

// Gives the index into c.frames, or -1 when the projection has no parameter group. Callers must
// test for -1 before they index the array.
int FrameOf(ZoneParameterGroup group) {
  switch (group) {
    case ZoneParameterGroup::P1:
      return 0;
    case ZoneParameterGroup::P2:
      return 1;
    case ZoneParameterGroup::P3:
      return 2;
    case ZoneParameterGroup::None:
      break;
  }
  return -1;
}

}  // namespace

// The handlers keep `this` and references to the baseline members, so the editor must stay at one
// address for as long as the controls can call it. Holding the baseline by reference also means
// that a handler compares with the value of the latest load or reset, not with the one at
// construction.
ZoneEditor::ZoneEditor(const ZoneControls& controls, EditorView& view)
    : RecordEditor(view, {"Zone", "zone", "A zone"}), c(controls) {
  c.cmbZonesCS.SetSelectionHandler([this] { cmbZonesCS_Click(); });
  c.cmbZones.SetSelectionHandler([this] { cmbZones_Click(); });
  c.cmbZonesProjection.SetSelectionHandler([this] { cmbZonesProjection_Click(); });
  const auto text = [this](platform::TextBox* box, const std::string& baseline) {
    // A frame has null pointers for the boxes its group does not use, such as NP in P1; those get
    // no handler.
    if (box != nullptr) {
      box->SetChangeHandler([this, box, &baseline] { MarkIfChanged(box->Text(), baseline); });
    }
  };
  const auto pick = [this](platform::PickList* list, const std::string& baseline) {
    if (list != nullptr) {
      list->SetSelectionHandler([this, list, &baseline] { MarkIfChanged(list->Text(), baseline); });
    }
  };
  text(&c.txtZonesShortName, BaseShortName);
  text(&c.txtZonesFullName, BaseFullName);
  pick(&c.cmbZonesHDatum, BaseHorizontalDatum);
  pick(&c.cmbZonesEllipsoid, BaseEllipsoid);
  pick(&c.cmbZonesVDatum, BaseVerticalDatum);
  c.chkZonesShowIn.SetClickHandler([this] { MarkIfChanged(c.chkZonesShowIn.Value(), BaseShowIn); });
  c.chkZonesShowOut.SetClickHandler(
      [this] { MarkIfChanged(c.chkZonesShowOut.Value(), BaseShowOut); });
  // The boxes are separate in each frame but the baselines are shared, because a zone has one set
  // of constants whichever frame shows them.
  for (ZoneFrameControls& frame : c.frames) {
    text(frame.Lat, BaseLatitude);
    text(frame.Long, BaseLongitude);
    text(frame.FN, BaseFalseNorthing);
    text(frame.FE, BaseFalseEasting);
    text(frame.SF, BaseScaleFactor);
    text(frame.NP, BaseNorthernParallel);
    text(frame.SP, BaseSouthernParallel);
    text(frame.Az, BaseAzimuth);
    pick(frame.LatDirection, BaseLatitudeDirection);
    pick(frame.LongDirection, BaseLongitudeDirection);
    pick(frame.LinearUnits, BaseLinearUnits);
    // The angular units only tell the save how to read the angles.
    frame.LatDirection->AddItem("N");
    frame.LatDirection->AddItem("S");
    frame.LongDirection->AddItem("E");
    frame.LongDirection->AddItem("W");
  }
}

// Meant to run once, before the form is used: the projections are added without clearing the list
// first, so a second run would list them twice.
void ZoneEditor::Form_Load() {
  for (const char* projection : kZoneProjections) c.cmbZonesProjection.AddItem(projection);
  // P1 starts visible but disabled, so that nothing can be typed before a projection is chosen;
  // cmbZonesProjection_Click then enables the frame that belongs to the choice.
  for (int i = 1; i <= 3; ++i) {
    view_.SetEnabled("fraZonesP" + std::to_string(i), false);
    view_.SetVisible("fraZonesP" + std::to_string(i), i == 1);
  }
  Dirty = false;
  NewRecord = true;
  IniFile = Zones_GET_FilePath();
  RESET_Form();
  LOAD_Datums_Lists();
  LOAD_Ellipsoids_List();
  LOAD_CS_List();
  for (ZoneFrameControls& frame : c.frames) {
    LOAD_Units_ComboBoxList(*frame.AngularUnits, false);
    LOAD_Units_ComboBoxList(*frame.LinearUnits, true);
  }
}

void ZoneEditor::LOAD_Datums_Lists() {
  c.cmbZonesHDatum.Clear();
  c.cmbZonesVDatum.Clear();
  const platform::ProfileFile file = platform::ProfileFile::Read(Datums_GET_FilePath());
  for (const std::string& name : file.SectionNames()) {
    // Read as the conversion dialog's datum lists read it: no value is shown.
    if (ToWholeNumber(file.Value(name, kDatumKeyShowIn).value_or("1"), 1) != 1) continue;
    const std::string type = file.Value(name, kDatumKeyType).value_or("");
    // A 3D datum serves both purposes and goes into both lists. A type that is missing or is none
    // of the three goes into neither.
    if (type == kDatumTypeHorizontal || type == kDatumType3D) c.cmbZonesHDatum.AddItem(name);
    if (type == kDatumTypeVertical || type == kDatumType3D) c.cmbZonesVDatum.AddItem(name);
  }
}

void ZoneEditor::LOAD_Ellipsoids_List() {
  c.cmbZonesEllipsoid.Clear();
  for (const std::string& name : Ellipsoids_READ_PickListNames()) c.cmbZonesEllipsoid.AddItem(name);
}

namespace {

// Calls `take` with the trimmed coordinate system and zone of each section of
// zones.ini; a section without "~" stops the walk with the lists' message.
template <typename Take>
void ForEachZone(Take take) {
  // The file is read anew on each call, so the lists follow what was last written to it.
  for (const std::string& section : Zones_READ_SectionNames()) {
    std::string system;
    std::string zone;
    // Sections ahead of the bad one have already been handed to `take`, so the list being filled
    // keeps those and lacks the ones behind it.
    if (!Zones_SPLIT_SectionName(section, system, zone)) {
      MsgBox(kCsLoadError, Buttons::OK, Icon::Exclamation, "Error");
      return;
    }
    take(std::string(TrimRecordName(system)), std::string(TrimRecordName(zone)));
  }
}

}  // namespace

void ZoneEditor::LOAD_CS_List() {
  c.cmbZonesCS.Clear();
  ForEachZone([this](const std::string& system, const std::string&) {
    // A system occurs once for each of its zones: "Utah~North" and "Utah~Central" must give one
    // entry, "Utah". The return leaves only the lambda, so the walk goes on with the next section.
    for (int i = 0; i < c.cmbZonesCS.ListCount(); ++i) {
      if (c.cmbZonesCS.List(i) == system) return;
    }
    c.cmbZonesCS.AddItem(system);
  });
}

// Lists the zones whose trimmed system equals the text of the system box exactly, letter case
// included. A text that matches no system leaves the list empty, which is the normal state for a
// new system.
void ZoneEditor::LOAD_Zones_List() {
  c.cmbZones.Clear();
  const std::string wanted = c.cmbZonesCS.Text();
  ForEachZone([this, &wanted](const std::string& system, const std::string& zone) {
    if (system == wanted) c.cmbZones.AddItem(zone);
  });
}

// Trims as ForEachZone does, so the entries read like those of LOAD_Zones_List, but passes over a
// section without "~" and carries on. A zone name used in several systems occurs once for each of
// them.
std::vector<std::string> ZoneEditor::EveryZoneEntry() {
  // Quietly: a section the lists cannot read is told of as they load.
  std::vector<std::string> zones;
  for (const std::string& section : Zones_READ_SectionNames()) {
    std::string system;
    std::string zone;
    if (Zones_SPLIT_SectionName(section, system, zone)) zones.emplace_back(TrimRecordName(zone));
  }
  return zones;
}

// Sets the baselines first and the controls after them, so that a handler run by one of these
// changes finds the new value to compare with. The system and zone lists are left alone:
// cmbZonesCS_Click resets the form and then lists the zones of the system still standing in the
// box.
void ZoneEditor::RESET_Form() {
  BaseCoordinateSystem.clear();
  BaseShortName.clear();
  BaseFullName.clear();
  BaseHorizontalDatum.clear();
  BaseEllipsoid.clear();
  BaseVerticalDatum.clear();
  BaseProjection.clear();
  BaseShowIn = 1;
  BaseShowOut = 1;
  for (std::string* text :
       {&BaseLatitude, &BaseLongitude, &BaseFalseNorthing, &BaseFalseEasting, &BaseScaleFactor,
        &BaseNorthernParallel, &BaseSouthernParallel, &BaseAzimuth}) {
    text->clear();
  }
  BaseLatitudeDirection = "N";
  BaseLongitudeDirection = "W";
  BaseLinearUnits = "Meters";
  BaseAngularUnits = kAngleFormatPackedDMS;
  stored_.RemoveExtras();
  c.txtZonesShortName.SetText("");
  c.txtZonesFullName.SetText("");
  c.cmbZonesHDatum.SetListIndex(-1);
  c.cmbZonesEllipsoid.SetListIndex(-1);
  c.cmbZonesVDatum.SetListIndex(-1);
  c.cmbZonesProjection.SetListIndex(-1);
  c.chkZonesShowIn.SetValue(BaseShowIn);
  c.chkZonesShowOut.SetValue(BaseShowOut);
  for (ZoneFrameControls& frame : c.frames) {
    for (platform::TextBox* box :
         {frame.Lat, frame.Long, frame.FN, frame.FE, frame.SF, frame.NP, frame.SP, frame.Az}) {
      if (box != nullptr) box->SetText("");
    }
    SELECT_ByText_ComboBoxList(*frame.LatDirection, BaseLatitudeDirection);
    SELECT_ByText_ComboBoxList(*frame.LongDirection, BaseLongitudeDirection);
    SELECT_ByText_ComboBoxList(*frame.LinearUnits, BaseLinearUnits);
    SELECT_ByText_ComboBoxList(*frame.AngularUnits, BaseAngularUnits);
  }
}

// Loads the zone named by the system box and the zone list, so both must hold their texts when it
// is called. As in RESET_Form, the baselines are filled before the controls. The system is also
// kept in editedSystem_, which cmbZonesCS_Click needs once the box shows another choice.
void ZoneEditor::LOAD_Zone() {
  BaseCoordinateSystem = c.cmbZonesCS.Text();
  BaseShortName = c.cmbZones.Text();
  editedSystem_ = BaseCoordinateSystem;
  const ZoneRecord zone =
      Zones_READ_Zone(Zones_MAKE_SectionName(BaseCoordinateSystem, BaseShortName));
  BaseFullName = zone.FullName;
  BaseHorizontalDatum = zone.HorizontalDatum;
  BaseEllipsoid = zone.ComputationalEllipsoid;
  BaseVerticalDatum = zone.VerticalDatum;
  BaseProjection = zone.Projection;
  BaseShowIn = zone.ShowIn;
  BaseShowOut = zone.ShowOut;
  BaseLatitude = zone.CentralLatitude;
  BaseLongitude = zone.CentralLongitude;
  BaseFalseNorthing = zone.FalseNorthing;
  BaseFalseEasting = zone.FalseEasting;
  BaseScaleFactor = zone.ScaleFactor;
  BaseNorthernParallel = zone.NorthernParallel;
  BaseSouthernParallel = zone.SouthernParallel;
  BaseAzimuth = zone.Azimuth;
  BaseLatitudeDirection = zone.PositiveLatitudeDirection;
  BaseLongitudeDirection = zone.PositiveLongitudeDirection;
  BaseLinearUnits = zone.LinearUnits;
  // The file holds packed angles and the boxes show that text unchanged, so the units must match:
  // 40 degrees 30 minutes 15 seconds stands as "40.3015". Other units left selected would make the
  // next save read the same digits as a different angle.
  BaseAngularUnits = kAngleFormatPackedDMS;

  c.txtZonesShortName.SetText(BaseShortName);
  c.txtZonesFullName.SetText(BaseFullName);
  stored_.Select(c.cmbZonesHDatum, BaseHorizontalDatum);
  stored_.Select(c.cmbZonesEllipsoid, BaseEllipsoid);
  stored_.Select(c.cmbZonesVDatum, BaseVerticalDatum);
  stored_.Select(c.cmbZonesProjection, BaseProjection);
  c.chkZonesShowIn.SetValue(BaseShowIn);
  c.chkZonesShowOut.SetValue(BaseShowOut);
  // Only the frame of the stored projection is filled. A missing section reads as defaults with an
  // empty projection, which gives -1 and ends the load before the frames.
  const int index = FrameOf(Zones_GET_ParameterGroup(BaseProjection));
  if (index < 0) return;
  ZoneFrameControls& frame = c.frames[static_cast<std::size_t>(index)];
  frame.Lat->SetText(BaseLatitude);
  frame.Long->SetText(BaseLongitude);
  frame.FN->SetText(BaseFalseNorthing);
  frame.FE->SetText(BaseFalseEasting);
  if (frame.SF != nullptr) frame.SF->SetText(BaseScaleFactor);
  if (frame.NP != nullptr) frame.NP->SetText(BaseNorthernParallel);
  if (frame.SP != nullptr) frame.SP->SetText(BaseSouthernParallel);
  if (frame.Az != nullptr) frame.Az->SetText(BaseAzimuth);
  stored_.Select(*frame.LatDirection, BaseLatitudeDirection);
  stored_.Select(*frame.LongDirection, BaseLongitudeDirection);
  stored_.Select(*frame.LinearUnits, BaseLinearUnits);
  SELECT_ByText_ComboBoxList(*frame.AngularUnits, BaseAngularUnits);
}

void ZoneEditor::cmbZonesProjection_Click() {
  const std::string projection = c.cmbZonesProjection.Text();
  const int shown = FrameOf(Zones_GET_ParameterGroup(projection));
  // An empty or unknown projection leaves the frames as they are. Otherwise exactly one frame is
  // visible and enabled; a P2 projection gives 1 and so shows "fraZonesP2". Values typed in the
  // frame that is hidden are not carried over.
  if (shown >= 0) {
    for (int i = 0; i < 3; ++i) {
      const std::string name = "fraZonesP" + std::to_string(i + 1);
      view_.SetVisible(name, i == shown);
      view_.SetEnabled(name, i == shown);
    }
  }
  MarkIfChanged(projection, BaseProjection);
}

// Saves pending changes before the form turns to the chosen system. With zone "North" loaded from
// "Utah" and "Nevada" picked, the box is set back to "Utah", the save writes "Utah~North", and
// only then does "Nevada" return and its zones get listed. A new record has no system of its own
// yet, so it is saved under the chosen one.
void ZoneEditor::cmbZonesCS_Click() {
  if (choosingSystem_) return;
  if (Dirty) {
    const std::string chosen = c.cmbZonesCS.Text();
    // A loaded zone is saved in its own system, which may not hold a zone of the
    // same name as the chosen one does; on a refusal the box shows that system
    // again, with the record it belongs to.
    const bool restore = !NewRecord && chosen != editedSystem_;
    const auto show = [this](const std::string& system) {
      // Setting the text may run this handler again; the flag makes that inner call return at once
      // instead of starting a second save.
      choosingSystem_ = true;
      c.cmbZonesCS.SetText(system);
      choosingSystem_ = false;
    };
    if (restore) show(editedSystem_);
    if (!SAVE_Zone()) return;
    if (restore) show(chosen);
  }
  Dirty = false;
  NewRecord = true;
  RESET_Form();
  LOAD_Zones_List();
}

// Takes a typed system as the one the record is now edited under, so a later choice in the list
// saves to it. A new record has an empty baseline, and naming its system alone does not make the
// form dirty.
void ZoneEditor::cmbZonesCS_LostFocus() {
  editedSystem_ = c.cmbZonesCS.Text();
  if (!BaseCoordinateSystem.empty() && c.cmbZonesCS.Text() != BaseCoordinateSystem) Dirty = true;
}

// Expects the index into c.frames, from 0. Text that does not begin with "1:" is left as typed,
// for CheckFrame to judge at the save.
void ZoneEditor::txtZonesSF_LostFocus(int frame) {
  platform::TextBox* box = c.frames[static_cast<std::size_t>(frame)].SF;
  if (box == nullptr) return;
  const std::string text = box->Text();
  if (text.rfind("1:", 0) != 0) return;
  const std::optional<double> n = platform::ParseNumber(std::string_view(text).substr(2));
  // 1:0 is no ratio; it is refused like letters rather than divided by.
  if (n && *n != 0) {
    // For "1:25000" the part behind the colon gives 25000, and 1 - 1/25000 puts 0.99996 in the
    // box. The ratio itself is not kept.
    box->SetText(FORMAT_PlainNumber(1 - 1 / *n));
    return;
  }
  MsgBox("The Scale Factor must be a numeric value or a ratio in the format of '1:25000'",
         Buttons::OK, Icon::Exclamation, "Invalid Scale Factor");
  view_.SetFocus(FrameControl("txt", frame + 1, "SF"));
}

// Reads the systems again, so that one first saved since the last load joins the list. The zone
// list is emptied because it belongs to a system chosen earlier.
void ZoneEditor::NewRecordDefaults() {
  LOAD_CS_List();
  c.cmbZones.Clear();
}

// RemoveRecord builds the section name from the system box, so a box that no longer shows the
// loaded system would point the deletion at a different section.
bool ZoneEditor::MayDelete() {
  if (c.cmbZonesCS.Text() == BaseCoordinateSystem) return true;
  MsgBox("Can not delete zone. The coordinate system has changed.", Buttons::OK, Icon::Information,
         "Can not Delete Zone");
  return false;
}

bool ZoneEditor::RemoveRecord(const std::string& name) {
  return Zones_DELETE_Zone(Zones_MAKE_SectionName(c.cmbZonesCS.Text(), name));
}

// A system exists only through its zones, so deleting the last one must also take the system out
// of the list; hence the full reload.
void ZoneEditor::AfterDelete() {
  LOAD_CS_List();
  c.cmbZones.Clear();
}

// Stops at the first fault, complains with the focus on that control and returns false. The boxes
// are checked in the order of the table, then the lists. `number` counts from 1, as FrameControl
// expects.
bool ZoneEditor::CheckFrame(const ZoneFrameControls& frame, int number) {
  struct Field {
    platform::TextBox* box;
    const char* control;
    const char* empty;
    const char* notNumeric;
  };
  const Field fields[] = {
      {frame.Lat, "Lat", "Can not save Zone.  A Central Latitude is required.",
       "Can not save Zone.  The Central Latitude is not a numeric value."},
      {frame.Long, "Long", "Can not save Zone.  A Central Longitude is required.",
       "Can not save Zone.  The Central Longitude is not a numeric value."},
      {frame.FN, "FN", "Can not save Zone.  A False Northing is required.",
       "Can not save Zone.  The False Northing is not a numeric value."},
      {frame.FE, "FE", "Can not save Zone.  A False Easting is required.",
       "Can not save Zone.  The False Easting is not a numeric value."},
      {frame.SF, "SF", "Can not save Zone.  A Scale Factor is required.",
       "Can not save Zone.  The Scale Factor is not a numeric value."},
      {frame.NP, "NP", "Can not save Zone.  A Northern Parallel is required.",
       "Can not save Zone.  The Northern Parallel is not a numeric value."},
      {frame.SP, "SP", "Can not save Zone.  A Southern Parallel is required.",
       "Can not save Zone.  The Southern Parallel is not a numeric value."},
      {frame.Az, "Az", "Can not save Zone.  An Azimuth is required.",
       "Can not save Zone.  The Azimuth is not a numeric value."},
  };
  for (const Field& field : fields) {
    // A null box belongs to another parameter group, so its value is not required here.
    if (field.box == nullptr) continue;
    const std::string text = field.box->Text();
    // A number too large for a double is no number either.
    const char* fault = text.empty()                   ? field.empty
                        : !platform::ParseNumber(text) ? field.notNumeric
                                                       : nullptr;
    if (fault != nullptr) {
      Complain(fault, kInvalidZone, FrameControl("txt", number, field.control));
      return false;
    }
  }
  struct List {
    platform::PickList* list;
    const char* control;
    const char* empty;
  };
  const List lists[] = {
      {frame.LatDirection, "Lat", "Can not save Zone.  A Positive Latitude Direction is required."},
      {frame.LongDirection, "Long",
       "Can not save Zone.  A Positive Longitude Direction is required."},
      {frame.LinearUnits, "UL", "Can not save Zone.  Linear Units are required."},
      {frame.AngularUnits, "UA", "Can not save Zone.  Angular Units are required."},
  };
  for (const List& list : lists) {
    if (list.list->Text().empty()) {
      Complain(list.empty, kInvalidZone, FrameControl("cmb", number, list.control));
      return false;
    }
  }
  return true;
}

// Checks names, duplicates, datum, projection and constants in turn, and writes only when all have
// passed. A refusal returns false, which cmbZonesCS_Click takes as a sign to keep the form as it
// is.
bool ZoneEditor::SAVE_Zone() {
  const std::string system = c.cmbZonesCS.Text();
  const std::string shortName = c.txtZonesShortName.Text();
  if (system.empty()) {
    Complain("Can not save Zone.  A Coordinate System is required.", kInvalidZone, "cmbZonesCS");
    return false;
  }
  // The "~" separates the two parts of a section name, which is split at the first one. If names
  // could hold it, "A~B~C" would stand both for zone "C" of "A~B" and for zone "B~C" of "A", and
  // would be read back as the latter.
  if (system.find('~') != std::string::npos) {
    Complain("Can not save Zone.  The Coordinate System can not contain the '~' character.",
             kInvalidZone, "cmbZonesCS");
    return false;
  }
  if (shortName.empty()) {
    Complain("Can not save Zone.  A Short Name is required.", kInvalidZone, ShortNameControl());
    return false;
  }
  if (shortName.find('~') != std::string::npos) {
    Complain("Can not save Zone.  The Short Name can not contain the '~' character.", kInvalidZone,
             ShortNameControl());
    return false;
  }
  // The zone exists when the lists hold it, or when the file holds a section the
  // write would reach (the file ignores letter case and surrounding blanks).
  const std::string section = Zones_MAKE_SectionName(system, shortName);
  bool exists = false;
  for (int i = 0; i < c.cmbZonesCS.ListCount() && !exists; ++i) {
    if (!SameRecordName(c.cmbZonesCS.List(i), system)) continue;
    for (int j = 0; j < c.cmbZones.ListCount() && !exists; ++j) {
      exists = SameRecordName(c.cmbZones.List(j), shortName);
    }
  }
  // The zone list may still show the zones of a system picked before another was typed, so the
  // file itself is searched as well, by the full section name.
  if (!exists) {
    for (const std::string& name : Zones_READ_SectionNames()) {
      if (SameRecordName(name, section)) {
        exists = true;
        break;
      }
    }
  }
  if (exists && !ConfirmDuplicate(shortName)) return true;
  if (c.cmbZonesHDatum.Text().empty()) {
    Complain("Can not save Zone.  A Horizontal Datum is required.", kInvalidZone, "cmbZonesHDatum");
    return false;
  }
  // An empty box means that the datum's own ellipsoid applies and nothing is asked. Otherwise the
  // question comes at each save, also when the zone was loaded with that ellipsoid; any answer but
  // Yes stops the save.
  if (!c.cmbZonesEllipsoid.Text().empty() &&
      MsgBox("Specifying a computational ellipsoid will override the ellipsoid defined by the "
             "horizontal datum.  Are you sure you want to do this?",
             Buttons::YesNo, Icon::None, "Override Datum Ellipsoid?") != Answer::Yes) {
    view_.SetFocus("cmbZonesEllipsoid");
    return false;
  }
  const std::string projection = c.cmbZonesProjection.Text();
  if (projection.empty()) {
    Complain("Can not save Zone.  A Projection is required.", kInvalidZone, "cmbZonesProjection");
    return false;
  }
  const ZoneParameterGroup group = Zones_GET_ParameterGroup(projection);
  const int index = FrameOf(group);
  // Without a parameter group there is no frame to take the constants from, and the index must not
  // reach c.frames.
  if (index < 0) {
    MsgBox("Unkown Projection Type.  Can not save parameters.", Buttons::OK, Icon::Information,
           "Unknown Projection Type");
    return false;
  }
  const ZoneFrameControls& frame = c.frames[static_cast<std::size_t>(index)];
  if (!CheckFrame(frame, index + 1)) return false;

  ZoneRecord zone;
  // Every angle is converted before anything is written: one the angle parser
  // refuses (it has said why) must never reach the file as a no-value.
  const std::string units = frame.AngularUnits->Text();
  // Converts one angle from the chosen units to packed text by way of radians. A null box counts
  // as success and leaves the field empty; the write takes only the keys of the projection's
  // group, so that empty value does not replace a stored one. A refused angle gets the focus and
  // ends the chain of calls below.
  const auto packed = [&](platform::TextBox* box, const char* control, std::string& out) {
    if (box == nullptr) return true;
    const double radians = Angles_PARSE_ByFormat(box->Text(), units);
    if (IsNoValue(radians)) {
      view_.SetFocus(FrameControl("txt", index + 1, control));
      return false;
    }
    out = Angles_FORMAT_PackedDMS(radians, 5);
    return true;
  };
  if (!packed(frame.Lat, "Lat", zone.CentralLatitude) ||
      !packed(frame.Long, "Long", zone.CentralLongitude) ||
      !packed(frame.NP, "NP", zone.NorthernParallel) ||
      !packed(frame.SP, "SP", zone.SouthernParallel) || !packed(frame.Az, "Az", zone.Azimuth)) {
    return false;
  }
  zone.FullName = c.txtZonesFullName.Text();
  zone.HorizontalDatum = c.cmbZonesHDatum.Text();
  zone.ComputationalEllipsoid = c.cmbZonesEllipsoid.Text();
  zone.VerticalDatum = c.cmbZonesVDatum.Text();
  zone.Projection = projection;
  zone.ShowIn = c.chkZonesShowIn.Value();
  zone.ShowOut = c.chkZonesShowOut.Value();
  // False northing, false easting and scale factor are stored as typed, in the chosen linear units
  // where they are lengths; only the angles are converted. Each frame has FN and FE, but P2 has no
  // SF.
  zone.FalseNorthing = frame.FN->Text();
  zone.FalseEasting = frame.FE->Text();
  if (frame.SF != nullptr) zone.ScaleFactor = frame.SF->Text();
  zone.PositiveLatitudeDirection = frame.LatDirection->Text();
  zone.PositiveLongitudeDirection = frame.LongDirection->Text();
  zone.LinearUnits = frame.LinearUnits->Text();
  // A write that failed has been reported; the zone stays on screen, unsaved.
  return Zones_WRITE_Zone(section, zone);
}

}  // namespace marquill
