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
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace marquill::platform::qt {

namespace {

// Room left between a grown control and what had to move over for it: the
// design's usual spacing of 120 twips.
constexpr int kGap = 8;
// The room a frame or window keeps right of and below its controls, taken as the
// design gave it before anything grew.
constexpr const char* kMarginProperty = "marquillFitMargin";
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
// kept from the first fitting on.
QSize DesignMargin(QWidget* container) {
  const QVariant kept = container->property(kMarginProperty);
  if (kept.isValid()) return kept.toSize();
  const QSize extent = ChildrenExtent(container);
  const QSize margin(std::max(0, container->width() - extent.width()),
                     std::max(0, container->height() - extent.height()));
  container->setProperty(kMarginProperty, margin);
  return margin;
}

// The part of a frame that its border and title leave to its controls.  The
// style's contents rectangle may still hold a line or shade of the border (one
// style draws its top line there), so the frame is drawn bare and the inside
// taken from where its fill begins, going in from that rectangle's edges.
QRect FrameInside(QWidget* frame) {
  QRect inside = frame->contentsRect();
  if (inside.width() < 3 || inside.height() < 3) return inside;
  QImage drawn(frame->size(), QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  frame->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
  const QPoint centre = inside.center();
  const QRgb fill = drawn.pixel(centre);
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

// The size the container needs to hold its controls with the design's margin,
// and a frame's border right of and below them.
QSize ContainerNeed(QWidget* container) {
  if (container->layout() != nullptr) return container->size();
  const QSize extent = ChildrenExtent(container);
  if (extent.isEmpty()) return container->size();
  QSize margin = DesignMargin(container);
  if (qobject_cast<const QGroupBox*>(container) != nullptr) {
    const QRect inside = FrameInside(container);
    margin = margin.expandedTo(
        QSize(container->width() - inside.right() - 1, container->height() - inside.bottom() - 1));
  }
  return extent + margin;
}

// Moves a frame's controls together off its border and title, where the
// platform's frame takes more room than the design's did.
void KeepOffFrameBorder(QWidget* container, const std::vector<QWidget*>& children) {
  if (qobject_cast<const QGroupBox*>(container) == nullptr || children.empty()) return;
  const QRect inside = FrameInside(container);
  int left = children.front()->x();
  int top = children.front()->y();
  for (const QWidget* child : children) {
    left = std::min(left, child->x());
    top = std::min(top, child->y());
  }
  const int right = std::max(0, inside.left() - left);
  const int down = std::max(0, inside.top() - top);
  if (right == 0 && down == 0) return;
  for (QWidget* child : children) child->move(child->x() + right, child->y() + down);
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
          over->geometry().right() < moved->x() || over->x() > moved->geometry().right()) {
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
      const int from = other->x();
      const int shift = text.right() + 1 + kGap - from;
      for (QWidget* moved : children) {
        if (moved != control && moved->x() >= from) moved->move(moved->x() + shift, moved->y());
      }
    }
  }
  KeepRowsBelow(children, before);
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
  if (window->layout() != nullptr) return;
  FitContainer(window);
  const QSize need = ContainerNeed(window).expandedTo(window->size());
  if (need == window->size()) return;
  if (window->minimumSize() == window->maximumSize()) {
    window->setFixedSize(need);
  } else {
    window->setMinimumSize(window->minimumSize().expandedTo(need));
    window->resize(need);
  }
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
}

}  // namespace marquill::platform::qt
