/*
 * Checks how ellipsoid records are saved to, read from and deleted out of ellipsoids.ini in a
 * temporary program folder. The first test saves through the database call and compares the file
 * byte for byte, which fixes the key order, the CR LF line ends and the default of Show. The
 * second writes raw sections itself, so that it can hold missing and malformed keys, and compares
 * the full name list, the pick list and the single records read from them.
 */
#include "csdb/ellipsoid_db.h"

#include <gtest/gtest.h>

#include "model/text_ops.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using test::ReadBytes;
using test::ScopedProgramFolder;
using test::TempFolder;
using test::WriteBytes;
using Names = std::vector<std::string>;

class EllipsoidDbTest : public testing::Test {
 protected:
  TempFolder folder_;
  // Must follow folder_: members are built in declaration order, and this one needs the folder's
  // path.
  ScopedProgramFolder home_{folder_.Path()};
};

TEST_F(EllipsoidDbTest, SaveWritesTheSixKeysInOrder) {
  EXPECT_EQ(Ellipsoids_GET_FilePath(), folder_.File("ellipsoids.ini"));
  EllipsoidRecord grs80;
  grs80.FullName = "Geodetic Reference System 1980";
  grs80.SemimajorAxis = "6378137";
  grs80.SemiminorAxis = "6356752.31414036";
  // What the editor stores for 298.257223563 typed as 1/f (the GRS 80 definition).
  grs80.Flattening = FORMAT_PlainNumber(1.0 / 298.257223563);
  grs80.Eccentricity = "0.0818191910428158";
  ASSERT_TRUE(Ellipsoids_WRITE_Ellipsoid("GRS 80", grs80));
  EXPECT_EQ(ReadBytes(Ellipsoids_GET_FilePath()),
            "[GRS 80]\r\nFull Name=Geodetic Reference System 1980\r\nSemimajor Axis=6378137\r\n"
            "Semiminor Axis=6356752.31414036\r\nFlattening=0.00335281066474748\r\n"
            "Eccentricity=0.0818191910428158\r\nShow=1\r\n");
  const EllipsoidRecord read = Ellipsoids_READ_Ellipsoid("grs 80");
  EXPECT_EQ(read.Flattening, "0.00335281066474748");
  EXPECT_EQ(read.SemiminorAxis, "6356752.31414036");
  // Show was not set on grs80, so a fresh record counts as shown.
  EXPECT_EQ(read.Show, 1);
}

TEST_F(EllipsoidDbTest, OnlyEllipsoidsShownAsOneAreOffered) {
  WriteBytes(Ellipsoids_GET_FilePath(),
             "[GRS 80]\r\nShow=1\r\n[Clarke 1866]\r\nShow=0\r\n[Airy]\r\nFlattening=0\r\n"
             "[Bessel]\r\nShow=yes\r\nFlattening=\r\n");
  EXPECT_EQ(Ellipsoids_READ_Names(), (Names{"GRS 80", "Clarke 1866", "Airy", "Bessel"}));
  // Airy has no Show and Bessel holds a word, so neither is offered, although both load with Show
  // 1.
  EXPECT_EQ(Ellipsoids_READ_PickListNames(), Names{"GRS 80"});
  // The editor shows a missing or unreadable "Show" as ticked.
  EXPECT_EQ(Ellipsoids_READ_Ellipsoid("Airy").Show, 1);
  EXPECT_EQ(Ellipsoids_READ_Ellipsoid("Bessel").Show, 1);
  EXPECT_EQ(Ellipsoids_READ_Ellipsoid("Clarke 1866").Show, 0);
  EXPECT_EQ(Ellipsoids_READ_Ellipsoid("Bessel").Flattening, "");

  // A name differing only in case reaches the same record; Delete takes it whole.
  EllipsoidRecord hidden;
  hidden.Show = 0;
  ASSERT_TRUE(Ellipsoids_WRITE_Ellipsoid("grs 80", hidden));
  // Still four names: the write replaced the GRS 80 section and added none.
  EXPECT_EQ(Ellipsoids_READ_Names().size(), 4u);
  EXPECT_TRUE(Ellipsoids_READ_PickListNames().empty());
  ASSERT_TRUE(Ellipsoids_DELETE_Ellipsoid("GRS 80"));
  EXPECT_EQ(Ellipsoids_READ_Names(), (Names{"Clarke 1866", "Airy", "Bessel"}));
  // Reading a deleted name gives empty fields.
  EXPECT_EQ(Ellipsoids_READ_Ellipsoid("GRS 80").FullName, "");
}

}  // namespace
}  // namespace marquill
