#pragma once
// A small hand-written coordinate-system database in a temporary program folder,
// for the tests of the zone lookup, the grid stages, the datum selection and the
// pipeline, with the scripted messages and forms they answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/conversion_settings.h"
#include "model/profiles.h"
#include "model/survey_records.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill::test {

inline constexpr const char* kEllipsoidsText =
    "[GRS 80]\r\nSemimajor Axis=6378137\r\nEccentricity=0.0818191910428158\r\n"
    "[Clarke 1866]\r\nSemimajor Axis=6378206.4\r\nEccentricity=0.0822718542230039\r\n"
    "[Broken]\r\nSemimajor Axis=six\r\nEccentricity=0.08\r\n";

inline constexpr const char* kDatumsText =
    "[NAD 83]\r\nType=Horizontal\r\nEllipsoid=GRS 80\r\nNAD 27=NADCON NAD 83 to NAD 27\r\n"
    "NAD 83 (HARN)=nadcon NAD 83 to HARN\r\nNAD 83 (2007)=GEOID09 NAD 83 to NAVD 88\r\n"
    "[NAD 27]\r\nType=Horizontal\r\nEllipsoid=Clarke 1866\r\nNAD 83=NADCON NAD 27 to NAD 83\r\n"
    "[NAD 83 (HARN)]\r\nType=3D\r\nEllipsoid=GRS 80\r\n"
    "NAD 83 (2007)=GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS\r\n"
    "[NAD 83 (2007)]\r\nType=3D\r\nEllipsoid=GRS 80\r\n"
    "NAD 83 (2011)=GEOCON11 Beta NAD 83 (2007) to NAD 83 (2011) - CONUS\r\n"
    "WGS 84=HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)\r\n"
    "NAVD 88=GEOID09 NAD 83 to NAVD 88\r\n"
    "[NAD 83 (2011)]\r\nType=3D\r\nEllipsoid=GRS 80\r\nNAVD 88=GEOID12A NAD 83 to NAVD 88\r\n"
    "[WGS 84]\r\nType=3D\r\nEllipsoid=WGS 84\r\n"
    "[NAVD 88]\r\nType=Vertical\r\nNGVD 29=VERTCON NAVD 88 to NGVD 29\r\n"
    "NAD 83 (2007)=GEOID09 NAVD 88 to NAD 83\r\nNAD 83 (2011)=GEOID12A NAVD 88 to NAD 83\r\n"
    "Local=geoid09 NAVD 88 to NAD 83\r\n"
    "[NGVD 29]\r\nType=Vertical\r\nNAVD 88=VERTCON NGVD 29 to NAVD 88\r\n";

// One zone section: its name and its keys.
struct ZoneSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> keys;
};

// Transverse Mercator on 0 N 75 W, meters: the origin's grid values are the false
// values (1,000 m north, 500,000 m east).
inline ZoneSection TransverseMercatorZone(std::string name) {
  return {std::move(name),
          {{"Projection", "Transverse Mercator"},
           {"Positive Latitude Direction", "N"},
           {"Positive Longitude Direction", "W"},
           {"Central Latitude", "0.00000"},
           {"Central Longitude", "75.00000"},
           {"Scale Factor", "0.9996"},
           {"Linear Units", "Meters"},
           {"False Northing", "1000"},
           {"False Easting", "500000"}}};
}

// California I of NAD 83: two parallels, meters.
inline ZoneSection LambertZone(std::string name) {
  return {std::move(name),
          {{"Projection", "Lambert Conformal Conic - Two Parallels"},
           {"Positive Latitude Direction", "N"},
           {"Positive Longitude Direction", "W"},
           {"Central Latitude", "39.20000"},
           {"Central Longitude", "122.00000"},
           {"Northern Parallel", "41.40000"},
           {"Southern Parallel", "40.00000"},
           {"Linear Units", "Meters"},
           {"False Northing", "500000"},
           {"False Easting", "2000000"}}};
}

// Alaska 5 of NAD 27 (54 N, 154 W, 1/10,000), U.S. survey feet.
inline ZoneSection TransverseMercatorNad27Zone(std::string name) {
  return {std::move(name),
          {{"Projection", "Transverse Mercator - NAD 27 Equations"},
           {"Positive Latitude Direction", "N"},
           {"Positive Longitude Direction", "W"},
           {"Central Latitude", "54.00000"},
           {"Central Longitude", "154.00000"},
           {"Scale Factor", "0.9999"},
           {"Linear Units", "U.S. Survey Feet"},
           {"False Northing", "0"},
           {"False Easting", "500000"}}};
}

inline std::string ZonesText(const std::vector<ZoneSection>& zones) {
  std::string text;
  for (const ZoneSection& zone : zones) {
    text += "[" + zone.name + "]\r\n";
    for (const auto& [key, value] : zone.keys) text += key + "=" + value + "\r\n";
  }
  return text;
}

// A zone with one key changed (an empty value removes it).
inline ZoneSection With(ZoneSection zone, const std::string& key, const std::string& value) {
  for (auto& entry : zone.keys) {
    if (entry.first == key) {
      entry.second = value;
      return zone;
    }
  }
  zone.keys.emplace_back(key, value);
  return zone;
}

// California I of NAD 27: two parallels, U.S. survey feet.
inline ZoneSection LambertNad27Zone(std::string name) {
  ZoneSection zone = LambertZone(std::move(name));
  zone = With(zone, "Projection", "Lambert Conformal Conic - NAD 27 Equations");
  zone = With(zone, "Linear Units", "U.S. Survey Feet");
  return With(zone, "False Northing", "0");
}

// A program folder holding the database; every message and form is scripted, and
// none may be left unanswered or unexpected.
class ConversionDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConversionSettings();
    WriteBytes(folder_.File("ellipsoids.ini"), kEllipsoidsText);
    WriteBytes(folder_.File("datums.ini"), kDatumsText);
  }
  void TearDown() override {
    EXPECT_EQ(forms_.Unexpected(), std::vector<std::string>{});
    ResetConversionSettings();
  }

  void WriteZones(const std::vector<ZoneSection>& zones) {
    WriteBytes(folder_.File("zones.ini"), ZonesText(zones));
  }

  // The messages shown, as "title|text".
  std::vector<std::string> Messages() const {
    std::vector<std::string> shown;
    for (const auto& box : messages_.Shown()) shown.push_back(box.title + "|" + box.text);
    return shown;
  }

  TempFolder folder_;
  ScopedProgramFolder home_{folder_.Path()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedForms forms_;
  platform::ScopedModalForms useForms_{forms_};
};

}  // namespace marquill::test
