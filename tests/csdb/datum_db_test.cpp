/*
 * Checks how datum sections are written to, read from and deleted out of an INI file. Each test
 * gets its own temporary folder as the program folder, fills the file through the writer or with
 * raw bytes, and then looks at the records read back or at the file's text. The text is compared
 * because key order, line ends and leftover keys do not show in a record.
 */
#include "csdb/datum_db.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace marquill {
namespace {

using test::ReadBytes;
using test::ScopedProgramFolder;
using test::TempFolder;
using test::WriteBytes;
using Rows = std::vector<DatumTransformation>;

class DatumDbTest : public testing::Test {
 protected:
  std::string FileText() const { return ReadBytes(Datums_GET_FilePath()); }

  TempFolder folder_;
  // home_ takes its path from folder_, and members are built in declaration order, so folder_ has
  // to stay above it.
  ScopedProgramFolder home_{folder_.Path()};
};

DatumRecord Horizontal(std::string ellipsoid, Rows rows) {
  DatumRecord datum;
  datum.Type = kDatumTypeHorizontal;
  datum.Ellipsoid = std::move(ellipsoid);
  datum.Transformations = std::move(rows);
  return datum;
}

TEST_F(DatumDbTest, SaveWritesTheKeysInOrderAndAgainInPlace) {
  EXPECT_EQ(Datums_GET_FilePath(), folder_.File("datums.ini"));
  const DatumRecord d1 = Horizontal("E1", {{"D2", "NADCON NAD 27 to NAD 83"}});
  ASSERT_TRUE(Datums_WRITE_Datum("D1", d1));
  const std::string expected =
      "[D1]\r\nFull Name=\r\nType=Horizontal\r\nEllipsoid=E1\r\nShow In=1\r\nShow Out=1\r\n"
      "D2=NADCON NAD 27 to NAD 83\r\n";
  EXPECT_EQ(FileText(), expected);
  // A writer that appended the keys a second time could still read back well, so an identical save
  // has to leave identical text.
  ASSERT_TRUE(Datums_WRITE_Datum("D1", d1));
  EXPECT_EQ(FileText(), expected);

  // The degree sign of some method names is one byte of the file.
  ASSERT_TRUE(Datums_WRITE_Datum("D1", Horizontal("E1", {{"D3", "NADCON 1\xB0 grid"}})));
  EXPECT_NE(FileText().find("D3=NADCON 1\xB0 grid\r\n"), std::string::npos);
}

TEST_F(DatumDbTest, ReadingTheTransformationsGoesOverTheDatumNames) {
  WriteBytes(Datums_GET_FilePath(),
             "[D1]\r\nType=3D\r\nEllipsoid=GRS 80\r\nD1=HTDP 3.2.3 self\r\nD9=stale\r\n"
             "D2=GEOCON\r\nNotADatum=x\r\n"
             "[D2]\r\nType=3D\r\nShow In=0\r\nShow Out=abc\r\n");
  const DatumRecord d1 = Datums_READ_Datum("d1");
  EXPECT_EQ(d1.Type, "3D");
  EXPECT_EQ(d1.Ellipsoid, "GRS 80");
  EXPECT_EQ(d1.ShowIn, 1);  // missing
  EXPECT_EQ(d1.ShowOut, 1);
  // Its own name counts; keys named after no datum are never read.
  EXPECT_EQ(d1.Transformations, (Rows{{"D1", "HTDP 3.2.3 self"}, {"D2", "GEOCON"}}));
  const DatumRecord d2 = Datums_READ_Datum("D2");
  EXPECT_EQ(d2.ShowIn, 0);
  EXPECT_EQ(d2.ShowOut, 1);  // not a whole number
  EXPECT_TRUE(d2.Transformations.empty());
  // The caller's list takes the place of the section names here, so "D9" is read although no
  // section has that name.
  EXPECT_EQ(Datums_READ_Transformations("D1", {"D9", "D2"}),
            (Rows{{"D9", "stale"}, {"D2", "GEOCON"}}));
  EXPECT_EQ(Datums_READ_Names(), (std::vector<std::string>{"D1", "D2"}));
}

TEST_F(DatumDbTest, WritingNeverRemovesAndDeletingTakesOnlyTheSection) {
  ASSERT_TRUE(Datums_WRITE_Datum("D1", Horizontal("E1", {{"D2", "NADCON NAD 27 to NAD 83"}})));
  ASSERT_TRUE(Datums_WRITE_Datum("D2", Horizontal("E1", {{"D1", "NADCON NAD 83 to NAD 27"}})));

  // Now vertical and without its row: the ellipsoid and the row stay in the file.
  DatumRecord vertical;
  vertical.Type = kDatumTypeVertical;
  vertical.Ellipsoid = "ignored";
  vertical.ShowOut = 0;
  ASSERT_TRUE(Datums_WRITE_Datum("d1", vertical));  // the same section, whatever the case
  DatumRecord d1 = Datums_READ_Datum("D1");
  EXPECT_EQ(d1.Type, "Vertical");
  EXPECT_EQ(d1.Ellipsoid, "E1");
  EXPECT_EQ(d1.ShowOut, 0);
  EXPECT_EQ(d1.Transformations, (Rows{{"D2", "NADCON NAD 27 to NAD 83"}}));

  ASSERT_TRUE(Datums_DELETE_Datum("D2"));
  EXPECT_EQ(Datums_READ_Names(), std::vector<std::string>{"D1"});
  // The key is still in the D1 section, but without a "[D2]" section its name is not looked up.
  EXPECT_TRUE(Datums_READ_Datum("D1").Transformations.empty());
  EXPECT_NE(FileText().find("D2=NADCON NAD 27 to NAD 83"), std::string::npos);
  // Bringing the section back makes the leftover key count again, although D1 itself was not
  // written.
  ASSERT_TRUE(Datums_WRITE_Datum("D2", Horizontal("E2", {})));
  EXPECT_EQ(Datums_READ_Datum("D1").Transformations, (Rows{{"D2", "NADCON NAD 27 to NAD 83"}}));
}

}  // namespace
}  // namespace marquill
