/*
 * Fills the shared error record, reads it back through Err(), then clears it, which returns the
 * number to 0 and empties the description.
 */
#include "platform/error_record.h"

#include <gtest/gtest.h>

namespace marquill::platform {
namespace {

TEST(ErrorRecordTest, SetThenClear) {
  SetError(1, "Error loading zones.", "modMisc.LOAD_Zones_ComboBoxList");
  EXPECT_EQ(Err().Number, 1);
  EXPECT_EQ(Err().Description, "Error loading zones.");
  EXPECT_EQ(Err().Source, "modMisc.LOAD_Zones_ComboBoxList");
  ClearError();
  EXPECT_EQ(Err().Number, 0);
  EXPECT_EQ(Err().Description, "");
}

}  // namespace
}  // namespace marquill::platform
