#pragma once
// Where a frame shows its title and its lines, read from its pixels as it is
// drawn bare (without its controls), for the tests of what the window fitting
// keeps between them and the frame's controls.  Nothing here asks the fitting.

#include <QImage>
#include <QWidget>
#include <algorithm>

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

// A pixel of the title's text: nearly opaque, where the frame's lines and fill
// are drawn faint.  (The text's own colour cannot tell it: a disabled title's
// edges are drawn in shades of it.)
inline bool IsTextPixel(QRgb pixel) {
  return qAlpha(pixel) > 160;
}

inline FrameMarks MarksOf(QWidget* frame) {
  QImage drawn(frame->size(), QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  frame->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
  const QRgb fill = drawn.pixel(frame->contentsRect().center());
  const int middle = drawn.width() / 2;
  FrameMarks marks;
  // At the middle column, clear of the title: down to the fill, past the top
  // line, and up from the bottom edge to it.
  int row = 0;
  while (row < drawn.height() && drawn.pixel(middle, row) != fill) ++row;
  int bottom = drawn.height() - 1;
  while (bottom > row && drawn.pixel(middle, bottom) != fill) --bottom;
  marks.bottomLine = bottom + 1;
  // The title lies above the fill or across the top line, within a line of
  // text below where the fill begins.
  const int band = std::min(drawn.height(), row + frame->fontMetrics().height());
  int textBottom = -1;
  for (int y = 0; y < band; ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (!IsTextPixel(drawn.pixel(x, y))) continue;
      marks.titleLeft = marks.titleLeft < 0 ? x : std::min(marks.titleLeft, x);
      textBottom = std::max(textBottom, y);
    }
  }
  marks.titleBottom = std::max(row, textBottom + 1);
  return marks;
}

}  // namespace marquill::test
