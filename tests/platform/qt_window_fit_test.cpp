// Fitting a window as it opens: lists fitted to the entries they may come to hold,
// a window that must grow once open centred again, a frame's controls kept off its
// border and title with the rows below it, and at the design's gaps below its
// title and above its bottom line, frames' titles alike, a label's text kept
// apart from the field beside it, and what the design ends at a widened edge
// moved with it; and the line round a text box, list or grid drawn whole at a
// fractional scale.  The form test main installs the fitting, as the program does.

#include "platform/qt/qt_window_fit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/form_design.h"
#include "support/frame_marks.h"

namespace marquill::platform::qt {
namespace {

const QString kLongEntry = "An entry much longer than the list was made for";

// An owner on the screen and a dialog over it with one list, both in the design's
// font.
struct ListDialog {
  ListDialog() {
    owner.setFont(DesignFont());
    owner.setGeometry(60, 60, 700, 500);
    owner.show();
    dialog.setFont(DesignFont());
    dialog.setFixedSize(200, 60);
    list->setGeometry(8, 8, 100, 21);
  }
  QWidget owner;
  QDialog dialog{&owner};
  QComboBox* list = new QComboBox(&dialog);
};

TEST(QtWindowFitTest, AListFittedToItsReservedEntriesKeepsItsWindowAtOneSize) {
  ListDialog form;
  ReserveListTexts(form.list, {"Short", kLongEntry});
  form.dialog.show();
  QApplication::processEvents();
  const QSize opened = form.dialog.size();
  EXPECT_GT(opened.width(), 200);
  EXPECT_GE(form.list->width(), TextWidthNeeded(form.list));

  form.list->addItems({"Short", kLongEntry});
  QApplication::processEvents();
  EXPECT_EQ(form.dialog.size(), opened);
}

TEST(QtWindowFitTest, AWindowThatMustGrowOnceOpenIsCentredAgainOverItsOwner) {
  ListDialog form;
  form.dialog.show();
  QApplication::processEvents();
  const int opened = form.dialog.width();

  form.list->addItem(kLongEntry);
  QApplication::processEvents();
  ASSERT_GT(form.dialog.width(), opened);
  const QPoint off = form.dialog.frameGeometry().center() - form.owner.frameGeometry().center();
  EXPECT_LE(std::abs(off.x()), 1);
  EXPECT_LE(std::abs(off.y()), 1);
}

TEST(QtWindowFitTest, AMessageBoxThatSizesItselfAsItIsShownOpensCentredOverItsOwner) {
  // A message box wraps its text and takes its size in its own show handling,
  // after the window was placed for the size it had before.
  struct Case {
    const char* what;
    QString text;
  };
  const Case cases[] = {
      {"a short text", "Translation Complete."},
      {"a text it wraps",
       "Changing any of the values on the following dialog can result in incorrect coordinate "
       "values.\nAre you sure you want to proceed?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget owner;
    owner.setFont(DesignFont());
    owner.setGeometry(60, 60, 900, 600);
    owner.show();
    QMessageBox box(QMessageBox::Question, "Edit Parameters?", c.text,
                    QMessageBox::Ok | QMessageBox::Cancel, &owner);
    box.open();
    QApplication::processEvents();
    const QPoint off = box.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(std::abs(off.x()), 1);
    EXPECT_LE(std::abs(off.y()), 1);
    box.close();
  }
}

TEST(QtWindowFitTest, AFramesControlsKeepOffItsBorderAndTitleAndWhatStoodBelowMovesDown) {
  QDialog dialog;
  dialog.setFont(DesignFont());
  dialog.setFixedSize(220, 120);
  auto* frame = new QGroupBox(" Parameters ", &dialog);
  frame->setGeometry(8, 8, 204, 60);
  // Where a design whose title took less room puts its first row: on the title.
  auto* field = new QLineEdit(frame);
  field->setGeometry(8, 4, 120, 19);
  auto* below = new QLineEdit(frame);
  below->setGeometry(8, 30, 120, 19);
  auto* button = new QPushButton("OK", &dialog);
  button->setGeometry(139, 80, 73, 25);
  dialog.show();
  QApplication::processEvents();

  EXPECT_GE(field->y(), frame->contentsRect().top()) << "below the title";
  const int down = field->y() - 4;
  EXPECT_GT(down, 0);
  EXPECT_EQ(below->geometry(), QRect(8, 30 + down, 120, 19)) << "the rows move together";
  EXPECT_EQ(frame->height(), 60 + down) << "the frame keeps its room below them";
  EXPECT_EQ(button->geometry(), QRect(139, 80 + down, 73, 25)) << "the gap under the frame";
  EXPECT_GE(dialog.height(), button->geometry().bottom() + 1 + 15) << "and the window's under it";
  dialog.close();
}

TEST(QtWindowFitTest, AFramesControlsKeepTheDesignsGapsBelowItsTitleAndAboveItsBottomLine) {
  // Two frames side by side, one caption padded with blanks and one not.  The
  // design puts their first rows 240 and 300 twips down, 3 and 7 px below its
  // 13 px title, and their last rows 225 and 180 twips above their bottom edges,
  // 13 and 10 px above its 2 px line.  Drawn in the platform's font and style
  // the gaps stay those, the titles begin alike, and fitting again moves nothing.
  QDialog dialog;
  dialog.setFont(DesignFont());
  FixDesignSize(&dialog, 6000, 2700);
  auto* padded = new QGroupBox(" Input Parameters ", &dialog);
  PlaceTwips(padded, 120, 120, 2760, 1860);
  auto* first = new QComboBox(padded);
  PlaceTwips(first, 120, 240, 2400, 315);
  auto* last = new QComboBox(padded);
  PlaceTwips(last, 120, 1320, 2400, 315);
  auto* bare = new QGroupBox("Edit Parameters", &dialog);
  PlaceTwips(bare, 3000, 120, 2880, 1455);
  auto* option = new QRadioButton("Zones", bare);
  PlaceTwips(option, 240, 300, 1095, 255);
  auto* edit = new QPushButton("Edit", bare);
  PlaceTwips(edit, 1560, 900, 1095, 375);
  auto* ok = new QPushButton("OK", &dialog);
  PlaceTwips(ok, 4785, 2160, 1095, 375);
  dialog.show();
  QApplication::processEvents();

  struct Case {
    QGroupBox* frame;
    const QWidget* first;
    const QWidget* last;
    int belowTitle;  // px, the design's
    int aboveBottomLine;
  };
  const Case cases[] = {{padded, first, last, 3, 13}, {bare, option, edit, 7, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.frame->title()));
    const test::FrameMarks marks = test::MarksOf(c.frame);
    ASSERT_GT(marks.titleBottom, test::kDesignTitleHeight)
        << "the case needs a title taller than the design's";
    EXPECT_EQ(c.first->y() - marks.titleBottom, c.belowTitle);
    EXPECT_EQ(marks.bottomLine - c.last->geometry().bottom() - 1, c.aboveBottomLine);
  }
  const int paddedTitle = test::MarksOf(padded).titleLeft;
  const int bareTitle = test::MarksOf(bare).titleLeft;
  ASSERT_GE(paddedTitle, 0);
  EXPECT_LE(std::abs(paddedTitle - bareTitle), 1) << "titles begin alike";
  EXPECT_EQ(ok->y() - padded->geometry().bottom() - 1, TwipsToPixels(2160 - 1980))
      << "the row under the frames keeps its gap";

  const auto places = [&dialog] {
    std::vector<std::string> places;
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
      const QRect place = control->geometry();
      places.push_back(std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
                       std::to_string(place.width()) + " x " + std::to_string(place.height()));
    }
    return places;
  };
  const std::vector<std::string> fitted = places();
  FitWindowToText(&dialog);
  EXPECT_EQ(places(), fitted) << "fitted again, nothing moves";
  dialog.close();
}

TEST(QtWindowFitTest, ALabelsTextKeepsItsGapFromTheFieldBesideIt) {
  struct Case {
    const char* what;
    int gap;    // between the label's text and the field, as placed
    int moved;  // the field's move right, -1 for "to kLabelGap or more"
  };
  const Case cases[] = {
      {"the field over the text", -6, -1},
      {"the field touching the text", 0, -1},
      {"the field short of the gap", kLabelGap - 1, -1},
      {"the field at the gap", kLabelGap, 0},
      {"the field well clear", 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog dialog;
    dialog.setFont(DesignFont());
    auto* label = new QLabel("Replace With:", &dialog);
    label->setGeometry(8, 8, label->sizeHint().width(), 17);
    const int textRight = 8 + label->sizeHint().width();
    auto* field = new QLineEdit(&dialog);
    field->setGeometry(textRight + c.gap, 8, 120, 19);
    dialog.setFixedSize(field->geometry().right() + 9, 40);
    dialog.show();
    QApplication::processEvents();

    if (c.moved >= 0) {
      EXPECT_EQ(field->x(), textRight + c.gap + c.moved);
    } else {
      EXPECT_GE(field->x() - textRight, kLabelGap);
      EXPECT_GE(dialog.width(), field->geometry().right() + 1) << "the window grew to hold it";
    }
    dialog.close();
  }
}

TEST(QtWindowFitTest, WhatTheDesignEndsAtAWidenedEdgeMovesWithIt) {
  // A list on a tab page grows past the design and widens the tab control and the
  // window.  The page's Browse button keeps the page's margin and the path box
  // beside it stretches after it; Cancel, a pixel short of the tab control's edge
  // in the design, ends with it, OK beside it.
  QDialog dialog;
  dialog.setFont(DesignFont());
  FixDesignSize(&dialog, 5100, 3000);
  auto* tabs = new QTabWidget(&dialog);
  auto* page = new QWidget;
  tabs->addTab(page, "Input");
  PlaceTwips(tabs, 120, 120, 4860, 2160);
  auto* list = new QComboBox(page);
  PlaceTwips(list, 120, 120, 2400, 315);
  list->addItem(kLongEntry + ", and longer still than that");
  auto* path = new QLineEdit(page);
  PlaceTwips(path, 120, 600, 3375, 285);
  auto* browse = new QPushButton("Browse...", page);
  PlaceTwips(browse, 3600, 560, 1095, 375);
  auto* ok = new QPushButton("OK", &dialog);
  PlaceTwips(ok, 2670, 2460, 1095, 375);
  auto* cancel = new QPushButton("Cancel", &dialog);
  PlaceTwips(cancel, 3870, 2460, 1095, 375);
  dialog.show();
  QApplication::processEvents();

  ASSERT_GT(tabs->width(), TwipsToPixels(4860)) << "the case needs a widened tab control";
  // The design leaves the page a pixel or so less right of Browse than left of
  // the path box: alike, so once widened the right takes the left's.
  const int around = tabs->width() - page->width();
  const int pageMargin = TwipsToPixels(4860) - around - TwipsToPixels(3600 + 1095);
  ASSERT_NE(pageMargin, 8);
  ASSERT_LE(std::abs(pageMargin - 8), 2);
  EXPECT_EQ(page->width() - browse->geometry().right() - 1, 8);
  EXPECT_EQ(browse->x() - path->geometry().right() - 1, 7) << "the path box stretched after it";
  EXPECT_EQ(path->x(), 8);
  EXPECT_EQ(cancel->geometry().right(), tabs->geometry().right());
  EXPECT_EQ(cancel->x() - ok->geometry().right() - 1, 7);
  EXPECT_EQ(dialog.width() - tabs->geometry().right() - 1, tabs->x()) << "margins alike";
  dialog.close();
}

TEST(QtWindowFitTest, AWidenedWindowKeepsCentredWhatItsDesignCentresAndItsMarginsEqual) {
  // An option whose caption needs more room than the design gave it widens the
  // window.  The lone OK and the row of Yes and No, which the design centres (the
  // row by eye, 3 px off), stay centred, Yes and No the design's 15 px apart.  The
  // design ends the option 7 px short of the window's edge against 8 px on the
  // left: the two margins become equal.  At the design's width all stays put.
  struct Case {
    const char* what;
    QString caption;
    bool widens;
  };
  const Case cases[] = {
      {"widened", "An option whose caption needs far more room than the design gave it", true},
      {"at the design's width", "An option", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog dialog;
    dialog.setFont(DesignFont());
    FixDesignSize(&dialog, 4215, 2160);
    auto* option = new QRadioButton(c.caption, &dialog);
    PlaceTwips(option, 120, 120, 3990, 255);
    auto* ok = new QPushButton("OK", &dialog);
    PlaceTwips(ok, 1560, 600, 1095, 375);
    auto* yes = new QPushButton("Yes", &dialog);
    PlaceTwips(yes, 945, 1080, 1095, 375);
    auto* no = new QPushButton("No", &dialog);
    PlaceTwips(no, 2265, 1080, 1095, 375);
    dialog.show();
    QApplication::processEvents();

    ASSERT_EQ(dialog.width() > TwipsToPixels(4215), c.widens);
    const auto fromRight = [&](const QWidget* control) {
      return dialog.width() - control->geometry().right() - 1;
    };
    EXPECT_EQ(no->x() - yes->geometry().right() - 1, 15);
    EXPECT_EQ(yes->y(), no->y());
    EXPECT_EQ(option->x(), 8);
    if (c.widens) {
      EXPECT_LE(std::abs(ok->x() - fromRight(ok)), 1);
      EXPECT_LE(std::abs(yes->x() - fromRight(no)), 1);
      EXPECT_EQ(fromRight(option), 8);
    } else {
      for (const QAbstractButton* control :
           {static_cast<QAbstractButton*>(option), static_cast<QAbstractButton*>(ok),
            static_cast<QAbstractButton*>(yes), static_cast<QAbstractButton*>(no)}) {
        EXPECT_EQ(control->geometry(), DesignPlace(control)) << qPrintable(control->text());
      }
    }
    dialog.close();
  }
}

TEST(QtWindowFitTest, ATextBoxListOrGridShowsItsFourBorderLinesWhereverItStandsAtAnyScale) {
  // Where the desktop scales windows by a fraction, Qt drew the line round a
  // text box, list or grid on some fractions of a screen pixel and not on
  // others: at 1.25 one whose edge fell at a half or three quarters of a screen
  // pixel lost its top or left line, one whose far edge fell at a whole or
  // three quarters its bottom or right.  Each kind stands with its edges at
  // every quarter of a screen pixel, its window drawn at each scale a desktop
  // gives.  (The window is a tool window, which the fitting leaves as placed.)
  struct Kind {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
  };
  const Kind kinds[] = {
      {"text box", [](QWidget* in) { return new QTextEdit("A line of text", in); }},
      {"plain text box", [](QWidget* in) { return new QPlainTextEdit("A line of text", in); }},
      {"list",
       [](QWidget* in) {
         auto* list = new QListWidget(in);
         list->addItem("An entry");
         return list;
       }},
      {"grid", [](QWidget* in) { return new QTableWidget(2, 2, in); }},
  };
  constexpr int kCell = 60;  // px, a whole number of screen pixels at every scale tried
  constexpr int kSize = 40;
  QWidget window(nullptr, Qt::Tool);
  window.setFont(DesignFont());
  struct Placed {
    QWidget* control;
    std::string what;
  };
  std::vector<Placed> placed;
  for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
    for (int start = 0; start < 4; ++start) {
      for (int longer = 0; longer < 4; ++longer) {
        QWidget* control = kinds[kind].make(&window);
        control->setGeometry(kCell * (4 * start + longer) + start,
                             kCell * static_cast<int>(kind) + start, kSize + longer,
                             kSize + longer);
        placed.push_back({control, std::string(kinds[kind].name) + " from " +
                                       std::to_string(start) + ", " + std::to_string(longer) +
                                       " px longer"});
      }
    }
  }
  window.resize(kCell * 16, kCell * static_cast<int>(std::size(kinds)));
  window.show();
  QApplication::processEvents();
  const QRgb background = window.palette().color(QPalette::Window).rgb();
  std::string lost;
  for (const qreal scale : {1.25, 1.5, 1.75, 2.0}) {
    QImage drawn(window.size() * scale, QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(scale);
    drawn.fill(background);
    window.render(&drawn);
    for (const Placed& control : placed) {
      const test::BorderSides shown =
          test::BorderShown(drawn, {control.control->geometry()}, background);
      for (std::size_t side = 0; side < shown.size(); ++side) {
        if (!shown[side]) {
          lost += "at " + QString::number(scale).toStdString() + ", the " + control.what +
                  " lost its " + test::kBorderSides[side] + " line\n";
        }
      }
    }
  }
  EXPECT_EQ(lost, "");
}

}  // namespace
}  // namespace marquill::platform::qt
