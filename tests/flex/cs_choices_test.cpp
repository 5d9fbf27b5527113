/*
 * Runs CoordinateChoices on in-memory pick lists, where setting a list's text sets off the chain a
 * user's pick would: the type fills the systems, the system fills the zones, and the zone sets
 * datums and units. The fixture supplies a two-zone database, in-memory settings and an empty
 * translation buffer, since stored settings and the input header can both replace a zone's
 * defaults.
 */
#include "flex/cs_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodesy/conversion_database.h"
#include "model/translation_buffer.h"
#include "platform/error_record.h"
#include "platform/pick_list.h"
#include "platform/settings.h"

namespace marquill::flex {
namespace {

using platform::MemoryPickList;

constexpr const char* kGcs = "GCS - Geographic Coordinates";
constexpr const char* kSpc = "SPC83 - State Plane NAD 83";

class CoordinateChoicesTest : public test::ConversionDatabaseTest {
 protected:
  void SetUp() override {
    ConversionDatabaseTest::SetUp();
    ResetTranslationBuffer();
    test::ZoneSection california = test::LambertZone(std::string(kSpc) + "~0401 - California I");
    california = test::With(california, "Horizontal Datum", "NAD 83");
    california = test::With(california, "Vertical Datum", "None");
    california = test::With(california, "Linear Units", "Meters");
    // This zone differs in its Show Out value of 0, which keeps it off the export's zone list
    // while the import still offers it.
    test::ZoneSection inputOnly = test::LambertZone(std::string(kSpc) + "~0402 - California II");
    inputOnly = test::With(inputOnly, "Show Out", "0");
    WriteZones({california, inputOnly});
  }
  void TearDown() override {
    ResetTranslationBuffer();
    ConversionDatabaseTest::TearDown();
  }

  // Builds the object under test anew and starts it. The reference it returns points into
  // choices_, so a second call would leave the first reference dangling.
  CoordinateChoices& Choices(ChoicesSide side) {
    ChoiceControls controls;
    controls.CoordType = &type_;
    controls.LatitudeDirection = &lat_;
    controls.LongitudeDirection = &lon_;
    controls.CoordinateSystem = &cs_;
    controls.Zone = &zone_;
    controls.HorizontalDatum = &hDatum_;
    controls.HorizontalUnits = &hUnits_;
    controls.VerticalDatum = &vDatum_;
    controls.VerticalUnits = &vUnits_;
    controls.FormatChanged = [this] { ++changes_; };
    choices_.emplace(side, controls);
    choices_->Start();
    return *choices_;
  }

  static std::vector<std::string> Items(const MemoryPickList& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
    return items;
  }

  // The order of these members matters, as they are destroyed in reverse: choices_ goes before the
  // lists it points to, and the settings scope ends before the settings it refers to.
  platform::MemorySettings settings_;
  platform::ScopedSettings settingsScope_{settings_};
  MemoryPickList type_, lat_, lon_, cs_, zone_, hDatum_, hUnits_, vDatum_, vUnits_;
  std::optional<CoordinateChoices> choices_;
  int changes_ = 0;
};

TEST_F(CoordinateChoicesTest, FirstUseOfTheImport) {
  CoordinateChoices& choices = Choices(ChoicesSide::Import);
  type_.SetText("Plane");
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(Items(cs_), std::vector<std::string>{kSpc});
  // With nothing stored, a plane system is listed but not picked, even when it is the sole entry.
  EXPECT_EQ(cs_.ListIndex(), -1);
  EXPECT_EQ(hDatum_.ListIndex(), -1);
  EXPECT_FALSE(choices.DirectionsEnabled());

  // Geographic adds the GCS entry and picks it at once. It has no zone to supply a datum, so the
  // datum stays unpicked.
  type_.SetText("Geographic");
  EXPECT_EQ(Items(cs_), (std::vector<std::string>{kSpc, kGcs}));
  EXPECT_EQ(cs_.Text(), kGcs);
  EXPECT_FALSE(choices.ZoneEnabled());
  EXPECT_EQ(lat_.Text(), "N");
  EXPECT_EQ(lon_.Text(), "W");
  EXPECT_EQ(hUnits_.ListCount(), 4);
  EXPECT_EQ(hDatum_.ListIndex(), -1);
  EXPECT_TRUE(choices.DirectionsEnabled());
}

TEST_F(CoordinateChoicesTest, ZoneDefaultsThenStoredValuesWin) {
  CoordinateChoices& choices = Choices(ChoicesSide::Import);
  type_.SetText("Plane");
  cs_.SetText(kSpc);
  EXPECT_EQ(Items(zone_),
            (std::vector<std::string>{"0401 - California I", "0402 - California II"}));
  zone_.SetText("0401 - California I");
  EXPECT_EQ(hDatum_.Text(), "NAD 83");
  EXPECT_EQ(vDatum_.Text(), "None");
  // A vertical datum of None disables the vertical units, though their list still shows the zone's
  // Meters.
  EXPECT_FALSE(choices.VerticalUnitsEnabled());
  EXPECT_EQ(hUnits_.Text(), "Meters");
  EXPECT_EQ(vUnits_.Text(), "Meters");

  // Saved after an import, the stored choices replace the zone's defaults.
  hUnits_.SetText("U.S. Survey Feet");
  vDatum_.SetText("NAVD 88");
  EXPECT_TRUE(choices.VerticalUnitsEnabled());
  choices.SAVE_CSChoices();
  EXPECT_EQ(platform::GetSetting("FlexIn", "Zone"), "0401 - California I");
  // Going to Geographic and back runs the chain again, so the values below come from the stored
  // choices and not from what the lists last showed.
  type_.SetText("Geographic");
  type_.SetText("Plane");
  EXPECT_EQ(zone_.Text(), "0401 - California I");
  EXPECT_EQ(hUnits_.Text(), "U.S. Survey Feet");
  EXPECT_EQ(vDatum_.Text(), "NAVD 88");
}

TEST_F(CoordinateChoicesTest, ExportStartsFromTheInputHeaderAndListsShowOutOnly) {
  // The fields are system, zone, horizontal datum, horizontal units, vertical datum and vertical
  // units. The short codes find their list entries: SPC83 picks the State Plane system and 0401
  // picks California I.
  InputHeader.Reference = {"SPC83", "0401", "", "U.S. Survey Feet", "", ""};
  Choices(ChoicesSide::Export);
  type_.SetText("Plane");
  EXPECT_EQ(cs_.Text(), kSpc);
  EXPECT_EQ(Items(zone_), std::vector<std::string>{"0401 - California I"});
  EXPECT_EQ(zone_.Text(), "0401 - California I");
  EXPECT_EQ(hDatum_.Text(), "NAD 83") << "an empty header field keeps the zone's default";
  EXPECT_EQ(hUnits_.Text(), "U.S. Survey Feet");
  type_.SetText("Geographic");
  EXPECT_EQ(hUnits_.ListIndex(), -1) << "a length unit is no angle format";
}

TEST_F(CoordinateChoicesTest, ListFailureIsShownAndEndsTheChain) {
  test::WriteBytes(folder_.File("zones.ini"), "[No tilde]\r\nProjection=Lambert\r\n");
  Choices(ChoicesSide::Import);
  type_.SetText("Geographic");
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "KOVA Zezevarode|Error: Error loading coordinate systems.\r\nFunction: "
                            "modMisc.LOAD_CS_ComboBoxList"});
  // The direction lists stay unpicked because the chain stops at the failed load, and the error
  // record is back at 0 once the message has been shown.
  EXPECT_EQ(lat_.ListIndex(), -1);
  EXPECT_EQ(platform::Err().Number, 0);
}

}  // namespace
}  // namespace marquill::flex
