/*
 * Checks that settings saved through one QtSettings are read back by another on the same file,
 * with a key that is not there giving the caller's default.
 */
#include "platform/qt/qt_settings.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace marquill::platform::qt {
namespace {

TEST(QtSettingsTest, SavedValuesReadBackInANewSessionAndMissingKeysGiveTheDefault) {
  test::TempFolder folder;
  const std::string path = folder.File("settings.ini");
  {
    // The block ends this object before the next one opens, so the two share just the path.
    QtSettings settings(path);
    settings.Save("Coordinate Conversion", "Input CS", "SPC83 - State Plane 1983");
    settings.Save("Coordinate Conversion", "Input Datum", "NAD 83 (\xB0HARN)");
    // QSettings takes a slash in a key as a group separator, yet this key must read back under the
    // same name.
    settings.Save("FlexIn", "Format/Name", "Comma");
  }
  QtSettings again(path);
  EXPECT_EQ(again.Get("Coordinate Conversion", "Input CS", ""), "SPC83 - State Plane 1983");
  EXPECT_EQ(again.Get("Coordinate Conversion", "Input Datum", ""), "NAD 83 (\xB0HARN)");
  EXPECT_EQ(again.Get("FlexIn", "Format/Name", ""), "Comma");
  EXPECT_EQ(again.Get("FlexIn", "Missing", "dflt"), "dflt");
  EXPECT_EQ(again.Get("FlexOut", "Format/Name", "none"), "none");
}

}  // namespace
}  // namespace marquill::platform::qt
