/*
 * Runs the grid/local functions against real files in a temporary folder, with scripted forms and
 * messages standing in for the user. The dialog tests write a control file, queue a form answer,
 * make the call and then read back which form was shown and with what inputs. The list and check
 * tests load in-memory pick lists and compare the results, along with any message shown. Queued
 * answers have to be in place before the call that opens a form, and recorded messages pile up
 * until they are cleared.
 */
#include "shell/localize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/modal_forms.h"
#include "platform/pick_list.h"
#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill {
namespace {

namespace fs = std::filesystem;
using platform::FormFields;
using platform::MemoryPickList;

// Resets the localize state on both sides of each test, so nothing leaks in from an earlier test
// or out to a later one.
class LocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLocalize(); }
  void TearDown() override { ResetLocalize(); }

  // Each call overwrites the same file, so a table of cases reuses one path and only the content
  // differs. The space in the name also puts a path with a blank through the code.
  std::string Input(const std::string& bytes) {
    const std::string path = temp_.File("in put.ctl");
    test::WriteBytes(path, bytes);
    return path;
  }
  std::vector<std::string> MessageTexts() const { return test::MessageTexts(messages_); }

  test::TempFolder temp_;
  platform::ScriptedMessages messages_;
  // Declared after the object it refers to. Members are destroyed in reverse order, so the
  // redirection ends while messages_ still exists; forms_ and useForms_ depend on the same order.
  platform::ScopedMessages useMessages_{messages_};
  platform::ScriptedForms forms_;
  platform::ScopedModalForms useForms_{forms_};
};

TEST_F(LocalizeTest, HeaderDecidesTheDialog) {
  struct Case {
    const char* bytes;
    const char* form;
  };
  // The grid-to-local form needs both an HD: and a ZN: line within the header, in either order.
  // With HD:NAD83, AC:OS, ZN:4801 the header ends at AC:OS, so the zone is not seen and the other
  // form opens. "AC:PR " with a trailing blank also ends it, because the comparison is exact.
  const Case cases[] = {
      {"PR:JOB\r\nHD:NAD83\r\nZN:4801\r\nAC:OS\r\nPN:1\r\n", kGridToLocalForm},
      {"ZN:4801\nHD:NAD83", kGridToLocalForm},
      // "AC:PR" lines do not end the header; any other "AC:" line does.
      {"AC:PR\r\nHD:NAD83\r\nAC:PR\r\nZN:4801\r\nAC:CH\r\n", kGridToLocalForm},
      {"HD:NAD83\r\nAC:OS\r\nZN:4801\r\n", kLocalToGridForm},
      {"AC:PR \r\nHD:NAD83\r\nZN:4801\r\n", kLocalToGridForm},
      {"ZN:4801\r\n", kLocalToGridForm},
      // Exact and case-sensitive; a line without ":" has no tag.
      {"hd:NAD83\r\nZN:4801\r\n", kLocalToGridForm},
      {"HD NAD83\r\nZN:4801\r\n", kLocalToGridForm},
      {"", kLocalToGridForm},
      // UTF-8 marks before a line, where files saved with one were joined, are
      // no part of its tag.
      {"\xEF\xBB\xBF" "AC:PR\r\nHD:NAD83\r\n\xEF\xBB\xBF" "AC:PR\r\nZN:4801\r\nAC:OS\r\n",
       kGridToLocalForm},
      {"HD:NAD83\r\n\xEF\xBB\xBF" "ZN:4801\r\n", kGridToLocalForm},
      {"HD:NAD83\r\n\xEF\xBB\xBF" "AC:OS\r\nZN:4801\r\n", kLocalToGridForm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::string input = Input(c.bytes);
    forms_.Queue(c.form, platform::FormAnswer{});
    EXPECT_TRUE(Localize_SHOW_GridLocalDialog(input, "OUT.CTL"));
    // Fatal on purpose, since back() on an empty list is undefined.
    ASSERT_FALSE(forms_.ShownForms().empty());
    const auto& shown = forms_.ShownForms().back();
    EXPECT_EQ(shown.form, c.form);
    EXPECT_EQ(shown.inputs.at("InputFile"), input);
    EXPECT_EQ(shown.inputs.at("OutputFile"), "OUT.CTL");
  }
  // Checked once after the loop, because both recorders gather over all the cases.
  EXPECT_TRUE(forms_.Unexpected().empty());
  EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(LocalizeTest, HeaderCommentsPrefillLocalToGrid) {
  struct Case {
    const char* bytes;
    FormFields expected;
  };
  // The datum is "19" plus at most the last two characters of the rest, so NAD83 gives 1983 and a
  // lone 7 gives 197. The zone keeps its blanks, while those before the factor are dropped.
  // ZN:9999 comes after AC:OS, outside the header, and so leaves 0401 in place. Lower-case
  // "original" and "COMB.FACTOR" without its blank match nothing.
  const Case cases[] = {
      {"PR:JOB\r\nCM:ORIGINAL HD:NAD83\r\nCM:ORIGINAL ZN:0401\r\nCM:COMB. FACTOR =   0.99992\r\n"
       "AC:OS\r\nCM:ORIGINAL ZN:9999\r\n",
       {{"SelectedDatum", "1983"}, {"SelectedZone", "0401"}, {"CombinedFactor", "0.99992"}}},
      // A later comment replaces an earlier; a short datum rest is taken whole.
      {"CM:ORIGINAL HD:NAD27\r\nCM:ORIGINAL HD:7\r\nCM:ORIGINAL ZN: CA 3 \r\n",
       {{"SelectedDatum", "197"}, {"SelectedZone", " CA 3 "}, {"CombinedFactor", ""}}},
      {"CM:original HD:NAD83\r\nCM:COMB.FACTOR = 1\r\n",
       {{"SelectedDatum", ""}, {"SelectedZone", ""}, {"CombinedFactor", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    forms_.Queue(kLocalToGridForm, platform::FormAnswer{});
    ASSERT_TRUE(Localize_SHOW_GridLocalDialog(Input(c.bytes), "OUT.CTL"));
    const FormFields& inputs = forms_.ShownForms().back().inputs;
    // at() throws for a missing name, so a value that was not found must still be passed to the
    // form as an empty string.
    for (const auto& [name, value] : c.expected) EXPECT_EQ(inputs.at(name), value) << name;
  }
}

TEST_F(LocalizeTest, InputThatCannotBeReadShowsNoDialog) {
  const std::string missing = temp_.File("none.ctl");
  EXPECT_FALSE(Localize_SHOW_GridLocalDialog(missing, "OUT.CTL"));
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"The file '" + missing + "' can not be found."});
  EXPECT_TRUE(forms_.ShownForms().empty());

  // Cleared so that the count below covers the folder alone. A path that exists but is a directory
  // must also give one message and no form.
  messages_.Clear();
  fs::create_directories(temp_.File("folder.ctl"));
  EXPECT_FALSE(Localize_SHOW_GridLocalDialog(temp_.File("folder.ctl"), "OUT.CTL"));
  EXPECT_EQ(messages_.Shown().size(), 1u);
  EXPECT_TRUE(forms_.ShownForms().empty());
}

TEST_F(LocalizeTest, DatumListHoldsTheNadAndHpgnYears) {
  MemoryPickList list;
  // This leftover item must vanish, which shows that loading replaces the list rather than adding
  // to it.
  list.AddItem("old");
  LOAD_LocalDatums_ComboBoxList(list);
  // Two NAD entries plus one HPGN entry for each year from 1984 to 2025, which is 2 + 42 = 44.
  ASSERT_EQ(list.ListCount(), 44);
  EXPECT_EQ(list.List(0), "NAD 1927");
  EXPECT_EQ(list.ItemData(0), 1927);
  EXPECT_EQ(list.List(1), "NAD 1983");
  EXPECT_EQ(list.ItemData(1), 1983);
  EXPECT_EQ(list.List(2), "HPGN 1984");
  EXPECT_EQ(list.List(43), "HPGN 2025");
  for (int i = 2; i < 44; ++i) EXPECT_EQ(list.ItemData(i), 1982 + i);
}

TEST_F(LocalizeTest, ZoneListComesFromZonesTxt) {
  // copy_file does not create missing parent folders, so this one has to exist first.
  fs::create_directories(temp_.File("Veltrix"));
  fs::copy_file(test::TestDataPath("shell/zones.txt"), temp_.File("Veltrix/zones.txt"));
  MemoryPickList list;
  ASSERT_TRUE(LOAD_LocalZones_ComboBoxList(list, temp_.Path()));
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"0401 California 1", "", "0202 Arizona Central",
                                                    "  12X Twelve", "1927X"}));
  // Item data is the number at the start of the text, after any blanks and up to the first
  // non-digit: "  12X Twelve" gives 12 and "0401 California 1" gives 401. An empty line stays in
  // the list with 0.
  const std::vector<std::int32_t> numbers{401, 0, 202, 12, 1927};
  for (int i = 0; i < list.ListCount(); ++i) EXPECT_EQ(list.ItemData(i), numbers[i]) << i;

  // Without the file: named, and the list stays empty.
  const test::TempFolder other;
  // The list still holds the five zones from above, so a count of zero shows that a failed load
  // empties it too.
  EXPECT_FALSE(LOAD_LocalZones_ComboBoxList(list, other.Path()));
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The file '" + other.Path() +
                                                     "/Veltrix/zones.txt' can not be found."});
}

TEST_F(LocalizeTest, GridToLocalChecksTheBoxTheOptionNeeds) {
  struct Case {
    int mode;
    const char* userDefined;
    const char* pointNumber;
    GridToLocalEntry expected;
    const char* message;
  };
  // Mode 1 needs neither box, mode 2 only the factor and mode 3 only the point number. A valid 12
  // in the other box does not rescue an empty factor, and "x" as the factor is ignored in mode 3.
  // Blanks around a number are accepted, a decimal comma is not.
  const Case cases[] = {
      {1, "", "", GridToLocalEntry::Valid, nullptr},
      {2, " 0.99996 ", "", GridToLocalEntry::Valid, nullptr},
      {2, "", "12", GridToLocalEntry::UserDefined,
       "The specified combined factor is not a valid number."},
      {2, "1,5", "", GridToLocalEntry::UserDefined,
       "The specified combined factor is not a valid number."},
      {3, "x", "12", GridToLocalEntry::Valid, nullptr},
      {3, "", "", GridToLocalEntry::PointNumber,
       "The specified point number is not a valid number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    messages_.Clear();
    EXPECT_EQ(Localize_CHECK_GridToLocal(c.mode, c.userDefined, c.pointNumber), c.expected);
    if (c.message == nullptr) {
      EXPECT_TRUE(messages_.Shown().empty());
    } else {
      ASSERT_EQ(messages_.Shown().size(), 1u);
      EXPECT_EQ(messages_.Shown()[0].text, c.message);
      EXPECT_EQ(messages_.Shown()[0].title, "KOVA Zezevarode");
      EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::Exclamation);
    }
  }
}

// Typed text is resolved as Enter would resolve it; text that names no item is
// refused rather than leaving the job with the values chosen before.
TEST_F(LocalizeTest, LocalToGridResolvesTypedTextOrRefusesIt) {
  fs::create_directories(temp_.File("Veltrix"));
  fs::copy_file(test::TestDataPath("shell/zones.txt"), temp_.File("Veltrix/zones.txt"));
  struct Case {
    const char* datum;  // typed into the datum list, after "NAD 1983" was chosen
    const char* zone;   // typed into the zone list, nothing chosen
    const char* factor;
    LocalToGridEntry expected;
    const char* message;
    const char* datumShown;  // the datum list's text afterwards
  };
  // A typed number can pick an item by its value: 1927 becomes "NAD 1927", and 202 is accepted for
  // "0202 Arizona Central". The datum is resolved even when a later box is refused, so its text
  // already reads "NAD 1927" in the zone and factor cases. Refused datum text stays as typed.
  const Case cases[] = {
      {"NAD 1983", "0401 California 1", "0.9999", LocalToGridEntry::Valid, nullptr, "NAD 1983"},
      {"1927", "202", "1", LocalToGridEntry::Valid, nullptr, "NAD 1927"},
      {"HPGN 2025", "1927", "1", LocalToGridEntry::Valid, nullptr, "HPGN 2025"},
      {"", "202", "1", LocalToGridEntry::Datum, "You must select a horizontal datum.", ""},
      {"1907", "202", "1", LocalToGridEntry::Datum, "You must select a horizontal datum.", "1907"},
      {"1927", "", "1", LocalToGridEntry::Zone, "You must select a zone.", "NAD 1927"},
      {"1927", "9999", "1", LocalToGridEntry::Zone, "You must select a zone.", "NAD 1927"},
      {"1927", "202", "", LocalToGridEntry::Factor, "You must specify a combined factor.",
       "NAD 1927"},
      {"1927", "202", "0,9999", LocalToGridEntry::Factor,
       "You specified an invalid value for the combined factor.", "NAD 1927"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.datum) + " / " + c.zone + " / " + c.factor);
    messages_.Clear();
    MemoryPickList datums(false, true);
    MemoryPickList zones(false, true);
    LOAD_LocalDatums_ComboBoxList(datums);
    LOAD_LocalZones_ComboBoxList(zones, temp_.Path());
    int datumClicks = 0;
    datums.SetSelectionHandler([&] { ++datumClicks; });
    // Chooses "NAD 1983" before the text is replaced, so the empty and 1907 cases prove that an
    // earlier choice is not silently used. With the handler already set, this choice accounts for
    // one click and resolving the text must add another.
    datums.SetListIndex(1);
    datums.SetText(c.datum);
    zones.SetText(c.zone);
    EXPECT_EQ(Localize_CHECK_LocalToGrid(datums, zones, c.factor), c.expected);
    EXPECT_EQ(datums.Text(), c.datumShown);
    if (c.message == nullptr) {
      EXPECT_TRUE(messages_.Shown().empty());
      EXPECT_GE(datumClicks, 2);  // the resolved item ran its handler
    } else {
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    }
  }
  // Zones are padded with zeros to four digits, and longer numbers are kept whole rather than cut.
  EXPECT_EQ(Localize_FORMAT_Zone(401), "0401");
  EXPECT_EQ(Localize_FORMAT_Zone(0), "0000");
  EXPECT_EQ(Localize_FORMAT_Zone(12345), "12345");
}

}  // namespace
}  // namespace marquill
