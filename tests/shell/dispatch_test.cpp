#include "shell/dispatch.h"

#include <gtest/gtest.h>

#include "flex/flex_in_out.h"
#include "formats/ngs_datasheet.h"
#include "formats/srv_files.h"
#include "formats/wsi_files.h"
#include "model/kova_format.h"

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

}  // namespace
}  // namespace marquill
