// A point's text: kept in place up to 15 characters and on the heap beyond,
// always reading back as what was given, ending in a NUL.

#include "model/point_text.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/survey_records.h"

namespace marquill {
namespace {

void ExpectText(const PointText& text, const std::string& expected) {
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_EQ(text.view(), expected);
  EXPECT_EQ(text.empty(), expected.empty());
  EXPECT_EQ(std::strlen(text.c_str()), expected.size()) << "ends in a NUL";
}

// Each text built by assignment, then grown a piece at a time across the room
// a text has in place, then shrunk back into it.
TEST(PointTextTest, ReadsBackAsGivenInPlaceAndOnTheHeap) {
  const std::string lengths[] = {"",
                                 "P",
                                 "IRON PIN FOUND",      // 14
                                 "IRON PIN FOUND.",     // 15: the last in place
                                 "IRON PIN FOUND..",    // 16: the first on the heap
                                 std::string(23, 'w'),  // the edges of the heap's rooms
                                 std::string(24, 'x'),
                                 std::string(55, 'y'),
                                 std::string(5000, 'z')};
  for (const std::string& given : lengths) {
    SCOPED_TRACE(given.size());
    PointText text(given);
    ExpectText(text, given);
    PointText assigned = "earlier";
    assigned = given;
    ExpectText(assigned, given);

    std::string grown = given;
    for (const char* piece : {"\r\n", "PD:A", "\r\n", "PD:A LONGER DESCRIPTION LINE", "", "!"}) {
      text += piece;
      grown += piece;
      ExpectText(text, grown);
    }
    text = "N";
    ExpectText(text, "N");
    text.clear();
    ExpectText(text, "");
  }
}

// A text given a part of itself, or itself, as can happen when a line is cut
// out of the lines a point carries.
TEST(PointTextTest, TakesAPartOfItself) {
  for (const std::string& given : {std::string("AB:12345"), std::string(40, 'q') + "TAIL"}) {
    SCOPED_TRACE(given.size());
    PointText text(given);
    text = text.view().substr(3);
    ExpectText(text, given.substr(3));
    PointText twice(given);
    twice += twice.view();
    ExpectText(twice, given + given);
    PointText same(given);
    same = same;
    ExpectText(same, given);
  }
}

// Copies and moves leave both sides whole, and a point list that grows keeps
// every point's texts.
TEST(PointTextTest, CopiesMovesAndAGrowingPointList) {
  const std::string longText = "PD:A DESCRIPTION TOO LONG FOR THE ROOM IN PLACE";
  PointText original(longText);
  PointText copy = original;
  PointText moved = std::move(original);
  ExpectText(copy, longText);
  ExpectText(moved, longText);
  ExpectText(original, "");  // NOLINT(bugprone-use-after-move): a moved text is empty

  std::vector<SurveyPoint> points;
  for (int i = 0; i < 1000; ++i) {
    SurveyPoint point;
    point.Name = std::to_string(i);
    point.DescriptionLines = longText + std::to_string(i);
    points.push_back(std::move(point));
  }
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(points[i].Name, std::to_string(i));
    ASSERT_EQ(points[i].DescriptionLines, longText + std::to_string(i));
    ASSERT_EQ(points[i].Geometry, "P");
  }
  EXPECT_LE(sizeof(SurveyPoint), 320u) << "the texts of a point are what its size is made of";
}

TEST(PointTextTest, ComparesAndJoinsAsAString) {
  const PointText a = "AB", b = "ABC";
  EXPECT_TRUE(a == "AB" && a == std::string("AB") && a == std::string_view("AB"));
  EXPECT_TRUE(a != b && a < b && b > "AB" && "AA" < a);
  EXPECT_EQ("PN:" + a + "\r\n", "PN:AB\r\n");
  EXPECT_EQ(std::string("[") + b + ']', "[ABC]");
  EXPECT_EQ(std::string(b), "ABC");
  EXPECT_EQ(b.substr(1), "BC");
  EXPECT_EQ(b.find('C'), 2u);
}

// A point's text holds less than 4 GB.  A longer one (a point carrying dozens
// of long comment lines) is refused with std::length_error, which its reader
// turns into a refusal of the file, before anything is taken or copied, and the
// text is as it was.  The long text is address space only: it is never read.
TEST(PointTextTest, RefusesATextOf4GBOrMore) {
  constexpr std::size_t kLength = (std::size_t{1} << 32) + 16;
  void* block =
      ::mmap(nullptr, kLength, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED) GTEST_SKIP() << "no address space for the text";
  const std::string_view tooLong(static_cast<const char*>(block), kLength);
  for (const std::string& before : {std::string("PN:1"), std::string(40, 'x')}) {
    PointText text(before);
    EXPECT_THROW(text.append(tooLong), std::length_error);
    ExpectText(text, before);
    EXPECT_THROW(text = tooLong, std::length_error);
    ExpectText(text, before);
  }
  EXPECT_THROW(PointText{tooLong}, std::length_error);
  ::munmap(block, kLength);
}

}  // namespace
}  // namespace marquill
