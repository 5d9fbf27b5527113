#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "platform/paths.h"
#include "support/test_support.h"

namespace marquill::platform {
namespace {

TEST(PathsTest, JoinUsesOneSlashAndTakesBackslashes) {
  const char* cases[][3] = {
      {"/opt/m", "NGS\\VERTCON", "/opt/m/NGS/VERTCON"},
      {"/opt/m/", "/zones.ini", "/opt/m/zones.ini"},
      {"/", "x", "/x"},
      {"", "x", "x"},
      {"a", "", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c[0], c[1]), c[2]);
  EXPECT_EQ(FolderOfPath("C:\\data\\a.ctl"), "C:/data");
  EXPECT_EQ(FolderOfPath("a.ctl"), "");
}

TEST(PathsTest, ProgramFolderFollowsMarquillHome) {
  test::ScopedProgramFolder home("/srv/marquill/");
  EXPECT_EQ(ProgramFolder(), "/srv/marquill");
  EXPECT_EQ(ProgramPath("RKDFiles"), "/srv/marquill/RKDFiles");
}

TEST(EncodingTest, Windows1252AndUtf8RoundTrip) {
  const std::string cp1252 = "Caf\xE9 45\xB0 \x80 \x93q\x94 \x81";
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  EXPECT_EQ(utf8, "Caf\xC3\xA9 45\xC2\xB0 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC2\x81");
  EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD|\xFF|\xC3"), "?|?|?") << "unmappable, invalid, cut off";
}

}  // namespace
}  // namespace marquill::platform
