/*
 * Checks how zone records go to and from zones.ini, using a real file in a temporary program
 * folder. A record is saved under a section name made of system and zone, then compared as raw
 * text or read back, which pins key order, line ends and the defaults for blank values. The
 * projection decides which group of parameter keys a save touches; keys outside that group keep
 * what an earlier save left. The pick lists are filled from the sections of the same file.
 */
#include "csdb/zone_db.h"

#include <gtest/gtest.h>

#include "model/pick_lists.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using test::ReadBytes;
using test::ScopedProgramFolder;
using test::TempFolder;
using test::WriteBytes;
using Texts = std::vector<std::string>;

class ZoneDbTest : public testing::Test {
 protected:
  std::string FileText() const { return ReadBytes(Zones_GET_FilePath()); }

  // The folder has to come first: home_ is built from its path, and members are destroyed in
  // reverse order, so home_ ends before the folder does.
  TempFolder folder_;
  ScopedProgramFolder home_{folder_.Path()};
};

// Azimuth is filled although Transverse Mercator has no such key, so a save that wrote it would
// show up. ShowIn and the two positive directions are left unset, and the saved file shows their
// defaults 1, N and W.
ZoneRecord OregonNorth() {
  ZoneRecord zone;
  zone.FullName = "Oregon North";
  zone.HorizontalDatum = "NAD 83";
  zone.VerticalDatum = "NAVD 88";
  zone.Projection = kProjectionTransverseMercator;
  zone.ShowOut = 0;
  zone.CentralLatitude = "43.400000000";
  zone.CentralLongitude = "120.300000000";
  zone.FalseNorthing = "0";
  zone.FalseEasting = "2500000";
  zone.ScaleFactor = "0.9999";
  zone.Azimuth = "not of this group";
  zone.LinearUnits = "International Feet";
  return zone;
}

TEST_F(ZoneDbTest, SaveWritesTheCommonKeysThenTheProjectionsGroup) {
  EXPECT_EQ(Zones_GET_FilePath(), folder_.File("zones.ini"));
  const std::string section = Zones_MAKE_SectionName("SPC - State Plane", "3601 - Oregon North");
  ASSERT_TRUE(Zones_WRITE_Zone(section, OregonNorth()));
  EXPECT_EQ(FileText(),
            "[SPC - State Plane~3601 - Oregon North]\r\n"
            "Full Name=Oregon North\r\n"
            "Horizontal Datum=NAD 83\r\n"
            "Computational Ellipsoid=\r\n"
            "Vertical Datum=NAVD 88\r\n"
            "Projection=Transverse Mercator\r\n"
            "Show In=1\r\n"
            "Show Out=0\r\n"
            "Central Latitude=43.400000000\r\n"
            "Central Longitude=120.300000000\r\n"
            "False Northing=0\r\n"
            "False Easting=2500000\r\n"
            "Scale Factor=0.9999\r\n"
            "Positive Latitude Direction=N\r\n"
            "Positive Longitude Direction=W\r\n"
            "Linear Units=International Feet\r\n");

  // Saved again as an oblique zone: the group's keys join, nothing goes.
  ZoneRecord oblique = OregonNorth();
  oblique.Projection = kProjectionObliqueMercatorHotine;
  oblique.Azimuth = "-36.520000000";
  ASSERT_TRUE(Zones_WRITE_Zone(section, oblique));
  ZoneRecord tm = OregonNorth();
  tm.ScaleFactor = "0.99995";
  // This record carries its own Azimuth text, but its group has no such key, so the oblique value
  // -36.520000000 must survive while 0.9999 becomes 0.99995.
  ASSERT_TRUE(Zones_WRITE_Zone(section, tm));
  const ZoneRecord read = Zones_READ_Zone(section);
  EXPECT_EQ(read.Azimuth, "-36.520000000");
  EXPECT_EQ(read.ScaleFactor, "0.99995");
  EXPECT_EQ(read.ComputationalEllipsoid, "");  // the empty line reads as absent
  EXPECT_EQ(read.ShowOut, 0);
  // The one key the first save did not write went to the end of the section.
  EXPECT_TRUE(
      FileText().ends_with("Linear Units=International Feet\r\nAzimuth=-36.520000000\r\n"))
      << FileText();
}

TEST_F(ZoneDbTest, MissingValuesReadAsTheEditorsDefaults) {
  WriteBytes(Zones_GET_FilePath(),
             "[UTM~10]\r\nProjection=Lambert Conformal Conic - NAD 27 Equations\r\n"
             "Show In=\r\nShow Out=x\r\nLinear Units=\r\nNorthern Parallel=47.300000000\r\n");
  // The section is asked for in lower case and still found. Show In is blank and Show Out is no
  // number; both fall back to 1.
  const ZoneRecord zone = Zones_READ_Zone("utm~10");
  EXPECT_EQ(zone.Projection, kProjectionLambertNad27);
  EXPECT_EQ(zone.NorthernParallel, "47.300000000");
  EXPECT_EQ(zone.ShowIn, 1);
  EXPECT_EQ(zone.ShowOut, 1);
  EXPECT_EQ(zone.PositiveLatitudeDirection, "N");
  EXPECT_EQ(zone.PositiveLongitudeDirection, "W");
  EXPECT_EQ(zone.LinearUnits, "Meters");
  // A missing section is no error: the record comes back with an empty projection and the default
  // units.
  const ZoneRecord none = Zones_READ_Zone("UTM~11");
  EXPECT_EQ(none.Projection, "");
  EXPECT_EQ(none.LinearUnits, "Meters");
}

TEST_F(ZoneDbTest, ProjectionsAndTheirParameterGroups) {
  struct Case {
    const char* projection;
    ZoneParameterGroup group;
    std::size_t keys;
  };
  // The last row shows that projection names are matched by exact case: it gets no group and so no
  // keys.
  const Case cases[] = {
      {"Transverse Mercator", ZoneParameterGroup::P1, 8},
      {"Lambert Conformal Conic - One Parallel", ZoneParameterGroup::P1, 8},
      {"Lambert Conformal Conic - Two Parallels", ZoneParameterGroup::P2, 9},
      {"Oblique Mercator - Hotine", ZoneParameterGroup::P3, 9},
      {"Transverse Mercator - NAD 27 Equations", ZoneParameterGroup::P1, 8},
      {"Lambert Conformal Conic - NAD 27 Equations", ZoneParameterGroup::P2, 9},
      {"transverse mercator", ZoneParameterGroup::None, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Zones_GET_ParameterGroup(c.projection), c.group) << c.projection;
    EXPECT_EQ(Zones_GET_ParameterKeys(c.group).size(), c.keys) << c.projection;
  }
  // Index 4 is the place of Scale Factor in the first group; the second group has a parallel
  // there, while the third keeps the scale and puts Azimuth after it.
  EXPECT_EQ(std::string(Zones_GET_ParameterKeys(ZoneParameterGroup::P2)[4]), "Northern Parallel");
  EXPECT_EQ(std::string(Zones_GET_ParameterKeys(ZoneParameterGroup::P3)[5]), "Azimuth");
  EXPECT_EQ(std::size(kZoneProjections), 6u);
}

TEST_F(ZoneDbTest, SectionNamesSplitAtTheFirstTildeAndListOneSystemForBlanks) {
  std::string system, zone;
  // Only the first tilde separates, so a zone name may hold one itself. The blank before it stays
  // in the system name.
  EXPECT_TRUE(Zones_SPLIT_SectionName("SPC ~0401~x", system, zone));
  EXPECT_EQ(system, "SPC ");
  EXPECT_EQ(zone, "0401~x");
  EXPECT_FALSE(Zones_SPLIT_SectionName("Notes", system, zone));

  ZoneRecord zoneRecord;
  zoneRecord.Projection = kProjectionTransverseMercator;
  ASSERT_TRUE(Zones_WRITE_Zone(Zones_MAKE_SectionName("SPC ", "0401"), zoneRecord));
  ASSERT_TRUE(Zones_WRITE_Zone(Zones_MAKE_SectionName("SPC", "0402"), zoneRecord));
  ASSERT_TRUE(Zones_WRITE_Zone(Zones_MAKE_SectionName("UTM", "10"), zoneRecord));
  EXPECT_EQ(Zones_READ_SectionNames(), (Texts{"SPC ~0401", "SPC~0402", "UTM~10"}));
  platform::MemoryPickList list;
  ASSERT_TRUE(LOAD_CS_ComboBoxList(list));
  // Both spellings, with and without the trailing blank, are one system in the list, and its zones
  // come together although their sections stay apart in the file.
  EXPECT_EQ(list.Items(), (Texts{"SPC", "UTM"}));
  ASSERT_TRUE(LOAD_Zones_ComboBoxList(list, true, "SPC"));
  EXPECT_EQ(list.Items(), (Texts{"0401", "0402"}));

  // The only zone of a system deleted: the system is gone from the lists.
  ASSERT_TRUE(Zones_DELETE_Zone("utm~10"));
  ASSERT_TRUE(LOAD_CS_ComboBoxList(list));
  EXPECT_EQ(list.Items(), Texts{"SPC"});
}

}  // namespace
}  // namespace marquill
