// Inputs the fuzz harnesses of the KOVA readers found faults with, kept as files
// as they were found (shortened), each read as a user's file would be.

#include <gtest/gtest.h>

#include <string>

#include "model/kova_format.h"
#include "model/translation_buffer.h"
#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::Buttons;
using platform::Icon;

TEST(KovaFuzzFindingsTest, FilesThatBrokeTheReadersAreRefusedWithTheirMessage) {
  struct Case {
    const char* fixture;
    bool (*read)(const std::string&);
    const char* title;
    const char* detail;  // the message's text after the line with the path
  };
  const Case cases[] = {
      // An exponent beyond a long read as zero, after a signed overflow.
      {"easting_exponent_beyond_long.CTL", KOVAFiles_READ_ControlFile, "Invalid KOVA Control File",
       "Error on line 5.\r\nEasting Coordinate must be numeric."},
  };
  for (const Case& c : cases) {
    ResetTranslationBuffer();
    platform::ScriptedMessages script;
    platform::ScopedMessages use(script);
    const std::string path = test::TestDataPath(std::string("model/kova/fuzz/") + c.fixture);

    EXPECT_FALSE(c.read(path)) << c.fixture;
    ASSERT_EQ(script.Shown().size(), 1u) << c.fixture;
    EXPECT_EQ(script.Shown()[0].title, c.title);
    EXPECT_EQ(script.Shown()[0].text, std::string(c.title) + " '" + path + "'.\r\n" + c.detail);
    EXPECT_EQ(script.Shown()[0].buttons, Buttons::OK);
    EXPECT_EQ(script.Shown()[0].icon, Icon::Exclamation);
    EXPECT_TRUE(InputPoints.empty()) << c.fixture;
  }
  ResetTranslationBuffer();
}

}  // namespace
}  // namespace marquill
