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
  // The records the notes name; each element is a record of its own, whatever
  // its name.
  const std::string names[] = {"T1", "T2", "CH1", "CH2", "P2", "", ""};
  const std::string& t1 = names[0];
  const std::string& t2 = names[1];
  std::vector<std::string> many;
  for (int k = 1; k <= 12; ++k) many.push_back("P" + std::to_string(k));
  std::vector<Noted> twelve;
  for (const std::string& name : many)
    twelve.push_back({TextOwner::Point(name, &name), kCut, "X", "Y"});
  // Twelve points, two of them named P2 one after the other (none P3), the
  // second with two texts changed.
  std::vector<Noted> twoOfOneName;
  for (const std::string& name : many) {
    const std::string& record = name == "P3" ? names[4] : name;
    twoOfOneName.push_back({TextOwner::Point(record, &name), kCut, "X", "Y"});
    if (name == "P3") twoOfOneName.push_back({TextOwner::Point(record, &name), kCut, "X2", "Y"});
  }
  // Names alike in their first 60 characters, and points without a name.
  const std::string longNames[] = {std::string(60, 'L') + "1", std::string(60, 'L') + "2"};
  const std::string shownLong = "'" + std::string(60, 'L') + "...'";
  const Case cases[] = {
      {"nothing", {}, ""},
      {"one point",
       {{TextOwner::Point(t1, &t1), kCut, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLM"}},
       "one text could not be written as it was.\r\n\r\nPoint 'T1': " + std::string(kCut) +
           ".  The first: 'ABCDEFGHIJKLMNOP' was written as 'ABCDEFGHIJKLM'."},
      {"two points, one of them twice, and the header with another reason, twice",
       {{TextOwner::Point(t1, &t1), kCut, "A1", "A"},
        {TextOwner::Header(), kMarks, "\xEF\xBB\xBFHY:1", ""},
        {TextOwner::Point(t1, &t1), kCut, "A2", "A"},
        {TextOwner::Point(t2, &t2), kCut, "B1", "B"},
        {TextOwner::Header(), kMarks, "\xEF\xBB\xBFHY:2", ""}},
       "5 texts could not be written as they were.\r\n\r\nPoints 'T1' and 'T2': " +
           std::string(kCut) + ".  The first: 'A1' was written as 'A'.\r\n\r\nThe header: " +
           kMarks + ".  The first: '\xEF\xBB\xBFHY:1' was left out."},
      {"chains and points under one reason",
       {{TextOwner::Chain(names[2], &names[2]), kMarks, "A", "B"},
        {TextOwner::Point(t1, &t1), kMarks, "C", "D"},
        {TextOwner::Chain(names[3], &names[3]), kMarks, "E", "F"}},
       "3 texts could not be written as they were.\r\n\r\nPoint 'T1', chains 'CH1' and 'CH2': " +
           std::string(kMarks) + ".  The first: 'A' was written as 'B'."},
      {"past ten, how many more", twelve,
       "12 texts could not be written as they were.\r\n\r\nPoints 'P1', 'P2', 'P3', 'P4', "
       "'P5', 'P6', 'P7', 'P8', 'P9', 'P10' and 2 more: " +
           std::string(kCut) + ".  The first: 'X' was written as 'Y'."},
      {"two records of one name side by side are two", twoOfOneName,
       "13 texts could not be written as they were.\r\n\r\nPoints 'P1', 'P2', 'P2', 'P4', "
       "'P5', 'P6', 'P7', 'P8', 'P9', 'P10' and 2 more: " +
           std::string(kCut) + ".  The first: 'X' was written as 'Y'."},
      {"names alike as far as they are shown, and points without a name",
       {{TextOwner::Point(longNames[0], &longNames[0]), kCut, "A", "B"},
        {TextOwner::Point(longNames[1], &longNames[1]), kCut, "A", "B"},
        {TextOwner::Point(names[5], &names[5]), kCut, "A", "B"},
        {TextOwner::Point(names[6], &names[6]), kCut, "A", "B"}},
       "4 texts could not be written as they were.\r\n\r\nPoints " + shownLong + ", " + shownLong +
           ", '' and '': " + kCut + ".  The first: 'A' was written as 'B'."},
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
  changed.Note(TextOwner::Point(name, &name), kMarks, std::string(2, ' ') + std::string(1000, 'w'),
               std::string(1000, 'w'));
  changed.Tell("/out/A.WSI");
  ASSERT_EQ(script.Shown().size(), 1u);
  const std::string& text = script.Shown()[0].text;
  EXPECT_EQ(text.find(std::string(61, 'w')), std::string::npos);
  EXPECT_NE(text.find(std::string(58, 'w') + "..."), std::string::npos);
  EXPECT_EQ(text.find(std::string(61, 'n')), std::string::npos);
  EXPECT_NE(text.find("'" + std::string(60, 'n') + "...'"), std::string::npos);
}

// A change past the start a message shows of a text is shown where it is.
TEST(ChangedTexts, ShowsWhereALongTextChanged) {
  const std::string description =
      "PD:IRON PIN FOUND IN MONUMENT BOX AT THE NORTHEAST CORNER OF THE LOT 12 P X BEGIN";
  const std::string kept = description.substr(0, description.size() - 10);  // "... LOT 12"
  const std::string longer(100, 'a');
  struct Case {
    const char* what;
    std::string before, after;
    std::string shownBefore, shownAfter;
  };
  const Case cases[] = {
      // The two first differ at 71: from 20 before it, 60 characters each.
      {"words left out at the end of a long line", description, kept,
       "...CORNER OF THE LOT 12 P X BEGIN", "...CORNER OF THE LOT 12"},
      {"a change within the first 60 characters", "X" + longer, "Y" + longer,
       "X" + std::string(59, 'a') + "...", "Y" + std::string(59, 'a') + "..."},
      {"a change at 59", std::string(59, 'a') + "X" + longer, std::string(59, 'a') + "Y",
       std::string(59, 'a') + "X...", std::string(59, 'a') + "Y"},
      {"a change at 60, in a text longer than the stretch", longer + "X",
       longer.substr(0, 60) + "Y" + longer, "..." + std::string(60, 'a') + "...",
       "..." + std::string(20, 'a') + "Y" + std::string(39, 'a') + "..."},
      {"a text left out", longer, "", std::string(60, 'a') + "...", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShownChange shown = ShownChangeOf(c.before, c.after);
    EXPECT_EQ(shown.before, c.shownBefore);
    EXPECT_EQ(shown.after, c.shownAfter);
  }
}

}  // namespace
}  // namespace marquill
