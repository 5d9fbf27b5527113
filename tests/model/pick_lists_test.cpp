/*
 * Checks how pick lists are filled from INI files, cleaned up, selected in and sized, using
 * in-memory lists in place of real controls. The tests that read zones.ini or datums.ini run on a
 * fixture that makes a temporary folder the program folder, so a test writes its file first and
 * then calls the loader. The remaining tests build their lists directly and touch no files.
 * Failures of the zone loaders are read from the platform's shared error record, which therefore
 * has to be cleared before a check can rely on it.
 */
#include "model/pick_lists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/profiles.h"
#include "platform/error_record.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::MemoryPickList;
using test::ScopedProgramFolder;
using test::TempFolder;
using test::WriteBytes;
using Texts = std::vector<std::string>;

// Items keep the order of the texts, so an index in the texts is also the list index that later
// checks use.
MemoryPickList ListOf(const Texts& texts) {
  MemoryPickList list;
  for (const std::string& text : texts) list.AddItem(text);
  return list;
}

class PickListsTest : public testing::Test {
 protected:
  // The error record outlives a single test, so an error left by an earlier one would break the
  // checks for number 0.
  void SetUp() override { platform::ClearError(); }
  void Write(const char* name, std::string_view bytes) { WriteBytes(folder_.File(name), bytes); }

  // Must stay declared before home_, whose initializer calls folder_.Path(); destruction then runs
  // in reverse, ending the program folder override before the folder object goes.
  TempFolder folder_;
  ScopedProgramFolder home_{folder_.Path()};
};

TEST_F(PickListsTest, CoordinateSystemsAndZonesComeFromTheSectionNames) {
  // The name splits at the tilde and both halves are trimmed, so the spaced 0403 section belongs
  // to the same system as the others. A missing show key means shown: 0401 has no Show In and is
  // offered for input, while its Show Out=0 hides it for output.
  Write("zones.ini",
        "[SPC - State Plane~0401 - Zone 1]\r\nShow Out=0\r\n"
        "[SPC - State Plane~0402 - Zone 2]\r\nShow In=2\r\nShow Out=x\r\n"
        "[UTM - Universal Transverse Mercator~10 - Zone 10]\r\n"
        "[SPC - State Plane ~ 0403 - Zone 3 ]\r\nShow In=1.0\r\n"
        "[SPC - State Plane~0404 - Zone 4]\r\nShow In=0.5\r\nShow Out=2.5\r\n"
        "[SPC - State Plane~0405 - Zone 5]\r\nShow In=\r\nShow Out=1e0\r\n");
  MemoryPickList list;
  // Loading replaces the contents, so this item must be gone afterwards.
  list.AddItem("left over");
  EXPECT_TRUE(LOAD_CS_ComboBoxList(list));
  // Five State Plane sections give one entry, since a system is added once.
  EXPECT_EQ(list.Items(), (Texts{"SPC - State Plane", "UTM - Universal Transverse Mercator"}));

  struct Case {
    bool showIn;
    std::string_view system;
    Texts zones;
  };
  const Case cases[] = {
      // "Show In" 2 and 0.5 are not the whole number 1; empty reads as missing.
      {true, "SPC - State Plane", {"0401 - Zone 1", "0403 - Zone 3", "0405 - Zone 5"}},
      // "x" is no number and 2.5 not the whole number 1.
      {false, "SPC - State Plane", {"0403 - Zone 3", "0405 - Zone 5"}},
      {true, "UTM - Universal Transverse Mercator", {"10 - Zone 10"}},
      {true, "SPC - State Plane ", {}},  // the name given is not trimmed
      {true, "spc - state plane", {}},
  };
  for (const Case& c : cases) {
    // The list is reused between cases, so the two that expect no zones also prove that the old
    // items are cleared. Finding no match still returns true.
    EXPECT_TRUE(LOAD_Zones_ComboBoxList(list, c.showIn, c.system));
    EXPECT_EQ(list.Items(), c.zones) << c.system << (c.showIn ? " in" : " out");
  }
  EXPECT_EQ(platform::Err().Number, 0);
}

TEST_F(PickListsTest, ASectionWithoutTildeStopsTheListsWithAnErrorRecord) {
  // Notes has no tilde and stands before GCS, so loading stops before GCS is reached.
  Write("zones.ini", "[SPC~0401]\r\n[UTM~10]\r\n[Notes]\r\n[GCS~Geographic]\r\n");
  MemoryPickList list;
  EXPECT_FALSE(LOAD_CS_ComboBoxList(list));
  // Systems read before the bad section stay in the list although the call fails.
  EXPECT_EQ(list.Items(), (Texts{"SPC", "UTM"}));
  EXPECT_EQ(platform::Err().Number, 1);
  EXPECT_EQ(platform::Err().Description, "Error loading coordinate systems.");
  EXPECT_EQ(platform::Err().Source, "modMisc.LOAD_CS_ComboBoxList");

  platform::ClearError();
  EXPECT_FALSE(LOAD_Zones_ComboBoxList(list, true, "GCS"));  // also for another system
  EXPECT_EQ(platform::Err().Number, 1);
  EXPECT_EQ(platform::Err().Description, "Error loading zones.");
  EXPECT_EQ(platform::Err().Source, "modMisc.LOAD_Zones_ComboBoxList");

  // No file: empty lists, no error.
  std::filesystem::remove(folder_.File("zones.ini"));
  // Drops the record of the failed zone load, so the 0 below speaks for this load alone.
  platform::ClearError();
  EXPECT_TRUE(LOAD_CS_ComboBoxList(list));
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(platform::Err().Number, 0);
}

// A large database lists every one of its zones: the names of 2,000 zones are far
// more than the 30,000 characters a fixed buffer would hold.
TEST_F(PickListsTest, TwoThousandZonesAreAllListed) {
  std::string zones;
  Texts systems;
  Texts zonesOfLast;
  for (int s = 0; s < 40; ++s) {
    // Starting at 100 keeps the codes three digits wide, S100 to S139.
    const std::string system = "S" + std::to_string(100 + s) + " - Coordinate System " +
                               std::to_string(s);
    systems.push_back(system);
    for (int z = 0; z < 50; ++z) {
      const std::string zone = std::to_string(1000 + z) + " - Zone " + std::to_string(z) +
                               " of the coordinate system";
      zones += "[" + system + "~" + zone + "]\r\nProjection=Transverse Mercator\r\n"
               "Show In=1\r\nShow Out=1\r\nScale Factor=0.9999\r\n";
      if (s == 39) zonesOfLast.push_back(zone);
    }
  }
  Write("zones.ini", zones);
  const std::string names = READ_IniSectionNames(folder_.File("zones.ini"));
  // The shortest section name here has 65 characters, so 2,000 of them come to at least 130,000.
  // The assertion ends the test if the data no longer exceeds the limit it is meant to pass.
  ASSERT_GT(names.size(), 30000u);
  EXPECT_EQ(SPLIT_IniSectionNames(names).size(), 2000u);

  MemoryPickList list;
  EXPECT_TRUE(LOAD_CS_ComboBoxList(list));
  EXPECT_EQ(list.Items(), systems);
  EXPECT_TRUE(LOAD_Zones_ComboBoxList(list, false, systems.back()));
  EXPECT_EQ(list.Items(), zonesOfLast);
  // The lookup takes the two leading codes and ignores case, s139 finding S139, unlike the zone
  // list, which needs the exact system name. It returns the full section name, tilde included.
  EXPECT_EQ(FIND_ZoneSection("s139", "1049"), systems.back() + "~" + zonesOfLast.back());
}

TEST_F(PickListsTest, DatumListsFilterByTypeAndVerticalListsOfferNone) {
  Write("datums.ini",
        "[NAD 83]\r\nType=Horizontal\r\nShow In=1\r\nShow Out=1\r\n"
        "[NAVD 88]\r\nType=Vertical\r\nShow In=1\r\nShow Out=1\r\n"
        "[ITRF 2008]\r\nType=3D\r\nShow In=1\r\nShow Out=0\r\n"
        "[NGVD 29]\r\nType=Vertical\r\nShow In=0\r\nShow Out=1\r\n"
        "[WGS 84]\r\nType=3D\r\n"                                          // no show keys: offered
        "[NAD 27]\r\nType=Horizontal\r\nShow In=yes\r\nShow Out=1\r\n"     // no number: hidden
        "[OLD 1]\r\nType=Horizontal\r\nShow In=0.5\r\nShow Out=2.5\r\n");  // not whole: hidden
  struct Case {
    bool showIn, horizontal, include3D, only3D;
    Texts expected;
  };
  // Horizontal lists ignore only3D: the second case sets it and still gets NAD 83. In vertical
  // lists it drops the vertical datums, so NAVD 88 is missing from the fifth case but present in
  // the sixth, where only include3D is set.
  const Case cases[] = {
      {true, true, true, false, {"NAD 83", "ITRF 2008", "WGS 84"}},
      {true, true, false, true, {"NAD 83"}},
      {false, true, false, false, {"NAD 83", "NAD 27"}},
      {true, false, false, false, {"None", "NAVD 88"}},
      {true, false, true, true, {"None", "ITRF 2008", "WGS 84"}},
      {true, false, true, false, {"None", "NAVD 88", "ITRF 2008", "WGS 84"}},
      {false, false, true, false, {"None", "NAVD 88", "NGVD 29", "WGS 84"}},
  };
  for (const Case& c : cases) {
    MemoryPickList list;
    LOAD_Datums_ComboBoxList(list, c.showIn, c.horizontal, c.include3D, c.only3D);
    EXPECT_EQ(list.Items(), c.expected)
        << c.showIn << c.horizontal << c.include3D << c.only3D;
  }

  // A list that showed "None" shows it again, and its handler hears of it.
  MemoryPickList vertical(/*sorted=*/true);
  int clicks = 0;
  vertical.SetSelectionHandler([&] { ++clicks; });
  LOAD_Datums_ComboBoxList(vertical, true, false, false, false);
  EXPECT_EQ(vertical.Text(), "");
  vertical.SetListIndex(0);
  LOAD_Datums_ComboBoxList(vertical, true, false, false, false);
  // NAVD 88 sorts before None, so even in a sorted list "None" has to be put at the top
  // explicitly.
  EXPECT_EQ(vertical.Items(), (Texts{"None", "NAVD 88"}));
  EXPECT_EQ(vertical.Text(), "None");
  // One call comes from SetListIndex and one from the reload selecting "None" again; the first
  // load had no selection to restore.
  EXPECT_EQ(clicks, 2);

  // No datums at all: a vertical list still offers "None", a horizontal one nothing.
  Write("datums.ini", "");
  MemoryPickList list;
  LOAD_Datums_ComboBoxList(list, true, false, true, false);
  EXPECT_EQ(list.Items(), Texts{"None"});
  LOAD_Datums_ComboBoxList(list, true, true, true, false);
  EXPECT_EQ(list.ListCount(), 0);
}

TEST(UnitListsTest, LengthUnitsOrAngleFormatsInTheirOrder) {
  MemoryPickList list;
  list.AddItem("old");
  LOAD_Units_ComboBoxList(list, true);
  EXPECT_EQ(list.Items(), (Texts{"Meters", "U.S. Survey Feet", "International Feet"}));
  // Switching the same list to angles must leave no length unit behind.
  LOAD_Units_ComboBoxList(list, false);
  EXPECT_EQ(list.Items(),
            (Texts{"DDD MM SS.ssss", "DDD.MMSSssss", "DDD.dddddd", "DDD MM.mmmm"}));
}

TEST(CleanListsTest, DuplicatesAndBlanksGoTheRestKeepsItsOrder) {
  struct Case {
    Texts items;
    Texts withoutDuplicates;
    Texts withoutBlanks;
  };
  // The first of several equal items survives. Comparison is case-sensitive, and a single space
  // does not count as blank, so only the empty strings go in the third case.
  const Case cases[] = {
      {{"A", "B", "A", "C", "B"}, {"A", "B", "C"}, {"A", "B", "A", "C", "B"}},
      {{"a", "A", "a"}, {"a", "A"}, {"a", "A", "a"}},
      {{"", "x", "", " "}, {"", "x", " "}, {"x", " "}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    MemoryPickList list = ListOf(c.items);
    REMOVE_Duplicates_ComboBoxList(list);
    EXPECT_EQ(list.Items(), c.withoutDuplicates);
    // Built anew because the previous call has already changed the list.
    list = ListOf(c.items);
    REMOVE_Blanks_ComboBoxList(list);
    EXPECT_EQ(list.Items(), c.withoutBlanks);
  }
}

TEST(SelectInListsTest, ByTextByCodeAndByItemNumber) {
  struct Case {
    const char* operation;
    Texts items;
    int before;
    std::string_view text;
    int selected;
  };
  // By text, an item equal to the whole text wins over one that merely starts with that code, and
  // a bare prefix such as NAD 83 does not match. By code, the first item with the same leading
  // code wins: "0401 North" picks index 1 although index 2 is exactly 0401. A failed search clears
  // the selection to -1.
  const Case cases[] = {
      {"text", {"0402 - Zone 2", "0401 - Zone 1"}, -1, "0401", 1},
      {"text", {"0402 - Zone 2", "0401 - Zone 1"}, 0, "0401 ", -1},
      {"text", {"0401", "0401 - Zone 1"}, -1, "0401", 0},  // the whole text first
      {"text", {"0401 - Zone 1", "0401 - zone 1", "0401"}, -1, "0401 - zone 1", 1},
      {"text", {"NAD 83 (HARN)"}, 0, "NAD 83", -1},
      {"text", {}, -1, "0401", -1},
      {"code", {"0402 - Zone 2", "0401 - Zone 1", "0401"}, -1, "0401 North", 1},
      {"code", {"0402 - Zone 2", "040"}, 0, "040", 1},
      {"code", {"0402 - Zone 2"}, 0, "0403", -1},
  };
  for (const Case& c : cases) {
    MemoryPickList list = ListOf(c.items);
    int clicks = 0;
    list.SetListIndex(c.before);
    // Attached after the starting selection is set, so that selection is not counted.
    list.SetSelectionHandler([&] { ++clicks; });
    if (std::string_view(c.operation) == "text") {
      SELECT_ByText_ComboBoxList(list, c.text);
    } else {
      SELECT_ByCode_ComboBoxList(list, c.text);
    }
    EXPECT_EQ(list.ListIndex(), c.selected) << c.operation << " '" << c.text << "'";
    // Clearing the selection does not call the handler, even when an item was selected before.
    EXPECT_EQ(clicks, c.selected >= 0 ? 1 : 0);
  }

  struct DataCase {
    std::string_view text;
    int selected;
  };
  // Text without a leading number reads as 0 and so selects item 0, whose data was never set. The
  // number is not cut to a whole one: 12.5 matches nothing, while 1.2e1 equals 12.
  const DataCase dataCases[] = {
      {"2025", 1},  // no item 2025: the selection stays
      {"12 Zone", 2}, {" -3", 3}, {"Zone", 0}, {"", 0}, {"12.5", 1}, {"1.2e1", 2},
  };
  for (const DataCase& c : dataCases) {
    MemoryPickList list = ListOf({"none", "kept", "twelve", "minus three"});
    list.SetItemData(2, 12);
    list.SetItemData(3, -3);
    list.SetItemData(1, 7);
    // Starting at 1 tells an unchanged selection apart from a match on item 0.
    list.SetListIndex(1);
    SELECT_ByItemData_ComboBoxList(list, c.text);
    EXPECT_EQ(list.ListIndex(), c.selected) << "'" << c.text << "'";
  }
}

TEST(DropDownWidthTest, WidestItemPlusRoomButNeverNarrowerThanTheList) {
  const platform::FixedPitchMeasure font(7);
  struct Case {
    Texts items;
    int listWidth;
    int expected;
  };
  // The longer text has 41 characters at 7 pixels, so 287 plus 23 gives 310, above the list's 100.
  // UTM needs just 44, so the list width of 150 stands, as it does for an empty list.
  const Case cases[] = {
      {{"NADCON NAD 27 to NAD 83 (Conterminous US)", "VERTCON"}, 100, 41 * 7 + 23},
      {{"UTM", "SPC"}, 150, 150},
      {{}, 150, 150},
  };
  for (const Case& c : cases) {
    MemoryPickList list = ListOf(c.items);
    list.SetParentMeasure(font);
    list.SetWidthPixels(c.listWidth);
    SET_DropDownWidth_ComboBox(list);
    EXPECT_EQ(list.DropDownWidthPixels(), c.expected);
  }
}

}  // namespace
}  // namespace marquill
