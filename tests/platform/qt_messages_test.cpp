#include "platform/qt/qt_messages.h"

#include <gtest/gtest.h>

#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {
namespace {

TEST(QtPlatformTest, OffscreenIsNoDisplaySoBoxesStayOnTheConsole) {
  EXPECT_FALSE(HasDisplay());
  InstallQtPlatform();
  EXPECT_NE(dynamic_cast<ConsoleMessages*>(&Messages()), nullptr);
}

TEST(QtPlatformTest, TextCrossesToQtAndBackUnchanged) {
  const std::string text = "45\xB0 30' \x80";
  EXPECT_EQ(ToQString(text), QString::fromUtf8("45\u00B0 30' \u20AC"));
  EXPECT_EQ(FromQString(ToQString(text)), text);
}

}  // namespace
}  // namespace marquill::platform::qt
