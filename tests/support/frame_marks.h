#pragma once
// Where a frame shows its title and its lines, read from its pixels as it is
// drawn bare (without its controls), for the tests of what the window fitting
// keeps between them and the frame's controls.  Nothing here asks the fitting.

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace marquill::test {

// The room a frame's title takes in the program's design: one line of the
// design's font, MS Sans Serif 8.25 points, 13 px high at 96 dots an inch, with
// the frame's top line through its middle.
inline constexpr int kDesignTitleHeight = 13;
// The design's frame line: etched, two pixels wide.
inline constexpr int kDesignFrameLine = 2;

struct FrameMarks {
  int titleLeft = -1;   // the first column of the title's text, -1 where none shows
  int titleBottom = 0;  // the first row below the title's text and the top line
  int bottomLine = 0;   // the first row of the bottom line
};

// A pixel of the title's text: more than half opaque, where the frame's lines
// and fill are drawn faint.  (The text's own colour cannot tell it: a disabled
// title's edges are drawn in shades of it.)  Where the screen scales windows by
// a fraction, a stroke one window pixel wide covers its screen pixels only in
// part, the bar of a "T" little more than half.
inline bool IsTextPixel(QRgb pixel) {
  return qAlpha(pixel) > 127;
}

// What a division in screen pixels may stray from a whole number by.
inline constexpr double kSlack = 1e-6;

// The frame's marks as it shows on its screen, in the window's pixels: drawn at
// another scale, its title is laid out otherwise.  Where the screen scales by a
// fraction, a line one window pixel wide lands on whichever screen pixel the
// scale gives it, up to one from where the window's pixels put it, so each mark
// is taken at the window pixel it may stand for on the frame's outer side.
inline FrameMarks MarksOf(QWidget* frame) {
  const qreal scale = frame->devicePixelRatioF();
  QImage drawn(frame->size() * scale, QImage::Format_ARGB32);
  drawn.setDevicePixelRatio(scale);
  drawn.fill(Qt::transparent);
  frame->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
  const QPoint centre = frame->contentsRect().center() * scale;
  const QRgb fill = drawn.pixel(centre);
  const int middle = drawn.width() / 2;
  FrameMarks marks;
  // At the middle column, clear of the title: down to the fill, past the top
  // line, and up from the bottom edge to it.
  int row = 0;
  while (row < drawn.height() && drawn.pixel(middle, row) != fill) ++row;
  int bottom = drawn.height() - 1;
  while (bottom > row && drawn.pixel(middle, bottom) != fill) --bottom;
  marks.bottomLine = static_cast<int>(std::ceil((bottom + 1) / scale - kSlack));
  // The title lies above the fill or across the top line, within a line of
  // text below where the fill begins.
  const int band = std::min(
      drawn.height(), row + static_cast<int>(std::ceil(frame->fontMetrics().height() * scale)));
  int titleLeft = -1;
  int textBottom = -1;
  for (int y = 0; y < band; ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (!IsTextPixel(drawn.pixel(x, y))) continue;
      titleLeft = titleLeft < 0 ? x : std::min(titleLeft, x);
      textBottom = std::max(textBottom, y);
    }
  }
  if (titleLeft >= 0) marks.titleLeft = static_cast<int>(std::floor(titleLeft / scale + kSlack));
  marks.titleBottom = static_cast<int>(std::floor(std::max(row, textBottom + 1) / scale + kSlack));
  return marks;
}

}  // namespace marquill::test
