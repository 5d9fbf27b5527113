#include "shell/dispatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "flex/flex_in_out.h"
#include "formats/ngs_datasheet.h"
#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "model/kova_format.h"
#include "platform/paths.h"
#include "support/test_support.h"
#include "support/unprivileged_writes.h"

namespace marquill {
namespace {

TEST(DispatchTablesTest, LabelsMatchExactlyAndEachRoadHasItsOwnWriters) {
  EXPECT_EQ(FindReader("KOVA Edited Project Files (*.EDI)"), &KOVAFiles_READ_ProjectFile);
  EXPECT_EQ(FindReader("KOVA Control Files (*.ctl)"), nullptr);
  EXPECT_EQ(FindReader("KOVA Control Files (*.CTL) "), nullptr);
  EXPECT_EQ(FindReader(""), nullptr);

  struct Case {
    WriterTable table;
    const char* label;
    FileWriter expected;
  };
  const Case cases[] = {
      {WriterTable::ConvertFile, "KOVA Points and Chains Files (*.PAC)",
       &KOVAFiles_WRITE_PointsAndChainsFile},
      {WriterTable::ConvertFile, "KOVA Project Files (*.PRJ)", nullptr},
      {WriterTable::MultiPoint, "KOVA Project Files (*.PRJ)", &KOVAFiles_WRITE_ProjectFile},
      {WriterTable::MultiPoint, "KOVA Calculated Files (*.CAL)", &KOVAFiles_WRITE_ProjectFile},
      {WriterTable::Batch, "KOVA Control Files (*.CTL)", &KOVAFiles_WRITE_ControlFile},
      {WriterTable::Batch, "KOVA Project Files (*.PRJ)", nullptr},
      {WriterTable::ConvertFile, "Zudazodoz Summary Index Files (*.WSI)", &WSIFiles_WRITE_File},
      {WriterTable::MultiPoint, "CAiCE SRV Files (*.SRV)", &SRVFiles_WRITE_File},
      {WriterTable::Batch, "Zudazodoz Summary Index Files (*.WSI)", &WSIFiles_WRITE_File},
      {WriterTable::Batch, "CAiCE SRV Files (*.SRV)", &SRVFiles_WRITE_File},
      {WriterTable::ConvertFile, "User-Defined ASCII Files (*.*)", &FlexInOut_SHOW_FlexOut},
      {WriterTable::MultiPoint, "User-Defined ASCII Files (*.*)", &FlexInOut_SHOW_FlexOut},
      {WriterTable::Batch, "User-Defined ASCII Files (*.*)", &FlexInOut_SHOW_FlexOut},
  };
  for (const Case& c : cases) EXPECT_EQ(FindWriter(c.table, c.label), c.expected) << c.label;
  EXPECT_EQ(WriterLabels(WriterTable::MultiPoint).size(), 8u);
  EXPECT_EQ(ReaderLabels().front(), "NGS Data Sheets (*.TXT)");
  for (const char* label :
       {"NGS Data Sheets (*.TXT)", "NGS Data Sheets (*.HTM)", "NGS Data Sheets (*.DAT)"}) {
    EXPECT_EQ(FindReader(label), &NGSFiles_READ_DataSheet) << label;
  }
  EXPECT_EQ(FindReader("Zudazodoz Summary Index Files (*.WSI)"), &WSIFiles_READ_File);
  EXPECT_EQ(FindReader("CAiCE SRV Files (*.SRV)"), &SRVFiles_READ_File);
  EXPECT_EQ(FindReader("User-Defined ASCII Files (*.*)"), &FlexInOut_SHOW_FlexIn);
}

// A location names the file the system opens at it: a ".." after a link leads
// from the folder the link leads to.  Without a link before a "..", the text is
// cleaned up as it always was; where the system finds nothing, it is left as
// typed, for the system to refuse.
TEST(DispatchTest, LocationsResolveAsTheSystemOpensThem) {
  namespace fs = std::filesystem;
  const test::UnprivilegedUser who = test::UnprivilegedUserOfThisRun();
  test::TempFolder temp;
  const std::string root = fs::canonical(temp.Path()).string();
  fs::create_directories(root + "/a/deep");
  fs::create_directories(root + "/b/sub");
  test::WriteBytes(root + "/a/in.ctl", "PN:1\r\n");
  test::WriteBytes(root + "/b/in.ctl", "PN:2\r\n");
  test::WriteBytes(root + "/b/file.txt", "");
  fs::create_directory_symlink("../a/deep", root + "/b/lnk");
  ASSERT_EQ(::chown(root.c_str(), who.user, who.group), 0);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), who.user, who.group), 0);
  }
  const std::string a = root + "/a/";
  const std::string b = root + "/b/";
  struct Case {
    std::string text;  // typed in the folder b
    std::string resolved;
  };
  const Case cases[] = {
      {"lnk/../in.ctl", a + "in.ctl"},
      {"lnk/../x.pac", a + "x.pac"},  // not there yet
      {"lnk/./../in.ctl", a + "in.ctl"},
      {"lnk\\..\\in.ctl", a + "in.ctl"},
      {b + "lnk/../in.ctl", a + "in.ctl"},
      {"lnk/../../b/in.ctl", b + "in.ctl"},
      {"lnk/..", a},
      {"./in.ctl", b + "in.ctl"},
      {"sub/../in.ctl", b + "in.ctl"},
      {"sub//./x.pac", b + "sub/x.pac"},
      {"../b/sub/../x.pac", b + "x.pac"},
      {"none/../in.ctl", b + "none/../in.ctl"},
      {"file.txt/../in.ctl", b + "file.txt/../in.ctl"},
      {"", ""},
  };
  const std::string previous = platform::CurrentFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // What the user names is looked up as the user may: the folders are theirs.
    EXPECT_TRUE(test::RunAsUnprivilegedUser([&] {
      return platform::ChangeFolder(b) && Translate_RESOLVE_Location(c.text) == c.resolved;
    })) << "as root: " << (platform::ChangeFolder(b), Translate_RESOLVE_Location(c.text));
  }
  platform::ChangeFolder(previous);
}

}  // namespace
}  // namespace marquill
