// The crossings between the engines' bytes and Qt's strings: paths as the file
// system names them, and a message that names files among its words.

#include "platform/qt/qt_text.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

namespace marquill::platform::qt {
namespace {

// A path shows as the file system's name and comes back as the very same bytes;
// a path the user types becomes the file system's bytes of what was typed.
TEST(QtTextTest, PathsCrossAsTheFileSystemNamesThem) {
  struct Case {
    const char* bytes;  // as the file system has them
    const char16_t* shown;
  };
  const Case cases[] = {
      {"/tmp/R\xC3\xA9sum\xC3\xA9s/CAF\xC3\x89.CTL", u"/tmp/Résumés/CAFÉ.CTL"},
      {"/home/\xE6\x9D\xB1\xE4\xBA\xAC/\xCE\xB1.PAC", u"/home/東京/α.PAC"},
      {"/srv/survey data/SITE 1.CTL", u"/srv/survey data/SITE 1.CTL"},
      {"/data/\xF0\x9F\x93\x90.PRJ", u"/data/\U0001F4D0.PRJ"},
      {"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const QString shown = QString::fromUtf16(c.shown);
    EXPECT_EQ(PathToQString(c.bytes).toStdString(), shown.toStdString());
    EXPECT_EQ(PathFromQString(shown), c.bytes);
  }
}

// A name that is not UTF-8 (made on a system of another encoding) still names
// its file when it comes back from a box: every byte stays, valid sequences
// beside it show as their characters.
TEST(QtTextTest, ANameThatIsNotUtf8ComesBackAsItsBytes) {
  struct Case {
    const char* bytes;
    const char16_t* shownPart;  // what shows as itself
  };
  const Case cases[] = {
      {"/tmp/CAF\xC9.CTL", u"/tmp/CAF"},
      {"/tmp/R\xC3\xA9sum\xC3\xA9s/\xC9T\xC9.CTL", u"/tmp/Résumés/"},
      {"/tmp/\xC3", u"/tmp/"},
      {"/tmp/\xED\xB2\x80\xFF\x80.PAC", u"/tmp/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const QString shown = PathToQString(c.bytes);
    EXPECT_TRUE(shown.startsWith(QString::fromUtf16(c.shownPart)));
    EXPECT_EQ(PathFromQString(shown), c.bytes);
  }
}

// A message is the program's Windows-1252 words with file names in the file
// system's bytes; both show as themselves.
TEST(QtTextTest, AMessageShowsItsWordsAndTheFilesItNames) {
  struct Case {
    const char* text;
    const char16_t* shown;
  };
  const Case cases[] = {
      {"The file '/tmp/R\xC3\xA9sum\xC3\xA9s/CAF\xC3\x89.CTL' can not be found.",
       u"The file '/tmp/Résumés/CAFÉ.CTL' can not be found."},
      {"Latitude 45\xB0 30' is out of range.", u"Latitude 45° 30' is out of range."},
      {"The file '/home/\xE6\x9D\xB1\xE4\xBA\xAC/a.CTL' can not be read.\r\nPoint 'CAF\xC9\xB6'",
       u"The file '/home/東京/a.CTL' can not be read.\nPoint 'CAFÉ¶'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MessageToQString(c.text).toStdString(), QString::fromUtf16(c.shown).toStdString());
  }
}

}  // namespace
}  // namespace marquill::platform::qt
