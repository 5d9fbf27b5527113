#include "platform/qt/qt_window_fit.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTransform>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/form_design.h"

namespace marquill::platform::qt {

namespace {

// Room left between a grown control and what had to move over for it: the
// design's usual spacing of 120 twips.
constexpr int kGap = 8;
// Buttons the design puts side by side up to twice its usual spacing apart are
// one row (OK beside Cancel), and keep the gap it gave them.
constexpr int kButtonRowGap = 2 * kGap;
// Right edges the design puts this few pixels apart are one edge: its designer
// lined them up by eye, and missed by a pixel or three.  So too a centre.
constexpr int kSameEdge = 4;
// Margins the design gives both sides of a container this few pixels apart are
// alike: its designer meant them equal.
constexpr int kAlike = 2;
// Lining up one edge can push what stands beside it into another; a design lines
// up few enough edges that this many rounds settle it.
constexpr int kLineUpRounds = 4;
// The room a frame's title takes in the design: one line of the design's font
// (MS Sans Serif 8.25 points, 13 px high at 96 dots an inch), its top line
// running through the caption's middle.  What the design puts below it keeps
// the gap it gave, however much more room the platform's title takes.
constexpr int kDesignTitleHeight = 13;
// The design's frame border: an etched line two pixels wide.
constexpr int kDesignFrameBorder = 2;
// The room a frame or window keeps right of and below its controls, taken as the
// design gave it before anything grew.
constexpr const char* kMarginProperty = "marquillFitMargin";
constexpr const char* kLeftMarginProperty = "marquillFitLeftMargin";
constexpr const char* kDesignTopProperty = "marquillFitDesignTop";
constexpr const char* kDesignWidthProperty = "marquillFitDesignWidth";
constexpr const char* kListsWatched = "marquillFitListsWatched";
constexpr const char* kFitPending = "marquillFitPending";
constexpr const char* kReservedTexts = "marquillFitReservedTexts";
constexpr const char* kPlacedSize = "marquillFitPlacedSize";

QString WithoutAccessKeys(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(QChar(1), u'&');
  return text;
}

// What the style puts around contents, measured on wide contents so that the
// style's own least sizes for buttons and lists do not count.
int StyleMargin(const QWidget* control, QStyle::ContentsType type, const QStyleOption& option) {
  constexpr int kWide = 1000;
  return control->style()
             ->sizeFromContents(type, &option, QSize(kWide, option.fontMetrics.height()), control)
             .width() -
         kWide;
}

// Controls that hold no other controls.
bool IsLeaf(const QWidget* widget) {
  return qobject_cast<const QLabel*>(widget) != nullptr ||
         qobject_cast<const QAbstractButton*>(widget) != nullptr ||
         qobject_cast<const QComboBox*>(widget) != nullptr ||
         qobject_cast<const QLineEdit*>(widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
         qobject_cast<const QAbstractScrollArea*>(widget) != nullptr;
}

bool IsButton(const QWidget* widget) {
  return qobject_cast<const QPushButton*>(widget) != nullptr;
}

bool IsPlacedByLayout(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  return parent != nullptr && parent->layout() != nullptr &&
         parent->layout()->indexOf(const_cast<QWidget*>(widget)) >= 0;
}

// The controls the design placed in the container, left to right.
std::vector<QWidget*> PlacedChildren(QWidget* container) {
  std::vector<QWidget*> children;
  for (QObject* object : container->children()) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || widget->isWindow() || IsPlacedByLayout(widget) ||
        widget->objectName().startsWith(QLatin1String("qt_"))) {
      continue;
    }
    children.push_back(widget);
  }
  std::stable_sort(children.begin(), children.end(),
                   [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
  return children;
}

QSize ChildrenExtent(QWidget* container) {
  QSize extent(0, 0);
  for (const QWidget* child : PlacedChildren(container)) {
    extent = extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
  }
  return extent;
}

// The room right of and below the container's controls as the design made it,
// kept from the first fitting on, with the room left of those shown and the
// container's width.  Taken from the design's places where the form gave them:
// a control may have grown before its window first opens (a grid widened to its
// columns), and its room is no part of the margin.
QSize DesignMargin(QWidget* container) {
  const QVariant kept = container->property(kMarginProperty);
  if (kept.isValid()) return kept.toSize();
  QSize extent(0, 0);
  int left = -1;
  int top = -1;
  for (const QWidget* child : PlacedChildren(container)) {
    const QRect place = DesignPlace(child);
    extent = extent.expandedTo(QSize(place.right() + 1, place.bottom() + 1));
    top = top < 0 ? place.top() : std::min(top, place.top());
    // One hidden until the form shows it in place of another, or in a cell of
    // a grid wherever the user is, marks no margin.
    if (!child->isHidden()) left = left < 0 ? place.left() : std::min(left, place.left());
  }
  const QSize size = container->property(kDesignPlaceProperty).isValid()
                         ? DesignPlace(container).size()
                         : container->size();
  const QSize margin(std::max(0, size.width() - extent.width()),
                     std::max(0, size.height() - extent.height()));
  container->setProperty(kMarginProperty, margin);
  container->setProperty(kLeftMarginProperty, left);
  container->setProperty(kDesignTopProperty, top);
  container->setProperty(kDesignWidthProperty, size.width());
  return margin;
}

int DesignWidth(QWidget* container) {
  DesignMargin(container);
  return container->property(kDesignWidthProperty).toInt();
}

// The part of a frame that its border and title leave to its controls.  The
// style's contents rectangle may still hold a line or shade of the border (one
// style draws its top line there), so the frame is drawn bare and the inside
// taken from where its fill begins, going in from that rectangle's edges.
// Its bottom line is taken as drawn, from the frame's bottom edge up to where
// the fill begins, which the contents rectangle may leave a row short of.
QRect FrameInside(QWidget* frame, int* bottomLine = nullptr) {
  QRect inside = frame->contentsRect();
  if (bottomLine != nullptr) *bottomLine = frame->height() - 1 - inside.bottom();
  if (inside.width() < 3 || inside.height() < 3) return inside;
  QImage drawn(frame->size(), QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  frame->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
  const QPoint centre = inside.center();
  const QRgb fill = drawn.pixel(centre);
  if (bottomLine != nullptr) {
    int row = frame->height() - 1;
    while (row > centre.y() && drawn.pixel(centre.x(), row) != fill) --row;
    *bottomLine = frame->height() - 1 - row;
  }
  while (inside.top() < centre.y() && drawn.pixel(centre.x(), inside.top()) != fill) {
    inside.setTop(inside.top() + 1);
  }
  while (inside.bottom() > centre.y() && drawn.pixel(centre.x(), inside.bottom()) != fill) {
    inside.setBottom(inside.bottom() - 1);
  }
  while (inside.left() < centre.x() && drawn.pixel(inside.left(), centre.y()) != fill) {
    inside.setLeft(inside.left() + 1);
  }
  while (inside.right() > centre.x() && drawn.pixel(inside.right(), centre.y()) != fill) {
    inside.setRight(inside.right() - 1);
  }
  return inside;
}

// The room the container keeps right of and below its controls: the design's
// margin, and a frame's border at least.  Where the design gives both sides
// alike and the container grows past the design, the right takes the left's, so
// that they stay equal.
QSize KeptMargin(QWidget* container) {
  QSize margin = DesignMargin(container);
  const int left = container->property(kLeftMarginProperty).toInt();
  const int designWidth = DesignWidth(container);
  if (left >= 0 && std::abs(left - margin.width()) <= kAlike &&
      (container->width() > designWidth ||
       ChildrenExtent(container).width() + margin.width() > designWidth)) {
    margin.setWidth(left);
  }
  if (qobject_cast<const QGroupBox*>(container) != nullptr) {
    int bottomLine = 0;
    const QRect inside = FrameInside(container, &bottomLine);
    // Below, the design's gap above the frame's bottom line, over the
    // platform's line.
    margin.setHeight(std::max(0, margin.height() - kDesignFrameBorder) + bottomLine);
    margin = margin.expandedTo(
        QSize(container->width() - inside.right() - 1, container->height() - inside.bottom() - 1));
  }
  return margin;
}

// The size the container needs to hold its controls with the design's margin,
// and a frame's border right of and below them.
QSize ContainerNeed(QWidget* container) {
  if (container->layout() != nullptr) return container->size();
  const QSize extent = ChildrenExtent(container);
  if (extent.isEmpty()) return container->size();
  return extent + KeptMargin(container);
}

// Every frame's title begins one blank in from where the style puts a title,
// whatever blanks its caption begins with.  The design pads some captions with a
// blank each side, to keep the text off the frame's line, which runs through
// the title there, and others not; a style that draws the line under the title
// only pushes those in, and one frame's title would stand a blank in from
// another's.
class FrameTitleStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    const auto* frame = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || part != SC_GroupBoxLabel || frame == nullptr ||
        (frame->textAlignment & (Qt::AlignHCenter | Qt::AlignRight)) != 0) {
      return rect;
    }
    qsizetype blanks = 0;
    while (blanks < frame->text.size() && frame->text.at(blanks) == u' ') ++blanks;
    if (blanks == frame->text.size()) return rect;
    const int shift = frame->fontMetrics.horizontalAdvance(u' ') -
                      frame->fontMetrics.horizontalAdvance(frame->text.left(blanks));
    return rect.translated(frame->direction == Qt::RightToLeft ? -shift : shift, 0);
  }
};

// The name of the style the application drew with before the fitting gave it
// its own, which the fitting's styles draw with in turn.
QString& BaseStyleName() {
  static QString name;
  return name;
}

// Gives the frame the style that lines up its title with every other frame's.
void LineUpTitle(QGroupBox* frame) {
  static QPointer<FrameTitleStyle> style;
  if (style == nullptr) {
    style = new FrameTitleStyle(BaseStyleName().isEmpty() ? QApplication::style()->name()
                                                          : BaseStyleName());
    style->setParent(qApp);
  }
  if (frame->style() != style) frame->setStyle(style);
}

// Draws the line round a text box, list or grid (any frame a control draws
// round itself) on the outermost pixels of the screen that the control covers.
// Where the desktop scales windows by a fraction (1.25 at 120 dots an inch), Qt
// paints a control within its edges rounded to the screen's pixels, and the box
// inside its line (a text box's or grid's viewport) within that box's own
// rounded edges; a line one window pixel wide, drawn at the scale, lands on a
// screen pixel that falls outside the first or under the second wherever the
// control's edge falls at some fractions of a screen pixel (at 1.25 a start at
// a half or three quarters, an end at a whole or three quarters): the KML
// dialog's description box lost three lines, the column grids two.  Drawn from
// the control's rounded edges, a line stands between both at any place and any
// scale.  At a whole scale Qt draws every line whole, and is left to.
class WholeLineStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element != CE_ShapedFrame) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    const QRect rect = option->rect;
    const QTransform device = painter->deviceTransform();
    const auto whole = [](qreal scale) { return std::abs(scale - std::round(scale)) < 1e-6; };
    if (device.type() > QTransform::TxScale || rect.width() < 2 || rect.height() < 2 ||
        (whole(device.m11()) && whole(device.m22()))) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    // The control's edges on the screen, rounded as Qt rounds what it paints
    // in, and the centres of its outer pixels put on the centres of the
    // outermost screen pixels within them: a line's window pixel is drawn
    // about its centre.
    const QRectF scaled = device.mapRect(QRectF(rect));
    const int left = qRound(scaled.left());
    const int top = qRound(scaled.top());
    const int right = qRound(scaled.right());
    const int bottom = qRound(scaled.bottom());
    QTransform onScreen;
    onScreen.translate(left + 0.5, top + 0.5);
    onScreen.scale(qreal(right - left - 1) / (rect.width() - 1),
                   qreal(bottom - top - 1) / (rect.height() - 1));
    onScreen.translate(-rect.left(), -rect.top());
    painter->save();
    painter->setWorldTransform(onScreen * device.inverted() * painter->worldTransform());
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
  }
};

// The frame's drawing options, as the frame gives them to its style.
QStyleOptionGroupBox FrameOption(const QGroupBox* frame) {
  QStyleOptionGroupBox option;
  option.initFrom(frame);
  option.text = frame->title();
  option.lineWidth = 1;
  option.textAlignment = frame->alignment();
  option.subControls = QStyle::SC_GroupBoxFrame;
  if (frame->isFlat()) option.features |= QStyleOptionFrame::Flat;
  if (frame->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (!frame->title().isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
  return option;
}

// Where the frame's title ends: below its caption, and below the top line the
// platform may draw under it rather than through it.
int TitleBottom(const QGroupBox* frame, const QRect& inside) {
  if (frame->title().isEmpty()) return inside.top();
  const QStyleOptionGroupBox option = FrameOption(frame);
  const QRect label =
      frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
  return std::max(inside.top(), label.bottom() + 1);
}

// Moves a frame's controls together off its border, and below its title by the
// gap the design gives them there, where the platform's frame takes more room
// than the design's did.
void KeepOffFrameBorder(QWidget* container, const std::vector<QWidget*>& children) {
  const auto* frame = qobject_cast<const QGroupBox*>(container);
  if (frame == nullptr || children.empty()) return;
  const QRect inside = FrameInside(container);
  int left = children.front()->x();
  int top = children.front()->y();
  for (const QWidget* child : children) {
    left = std::min(left, child->x());
    top = std::min(top, child->y());
  }
  int wantedTop = inside.top();
  const QVariant designTop = container->property(kDesignTopProperty);
  if (!frame->title().isEmpty() && designTop.isValid() && designTop.toInt() >= 0) {
    wantedTop =
        std::max(wantedTop, TitleBottom(frame, inside) + designTop.toInt() - kDesignTitleHeight);
  }
  const int right = std::max(0, inside.left() - left);
  const int down = std::max(0, wantedTop - top);
  if (right == 0 && down == 0) return;
  for (QWidget* child : children) child->move(child->x() + right, child->y() + down);
}

// Whether the two controls share columns, as they stand or as the design put
// them: a button moved over for what grew above it still stood under a frame.
bool SharesColumns(const QWidget* a, const QWidget* b) {
  const QRect placeA = DesignPlace(a);
  const QRect placeB = DesignPlace(b);
  return (a->x() <= b->geometry().right() && b->x() <= a->geometry().right()) ||
         (placeA.left() <= placeB.right() && placeB.left() <= placeA.right());
}

// What stood wholly below a control that has grown taller or moved down moves
// down with it, keeping the gap the two had: rows under a frame stay under it.
void KeepRowsBelow(const std::vector<QWidget*>& children, const std::vector<QRect>& before) {
  std::vector<std::size_t> order(children.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return before[a].top() < before[b].top(); });
  for (const std::size_t below : order) {
    QWidget* moved = children[below];
    int top = moved->y();
    for (const std::size_t above : order) {
      const QWidget* over = children[above];
      if (above == below || over->isHidden() || before[above].bottom() >= before[below].top() ||
          !SharesColumns(over, moved)) {
        continue;
      }
      top = std::max(top, over->geometry().bottom() + before[below].top() - before[above].bottom());
    }
    if (top > moved->y()) moved->move(moved->x(), top);
  }
}

// Where the control's text is drawn: a label's, check box's or option's text
// takes only part of the control.
QRect Occupied(const QWidget* control) {
  QRect rect = control->geometry();
  const bool captioned = qobject_cast<const QLabel*>(control) != nullptr ||
                         qobject_cast<const QCheckBox*>(control) != nullptr ||
                         qobject_cast<const QRadioButton*>(control) != nullptr;
  if (!captioned) return rect;
  // A line of text, as high as the control draws it, centred unless put on top.
  const int high = std::min(rect.height(), control->sizeHint().height());
  const auto* caption = qobject_cast<const QLabel*>(control);
  const int top = caption != nullptr && (caption->alignment() & Qt::AlignTop)
                      ? rect.top()
                      : rect.top() + (rect.height() - high) / 2;
  rect = QRect(rect.left(), top, rect.width(), high);
  const int needed = std::min(rect.width(), TextWidthNeeded(control));
  const auto* label = qobject_cast<const QLabel*>(control);
  if (label != nullptr && (label->alignment() & Qt::AlignRight)) {
    rect.setLeft(rect.right() + 1 - needed);
  } else {
    rect.setWidth(needed);
  }
  return rect;
}

bool SpanOverlaps(int top, int bottom, const QRect& rect) {
  return top <= rect.bottom() && bottom >= rect.top();
}

bool SameRow(const QWidget* a, const QWidget* b) {
  return SpanOverlaps(a->y(), a->geometry().bottom(), b->geometry());
}

// The container's controls grouped by the right edges the design gives them,
// from the rightmost edge leftwards: the first group is what the design puts at
// the container's right, against its margin.
std::vector<std::vector<QWidget*>> SharedRightEdges(const std::vector<QWidget*>& children) {
  std::vector<std::pair<int, QWidget*>> edges;
  for (QWidget* child : children) edges.emplace_back(DesignPlace(child).right(), child);
  std::stable_sort(edges.begin(), edges.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::vector<QWidget*>> groups;
  int first = 0;
  for (const auto& [right, child] : edges) {
    if (groups.empty() || first - right > kSameEdge) {
      groups.emplace_back();
      first = right;
    }
    groups.back().push_back(child);
  }
  return groups;
}

// Whether the control stands over another one, as a list the form shows in a
// cell of a grid does: the form places it there, not the design.
bool StandsOverAnother(const QWidget* control, const std::vector<QWidget*>& siblings) {
  return std::any_of(siblings.begin(), siblings.end(), [control](const QWidget* other) {
    return other != control && !other->isHidden() &&
           other->geometry().contains(control->geometry());
  });
}

// Whether the control, as it is now, keeps the edge the design gives it: it is
// shown, where the design put it.
bool KeepsDesignEdge(const QWidget* control, const std::vector<QWidget*>& siblings) {
  return !control->isHidden() && !StandsOverAnother(control, siblings);
}

void KeepRightEdge(QWidget* container);

// The most room the design's gap between the two controls, side by side in a
// row, is kept at: the design's usual spacing, or a row of buttons' gap.
int MostKeptGap(const QWidget* left, const QWidget* right) {
  return IsButton(left) && IsButton(right) ? kButtonRowGap : kGap;
}

// The control the design puts just left of this one in its row, at most the
// design's usual spacing from it (a button in a row of them, at most the row's
// gap), and the gap between the two; null where there is none.
QWidget* DesignNeighbourLeft(const QWidget* control, const std::vector<QWidget*>& siblings,
                             int& gap) {
  const QRect place = DesignPlace(control);
  QWidget* beside = nullptr;
  for (QWidget* other : siblings) {
    const QRect otherPlace = DesignPlace(other);
    const int otherGap = place.left() - otherPlace.right() - 1;
    if (other == control || !KeepsDesignEdge(other, siblings) || otherGap < 0 ||
        otherGap > MostKeptGap(other, control) ||
        !SpanOverlaps(otherPlace.top(), otherPlace.bottom(), place)) {
      continue;
    }
    if (beside == nullptr || otherPlace.right() > DesignPlace(beside).right()) {
      beside = other;
      gap = otherGap;
    }
  }
  return beside;
}

// Brings the control's right edge over to `right`.  A button keeps its size and
// moves, and takes along the button the design puts just left of it in its row
// (OK beside Cancel), which keeps the design's gap to it, and so on; the first
// control there that is no button stretches to that gap.  Anything else
// stretches: a field or a frame, and a caption, whose text stays where it
// stood.  A frame's own controls then keep their edges.
void Reach(QWidget* control, int right, const std::vector<QWidget*>& siblings) {
  QWidget* at = control;
  while (true) {
    const int by = right - at->geometry().right();
    if (by <= 0) return;
    if (!IsButton(at)) {
      at->resize(at->width() + by, at->height());
      if (!IsLeaf(at)) KeepRightEdge(at);
      return;
    }
    at->move(at->x() + by, at->y());
    int gap = 0;
    QWidget* beside = DesignNeighbourLeft(at, siblings, gap);
    if (beside == nullptr) return;
    right = at->x() - 1 - gap;
    at = beside;
  }
}

// Where the control's text or body reaches further right than `before`, what
// stands right of it in its row keeps the design's gap from it, up to the
// design's usual spacing, and everything right of that moves over with it, so
// columns stay in line.
void KeepGapRightOf(const QWidget* control, const QRect& before,
                    const std::vector<QWidget*>& children) {
  const int end = Occupied(control).right();
  if (end <= before.right()) return;
  const QWidget* next = nullptr;
  for (const QWidget* other : children) {
    if (other != control && !other->isHidden() && other->x() > before.right() &&
        SameRow(other, control) && (next == nullptr || other->x() < next->x())) {
      next = other;
    }
  }
  if (next == nullptr) return;
  const int designGap = DesignPlace(next).left() - DesignPlace(control).right() - 1;
  const int from = next->x();
  const int shift = end + 1 + std::clamp(designGap, 0, MostKeptGap(control, next)) - from;
  if (shift <= 0) return;
  for (QWidget* moved : children) {
    if (moved != control && moved->x() >= from) moved->move(moved->x() + shift, moved->y());
  }
}

// Buttons the design puts side by side stay so (OK beside Cancel): where one
// was moved over for what grew beside it, the buttons left of it in its row
// follow it, from the right.
void KeepButtonRowsTogether(const std::vector<QWidget*>& children) {
  std::vector<QWidget*> buttons;
  for (QWidget* child : children) {
    if (IsButton(child) && KeepsDesignEdge(child, children)) {
      buttons.push_back(child);
    }
  }
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const QWidget* a, const QWidget* b) { return a->x() > b->x(); });
  for (const QWidget* button : buttons) {
    int gap = 0;
    QWidget* beside = DesignNeighbourLeft(button, children, gap);
    const int by = button->x() - 1 - gap - (beside != nullptr ? beside->geometry().right() : 0);
    if (beside != nullptr && IsButton(beside) && by > 0) {
      beside->move(beside->x() + by, beside->y());
    }
  }
}

// Controls whose right edges the design lines up, away from the container's
// right, end together: each reaches the furthest of them.  (Those at its right
// reach its edge once its size is known.)
void LineUpRightEdges(const std::vector<QWidget*>& children) {
  const std::vector<std::vector<QWidget*>> groups = SharedRightEdges(children);
  for (int round = 0; round < kLineUpRounds; ++round) {
    bool moved = false;
    for (std::size_t group = 1; group < groups.size(); ++group) {
      int right = -1;
      for (const QWidget* member : groups[group]) {
        if (KeepsDesignEdge(member, children)) right = std::max(right, member->geometry().right());
      }
      for (QWidget* member : groups[group]) {
        if (!KeepsDesignEdge(member, children) || member->geometry().right() >= right) continue;
        const QRect before = Occupied(member);
        Reach(member, right, children);
        KeepGapRightOf(member, before, children);
        moved = true;
      }
    }
    if (!moved) return;
  }
}

// The controls whose places in the design share rows with this one's, left to
// right as the design puts them: what stands beside it.
std::vector<QWidget*> DesignRow(const QWidget* control, const std::vector<QWidget*>& children) {
  const QRect place = DesignPlace(control);
  std::vector<QWidget*> row;
  for (QWidget* other : children) {
    if (SpanOverlaps(place.top(), place.bottom(), DesignPlace(other))) row.push_back(other);
  }
  std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) {
    return DesignPlace(a).left() < DesignPlace(b).left();
  });
  return row;
}

// Whether the row is one the design may centre: a control alone in its row, or
// buttons side by side (OK beside Cancel), none shown over another, and none
// with an edge the design lines up with a control outside the row, which puts
// it in a column instead.
bool CentrableRow(const std::vector<QWidget*>& row, const std::vector<QWidget*>& children) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (StandsOverAnother(row[i], children)) return false;
    if (row.size() == 1) continue;
    if (!IsButton(row[i])) return false;
    const int gap = i == 0 ? 0 : DesignPlace(row[i]).left() - DesignPlace(row[i - 1]).right() - 1;
    if (gap < 0 || gap > kButtonRowGap) return false;
  }
  const int left = DesignPlace(row.front()).left();
  const int right = DesignPlace(row.back()).right();
  return std::none_of(children.begin(), children.end(), [&](const QWidget* other) {
    return std::find(row.begin(), row.end(), other) == row.end() &&
           (std::abs(DesignPlace(other).left() - left) <= kSameEdge ||
            std::abs(DesignPlace(other).right() - right) <= kSameEdge);
  });
}

// What the design centres in the container (by eye, within kSameEdge) stays
// centred where the container grew past the design or what it centres grew: a
// control alone in its row, or a row of buttons, moved as one so that its gaps
// stay the design's.  What the design puts at the container's right keeps its
// margin there instead.
void KeepCentred(QWidget* container, const std::vector<QWidget*>& children,
                 const std::vector<QWidget*>& atRight) {
  const int designWidth = DesignWidth(container);
  for (const QWidget* control : children) {
    const std::vector<QWidget*> row = DesignRow(control, children);
    if (row.front() != control || !CentrableRow(row, children) ||
        std::any_of(row.begin(), row.end(), [&](const QWidget* member) {
          return std::find(atRight.begin(), atRight.end(), member) != atRight.end();
        })) {
      continue;
    }
    const int designLeft = DesignPlace(row.front()).left();
    const int designRight = DesignPlace(row.back()).right();
    if (std::abs(designLeft + designRight + 1 - designWidth) > 2 * kSameEdge) continue;
    int left = container->width();
    int right = 0;
    for (const QWidget* member : row) {
      left = std::min(left, member->x());
      right = std::max(right, member->geometry().right());
    }
    const int width = right + 1 - left;
    if (container->width() == designWidth && width == designRight + 1 - designLeft) continue;
    const int by = (container->width() - width) / 2 - left;
    for (QWidget* member : row) member->move(member->x() + by, member->y());
  }
}

// What the design puts at the container's right keeps the design's margin from
// its right edge, wherever that edge now is: the container grew to hold what
// grew inside it, or stretched to an edge its neighbours line up with.  What it
// centres stays centred.
void KeepRightEdge(QWidget* container) {
  if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
    QResizeEvent resize(tabs->size(), tabs->size());
    QCoreApplication::sendEvent(tabs, &resize);
    const auto* pages = tabs->findChild<QWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"));
    for (int i = 0; pages != nullptr && i < tabs->count(); ++i) {
      QWidget* page = tabs->widget(i);
      page->resize(page->size().expandedTo(pages->size()));
      KeepRightEdge(page);
    }
    return;
  }
  if (container->layout() != nullptr) return;
  const std::vector<QWidget*> children = PlacedChildren(container);
  const std::vector<std::vector<QWidget*>> groups = SharedRightEdges(children);
  if (groups.empty()) return;
  // A hidden control there too (one the form shows in place of another), so that
  // it stands where the one it replaces does.
  const int right = container->width() - KeptMargin(container).width() - 1;
  for (QWidget* member : groups.front()) {
    if (member->isHidden() || !StandsOverAnother(member, children)) Reach(member, right, children);
  }
  // A button that moved with the edge may have taken one along that lines up
  // with others further in (New beside Edit, under a path box): they follow it.
  LineUpRightEdges(children);
  KeepCentred(container, children, groups.front());
}

void FitContainer(QWidget* container);

// Grows the control to what its text, or the controls it holds, need.
void FitControl(QWidget* control) {
  int width = TextWidthNeeded(control);
  int height = control->height();
  if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
    // The tab control's frame and tabs around its pages, laid out now, and every
    // page given the room it shows, as the current one has.
    QResizeEvent resize(tabs->size(), tabs->size());
    QCoreApplication::sendEvent(tabs, &resize);
    const auto* pages = tabs->findChild<QWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"));
    const QSize around = pages != nullptr ? tabs->size() - pages->size() : QSize(0, 0);
    for (int i = 0; i < tabs->count(); ++i) {
      QWidget* page = tabs->widget(i);
      if (pages != nullptr && page->property(kMarginProperty).isNull()) {
        page->setGeometry(pages->rect());
      }
      FitContainer(page);
      const QSize need = ContainerNeed(page);
      width = std::max(width, need.width() + around.width());
      height = std::max(height, need.height() + around.height());
    }
  } else if (!IsLeaf(control)) {
    FitContainer(control);
    const QSize need = ContainerNeed(control);
    width = std::max(width, need.width());
    height = std::max(height, need.height());
  }
  if (width > control->width() || height > control->height()) {
    control->resize(std::max(width, control->width()), std::max(height, control->height()));
  }
  if (!IsLeaf(control)) KeepRightEdge(control);
}

// Fits the container's controls, moving over whatever a grown control's text
// would run into, with everything right of it, so columns stay in line.
void FitContainer(QWidget* container) {
  if (container->layout() != nullptr) {
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isWindow() && !IsLeaf(child) && !IsPlacedByLayout(child)) FitControl(child);
    }
    return;
  }
  DesignMargin(container);
  const std::vector<QWidget*> children = PlacedChildren(container);
  for (QWidget* child : children) {
    if (!IsLeaf(child)) DesignMargin(child);
  }
  KeepOffFrameBorder(container, children);
  std::vector<QRect> before;
  for (const QWidget* child : children) before.push_back(child->geometry());
  for (std::size_t index = 0; index < children.size(); ++index) {
    QWidget* control = children[index];
    FitControl(control);
    // A hidden control is one the form shows in place of another, or in a cell.
    if (control->isHidden()) continue;
    const QRect text = Occupied(control);
    const bool label = qobject_cast<const QLabel*>(control) != nullptr;
    for (std::size_t at = 0; at < children.size(); ++at) {
      QWidget* other = children[at];
      // A label's text wants room between it and its neighbour as well.
      const int room = label || qobject_cast<const QLabel*>(other) != nullptr ? kLabelGap : 0;
      // One that lies wholly over the control stands there on purpose, as a
      // list in a cell of a grid in a frame does; one that stood below it moves
      // down instead, if it grew taller.
      if (other == control || other->isHidden() || other->x() <= control->x() ||
          other->x() > text.right() + room ||
          !SpanOverlaps(other->y(), other->y() + other->height() - 1, text) ||
          (!IsLeaf(control) && control->geometry().contains(other->geometry())) ||
          before[at].top() > before[index].bottom()) {
        continue;
      }
      // Buttons side by side keep the design's gap (OK beside Cancel).
      const int gap = IsButton(control) && IsButton(other)
                          ? std::clamp(DesignPlace(other).left() - DesignPlace(control).right() - 1,
                                       0, kButtonRowGap)
                          : kGap;
      const int from = other->x();
      const int shift = text.right() + 1 + gap - from;
      for (QWidget* moved : children) {
        if (moved != control && moved->x() >= from) moved->move(moved->x() + shift, moved->y());
      }
    }
  }
  KeepRowsBelow(children, before);
  LineUpRightEdges(children);
  KeepButtonRowsTogether(children);
}

// Keeps the window wholly on its screen.
void KeepOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  const int x = std::max(available.left(), std::min(frame.x(), available.right() + 1 - frame.width()));
  const int y = std::max(available.top(), std::min(frame.y(), available.bottom() + 1 - frame.height()));
  if (x != frame.x() || y != frame.y()) window->move(x, y);
}

bool IsFittedWindow(const QWidget* widget) {
  if (!widget->isWindow() || qobject_cast<const QMenu*>(widget) != nullptr) return false;
  const Qt::WindowType type = widget->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

void ScheduleFit(QWidget* window) {
  if (window->property(kFitPending).toBool()) return;
  window->setProperty(kFitPending, true);
  QTimer::singleShot(0, window, [window] {
    window->setProperty(kFitPending, false);
    const QSize was = window->size();
    FitWindowToText(window);
    if (!window->isVisible()) return;
    // Grown while open, it belongs centred over its owner again.
    if (window->size() != was) {
      CentreOverOwner(window);
    } else {
      KeepOnScreen(window);
    }
  });
}

// A list filled after its window opened may need more room than it had.
void WatchLists(QWidget* window) {
  for (QComboBox* combo : window->findChildren<QComboBox*>()) {
    if (combo->property(kListsWatched).toBool() || combo->model() == nullptr) continue;
    combo->setProperty(kListsWatched, true);
    QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, combo,
                     [combo] { ScheduleFit(combo->window()); });
  }
}

class WindowFitting : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWindowType()) {
      // The window is mapped next, after its widget's own show handling: one that
      // took another size there (a message box fits itself to its text as it is
      // shown) is centred again at the size it shows.
      const auto* shown = static_cast<QWindow*>(watched);
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == shown && IsFittedWindow(top) &&
            top->size() != top->property(kPlacedSize).toSize()) {
          CentreOverOwner(top);
        }
      }
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    if (event->type() == QEvent::Show && IsFittedWindow(widget)) {
      // Sent before the window is mapped, so it appears fitted and in place.
      FitWindowToText(widget);
      WatchLists(widget);
      CentreOverOwner(widget);
      widget->setProperty(kPlacedSize, widget->size());
    } else if (event->type() == QEvent::LayoutRequest && !widget->isWindow() &&
               widget->layout() == nullptr && widget->isVisible() &&
               IsFittedWindow(widget->window())) {
      // A caption changed while its window is open.
      ScheduleFit(widget->window());
    }
    return false;
  }
};

}  // namespace

int TextWidthNeeded(const QWidget* control) {
  const QFontMetrics metrics(control->font());
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    if (label->wordWrap() || label->text().isEmpty()) return 0;
    return label->sizeHint().width();
  }
  if (qobject_cast<const QCheckBox*>(control) != nullptr ||
      qobject_cast<const QRadioButton*>(control) != nullptr) {
    return control->sizeHint().width();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    if (button->text().isEmpty()) return 0;
    QStyleOptionButton option;
    option.initFrom(button);
    return metrics.horizontalAdvance(WithoutAccessKeys(button->text())) +
           StyleMargin(button, QStyle::CT_PushButton, option);
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
      widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    }
    for (const QString& text : combo->property(kReservedTexts).toStringList()) {
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    if (widest == 0) return 0;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    return widest + StyleMargin(combo, QStyle::CT_ComboBox, option);
  }
  if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
    return frame->title().isEmpty() ? 0 : frame->minimumSizeHint().width();
  }
  if (const auto* tabs = qobject_cast<const QTabWidget*>(control)) {
    return tabs->count() == 0 ? 0 : tabs->tabBar()->sizeHint().width();
  }
  return 0;
}

void ReserveListTexts(QComboBox* list, const QStringList& texts) {
  list->setProperty(kReservedTexts, texts);
}

void FitWindowToText(QWidget* window) {
  for (QGroupBox* frame : window->findChildren<QGroupBox*>()) LineUpTitle(frame);
  if (window->layout() != nullptr) return;
  FitContainer(window);
  const QSize need = ContainerNeed(window).expandedTo(window->size());
  if (need != window->size()) {
    if (window->minimumSize() == window->maximumSize()) {
      window->setFixedSize(need);
    } else {
      window->setMinimumSize(window->minimumSize().expandedTo(need));
      window->resize(need);
    }
  }
  KeepRightEdge(window);
}

QWidget* ActiveOwner() {
  QWidget* active = QApplication::activeWindow();
  return active != nullptr ? active : QApplication::activeModalWidget();
}

void CentreOverOwner(QWidget* window) {
  const QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
  // A modal dialog made without an owner belongs over the window it blocks.
  if (owner == nullptr && window->isModal()) owner = ActiveOwner();
  if (owner == window || (owner != nullptr && !owner->isVisible())) owner = nullptr;
  QScreen* screen = owner != nullptr ? owner->screen() : window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  // Before it is first mapped a window's frame is unknown; its owner's, drawn by
  // the same window manager, stands in for keeping it on the screen.  Centring
  // the window's inside over its owner's puts the frames' centres together too.
  auto frameOf = [](const QWidget* widget) {
    const QRect outer = widget->frameGeometry();
    const QRect inner = widget->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
  };
  const QMargins known = frameOf(window);
  QMargins frame = known;
  if (frame.isNull() && owner != nullptr) frame = frameOf(owner);
  const QRect over = owner != nullptr ? owner->geometry() : available - frame;
  int x = over.x() + (over.width() - window->width()) / 2;
  int y = over.y() + (over.height() - window->height()) / 2;
  x = std::max(available.left() + frame.left(),
               std::min(x, available.right() + 1 - frame.right() - window->width()));
  y = std::max(available.top() + frame.top(),
               std::min(y, available.bottom() + 1 - frame.bottom() - window->height()));
  // A move places the frame as the window knows it: none yet, before it is
  // mapped, and then the inside goes where the frame was sent.  So only the
  // known frame is taken off, or the inside would land a title bar too high.
  window->move(x - known.left(), y - known.top());
}

void InstallWindowFitting() {
  static WindowFitting* fitting = nullptr;
  if (fitting != nullptr || qApp == nullptr) return;
  fitting = new WindowFitting(qApp);
  qApp->installEventFilter(fitting);
  BaseStyleName() = QApplication::style()->name();
  QApplication::setStyle(new WholeLineStyle(BaseStyleName()));
}

}  // namespace marquill::platform::qt
