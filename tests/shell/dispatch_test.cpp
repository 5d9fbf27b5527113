#include "shell/dispatch.h"

#include <gtest/gtest.h>

#include "flex/flex_in_out.h"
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
      {WriterTable::ConvertFile, "User-Defined ASCII Files (*.*)", &FlexInOut_SHOW_FlexOut},
      {WriterTable::MultiPoint, "User-Defined ASCII Files (*.*)", &FlexInOut_SHOW_FlexOut},
      {WriterTable::Batch, "User-Defined ASCII Files (*.*)", &FlexInOut_SHOW_FlexOut},
  };
  for (const Case& c : cases) EXPECT_EQ(FindWriter(c.table, c.label), c.expected) << c.label;
  EXPECT_EQ(FindReader("User-Defined ASCII Files (*.*)"), &FlexInOut_SHOW_FlexIn);
  EXPECT_EQ(WriterLabels(WriterTable::MultiPoint).size(), 6u);
  EXPECT_EQ(ReaderLabels().front(), "KOVA Control Files (*.CTL)");
}

}  // namespace
}  // namespace marquill
