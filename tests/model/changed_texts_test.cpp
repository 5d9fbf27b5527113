#include "model/changed_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/scripted_messages.h"

namespace marquill {
namespace {

using platform::ScopedMessages;
using platform::ScriptedMessages;

constexpr const char* kCut = "the feature code was cut to the 13 columns it has";
constexpr const char* kMarks = "a line was written without its marks";

struct Noted {
  TextOwner owner;
  const char* why;
  std::string before;
  std::string after;
};

TEST(ChangedTexts, TellsOnceEachReasonWithTheRecordsItTouchedByName) {
  struct Case {
    const char* name;
    std::vector<Noted> notes;
    std::string text;  // after "The file '/out/A.WSI' was written, but "
  };
  // The names the notes point into live as long as the cases.
  const std::string names[] = {"T1", "T2", "CH1", "CH2"};
  std::vector<std::string> many;
  for (int k = 1; k <= 12; ++k) many.push_back("P" + std::to_string(k));
  std::vector<Noted> twelve;
  for (const std::string& name : many) twelve.push_back({TextOwner::Point(name), kCut, "X", "Y"});
  const Case cases[] = {
      {"nothing", {}, ""},
      {"one point",
       {{TextOwner::Point(names[0]), kCut, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLM"}},
       "one text could not be written as it was.\r\n\r\nPoint 'T1': " + std::string(kCut) +
           ".  The first: 'ABCDEFGHIJKLMNOP' was written as 'ABCDEFGHIJKLM'."},
      {"two points, one of them twice, and the header with another reason",
       {{TextOwner::Point(names[0]), kCut, "A1", "A"},
        {TextOwner::Header(), kMarks, "\xEF\xBB\xBFHY:1", ""},
        {TextOwner::Point(names[0]), kCut, "A2", "A"},
        {TextOwner::Point(names[1]), kCut, "B1", "B"}},
       "4 texts could not be written as they were.\r\n\r\nPoints 'T1' and 'T2': " +
           std::string(kCut) + ".  The first: 'A1' was written as 'A'.\r\n\r\nThe header: " +
           kMarks + ".  The first: '\xEF\xBB\xBFHY:1' was left out."},
      {"chains and points under one reason",
       {{TextOwner::Chain(names[2]), kMarks, "A", "B"},
        {TextOwner::Point(names[0]), kMarks, "C", "D"},
        {TextOwner::Chain(names[3]), kMarks, "E", "F"}},
       "3 texts could not be written as they were.\r\n\r\nPoint 'T1', chains 'CH1' and 'CH2': " +
           std::string(kMarks) + ".  The first: 'A' was written as 'B'."},
      {"past ten, how many more", twelve,
       "12 texts could not be written as they were.\r\n\r\nPoints 'P1', 'P2', 'P3', 'P4', "
       "'P5', 'P6', 'P7', 'P8', 'P9', 'P10' and 2 more: " +
           std::string(kCut) + ".  The first: 'X' was written as 'Y'."},
  };
  for (const Case& c : cases) {
    ScriptedMessages script;
    ScopedMessages use{script};
    ChangedTexts changed;
    for (const Noted& n : c.notes) changed.Note(n.owner, n.why, n.before, n.after);
    changed.Tell("/out/A.WSI");
    if (c.text.empty()) {
      EXPECT_TRUE(script.Shown().empty()) << c.name;
      continue;
    }
    ASSERT_EQ(script.Shown().size(), 1u) << c.name;
    EXPECT_EQ(script.Shown()[0].text, "The file '/out/A.WSI' was written, but " + c.text)
        << c.name;
    EXPECT_EQ(script.Shown()[0].title, "Texts Changed");
    EXPECT_EQ(script.Shown()[0].icon, platform::Icon::Information);
  }
}

TEST(ChangedTexts, ShowsOnlyTheStartOfALongTextOrName) {
  ScriptedMessages script;
  ScopedMessages use{script};
  ChangedTexts changed;
  const std::string name(1000, 'n');
  changed.Note(TextOwner::Point(name), kMarks, std::string(2, ' ') + std::string(1000, 'w'),
               std::string(1000, 'w'));
  changed.Tell("/out/A.WSI");
  ASSERT_EQ(script.Shown().size(), 1u);
  const std::string& text = script.Shown()[0].text;
  EXPECT_EQ(text.find(std::string(61, 'w')), std::string::npos);
  EXPECT_NE(text.find(std::string(58, 'w') + "..."), std::string::npos);
  EXPECT_EQ(text.find(std::string(61, 'n')), std::string::npos);
  EXPECT_NE(text.find("'" + std::string(60, 'n') + "...'"), std::string::npos);
}

}  // namespace
}  // namespace marquill
