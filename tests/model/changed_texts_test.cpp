/*
 * Pins down the notice that tells which texts a written file holds differently. A case makes a
 * ChangedTexts, feeds it changes one by one through Note, calls Tell once with the path and
 * compares the one message the script caught. ScriptedMessages stands in for the message boxes
 * while its ScopedMessages lives, so both are made before Tell is called. The last test passes by
 * the notice and asks ShownChangeOf directly which stretch of a long text gets quoted.
 */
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

// The arguments of one Note call, in their order. An empty after means the text was left out, and
// the notice then says so instead of quoting an empty text.
struct Noted {
  TextOwner owner;
  std::string why;
  std::string before;
  std::string after;
};

// Joins with commas alone and no final 'and', since the expected texts go on behind the list with
// what remains past ten.
std::string Quoted(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "'" : ", '") + name + "'";
  return text;
}

// The leading number counts notes, while the names stand for records: two notes for T1, one for T2
// and two for the header make 5 texts but three records. Paragraphs follow the order in which
// their reasons were first noted.
TEST(ChangedTexts, TellsOnceEachReasonWithTheRecordsItTouchedByName) {
  struct Case {
    const char* name;
    std::vector<Noted> notes;
    std::string text;  // after "The file '/out/A.WSI' was written, but "
  };
  // Places count from 0, while the notice counts from 1: a point without a name at place 2 is
  // shown as '3rd in the point list'. A named one is shown by its name alone.
  const auto point = [](std::string_view name, std::size_t place) {
    return TextOwner::Point(name, place);
  };
  const auto chain = [](std::string_view name, std::size_t place) {
    return TextOwner::Chain(name, place);
  };
  // The names P1 to P12, and points of those names at places 0 to 11.
  std::vector<std::string> many;
  for (int k = 1; k <= 12; ++k) many.push_back("P" + std::to_string(k));
  const std::vector<std::string> ten(many.begin(), many.begin() + 10);
  // Takes a run out of many, with each name's index as its place: points(10, 2, kCut) gives P11 at
  // place 10 and P12 at place 11. from + count may not pass 12, the size of many.
  const auto points = [&many, &point](std::size_t from, std::size_t count, const char* why) {
    std::vector<Noted> notes;
    for (std::size_t k = from; k < from + count; ++k)
      notes.push_back({point(many[k], k), why, "X", "Y"});
    return notes;
  };
  const auto joined = [](std::vector<Noted> a, const std::vector<Noted>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Twelve points, the third also named P2 (none P3), with two texts changed.
  std::vector<Noted> twoOfOneName = points(0, 12, kCut);
  // Place 2 now carries the name P2 as well, next to the P2 at place 1. Both must be listed,
  // because the name alone does not tell two records apart.
  twoOfOneName[2].owner.name = many[1];
  // A second note for that same record goes right behind its first one. The case then has 13 notes
  // for 12 records, so after the ten names 2 more points remain, not 3.
  twoOfOneName.insert(twoOfOneName.begin() + 3, Noted{point(many[1], 2), kCut, "X2", "Y"});
  // Names alike in their first 60 characters, and points without a name.
  const std::string longNames[] = {std::string(60, 'L') + "1", std::string(60, 'L') + "2"};
  // Both long names are cut to the same 60 characters, so the notice shows this text twice;
  // merging records by the shown name would lose one.
  const std::string shownLong = "'" + std::string(60, 'L') + "...'";
  const std::string header = "\xEF\xBB\xBFHY:1";
  // At most ten records are named for a reason, counted over all kinds in the order noted. With
  // the header, P1 to P5 and C1 to C5 noted first, the header, five points and four chains fill
  // the ten; C5, P6, P7 and C6 remain as '2 more points and 2 more chains'. 'More' is said of a
  // kind that has names already, so one chain after ten points is plainly '1 chain'. The quoted
  // text is that of the first note, even where its chain is listed after a point.
  const Case cases[] = {
      {"nothing", {}, ""},
      {"one point",
       {{point("T1", 0), kCut, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLM"}},
       "one text could not be written as it was.\r\n\r\nPoint 'T1': " + std::string(kCut) +
           ".  The first: 'ABCDEFGHIJKLMNOP' was written as 'ABCDEFGHIJKLM'."},
      {"two points, one of them twice, and the header with another reason, twice",
       {{point("T1", 0), kCut, "A1", "A"},
        {TextOwner::Header(), kMarks, header, ""},
        {point("T1", 0), kCut, "A2", "A"},
        {point("T2", 1), kCut, "B1", "B"},
        {TextOwner::Header(), kMarks, "\xEF\xBB\xBFHY:2", ""}},
       "5 texts could not be written as they were.\r\n\r\nPoints 'T1' and 'T2': " +
           std::string(kCut) + ".  The first: 'A1' was written as 'A'.\r\n\r\nThe header: " +
           kMarks + ".  The first: '" + header + "' was left out."},
      {"chains and points under one reason",
       {{chain("CH1", 0), kMarks, "A", "B"},
        {point("T1", 0), kMarks, "C", "D"},
        {chain("CH2", 1), kMarks, "E", "F"}},
       "3 texts could not be written as they were.\r\n\r\nPoint 'T1', chains 'CH1' and 'CH2': " +
           std::string(kMarks) + ".  The first: 'A' was written as 'B'."},
      {"past ten, how many more points", points(0, 12, kCut),
       "12 texts could not be written as they were.\r\n\r\nPoints " + Quoted(ten) +
           " and 2 more points: " + kCut + ".  The first: 'X' was written as 'Y'."},
      {"past ten, one more point", points(0, 11, kCut),
       "11 texts could not be written as they were.\r\n\r\nPoints " + Quoted(ten) +
           " and 1 more point: " + kCut + ".  The first: 'X' was written as 'Y'."},
      {"past ten, one point and three chains",
       joined(points(0, 11, kCut), {{chain("C1", 0), kCut, "X", "Y"},
                                    {chain("C2", 1), kCut, "X", "Y"},
                                    {chain("C3", 2), kCut, "X", "Y"}}),
       "14 texts could not be written as they were.\r\n\r\nPoints " + Quoted(ten) +
           ", 1 more point and 3 chains: " + kCut + ".  The first: 'X' was written as 'Y'."},
      {"past ten, one chain", joined(points(0, 10, kCut), {{chain("C1", 0), kCut, "X", "Y"}}),
       "11 texts could not be written as they were.\r\n\r\nPoints " + Quoted(ten) +
           " and 1 chain: " + kCut + ".  The first: 'X' was written as 'Y'."},
      {"past ten, the header and more points",
       joined(joined(points(0, 10, kCut), {{TextOwner::Header(), kCut, "X", "Y"}}),
              points(10, 2, kCut)),
       "13 texts could not be written as they were.\r\n\r\nPoints " + Quoted(ten) +
           ", the header and 2 more points: " + kCut + ".  The first: 'X' was written as 'Y'."},
      {"the header, points and chains named, and more of both",
       joined(joined(joined({{TextOwner::Header(), kCut, "X", "Y"}}, points(0, 5, kCut)),
                     {{chain("C1", 0), kCut, "X", "Y"},
                      {chain("C2", 1), kCut, "X", "Y"},
                      {chain("C3", 2), kCut, "X", "Y"},
                      {chain("C4", 3), kCut, "X", "Y"},
                      {chain("C5", 4), kCut, "X", "Y"}}),
              joined(points(5, 2, kCut), {{chain("C6", 5), kCut, "X", "Y"}})),
       "14 texts could not be written as they were.\r\n\r\nThe header, points 'P1', 'P2', "
       "'P3', 'P4', 'P5', chains 'C1', 'C2', 'C3', 'C4', 2 more points and 2 more chains: " +
           std::string(kCut) + ".  The first: 'X' was written as 'Y'."},
      {"two records of one name side by side are two", twoOfOneName,
       "13 texts could not be written as they were.\r\n\r\nPoints 'P1', 'P2', 'P2', 'P4', "
       "'P5', 'P6', 'P7', 'P8', 'P9', 'P10' and 2 more points: " +
           std::string(kCut) + ".  The first: 'X' was written as 'Y'."},
      {"names alike as far as they are shown, and records without a name by their place",
       {{point(longNames[0], 0), kCut, "A", "B"},
        {point(longNames[1], 1), kCut, "A", "B"},
        {point("", 2), kCut, "A", "B"},
        {point("", 3), kCut, "A", "B"},
        {chain("", 0), kCut, "A", "B"},
        {chain("", 11), kCut, "A", "B"}},
       "6 texts could not be written as they were.\r\n\r\nPoints " + shownLong + ", " + shownLong +
           ", '3rd in the point list' and '4th in the point list', chains '1st in the chain "
           "list' and '12th in the chain list': " +
           kCut + ".  The first: 'A' was written as 'B'."},
      {"each ending of a place",
       {{point("", 1), kCut, "A", "B"},
        {point("", 10), kCut, "A", "B"},
        {point("", 12), kCut, "A", "B"},
        {point("", 20), kCut, "A", "B"},
        {point("", 21), kCut, "A", "B"},
        {point("", 22), kCut, "A", "B"},
        {point("", 100), kCut, "A", "B"},
        {point("", 110), kCut, "A", "B"},
        {point("", 111), kCut, "A", "B"},
        {point("", 1002), kCut, "A", "B"}},
       "10 texts could not be written as they were.\r\n\r\nPoints '2nd in the point list', "
       "'11th in the point list', '13th in the point list', '21st in the point list', '22nd "
       "in the point list', '23rd in the point list', '101st in the point list', '111th in "
       "the point list', '112th in the point list' and '1003rd in the point list': " +
           std::string(kCut) + ".  The first: 'A' was written as 'B'."},
      // The notice quotes texts; a line end inside the quotes would break the
      // message's lines as if the text ended there.
      {"line ends in a text, a name and a reason shown as marks",
       {{point("A\r\nB", 0), "the delimiter '\r\n' was left out", "ONE\r\nTWO\rTHREE\nFOUR",
         "ONE TWO THREE FOUR"},
        {point("C", 1), kMarks, "\r\n", ""}},
       "2 texts could not be written as they were.\r\n\r\nPoint 'A\xB6"
       "B': the delimiter '\xB6' was left out.  The first: 'ONE\xB6TWO\xB6THREE\xB6"
       "FOUR' was written as 'ONE TWO THREE FOUR'.\r\n\r\nPoint 'C': " +
           std::string(kMarks) + ".  The first: '\xB6' was left out."},
  };
  for (const Case& c : cases) {
    ScriptedMessages script;
    ScopedMessages use{script};
    ChangedTexts changed;
    // The order of the calls counts: the first note of a reason gives the quoted example, so T1's
    // 'A1' is shown and its later 'A2' is not.
    for (const Noted& n : c.notes) changed.Note(n.owner, n.why, n.before, n.after);
    changed.Tell("/out/A.WSI");
    if (c.text.empty()) {
      EXPECT_TRUE(script.Shown().empty()) << c.name;
      continue;
    }
    ASSERT_EQ(script.Shown().size(), 1u) << c.name;
    EXPECT_EQ(script.Shown()[0].text, "The file '/out/A.WSI' was written, but " + c.text) << c.name;
    EXPECT_EQ(script.Shown()[0].title, "Texts Changed");
    EXPECT_EQ(script.Shown()[0].icon, platform::Icon::Information);
  }
}

TEST(ChangedTexts, ShowsOnlyTheStartOfALongTextOrName) {
  ScriptedMessages script;
  ScopedMessages use{script};
  ChangedTexts changed;
  const std::string name(1000, 'n');
  // The texts differ from the first character on, so both are quoted from their start. The 60
  // characters of the first are two blanks and 58 times w, those of the second 60 times w; a run
  // of 61 would show that the limit was passed.
  changed.Note(TextOwner::Point(name, 0), kMarks, std::string(2, ' ') + std::string(1000, 'w'),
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
  // Drops the 10 characters ' P X BEGIN' from the 81, which leaves 71, so the texts first differ
  // at index 71, where the shorter one ends.
  const std::string kept = description.substr(0, description.size() - 10);  // "... LOT 12"
  const std::string longer(100, 'a');
  struct Case {
    const char* what;
    std::string before, after;
    std::string shownBefore, shownAfter;
  };
  // A first difference at index 0 to 59 shows the start; from 60 on the stretch begins 20
  // characters before it. At 60 it covers 40 to 99, so the second text gives 20 times a, Y and 39
  // times a, while the X at index 100 of the first falls outside. Dots mark a side where text was
  // cut, so a stretch that reaches the end has none behind it.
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
      // A line end, of whichever kind, is one mark and one character of a stretch.
      {"line ends at the end of the start shown", std::string(58, 'a') + "\r\nbb",
       std::string(58, 'a') + "\nc", std::string(58, 'a') + "\xB6" + "b...",
       std::string(58, 'a') + "\xB6" + "c"},
      {"a line end in a stretch past the start", longer.substr(0, 70) + "\r\nX",
       longer.substr(0, 70) + "\rY", "..." + std::string(19, 'a') + "\xB6" + "X",
       "..." + std::string(19, 'a') + "\xB6" + "Y"},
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
