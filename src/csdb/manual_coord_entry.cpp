/*
 * Checks a single typed point and hands it to the conversion. SET_Defaults comes first: it picks
 * the panel and stores the units and height type that cmdMCEPlaneOK_Click later reads the boxes
 * with. The OK handler tests one field after another, stops at the first fault through Refuse, and
 * builds the point in a local variable. ConversionPoints is replaced in the last step, so a
 * refused entry leaves the earlier points as they were.
 */
#include "csdb/manual_coord_entry.h"

#include <optional>

#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/survey_records.h"
#include "platform/messages.h"
#include "platform/numbers.h"

namespace marquill {
namespace {

// Lets an angle typed in parts pass the numeric test: "47 30 15.5" becomes "473015.5", which reads
// as one number. The result serves that test alone; the angle parser gets the text as typed,
// because the blanks separate its parts. Tabs stay in.
std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// Numeric, and within the range of a double.
bool IsNumber(const std::string& text) {
  return platform::ParseNumber(text).has_value();
}

// The callers run IsNumber on the same text first, so NoValue is a fallback they do not reach.
double ToDouble(const std::string& text) {
  return platform::ParseNumber(text).value_or(NoValue);
}

}  // namespace

// The lists are cleared before they are filled, so building a second engine on the same controls
// does not double the entries.
ManualCoordEntry::ManualCoordEntry(const ManualCoordEntryControls& controls, EditorView& view)
    : c(controls), view_(view) {
  c.cmbMCEGeoLatDir.Clear();
  c.cmbMCEGeoLatDir.AddItem("N");
  c.cmbMCEGeoLatDir.AddItem("S");
  c.cmbMCEGeoLongDir.Clear();
  c.cmbMCEGeoLongDir.AddItem("W");
  c.cmbMCEGeoLongDir.AddItem("E");
}

// Must run before OK is pressed, since the unit and height type strings start out empty. Typed
// coordinates are left in their boxes; the directions go back to N and W for a geographic entry
// alone.
void ManualCoordEntry::SET_Defaults(bool geographic, bool heightEnabled,
                                    const std::string& horizontalUnits,
                                    const std::string& verticalUnits,
                                    const std::string& heightType) {
  geographic_ = geographic;
  view_.SetVisible("fraMCEGeo", geographic);
  view_.SetVisible("fraMCEPlane", !geographic);
  if (geographic) {
    c.cmbMCEGeoLatDir.SetText("N");
    c.cmbMCEGeoLongDir.SetText("W");
  }
  heightEnabled_ = heightEnabled;
  // The height fields of both panels are switched, the hidden one included, so neither keeps a
  // state from an earlier call.
  for (const char* control :
       {"lblMCEGeoHeight", "txtMCEGeoHeight", "lblMCEPlaneZ", "txtMCEPlaneZ"}) {
    view_.SetEnabled(control, heightEnabled);
  }
  horizontalUnits_ = horizontalUnits;
  verticalUnits_ = verticalUnits;
  heightType_ = heightType;
}

// The result is false in every case, so a check can report, move the focus and leave the OK
// handler in one return statement.
bool ManualCoordEntry::Refuse(const char* title, const char* message, const char* control) {
  platform::MsgBox(message, platform::Buttons::OK, platform::Icon::Exclamation, title);
  view_.SetFocus(control);
  return false;
}

bool ManualCoordEntry::cmdMCEPlaneOK_Click() {
  SurveyPoint point;
  // Runs before any field is filled, as it would otherwise overwrite typed values. Fields not
  // assigned below, such as the name when its box is empty, keep what it sets.
  CoordConvert_INIT_Point(point);
  if (geographic_) {
    const std::string latitude = c.txtMCEGeoLat.Text();
    const std::string longitude = c.txtMCEGeoLong.Text();
    const std::string height = c.txtMCEGeoHeight.Text();
    // Tested ahead of the numeric check so that an empty box gets the "Required" message instead
    // of the "Invalid" one.
    if (latitude.empty()) {
      return Refuse("Latitude Required", "You must enter a Latitude.", "txtMCEGeoLat");
    }
    if (!IsNumber(WithoutBlanks(latitude))) {
      return Refuse("Invalid Latitude", "Latitude must be a numeric value.", "txtMCEGeoLat");
    }
    if (longitude.empty()) {
      return Refuse("Longitude Required", "You must enter a Longitude.", "txtMCEGeoLong");
    }
    if (!IsNumber(WithoutBlanks(longitude))) {
      return Refuse("Invalid Longitude", "Longitude must be a numeric value.", "txtMCEGeoLong");
    }
    // Tested with heights enabled only, so text left in a disabled box cannot block the entry.
    // Blanks are not taken out here, unlike in the angles.
    if (heightEnabled_ && !IsNumber(height)) {
      return Refuse("Invalid Height", "Height must be a numeric value.", "txtMCEGeoHeight");
    }
    // An angle the parser cannot take would be converted as no value at all: the
    // field stays open for a correction.  The decimal-degree parser is silent, so
    // its failures get the field's own message.
    const bool silentParser = horizontalUnits_ == kAngleFormatDecimalDegrees;
    point.Latitude = Angles_PARSE_ByFormat(latitude, horizontalUnits_);
    if (IsNoValue(point.Latitude)) {
      if (silentParser) {
        return Refuse("Invalid Latitude", "Latitude must be a numeric value.", "txtMCEGeoLat");
      }
      // For the other angle formats the parser has already told the user what is wrong, so a
      // second message is left out and just the focus moves.
      view_.SetFocus("txtMCEGeoLat");
      return false;
    }
    point.Longitude = Angles_PARSE_ByFormat(longitude, horizontalUnits_);
    if (IsNoValue(point.Longitude)) {
      if (silentParser) {
        return Refuse("Invalid Longitude", "Longitude must be a numeric value.", "txtMCEGeoLong");
      }
      view_.SetFocus("txtMCEGeoLong");
      return false;
    }
    point.IsGeographic = true;
    if (!c.txtMCEGeoPN.Text().empty()) point.Name = c.txtMCEGeoPN.Text();
    point.LatitudeDirection = c.cmbMCEGeoLatDir.Text();
    point.LongitudeDirection = c.cmbMCEGeoLongDir.Text();
    point.HorizontalUnits = horizontalUnits_;
    if (heightEnabled_) {
      // The datum's height type decides the field: with "Ellipsoid", a typed 125.4 goes to
      // EllipsoidHeight and Elevation is left alone; with "Orthometric" it is the other way round.
      if (heightType_ == "Ellipsoid") point.EllipsoidHeight = ToDouble(height);
      if (heightType_ == "Orthometric") point.Elevation = ToDouble(height);
      point.VerticalUnits = verticalUnits_;
    }
  } else {
    const std::string northing = c.txtMCEPlaneY.Text();
    const std::string easting = c.txtMCEPlaneX.Text();
    const std::string height = c.txtMCEPlaneZ.Text();
    if (northing.empty()) {
      return Refuse("Northing Required", "You must enter a Northing.", "txtMCEPlaneY");
    }
    if (!IsNumber(northing)) {
      return Refuse("Invalid Northing", "Northing must be a numeric value.", "txtMCEPlaneY");
    }
    if (easting.empty()) {
      return Refuse("Easting Required", "You must enter an Easting.", "txtMCEPlaneX");
    }
    if (!IsNumber(easting)) {
      return Refuse("Invalid Easting", "Easting must be a numeric value.", "txtMCEPlaneX");
    }
    if (heightEnabled_ && !IsNumber(height)) {
      return Refuse("Invalid Height", "Height must be a numeric value.", "txtMCEPlaneZ");
    }
    point.IsGeographic = false;
    if (!c.txtMCEPLanePN.Text().empty()) point.Name = c.txtMCEPLanePN.Text();
    point.Easting = ToDouble(easting);
    point.Northing = ToDouble(northing);
    point.HorizontalUnits = horizontalUnits_;
    // A plane height is always an orthometric one, whatever the datum's type.
    if (heightEnabled_) {
      point.Elevation = ToDouble(height);
      point.VerticalUnits = verticalUnits_;
    }
  }
  // assign drops whatever the list held and leaves exactly one element, a copy of the local point.
  ConversionSettings.ConversionPoints.assign(1, point);
  return true;
}

}  // namespace marquill
