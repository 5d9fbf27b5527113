#include "platform/settings.h"

#include <gtest/gtest.h>

namespace marquill::platform {
namespace {

// Installs a settings store for one block and checks that saves and lookups go to it until the
// block ends.
TEST(SettingsTest, MemorySettingsAreTheDefaultAndAScopedServiceReplacesThem) {
  MemorySettings mine;
  {
    ScopedSettings use(mine);
    SaveSetting("FlexOut", "Format", "Tabs");
    EXPECT_EQ(GetSetting("FlexOut", "Format", "x"), "Tabs");
    EXPECT_EQ(GetSetting("FlexOut", "Other", "x"), "x");
  }
  EXPECT_EQ(mine.Values().size(), 1u);
  // Tabs is still held in mine, but lookups no longer go there, so the default x comes back.
  EXPECT_EQ(GetSetting("FlexOut", "Format", "x"), "x");
}

}  // namespace
}  // namespace marquill::platform
