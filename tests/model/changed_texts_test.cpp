#include "model/changed_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/messages.h"
#include "platform/scripted_messages.h"

namespace marquill {
namespace {

using platform::ScopedMessages;
using platform::ScriptedMessages;

TEST(ChangedTexts, TellsOnceNamingTheFirstChangeAndHowManyThereWere) {
  struct Case {
    int changes;
    std::string after;
    std::string text;
  };
  const Case cases[] = {
      {0, "X1", ""},
      {1, "X1",
       "The file '/out/A.WSI' was written, but one text could not be written as it was: it was "
       "written as it reads back.\r\nThe first, in point 1 '100': '  X1' was written as 'X1'."},
      {3, "",
       "The file '/out/A.WSI' was written, but 3 texts could not be written as they were: each "
       "was written as it reads back.\r\nThe first, in point 1 '100': '  X1' was left out."},
  };
  for (const Case& c : cases) {
    ScriptedMessages script;
    ScopedMessages use{script};
    ChangedTexts changed;
    for (int k = 0; k < c.changes; ++k) {
      changed.Note(k == 0 ? "point 1 '100'" : "the header", k == 0 ? "  X1" : "other", c.after);
    }
    changed.Tell("/out/A.WSI");
    if (c.text.empty()) {
      EXPECT_TRUE(script.Shown().empty());
      continue;
    }
    ASSERT_EQ(script.Shown().size(), 1u) << c.changes;
    EXPECT_EQ(script.Shown()[0].text, c.text);
    EXPECT_EQ(script.Shown()[0].title, "Texts Changed");
    EXPECT_EQ(script.Shown()[0].icon, platform::Icon::Information);
  }
}

TEST(ChangedTexts, ShowsOnlyTheStartOfALongText) {
  ScriptedMessages script;
  ScopedMessages use{script};
  ChangedTexts changed;
  changed.Note("the header", std::string(2, ' ') + std::string(1000, 'w'), std::string(1000, 'w'));
  changed.Tell("/out/A.WSI");
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text.find(std::string(61, 'w')), std::string::npos);
  EXPECT_NE(script.Shown()[0].text.find(std::string(58, 'w') + "..."), std::string::npos);
}

}  // namespace
}  // namespace marquill
