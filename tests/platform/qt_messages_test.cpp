#include "platform/qt/qt_messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include "platform/qt/qt_text.h"

namespace marquill::platform::qt {
namespace {

TEST(QtPlatformTest, OffscreenIsNoDisplaySoBoxesStayOnTheConsole) {
  EXPECT_FALSE(HasDisplay());
  InstallQtPlatform();
  EXPECT_NE(dynamic_cast<ConsoleMessages*>(&Messages()), nullptr);
}

TEST(QtPlatformTest, TextCrossesToQtAndBackUnchanged) {
  const std::string text = "45\xB0 30' \x80";
  EXPECT_EQ(ToQString(text), QString::fromUtf8("45\u00B0 30' \u20AC"));
  EXPECT_EQ(FromQString(ToQString(text)), text);
}

// Closes the box about to open, keeping the width it was shown at.
void MeasureNextBox(int* width) {
  QTimer::singleShot(0, [width] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    *width = box->width();
    box->reject();
  });
}

// A box whose text is shorter than its title is still as wide as the whole title
// needs in a window manager's frame.  The frame measured is Openbox's default
// ("sans" 8 points bold for titles, icon, iconify, maximise and close buttons),
// whose titles were cut short ("Conve... mplete"): the title's width in that font
// and 90 pixels for the rest of the title bar.
TEST(QtMessagesTest, BoxesAreAsWideAsTheirWholeTitleNeeds) {
  QFont titleFont("Sans", 8);
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  constexpr int kTitleBarBeyondTheTitle = 90;
  struct Case {
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {"Conversion Complete", "Conversion Complete."},
      {"Delimiter Required", "A Delimiter is required."},
      {"KOVA Zezevarode", "Search String Not Found."},
      {"Coordinate System Required", "You must specify the input Coordinate System."},
  };
  QtMessages messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const int needed = title.horizontalAdvance(c.title) + kTitleBarBeyondTheTitle;
    int width = 0;
    MeasureNextBox(&width);
    messages.Show({c.text, c.title, Buttons::OK, Icon::Information});
    EXPECT_GE(width, needed) << "message box";
    width = 0;
    MeasureNextBox(&width);
    EXPECT_EQ(messages.Input({"Number:", c.title, ""}), std::nullopt);
    EXPECT_GE(width, needed) << "input box";
  }
}

// A message names a file as the file system has it, among the program's
// Windows-1252 words, and shows both as they are: no name is read as markup.
TEST(QtMessagesTest, TheBoxShowsTheFilesItsTextNames) {
  struct Case {
    const char* text;
    const char16_t* shown;
  };
  const Case cases[] = {
      {"The file '/tmp/Données/CAFÉ.CTL' can not be found.",
       u"The file '/tmp/Données/CAFÉ.CTL' can not be found."},
      {"45\xB0 30' \x80", u"45° 30' €"},
      {"The file '<b>SITE</b>.CTL' can not be found.",
       u"The file '<b>SITE</b>.CTL' can not be found."},
  };
  QtMessages messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QString text;
    bool plain = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      plain = box->textFormat() == Qt::PlainText ||
              (box->textFormat() == Qt::AutoText && !Qt::mightBeRichText(box->text()));
      box->reject();
    });
    messages.Show({c.text, "KOVA Zezevarode", Buttons::OK, Icon::Exclamation});
    EXPECT_EQ(text.toStdString(), QString::fromUtf16(c.shown).toStdString());
    EXPECT_TRUE(plain);
  }
}

}  // namespace
}  // namespace marquill::platform::qt
