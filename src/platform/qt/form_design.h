#pragma once
// What every form takes from the program's design: sizes and positions in twips,
// 1440 to the inch, which at the 96 pixels an inch of a standard desktop is 15
// twips a pixel, and the design's font.  Every form converts through here.

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <QSize>
#include <QWidget>
#include <algorithm>

namespace marquill::platform::qt {

inline constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel (halves away from zero).
constexpr int TwipsToPixels(int twips) {
  return twips >= 0 ? (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel) : -TwipsToPixels(-twips);
}

inline QSize TwipsSize(int width, int height) {
  return {TwipsToPixels(width), TwipsToPixels(height)};
}

// The design's font of forms, MS Sans Serif 8.25 points.  Where it is missing, a
// sans serif font of about its width stands in (Arial's metrics, or DejaVu's
// condensed face), so that captions sized for it fit.  Set on a form before its
// controls are made, so that they take it.
inline QFont DesignFont() {
  QFont font;
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                    "DejaVu Sans Condensed"});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  return font;
}

// Makes the design's font the font of everything the application shows that
// sets none of its own: menus (the forms' set font does not reach a menu, which
// is a window of its own), message and input boxes, file dialogs, tool tips.
// Without it they take the desktop's font, larger than the forms' and in
// another face, so that one program shows two.  Called once at start-up, after
// the QApplication is made and before any window; it also replaces the fonts
// the desktop's theme gives particular kinds of widget.
inline void InstallDesignFont() {
  QApplication::setFont(DesignFont());
}

// Places a control at left, top with width and height, all in twips.  A label,
// check box or option button whose caption needs more room in the platform's
// font than the design gave it grows to the right, so that no caption is cut.
inline void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
  int pixels = TwipsToPixels(width);
  if (qobject_cast<QLabel*>(control) != nullptr || qobject_cast<QCheckBox*>(control) != nullptr ||
      qobject_cast<QRadioButton*>(control) != nullptr) {
    pixels = std::max(pixels, control->sizeHint().width());
  }
  control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), pixels, TwipsToPixels(height));
}

// Moves a control to left, top in twips, keeping its size.
inline void MoveTwips(QWidget* control, int left, int top) {
  control->move(TwipsToPixels(left), TwipsToPixels(top));
}

}  // namespace marquill::platform::qt
