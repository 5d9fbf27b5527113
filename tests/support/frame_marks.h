#pragma once
// Where a frame shows its title and its lines, read from its pixels as it is
// drawn bare (without its controls), for the tests of what the window fitting
// keeps between them and the frame's controls; and whether a control's border
// lines show in its window as the window is drawn.  Nothing here asks the
// fitting.

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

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

// The sides of a border, in the order BorderShown tells them.
inline constexpr const char* kBorderSides[] = {"top", "bottom", "left", "right"};
using BorderSides = std::array<bool, std::size(kBorderSides)>;

// Where a control's border lines stand, in its window's pixels.
struct BorderPlace {
  QRect edges;       // the control's own edges
  int depth = 2;     // how far in from an edge its line lies at most
  int topDepth = 2;  // the same below the top edge: further where a title or tabs stand there
  int topFrom = 0;   // the columns along which the top line runs clear of a title or tabs
  int topTo = 0;
};

// How far a line's pixel stands out, at least, from what lies just outside its
// side and just inside it, in any of its colour's channels.  The faintest line
// drawn, a frame's, stands out by 16 where a fractional scale blurs it; a line
// lost shows one or the other, or a shade of a gradient a few apart.
inline constexpr int kLineContrast = 8;

inline int ColourDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// The sides of its border that the window, as drawn at its screen's scale,
// shows: at a quarter, half and three quarters along each side, a pixel among
// those the side's line may cover that stands out from the pixel just outside
// them and from the one just inside.  A line one window pixel wide lands on
// whichever screen pixels the scale gives it, so a side's pixels run from the
// one its edge falls in to the one its depth ends in.  Past the window's edge
// lies `beyond`, its background, which a line lost there shows.
inline BorderSides BorderShown(const QImage& drawn, const BorderPlace& place, QRgb beyond) {
  const qreal scale = drawn.devicePixelRatio();
  const auto first = [scale](int pixel) {
    return static_cast<int>(std::floor(pixel * scale + kSlack));
  };
  const auto last = [scale](int edge) {
    return static_cast<int>(std::ceil(edge * scale - kSlack)) - 1;
  };
  const QRect& at = place.edges;
  const int right = at.right() + 1;
  const int bottom = at.bottom() + 1;
  struct Side {
    bool across;  // runs across the window, a row of pixels
    int from, to, outside, inside;
    qreal alongFrom, alongTo;
  };
  const int top = first(at.top());
  const int topEnd = last(at.top() + place.topDepth);
  const int bottomFrom = first(bottom - place.depth);
  const int left = first(at.left());
  const int leftEnd = last(at.left() + place.depth);
  const int rightFrom = first(right - place.depth);
  const int topTo = place.topTo > place.topFrom ? place.topTo : right;
  const int topFrom = place.topTo > place.topFrom ? place.topFrom : at.left();
  const Side sides[] = {
      {true, top, topEnd, top - 1, topEnd + 1, topFrom * scale, topTo * scale},
      {true, bottomFrom, last(bottom), last(bottom) + 1, bottomFrom - 1, at.left() * scale,
       right * scale},
      {false, left, leftEnd, left - 1, leftEnd + 1, at.top() * scale, bottom * scale},
      {false, rightFrom, last(right), last(right) + 1, rightFrom - 1, at.top() * scale,
       bottom * scale},
  };
  BorderSides shown{};
  for (std::size_t side = 0; side < shown.size(); ++side) {
    const Side& s = sides[side];
    const auto pixel = [&](int across, int along) {
      return s.across ? QPoint(along, across) : QPoint(across, along);
    };
    shown[side] = true;
    for (const qreal part : {0.25, 0.5, 0.75}) {
      const int along = static_cast<int>(s.alongFrom + (s.alongTo - s.alongFrom) * part);
      const QPoint outside = pixel(s.outside, along);
      const QPoint inside = pixel(s.inside, along);
      bool line = false;
      for (int across = s.from; across <= s.to && !line; ++across) {
        const QPoint p = pixel(across, along);
        if (!drawn.valid(p)) continue;
        const QRgb colour = drawn.pixel(p);
        line = ColourDistance(colour, drawn.valid(outside) ? drawn.pixel(outside) : beyond) >=
                   kLineContrast &&
               drawn.valid(inside) && ColourDistance(colour, drawn.pixel(inside)) >= kLineContrast;
      }
      shown[side] = shown[side] && line;
    }
  }
  return shown;
}

// Where the control draws a line round its edge (a text box, list or grid, a
// field, list box or button, a frame, a tab control's pages), where in the
// window its lines stand; none where it draws no such line.
inline std::optional<BorderPlace> BorderPlaceOf(QWidget* control, const QWidget* window) {
  BorderPlace place{QRect(control->mapTo(window, QPoint(0, 0)), control->size())};
  if (auto* frame = qobject_cast<QGroupBox*>(control)) {
    if (frame->isFlat()) return std::nullopt;
    // Its lines drawn from a picture, up to the second pixel in and shaded
    // beside; the top one below its title, on the first row of what the style
    // leaves inside.
    place.depth = 3;
    place.topDepth = frame->contentsRect().top() + place.depth;
    if (!frame->title().isEmpty()) {
      QStyleOptionGroupBox option;
      option.initFrom(frame);
      option.text = frame->title();
      option.textAlignment = frame->alignment();
      option.lineWidth = 1;
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, frame);
      place.topFrom = place.edges.left() + title.right() + 1 + place.depth;
      place.topTo = place.edges.right() + 1;
    }
    return place;
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
    if (tabs->documentMode()) return std::nullopt;
    const auto* pages = tabs->findChild<QWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"));
    if (pages == nullptr) return std::nullopt;
    place.topDepth = pages->y();
    place.topFrom = place.edges.left() + tabs->tabBar()->geometry().right() + 1 + place.depth;
    place.topTo = place.edges.right() + 1;
    return place;
  }
  bool framed = false;
  if (const auto* frame = qobject_cast<const QFrame*>(control)) {
    framed = frame->frameShape() != QFrame::NoFrame && frame->frameWidth() > 0;
  } else if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
    framed = field->hasFrame();
  } else if (const auto* list = qobject_cast<const QComboBox*>(control)) {
    framed = list->hasFrame();
  } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) {
    framed = spin->hasFrame();
  } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    framed = !button->isFlat();
  }
  if (!framed) return std::nullopt;
  return place;
}

}  // namespace marquill::test
