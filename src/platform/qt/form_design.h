#pragma once
// What every form takes from the program's design: sizes and positions in twips,
// 1440 to the inch, which at the 96 pixels an inch of a standard desktop is 15
// twips a pixel, and the design's font.  Every form converts through here.

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QVariant>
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

// Where the design put a control, in pixels, kept beside where it stands once
// fitted: the window fitting lines up what the design lines up and keeps the
// design's margins, which it can tell only from the design's own places.
inline constexpr const char* kDesignPlaceProperty = "marquillDesignPlace";

// The design's place of the control, or where it stands if it was placed
// otherwise.
inline QRect DesignPlace(const QWidget* control) {
  const QVariant place = control->property(kDesignPlaceProperty);
  return place.isValid() ? place.toRect() : control->geometry();
}

// Places a control at left, top with width and height, all in twips.  A label,
// check box or option button whose caption needs more room in the platform's
// font than the design gave it grows to the right, so that no caption is cut.
inline void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
  const QRect design(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                     TwipsToPixels(height));
  control->setProperty(kDesignPlaceProperty, design);
  int pixels = design.width();
  if (qobject_cast<QLabel*>(control) != nullptr || qobject_cast<QCheckBox*>(control) != nullptr ||
      qobject_cast<QRadioButton*>(control) != nullptr) {
    pixels = std::max(pixels, control->sizeHint().width());
  }
  control->setGeometry(design.x(), design.y(), pixels, design.height());
}

// Records the client size the design gives a window, in twips, from which the
// fitting takes the window's margins.
inline void SetDesignSize(QWidget* window, int width, int height) {
  window->setProperty(kDesignPlaceProperty, QRect(QPoint(0, 0), TwipsSize(width, height)));
}

// A fixed window of the design's client size, in twips.
inline void FixDesignSize(QWidget* window, int width, int height) {
  SetDesignSize(window, width, height);
  window->setFixedSize(TwipsSize(width, height));
}

// Moves a control to left, top in twips, keeping its size: the design's other
// place for it.
inline void MoveTwips(QWidget* control, int left, int top) {
  QRect design = DesignPlace(control);
  design.moveTo(TwipsToPixels(left), TwipsToPixels(top));
  control->setProperty(kDesignPlaceProperty, design);
  control->move(design.topLeft());
}

}  // namespace marquill::platform::qt
