#pragma once
// The single point entry's work without its window: the one point of a
// single-point conversion, typed as latitude and longitude or as northing and
// easting, checked, and published as the only element of ConversionPoints.

#include <string>

#include "csdb/record_editor.h"
#include "platform/edit_controls.h"
#include "platform/pick_list.h"

namespace marquill {

struct ManualCoordEntryControls {
  platform::TextBox& txtMCEGeoPN;
  platform::TextBox& txtMCEGeoLat;
  platform::PickList& cmbMCEGeoLatDir;  // "N", "S"
  platform::TextBox& txtMCEGeoLong;
  platform::PickList& cmbMCEGeoLongDir;  // "W", "E"
  platform::TextBox& txtMCEGeoHeight;
  platform::TextBox& txtMCEPLanePN;
  platform::TextBox& txtMCEPlaneY;
  platform::TextBox& txtMCEPlaneX;
  platform::TextBox& txtMCEPlaneZ;
};

class ManualCoordEntry {
 public:
  ManualCoordEntry(const ManualCoordEntryControls& controls, EditorView& view);

  ManualCoordEntryControls c;

  // Shows the geographic or the plane panel and enables the height fields.
  void SET_Defaults(bool geographic, bool heightEnabled, const std::string& horizontalUnits,
                    const std::string& verticalUnits, const std::string& heightType);
  // True when the point was published and the window closes.
  bool cmdMCEPlaneOK_Click();

  bool Geographic() const { return geographic_; }

 private:
  bool Refuse(const char* title, const char* message, const char* control);

  EditorView& view_;
  bool geographic_ = false;
  bool heightEnabled_ = true;
  std::string horizontalUnits_;
  std::string verticalUnits_;
  std::string heightType_;
};

}  // namespace marquill
