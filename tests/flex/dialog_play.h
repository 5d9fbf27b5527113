#pragma once
// Playing the user in the ASCII dialogs offscreen: picks from lists and keys
// typed, sent to the widgets as the mouse and the keyboard would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTableWidget>
#include <string_view>

namespace marquill::test {

// The user's pick from a list: the list takes the focus, and its selection runs
// the list's handler.
inline void Choose(QComboBox* combo, const char* text) {
  combo->setFocus();
  const int index = combo->findText(QString::fromLatin1(text));
  ASSERT_GE(index, 0) << text;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Keys typed into a text box or an editable box's line.
inline void Type(QWidget* widget, std::string_view text) {
  widget->setFocus();
  for (const char c : text) {
    const QString letter = QString::fromLatin1(&c, 1);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, letter);
    QApplication::sendEvent(widget, &release);
  }
}

// Digit keys of the main keyboard pressed on a grid cell.
inline void TypeDigits(QTableWidget* grid, int row, int col, std::string_view digits) {
  grid->setFocus();
  grid->setCurrentCell(row, col);
  for (const char d : digits) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (d - '0'), Qt::NoModifier,
                    QString::fromLatin1(&d, 1));
    QApplication::sendEvent(grid, &press);
  }
}

}  // namespace marquill::test
