/*
 * Builds the zone editor: the zone's general fields, and three parameter frames laid over one
 * another at the same place. MakeFrame makes the widgets of a frame, and the constructor wraps
 * them in adapters that the form owns and hands to one ZoneEditor. Nothing here chooses which
 * frame is seen; the engine gets the controls of all three. Unlike the other two editors, this one
 * creates its widgets in the constructor's body, so the engine is held by pointer and made only
 * after them.
 */
#include "csdb/frm_zones.h"

#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"

namespace marquill {

namespace {

using platform::qt::PlaceTwips;

// The three frames stand at one place, where the design put the first.
constexpr int kFrameLeft = 120;
// A frame ends at 4320 + 2655 = 6975, which leaves 105 twips above the OK and Cancel buttons at
// 7080.
constexpr int kFrameTop = 4320;

// Builds a control's object name, by which the view finds it: prefix "txt", group 2 and field "NP"
// give "txtZonesP2NP".
std::string Name(const char* prefix, int group, const char* field) {
  return std::string(prefix) + "ZonesP" + std::to_string(group) + field;
}

}  // namespace

// Builds the frame of group 1, 2 or 3. The groups share latitude, longitude, false origin and
// units, and differ in the lower rows: group 2 has two parallels in place of the scale factor, and
// group 3 adds an azimuth below it. Positions count from the frame's corner, as the frame is the
// parent.
frmZones::ParameterFrame frmZones::MakeFrame(int group) {
  ParameterFrame f;
  f.frame = new QGroupBox(" Projection Parameters ", this);
  f.frame->setObjectName(QString::fromStdString("fraZonesP" + std::to_string(group)));
  PlaceTwips(f.frame, kFrameLeft, kFrameTop, 6375, 2655);
  QWidget* p = f.frame;
  // The name is a temporary string that lives until the call ends; that is long enough, as the
  // object name is copied within it.
  const auto box = [&](const char* field, int top) {
    return DesignTextBox(p, Name("txt", group, field).c_str(), 1800, top, 1935);
  };
  DesignLabel(p, "Central Latitude:", 120, 300, 1575);
  f.Lat = box("Lat", 240);
  f.LatDirection = DesignComboBox(p, Name("cmb", group, "Lat").c_str(), 3840, 240, 615);
  DesignLabel(p, "Central Longitude:", 120, 660, 1575);
  f.Long = box("Long", 600);
  f.LongDirection = DesignComboBox(p, Name("cmb", group, "Long").c_str(), 3840, 600, 615);
  DesignLabel(p, "False Northing:", 120, 1020, 1575);
  f.FN = box("FN", 960);
  DesignLabel(p, "False Easting:", 120, 1380, 1575);
  f.FE = box("FE", 1320);
  if (group == 2) {
    DesignLabel(p, "Northern Parallel:", 120, 1740, 1575);
    f.NP = box("NP", 1680);
    DesignLabel(p, "Southern Parallel:", 120, 2100, 1575);
    f.SP = box("SP", 2040);
  } else {
    DesignLabel(p, "Scale Factor:", 120, 1740, 1575);
    f.SF = box("SF", 1680);
  }
  if (group == 3) {
    DesignLabel(p, "Azimuth:", 120, 2100, 1575);
    f.Az = box("Az", 2040);
  }
  DesignLabel(p, "Linear Units:", 4440, 960, 1815);
  f.UL = DesignComboBox(p, Name("cmb", group, "UL").c_str(), 4440, 1200, 1815);
  DesignLabel(p, "Angular Units:", 4440, 1620, 1815);
  f.UA = DesignComboBox(p, Name("cmb", group, "UA").c_str(), 4440, 1860, 1815);
  return f;
}

frmZones::frmZones(QWidget* owner)
    : EditorDialog(owner, "Zone Parameters and Coordinate Systems", 6615, 7575), view_(this) {
  DesignLabel(this, "Coordinate System:", 120, 180, 1695);
  cmbZonesCS = DesignComboBox(this, "cmbZonesCS", 1920, 120, 3135, /*typed=*/true);
  DesignLabel(this, "Zone:", 120, 540, 1695);
  cmbZones = DesignComboBox(this, "cmbZones", 1920, 480, 3135);
  DesignLabel(this, "Short Name:", 120, 900, 1695);
  txtZonesShortName = DesignTextBox(this, "txtZonesShortName", 1920, 840, 3135);
  DesignLabel(this, "Full Name:", 120, 1260, 1695);
  txtZonesFullName = DesignTextBox(this, "txtZonesFullName", 1920, 1200, 4575);
  DesignLabel(this, "Horizontal Datum:", 120, 1620, 1695);
  cmbZonesHDatum = DesignComboBox(this, "cmbZonesHDatum", 1920, 1560, 3135);
  QLabel* ellipsoidLabel = DesignLabel(this, "Computational Ellipsoid:", 120, 1980, 1695);
  cmbZonesEllipsoid = DesignComboBox(this, "cmbZonesEllipsoid", 1920, 1920, 3135);
  const QString tip =
      "If an ellipsoid is selected, it will override the ellipsoid used by the Horizontal "
      "Datum. This is not common.";
  ellipsoidLabel->setToolTip(tip);
  cmbZonesEllipsoid->setToolTip(tip);
  DesignLabel(this, "Default Vertical Datum:", 120, 2340, 1695);
  cmbZonesVDatum = DesignComboBox(this, "cmbZonesVDatum", 1920, 2280, 3135);
  DesignLabel(this, "Projection Type:", 120, 2700, 1695);
  cmbZonesProjection = DesignComboBox(this, "cmbZonesProjection", 1920, 2640, 4575);
  chkZonesShowIn =
      DesignCheckBox(this, "chkZonesShowIn", "Show in Input Pick Lists", 1920, 3120, 2175);
  chkZonesShowOut =
      DesignCheckBox(this, "chkZonesShowOut", "Show in Output Pick Lists", 4200, 3120, 2295);
  cmdZonesNew = DesignButton(this, "cmdZonesNew", "&New", 5280, 60, 1215);
  cmdZonesDelete = DesignButton(this, "cmdZonesDelete", "&Delete", 5280, 480, 1215);
  // Groups count from 1, as in the control names, but the array from 0: group 3 is fraZones[2].
  for (int group = 1; group <= 3; ++group) fraZones[group - 1] = MakeFrame(group);
  cmdZonesOK = DesignButton(this, "cmdZonesOK", "&OK", 4080, 7080, 1215);
  cmdZonesCancel = DesignButton(this, "cmdZonesCancel", "&Cancel", 5400, 7080, 1095);

  // The form owns the adapter through a unique pointer, so the reference handed out stays good
  // when the container grows and moves its pointers.
  const auto list = [this](QComboBox* combo, bool sorted) -> platform::PickList& {
    lists_.push_back(std::make_unique<platform::qt::QtPickList>(combo, sorted));
    return *lists_.back();
  };
  // A field its group does not have, such as the scale factor in group 2, is passed on as a null
  // text box, and no adapter is made for it.
  const auto text = [this](QLineEdit* edit) -> platform::TextBox* {
    if (edit == nullptr) return nullptr;
    boxes_.push_back(std::make_unique<platform::qt::QtTextBox>(edit));
    return boxes_.back().get();
  };
  const auto check = [this](QCheckBox* box) -> platform::CheckBox& {
    checks_.push_back(std::make_unique<platform::qt::QtCheckBox>(box));
    return *checks_.back();
  };
  std::array<ZoneFrameControls, 3> frames{};
  for (std::size_t i = 0; i < 3; ++i) {
    const ParameterFrame& f = fraZones[i];
    // The values are matched to the members of ZoneFrameControls by position alone. Two text boxes
    // or two lists exchanged here would still compile, so a change to that struct's order must be
    // followed in this list.
    frames[i] = {text(f.Lat),        &list(f.LatDirection, false),
                 text(f.Long),       &list(f.LongDirection, false),
                 text(f.FN),         text(f.FE),
                 text(f.SF),         text(f.NP),
                 text(f.SP),         text(f.Az),
                 &list(f.UL, false), &list(f.UA, false)};
  }
  // The adapters have to exist before the engine, which is given references to them. The
  // projection list is made unsorted, as are the direction and unit lists in the frames, while the
  // other lists are sorted.
  editor_ = std::make_unique<ZoneEditor>(
      ZoneControls{list(cmbZonesCS, true), list(cmbZones, true), *text(txtZonesShortName),
                   *text(txtZonesFullName), list(cmbZonesHDatum, true),
                   list(cmbZonesEllipsoid, true), list(cmbZonesVDatum, true),
                   list(cmbZonesProjection, false), check(chkZonesShowIn), check(chkZonesShowOut),
                   frames},
      view_);

  connect(cmdZonesNew, &QPushButton::clicked, this, [this] { editor_->cmdZonesNew_Click(); });
  connect(cmdZonesDelete, &QPushButton::clicked, this, [this] { editor_->cmdZonesDelete_Click(); });
  connect(cmdZonesOK, &QPushButton::clicked, this, [this] { cmdZonesOK_Click(); });
  connect(cmdZonesCancel, &QPushButton::clicked, this, [this] { cmdZonesCancel_Click(); });
  OnLostFocus(cmbZonesCS, [this] { editor_->cmbZonesCS_LostFocus(); });
  // Only the first and third frames are connected, because the second has no scale factor box and
  // so no widget to put a filter on. The number passed is the array index, not the group.
  OnLostFocus(fraZones[0].SF, [this] { editor_->txtZonesSF_LostFocus(0); });
  OnLostFocus(fraZones[2].SF, [this] { editor_->txtZonesSF_LostFocus(2); });
  // The engine loads before the zone list's width is reserved, and after the handlers are
  // connected.
  editor_->Form_Load();
  // The zone list as wide as any system's longest zone from the first, so that
  // the editor keeps the one size it opens with whichever system is chosen.
  QStringList zones;
  for (const std::string& zone : ZoneEditor::EveryZoneEntry()) {
    zones << platform::qt::ToQString(zone);
  }
  platform::qt::ReserveListTexts(cmbZones, zones);
}

frmZones::~frmZones() {
  // The engine goes before the boxes it holds.
  editor_.reset();
}

void frmZones::cmdZonesOK_Click() {
  // The window closes only on a true answer, and then without the question Form_Unload would ask.
  if (editor_->cmdZonesOK_Click()) CloseAccepted();
}

int frmZones::ShowModal(QWidget* owner) {
  // The form is a local object, so the engine and its adapters last just as long as the dialog
  // runs.
  frmZones form(owner);
  return form.exec();
}

}  // namespace marquill
