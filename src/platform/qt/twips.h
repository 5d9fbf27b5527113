#pragma once
// Form geometry.  The program's design gives sizes and positions in twips, 1440
// to the inch; at the 96 pixels an inch of a standard desktop that is 15 twips a
// pixel.  Every form converts through here.

#include <QSize>
#include <QWidget>

namespace marquill::platform::qt {

inline constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel (halves up).
constexpr int TwipsToPixels(int twips) {
  return twips >= 0 ? (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel)
                    : -TwipsToPixels(-twips);
}

inline QSize TwipsSize(int width, int height) {
  return {TwipsToPixels(width), TwipsToPixels(height)};
}

// Places a control at left, top with width and height, all in twips.
inline void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                       TwipsToPixels(height));
}

// Moves a control to left, top in twips, keeping its size.
inline void MoveTwips(QWidget* control, int left, int top) {
  control->move(TwipsToPixels(left), TwipsToPixels(top));
}

}  // namespace marquill::platform::qt
