#include "model/text_ops.h"

#include <gtest/gtest.h>

namespace marquill {
namespace {

TEST(TextOpsTest, PlainNumbersCarryNoExponent) {
  struct Case {
    double value;
    std::string expected;
  };
  const Case cases[] = {
      {1.0 / 298.257223563, "0.00335281066474748"},  // GRS 80 flattening
      {0.000015, "0.000015"},
      {0.00001, "0.00001"},
      {0.00005, "0.00005"},  // a mantissa without a point
      {0.5, "0.5"},
      {1.0001, "1.0001"},
      {0.0001, "0.0001"},  // the general text has no exponent yet
      {0.9996, "0.9996"},
      {-0.000015, "-0.000015"},
      {6378137.0, "6378137"},
      {1e15, "1000000000000000"},
      {1.5e16, "15000000000000000"},
      {-2.5e15, "-2500000000000000"},
      {0.0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FORMAT_PlainNumber(c.value), c.expected) << c.value;
}

TEST(TextOpsTest, FileNamesAndOutputPaths) {
  struct Case {
    std::string_view path;
    std::string fileName;
    bool plausibleOutput;
  };
  const Case cases[] = {
      {"C:\\Survey\\Job12\\control.ctl", "control.ctl", true},
      {"/home/survey/job12/control.ctl", "control.ctl", true},
      {"C:\\Survey\\Job12\\", "", false},       // ends in its folder separator
      {"control.ctl", "control.ctl", false},    // no folder
      {"C:\\Survey\\.ctl", ".ctl", false},      // only an extension
      {"C:\\Survey.old\\control", "control", false},  // the point is in a folder name
      {"C:\\Survey\\control.", "control.", false},    // ends in its point
      {"C:\\Survey\\a.b", "a.b", true},
      {"", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GET_FileName(c.path), c.fileName) << c.path;
    EXPECT_EQ(CHECK_OutputFileName(c.path), c.plausibleOutput) << c.path;
  }
}

TEST(TextOpsTest, TextWidthIsTheWindowsMeasure) {
  const platform::FixedPitchMeasure window(6);
  EXPECT_EQ(GET_TextWidthPixels(window, "0401 - Zone 1"), 13 * 6);
  EXPECT_EQ(GET_TextWidthPixels(window, ""), 0);
}

}  // namespace
}  // namespace marquill
