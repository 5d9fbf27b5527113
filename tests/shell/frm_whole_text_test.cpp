// Every window shows each caption, label, list entry and tab whole, in the font
// actually in use: no control narrower than its text's advance plus the style's
// margins, none cut by its parent or covered by a sibling, none over a frame's
// border or title, no label's text closer than 4 px to the control beside it, and
// every window within a 1600 x 1000 screen.  Where the fitting widened a window,
// frame or page, what its design lines up ends together, what it centres stays
// centred and margins it gives both sides alike stay equal; every window has like
// margins, and its last row of buttons stands centred or at a margin.  A frame's
// controls keep the design's gaps below its title and above its bottom line, and
// every frame's title begins alike; a text box shows its text from the start.
// Every control that draws a line round its edge shows all four sides of it in
// its window as the window is drawn at the screen's scale: none cut by its frame
// or window, nor lost where the screen scales by a fraction (the test runs at
// 96 dots an inch and again at 120, a scale of 1.25).
// The dialogs whose lists fill as the user chooses keep the one size they
// opened with.  The modal forms come from the program's registry, so a form
// registered later is looked over too.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "csdb/frm_coordinate_conversion.h"
#include "csdb/frm_datums.h"
#include "csdb/frm_zones.h"
#include "formats/frm_kml_out.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/scripted_messages.h"
#include "shell/frm_find_replace.h"
#include "shell/frm_grid_local.h"
#include "shell/frm_program_forms.h"
#include "shell/frm_text_editor.h"
#include "shell/frm_translate.h"
#include "support/frame_marks.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::qt::FromQString;

// A font a window names for one control of its own, which stays as it is.
const char* const kOwnFonts[] = {"txtCoordResults"};
// Lists shown in a cell of a grid, over the grid and the frame that holds it.
const char* const kInCellLists[] = {"cmbDatumsTransDatum", "cmbDatumsTransMethod"};

bool InCell(const std::string& name) {
  return std::find(std::begin(kInCellLists), std::end(kInCellLists), name) !=
         std::end(kInCellLists);
}

std::string Name(const QWidget* control) {
  return control->objectName().isEmpty() ? control->metaObject()->className()
                                         : FromQString(control->objectName());
}

// A caption as drawn: the access key's "&" marks no width.
QString Drawn(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(QChar(1), u'&');
  return text;
}

// What the style adds around contents of the given width, found where the style's
// own minimum sizes cannot hide it.
int StyleMargin(const QWidget* control, QStyle::ContentsType type, const QStyleOption& option) {
  constexpr int kWide = 1000;
  return control->style()
             ->sizeFromContents(type, &option, QSize(kWide, option.fontMetrics.height()), control)
             .width() -
         kWide;
}

struct Need {
  QString text;
  int width = 0;
};

// The width the control needs to show its text whole (0 where it shows none).
Need NeededWidth(const QWidget* control) {
  const QFontMetrics metrics(control->font());
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    if (label->wordWrap() || label->text().isEmpty()) return {};
    return {label->text(), label->sizeHint().width()};
  }
  if (qobject_cast<const QCheckBox*>(control) != nullptr ||
      qobject_cast<const QRadioButton*>(control) != nullptr) {
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return {Drawn(button->text()), button->sizeHint().width()};
  }
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    if (button->text().isEmpty()) return {};
    QStyleOptionButton option;
    option.initFrom(button);
    const QString text = Drawn(button->text());
    return {text, metrics.horizontalAdvance(text) + StyleMargin(button, QStyle::CT_PushButton, option)};
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
    Need need;
    for (int i = 0; i < combo->count(); ++i) {
      const QString text = combo->itemText(i);
      if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(need.text)) need.text = text;
    }
    if (need.text.isEmpty()) return {};
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    need.width =
        metrics.horizontalAdvance(need.text) + StyleMargin(combo, QStyle::CT_ComboBox, option);
    return need;
  }
  if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
    if (frame->title().isEmpty()) return {};
    return {frame->title(), frame->minimumSizeHint().width()};
  }
  if (const auto* tabs = qobject_cast<const QTabWidget*>(control)) {
    QString all;
    for (int i = 0; i < tabs->count(); ++i) all += Drawn(tabs->tabText(i)) + u' ';
    return {all.trimmed(), tabs->tabBar()->sizeHint().width()};
  }
  return {};
}

bool IsControl(const QWidget* widget) {
  return qobject_cast<const QLabel*>(widget) != nullptr ||
         qobject_cast<const QAbstractButton*>(widget) != nullptr ||
         qobject_cast<const QComboBox*>(widget) != nullptr ||
         qobject_cast<const QLineEdit*>(widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
         qobject_cast<const QGroupBox*>(widget) != nullptr ||
         qobject_cast<const QTabWidget*>(widget) != nullptr ||
         qobject_cast<const QAbstractScrollArea*>(widget) != nullptr;
}

// A control of the form as the user may see it: its own widget and those it sits
// in are not hidden (a page of a tab control counts, being shown by its tab), and
// it is no part of another control (the edit field of a list, a grid's header).
bool IsFormControl(const QWidget* widget, const QWidget* form) {
  if (!IsControl(widget) || widget->isHidden()) return false;
  for (const QWidget* up = widget->parentWidget(); up != nullptr && up != form;
       up = up->parentWidget()) {
    const bool page = up->parentWidget() != nullptr &&
                      up->parentWidget()->objectName() == QLatin1String("qt_tabwidget_stackedwidget");
    if (up->isHidden() && !page) return false;
    if (IsControl(up) && qobject_cast<const QGroupBox*>(up) == nullptr &&
        qobject_cast<const QTabWidget*>(up) == nullptr) {
      return false;
    }
  }
  return true;
}

// The grid's cells each as wide as their text.
void CheckCells(const QTableWidget* grid, const std::string& where,
                std::vector<std::string>& faults) {
  for (int column = 0; column < grid->columnCount(); ++column) {
    if (grid->isColumnHidden(column)) continue;
    const int needed = static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(column);
    if (needed > grid->columnWidth(column)) {
      faults.push_back(where + ": column " + std::to_string(column) + " needs " +
                       std::to_string(needed) + " px, has " +
                       std::to_string(grid->columnWidth(column)));
    }
  }
}

// Where the control's text is drawn: a caption takes only part of its control.
QRect TextRect(const QWidget* control) {
  QRect rect = control->geometry();
  if (qobject_cast<const QLabel*>(control) == nullptr &&
      qobject_cast<const QCheckBox*>(control) == nullptr &&
      qobject_cast<const QRadioButton*>(control) == nullptr) {
    return rect;
  }
  // One line of text, centred in the control unless a label puts it on top.
  const int high = std::min(rect.height(), control->sizeHint().height());
  const auto* caption = qobject_cast<const QLabel*>(control);
  const int top = caption != nullptr && (caption->alignment() & Qt::AlignTop)
                      ? rect.top()
                      : rect.top() + (rect.height() - high) / 2;
  rect = QRect(rect.left(), top, rect.width(), high);
  const int width = std::min(rect.width(), NeededWidth(control).width);
  const auto* label = qobject_cast<const QLabel*>(control);
  if (label != nullptr && (label->alignment() & Qt::AlignRight)) {
    rect.setLeft(rect.right() + 1 - width);
  } else {
    rect.setWidth(width);
  }
  return rect;
}

// The room a control's parent gives it: a tab page has what its tab control shows.
QRect Room(const QWidget* parent) {
  const QWidget* up = parent->parentWidget();
  if (up != nullptr && up->objectName() == QLatin1String("qt_tabwidget_stackedwidget")) {
    return up->rect();
  }
  return parent->rect();
}

// The frame drawn bare, without its controls, and the colour of its inside: what
// is drawn in any other colour is its border or its title.
struct BareFrame {
  QImage drawn;
  QRgb fill = 0;
};

BareFrame DrawBare(QWidget* frame) {
  BareFrame bare{QImage(frame->size(), QImage::Format_ARGB32)};
  bare.drawn.fill(Qt::transparent);
  frame->render(&bare.drawn, QPoint(), QRegion(), QWidget::RenderFlags());
  bare.fill = bare.drawn.pixel(frame->contentsRect().center());
  return bare;
}

// Whether the control covers a point of the frame's border or title.
bool OverBorderOrTitle(const BareFrame& bare, const QRect& control) {
  const QRect covered = control & bare.drawn.rect();
  for (int y = covered.top(); y <= covered.bottom(); ++y) {
    for (int x = covered.left(); x <= covered.right(); ++x) {
      if (bare.drawn.pixel(x, y) != bare.fill) return true;
    }
  }
  return false;
}

// The least room between a label's text and the control beside it.
constexpr int kLabelGap = 4;

std::string RectText(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
         std::to_string(rect.width()) + " x " + std::to_string(rect.height());
}

// Every control that draws a line round its edge (a text box, list or grid, a
// field, list box or button, a frame, a tab control's pages) shows all four
// sides of it where it stands in its window, as the window is drawn at the
// screen's scale: none cut by its frame or window, covered, or lost where the
// screen scales by a fraction and Qt draws a line one window pixel wide on some
// fractions of a screen pixel and not on others.
void CheckBorderShown(QWidget* control, QWidget* form, const QImage& window,
                      const std::string& where, std::vector<std::string>& faults) {
  const std::optional<test::BorderPlace> place = test::BorderPlaceOf(control, form);
  if (!place) return;
  const test::BorderSides shown =
      test::BorderShown(window, *place, form->palette().color(QPalette::Window).rgb());
  std::string lost;
  for (std::size_t side = 0; side < shown.size(); ++side) {
    if (!shown[side]) lost += (lost.empty() ? "" : ", ") + std::string(test::kBorderSides[side]);
  }
  if (!lost.empty()) {
    faults.push_back(where + ": its border's " + lost + " line not shown where it stands (" +
                     RectText(place->edges) + ", drawn at a scale of " +
                     QString::number(window.devicePixelRatio()).toStdString() + ")");
  }
}

// Each control's border as its window shows it; the controls of a tab page not
// shown now, as the window shows them with their page chosen.  A list shown in
// a cell of a grid meets the grid's own lines (its top line the header's
// bottom one), which leave it none apart to tell.
void CheckBorders(QWidget* form, const std::vector<QWidget*>& controls, const std::string& formName,
                  std::vector<std::string>& faults) {
  const auto check = [&](const QImage& drawn, const QWidget* page) {
    for (QWidget* control : controls) {
      if (control->isVisible() && !InCell(Name(control)) &&
          (page == nullptr || page->isAncestorOf(control))) {
        CheckBorderShown(control, form, drawn, formName + " / " + Name(control), faults);
      }
    }
  };
  check(form->grab().toImage(), nullptr);
  for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
    if (!tabs->isVisible()) continue;
    const int chosen = tabs->currentIndex();
    for (int page = 0; page < tabs->count(); ++page) {
      if (page == chosen) continue;
      tabs->setCurrentIndex(page);
      check(form->grab().toImage(), tabs->widget(page));
    }
    tabs->setCurrentIndex(chosen);
  }
}

// The label's text and the text of the control beside it in the same row leave
// kLabelGap between them (one that covers the text is an overlap, told apart).
void CheckLabelGap(const QWidget* label, const QWidget* other, const std::string& formName,
                   std::vector<std::string>& faults) {
  const auto* caption = qobject_cast<const QLabel*>(label);
  if (caption == nullptr || caption->text().isEmpty() || caption->wordWrap()) return;
  const QRect text = TextRect(label);
  const QRect beside = TextRect(other);
  if (beside.top() > text.bottom() || beside.bottom() < text.top() || beside.intersects(text)) {
    return;
  }
  const int gap = beside.left() > text.right() ? beside.left() - text.right() - 1
                                               : text.left() - beside.right() - 1;
  if (gap < kLabelGap) {
    faults.push_back(formName + " / " + Name(label) + " \"" + FromQString(caption->text()) +
                     "\": its text " + std::to_string(gap) + " px from " + Name(other) +
                     ", fewer than " + std::to_string(kLabelGap));
  }
}

// Right edges the design puts this few pixels apart are one edge, lined up by
// eye.
constexpr int kSameEdge = 4;

// The controls the form placed in the container by hand (none where a layout
// places them), and of those the ones shown where the design put them: a list
// the form shows in a cell of a grid stands over the grid.
struct Placed {
  std::vector<QWidget*> all;
  std::vector<QWidget*> shown;
};

Placed PlacedIn(QWidget* container) {
  Placed placed;
  for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() || child->objectName().startsWith(QLatin1String("qt_")) ||
        (container->layout() != nullptr && container->layout()->indexOf(child) >= 0)) {
      continue;
    }
    placed.all.push_back(child);
  }
  for (QWidget* child : placed.all) {
    const bool over = std::any_of(placed.all.begin(), placed.all.end(), [child](QWidget* other) {
      return other != child && !other->isHidden() && other->geometry().contains(child->geometry());
    });
    if (!child->isHidden() && !over) placed.shown.push_back(child);
  }
  return placed;
}

// The margins a design gives both sides alike, lined up by eye to within this
// many pixels.
constexpr int kAlike = 2;
// Buttons the design puts this close side by side are one row (OK beside
// Cancel), however far apart its designer spaced them.
constexpr int kButtonRowGap = 16;

// A control as the user sees it in its container, where it stands and where the
// design put it.  A panel with no border of its own shows only what it holds.
struct Seen {
  const QWidget* control;
  QRect now;
  QRect design;
};

void AddSeen(const QWidget* control, QPoint now, QPoint design, std::vector<Seen>& seen) {
  using platform::qt::DesignPlace;
  if (IsControl(control)) {
    seen.push_back(
        {control, control->geometry().translated(now), DesignPlace(control).translated(design)});
    return;
  }
  for (const QWidget* inside : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!inside->isHidden() && !inside->isWindow()) {
      AddSeen(inside, now + control->pos(), design + DesignPlace(control).topLeft(), seen);
    }
  }
}

// The shown controls whose rows in the design share the control's: what stands
// beside it.
std::vector<const QWidget*> DesignRow(const QWidget* control, const std::vector<QWidget*>& shown) {
  using platform::qt::DesignPlace;
  const QRect place = DesignPlace(control);
  std::vector<const QWidget*> row;
  for (const QWidget* other : shown) {
    const QRect otherPlace = DesignPlace(other);
    if (otherPlace.top() <= place.bottom() && otherPlace.bottom() >= place.top()) {
      row.push_back(other);
    }
  }
  std::sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) {
    return DesignPlace(a).left() < DesignPlace(b).left();
  });
  return row;
}

bool IsButton(const QWidget* control) {
  return qobject_cast<const QPushButton*>(control) != nullptr;
}

// A row of buttons below everything else in a window (OK beside Cancel) stands
// centred in it, or against the margin its other controls keep on one side.
void CheckLastButtonRow(const QWidget* window, const std::vector<QWidget*>& shown,
                        const std::string& where, std::vector<std::string>& faults) {
  using platform::qt::DesignPlace;
  if (shown.empty()) return;
  const QWidget* lowest =
      *std::max_element(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) {
        return DesignPlace(a).top() < DesignPlace(b).top();
      });
  const std::vector<const QWidget*> row = DesignRow(lowest, shown);
  if (!std::all_of(row.begin(), row.end(), IsButton)) return;
  int rowTop = DesignPlace(row.front()).top();
  for (const QWidget* button : row) rowTop = std::min(rowTop, DesignPlace(button).top());
  int left = window->width();
  int right = window->width();
  int othersLeft = window->width();
  int othersRight = window->width();
  for (const QWidget* control : shown) {
    const int fromLeft = control->x();
    const int fromRight = window->width() - control->geometry().right() - 1;
    if (std::find(row.begin(), row.end(), control) != row.end()) {
      left = std::min(left, fromLeft);
      right = std::min(right, fromRight);
    } else if (DesignPlace(control).bottom() >= rowTop) {
      return;  // something else stands beside or below the row
    } else {
      othersLeft = std::min(othersLeft, fromLeft);
      othersRight = std::min(othersRight, fromRight);
    }
  }
  if (std::abs(left - right) > 1 && left != othersLeft && right != othersRight) {
    faults.push_back(where + ": " + Name(row.front()) +
                     (row.size() > 1 ? " to " + Name(row.back()) : std::string()) + " " +
                     std::to_string(left) + " px from the left, " + std::to_string(right) +
                     " from the right: neither centred nor at the margin of the rest (" +
                     std::to_string(othersLeft) + ", " + std::to_string(othersRight) + ")");
  }
}

// The container's controls end where the design lines them up, keep its margins,
// and stay centred where it centres them, however far the fitting widened it.
// Which edges line up, the margins and what is centred come from the design's
// own places.  `window` for a window, whose margins the design makes alike.
void CheckDesignEdges(QWidget* container, int designWidth, const std::string& where,
                      std::vector<std::string>& faults, bool window = false) {
  if (container->layout() != nullptr) return;
  const Placed placed = PlacedIn(container);
  const std::vector<QWidget*>& shown = placed.shown;
  using platform::qt::DesignPlace;
  // A caption's text begins at its left: where its control ends is not seen.
  std::vector<QWidget*> edged;
  for (QWidget* control : shown) {
    const auto* label = qobject_cast<const QLabel*>(control);
    const bool caption = (label != nullptr && !(label->alignment() & Qt::AlignRight)) ||
                         qobject_cast<const QCheckBox*>(control) != nullptr ||
                         qobject_cast<const QRadioButton*>(control) != nullptr;
    if (!caption) edged.push_back(control);
  }
  for (std::size_t i = 0; i < edged.size(); ++i) {
    for (std::size_t j = i + 1; j < edged.size(); ++j) {
      const int designI = DesignPlace(edged[i]).right();
      const int designJ = DesignPlace(edged[j]).right();
      if (std::abs(designI - designJ) <= kSameEdge &&
          edged[i]->geometry().right() != edged[j]->geometry().right()) {
        faults.push_back(where + ": " + Name(edged[i]) + " ends at " +
                         std::to_string(edged[i]->geometry().right() + 1) + " px, " +
                         Name(edged[j]) + " at " +
                         std::to_string(edged[j]->geometry().right() + 1) +
                         ", where the design lines them up (" + std::to_string(designI + 1) + ", " +
                         std::to_string(designJ + 1) + ")");
      }
    }
  }
  // Buttons the design puts side by side (OK beside Cancel) stay so, at the
  // design's gap; one closer than the 8 px a button that grew moves its
  // neighbour over by may have widened to that.
  constexpr int kButtonGap = 8;
  for (const QWidget* button : shown) {
    if (!IsButton(button)) continue;
    const std::vector<const QWidget*> row = DesignRow(button, shown);
    const auto at = std::find(row.begin(), row.end(), button);
    if (at + 1 == row.end() || !IsButton(*(at + 1))) continue;
    const QWidget* next = *(at + 1);
    const int designGap = DesignPlace(next).left() - DesignPlace(button).right() - 1;
    if (designGap < 0 || designGap > kButtonRowGap) continue;
    const int gap = next->x() - button->geometry().right() - 1;
    const bool kept =
        gap == designGap || (designGap < kButtonGap && gap > designGap && gap <= kButtonGap);
    if (!kept || button->y() != next->y()) {
      faults.push_back(where + ": " + Name(button) + " and " + Name(next) + " " +
                       std::to_string(gap) + " px apart, side by side in the design (" +
                       std::to_string(designGap) + ")");
    }
  }
  const bool widened = designWidth > 0 && container->width() > designWidth;
  std::vector<Seen> seen;
  for (const QWidget* control : shown) AddSeen(control, QPoint(), QPoint(), seen);
  if (designWidth > 0 && !seen.empty()) {
    int left = container->width();
    int right = 0;
    int designLeft = designWidth;
    int designRight = 0;
    for (const Seen& control : seen) {
      left = std::min(left, control.now.left());
      right = std::max(right, control.now.right() + 1);
      designLeft = std::min(designLeft, control.design.left());
      designRight = std::max(designRight, control.design.right() + 1);
    }
    right = container->width() - right;
    designRight = designWidth - designRight;
    // Margins the design gives both sides alike are equal once widened.
    const bool alike = std::abs(designLeft - designRight) <= kAlike;
    const int wantedRight = widened && alike ? left : designRight;
    if (left != designLeft || right != wantedRight) {
      faults.push_back(where + ": margins " + std::to_string(left) + " and " +
                       std::to_string(right) + " px, wanted " + std::to_string(designLeft) +
                       " and " + std::to_string(wantedRight) + " (the design's " +
                       std::to_string(designLeft) + " and " + std::to_string(designRight) + ")");
    }
    if (window && std::abs(left - right) > kAlike) {
      faults.push_back(where + ": margins " + std::to_string(left) + " and " +
                       std::to_string(right) + " px, where a window has them alike");
    }
  }
  if (window) CheckLastButtonRow(container, shown, where, faults);
  // A control alone in its row, or a row of buttons, that the design centres
  // (by eye, within kSameEdge) is centred in the widened container; one whose
  // edge the design lines up with another's stands in a column instead.
  const auto linedUp = [&](const std::vector<const QWidget*>& row) {
    const int rowLeft = DesignPlace(row.front()).left();
    const int rowRight = DesignPlace(row.back()).right();
    return std::any_of(shown.begin(), shown.end(), [&](const QWidget* other) {
      return std::find(row.begin(), row.end(), other) == row.end() &&
             (std::abs(DesignPlace(other).left() - rowLeft) <= kSameEdge ||
              std::abs(DesignPlace(other).right() - rowRight) <= kSameEdge);
    });
  };
  for (const QWidget* control : widened ? shown : std::vector<QWidget*>()) {
    const std::vector<const QWidget*> row = DesignRow(control, shown);
    if (row.front() != control ||
        (row.size() > 1 && !std::all_of(row.begin(), row.end(), IsButton)) || linedUp(row)) {
      continue;
    }
    const int designLeft = DesignPlace(row.front()).left();
    const int designRight = designWidth - DesignPlace(row.back()).right() - 1;
    if (std::abs(designLeft - designRight) > 2 * kSameEdge) continue;
    const int left = row.front()->x();
    const int right = container->width() - row.back()->geometry().right() - 1;
    if (std::abs(left - right) > 1) {
      faults.push_back(where + ": " + Name(row.front()) +
                       (row.size() > 1 ? " to " + Name(row.back()) : std::string()) + " " +
                       std::to_string(left) + " px from the left, " + std::to_string(right) +
                       " from the right, where the design centres " +
                       (row.size() > 1 ? "them" : "it") + " (" + std::to_string(designLeft) + ", " +
                       std::to_string(designRight) + ")");
    }
  }
  for (QWidget* child : placed.all) {
    if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
      // A page has the tab control's width less what the control draws around it.
      const int around = tabs->width() - tabs->currentWidget()->width();
      for (int i = 0; i < tabs->count(); ++i) {
        CheckDesignEdges(tabs->widget(i), DesignPlace(tabs).width() - around,
                         where + " / " + Name(tabs) + " page " + std::to_string(i), faults);
      }
    } else if (!IsControl(child) || qobject_cast<QGroupBox*>(child) != nullptr) {
      const bool designed = child->property(platform::qt::kDesignPlaceProperty).isValid();
      CheckDesignEdges(child, designed ? DesignPlace(child).width() : 0,
                       where + " / " + Name(child), faults);
    }
  }
}

// A frame's controls keep the gaps the design gives them below its title and
// above its bottom line, as the frame is drawn in the font in use.
void CheckFrameGaps(QGroupBox* frame, const std::string& where, std::vector<std::string>& faults) {
  using platform::qt::DesignPlace;
  if (frame->layout() != nullptr || frame->title().isEmpty() ||
      !frame->property(platform::qt::kDesignPlaceProperty).isValid()) {
    return;
  }
  const std::vector<QWidget*> shown = PlacedIn(frame).shown;
  if (shown.empty()) return;
  const auto byTop = [](const QWidget* a, const QWidget* b) {
    return DesignPlace(a).top() < DesignPlace(b).top();
  };
  const auto byBottom = [](const QWidget* a, const QWidget* b) {
    return DesignPlace(a).bottom() < DesignPlace(b).bottom();
  };
  const QWidget* first = *std::min_element(shown.begin(), shown.end(), byTop);
  const QWidget* last = *std::max_element(shown.begin(), shown.end(), byBottom);
  const test::FrameMarks marks = test::MarksOf(frame);
  const int designTop = DesignPlace(first).top() - test::kDesignTitleHeight;
  const int top = first->y() - marks.titleBottom;
  if (top < designTop) {
    faults.push_back(where + ": " + Name(first) + " " + std::to_string(top) +
                     " px below the title, the design " + std::to_string(designTop));
  }
  const int designBottom =
      DesignPlace(frame).height() - test::kDesignFrameLine - DesignPlace(last).bottom() - 1;
  const int bottom = marks.bottomLine - last->geometry().bottom() - 1;
  if (bottom < designBottom) {
    faults.push_back(where + ": " + Name(last) + " " + std::to_string(bottom) +
                     " px above the bottom line, the design " + std::to_string(designBottom));
  }
}

// How far in from its frame's left edge each shown frame's title begins.
std::map<std::string, int> TitleInsets(QWidget* form) {
  std::map<std::string, int> insets;
  for (QGroupBox* frame : form->findChildren<QGroupBox*>()) {
    if (!IsFormControl(frame, form) || frame->title().isEmpty()) continue;
    insets[Name(frame)] = test::MarksOf(frame).titleLeft;
  }
  return insets;
}

// Titles drawn a pixel apart stand alike: a letter's own side bearing may make
// that.
constexpr int kTitleInsetsAlike = 1;

// The frames' titles begin alike.
void CheckTitleInsets(const std::map<std::string, int>& insets, const std::string& where,
                      std::vector<std::string>& faults) {
  if (insets.empty()) return;
  const auto [least, most] =
      std::minmax_element(insets.begin(), insets.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; });
  if (least->second < 0 || most->second - least->second > kTitleInsetsAlike) {
    faults.push_back(where + ": the title of " + least->first + " begins " +
                     std::to_string(least->second) + " px in, of " + most->first + " " +
                     std::to_string(most->second));
  }
}

// A text box that does not have the focus shows its text from the start, however
// long: the first character stands at its left.
void CheckShownFromStart(QLineEdit* box, const std::string& where,
                         std::vector<std::string>& faults) {
  if (box->hasFocus() || box->text().isEmpty()) return;
  box->grab();  // drawn as shown, which scrolls its text to its caret
  const int first = box->cursorPositionAt(QPoint(0, box->height() / 2));
  if (first != 0) {
    faults.push_back(where + ": shows its text from character " + std::to_string(first) +
                     ", not from its start");
  }
}

// Every fault of the window as it is now, each naming the form, the control and
// its text.
std::vector<std::string> Faults(QWidget* form, const std::string& formName) {
  QApplication::processEvents();
  std::vector<std::string> faults;
  const QSize frame = form->frameGeometry().size().expandedTo(form->size());
  if (frame.width() > 1600 || frame.height() > 1000) {
    faults.push_back(formName + ": the window is " + std::to_string(frame.width()) + " x " +
                     std::to_string(frame.height()) + ", larger than a 1600 x 1000 screen");
  }
  const QFontInfo designFont(platform::qt::DesignFont());
  std::map<const QWidget*, BareFrame> frames;
  std::vector<QWidget*> controls;
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    if (IsFormControl(widget, form)) controls.push_back(widget);
  }
  for (std::size_t index = 0; index < controls.size(); ++index) {
    QWidget* control = controls[index];
    const Need need = NeededWidth(control);
    const std::string where =
        formName + " / " + Name(control) + " \"" + FromQString(need.text) + "\"";
    if (need.width > control->width()) {
      faults.push_back(where + ": needs " + std::to_string(need.width) + " px, has " +
                       std::to_string(control->width()));
    }
    if (!need.text.isEmpty() && control->height() < QFontMetrics(control->font()).height()) {
      faults.push_back(where + ": " + std::to_string(control->height()) +
                       " px high, lower than a line of its font");
    }
    if (const auto* grid = qobject_cast<const QTableWidget*>(control)) {
      CheckCells(grid, formName + " / " + Name(control), faults);
    }
    if (auto* frame = qobject_cast<QGroupBox*>(control)) {
      CheckFrameGaps(frame, formName + " / " + Name(control), faults);
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
      CheckShownFromStart(box, formName + " / " + Name(control), faults);
    }
    const QFontInfo font(control->font());
    const bool ownFont =
        std::find(std::begin(kOwnFonts), std::end(kOwnFonts), Name(control)) != std::end(kOwnFonts);
    if (!ownFont &&
        (font.family() != designFont.family() || font.pointSizeF() != designFont.pointSizeF())) {
      faults.push_back(formName + " / " + Name(control) + ": font " + FromQString(font.family()) +
                       " " + std::to_string(font.pointSizeF()) + " where every form has " +
                       FromQString(designFont.family()) + " " +
                       std::to_string(designFont.pointSizeF()));
    }
    const QWidget* parent = control->parentWidget();
    if (!Room(parent).contains(control->geometry())) {
      faults.push_back(where + ": cut by " + Name(parent) + " (" +
                       std::to_string(control->geometry().right() + 1) + " of " +
                       std::to_string(Room(parent).width()) + " px across, " +
                       std::to_string(control->geometry().bottom() + 1) + " of " +
                       std::to_string(Room(parent).height()) + " down)");
    }
    // Inside a frame a control keeps off its border and its title.
    if (auto* frame = qobject_cast<QGroupBox*>(control->parentWidget())) {
      if (frames.count(frame) == 0) frames.emplace(frame, DrawBare(frame));
      if (OverBorderOrTitle(frames.at(frame), control->geometry())) {
        faults.push_back(where + ": over the border or title of " + Name(parent) + " (at " +
                         RectText(control->geometry()) + ")");
      }
    }
    for (std::size_t later = index + 1; later < controls.size(); ++later) {
      const QWidget* other = controls[later];
      if (other->parentWidget() != parent) continue;
      const bool inCell =
          (InCell(Name(control)) && other->geometry().contains(control->geometry())) ||
          (InCell(Name(other)) && control->geometry().contains(other->geometry()));
      if (!inCell && TextRect(control).intersects(TextRect(other))) {
        faults.push_back(where + ": overlaps " + Name(other));
      }
      CheckLabelGap(control, other, formName, faults);
      CheckLabelGap(other, control, formName, faults);
    }
  }
  CheckBorders(form, controls, formName, faults);
  const bool designed = form->property(platform::qt::kDesignPlaceProperty).isValid();
  CheckDesignEdges(form, designed ? platform::qt::DesignPlace(form).width() : 0, formName, faults,
                   true);
  CheckTitleInsets(TitleInsets(form), formName, faults);
  return faults;
}

std::string Joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += fault + "\n";
  return text;
}

// Chooses an entry as the user does.
bool Choose(QComboBox* combo, const std::function<bool(const QString&)>& wanted) {
  for (int i = 0; i < combo->count(); ++i) {
    if (wanted(combo->itemText(i))) {
      combo->setCurrentIndex(i);
      emit combo->activated(i);
      QApplication::processEvents();
      return true;
    }
  }
  return false;
}

bool HasEntry(const QComboBox* combo, const QString& text) {
  return combo->findText(text) >= 0;
}

class FrmWholeTextTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CopyShippedDatabase(folder_.Path()); }

  test::TempFolder folder_;
  test::ScopedProgramFolder home_{test::BuiltProgramFolder()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
};

TEST_F(FrmWholeTextTest, TheMainWindowTheViewerAndFindAndReplaceShowTheirTextWhole) {
  frmTranslate main;
  main.Form_Load();
  main.show();
  EXPECT_EQ(Joined(Faults(&main, "frmTranslate")), "");

  auto* viewer = frmTextEditor::Create(&main);
  EXPECT_EQ(Joined(Faults(viewer, "frmTextEditor")), "");

  // Opened as the viewer's Find opens it: shown, then laid out.
  frmFindReplace* find = FindReplace_SHOW_Find(viewer->TextBox(), viewer);
  EXPECT_EQ(Joined(Faults(find, "frmFindReplace (find)")), "");
  find->cmdFRShowReplace->click();
  EXPECT_EQ(Joined(Faults(find, "frmFindReplace (replace)")), "");
  find->close();
  frmFindReplace* replace = FindReplace_SHOW_Replace(viewer->TextBox(), viewer);
  EXPECT_EQ(Joined(Faults(replace, "frmFindReplace (opened for replace)")), "");
  replace->close();
  viewer->close();
  main.close();
}

TEST_F(FrmWholeTextTest, FindAndReplaceOpenCentredOverTheViewerAtTheSizeTheyShow) {
  // Each is shown and then laid out for what it opens as, so it opens at another
  // size than it was first placed at; Find switched to Replace grows once open.
  struct Case {
    const char* what;
    frmFindReplace* (*open)(platform::RichTextBox&, QWidget*);
  };
  const Case cases[] = {
      {"find", FindReplace_SHOW_Find},
      {"replace", FindReplace_SHOW_Replace},
      {"find switched to replace",
       [](platform::RichTextBox& box, QWidget* owner) {
         frmFindReplace* dialog = FindReplace_SHOW_Find(box, owner);
         QApplication::processEvents();
         const int findHeight = dialog->height();
         dialog->cmdFRShowReplace->click();
         EXPECT_GT(dialog->height(), findHeight);
         return dialog;
       }},
  };
  frmTranslate main;
  main.Form_Load();
  main.show();
  auto* viewer = frmTextEditor::Create(&main);
  QApplication::processEvents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmFindReplace* dialog = c.open(viewer->TextBox(), viewer);
    QApplication::processEvents();
    const QPoint off = dialog->frameGeometry().center() - viewer->frameGeometry().center();
    EXPECT_LE(std::abs(off.x()), 1);
    EXPECT_LE(std::abs(off.y()), 1);
    dialog->close();
  }
  viewer->close();
  main.close();
}

TEST_F(FrmWholeTextTest, AFormOpenedJustAfterABoxClosedOpensOverTheDialogItBlocks) {
  // The conversion dialog asks first, and the desktop gives the focus back to it
  // only after its box has closed and the editor has been made: for that moment
  // no window is active.  The dialog stands off the screen's centre, where the
  // editor opened when it took no owner.
  platform::RegisteredForms forms;
  RegisterProgramForms(forms);
  QDialog blocked;
  blocked.setFont(platform::qt::DesignFont());
  blocked.setGeometry(0, 0, 600, 560);
  blocked.open();
  QApplication::processEvents();
  QApplication::setActiveWindow(nullptr);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    seen = true;
    EXPECT_EQ(form->parentWidget(), &blocked);
    const QPoint off = form->frameGeometry().center() - blocked.frameGeometry().center();
    EXPECT_LE(std::abs(off.x()), 1);
    EXPECT_LE(std::abs(off.y()), 1);
    form->done(QDialog::Rejected);
  });
  forms.Show("frmZones", {});
  EXPECT_TRUE(seen);
  blocked.close();
}

// Opens the registered form as the program does, acts on it once it is up, and
// closes it.
void WithRegisteredForm(const std::string& name, const platform::FormFields& inputs,
                        const std::function<void(QDialog*)>& act) {
  platform::RegisteredForms forms;
  RegisterProgramForms(forms);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    seen = true;
    act(form);
    form->done(QDialog::Rejected);
  });
  forms.Show(name, inputs);
  EXPECT_TRUE(seen);
}

// The states a form is looked over in besides the one it opens in: those that
// fill its lists with their longest entries.
using StateSetter = std::function<void(QDialog*)>;

void ZoneInSurveyFeet(frmCoordinateConversion* form) {
  for (QComboBox* cs : {form->cmbConvertFCSIn, form->cmbConvertFCSOut}) {
    Choose(cs, [](const QString& text) { return text.contains("State Plane"); });
  }
  for (auto [zones, units] : {std::pair{form->cmbConvertFZoneIn, form->cmbConvertFHUnitsIn},
                              std::pair{form->cmbConvertFZoneOut, form->cmbConvertFHUnitsOut}}) {
    for (int i = 0; i < zones->count() && !HasEntry(units, "U.S. Survey Feet"); ++i) {
      Choose(zones, [&](const QString& text) { return text == zones->itemText(i); });
    }
    EXPECT_TRUE(HasEntry(units, "U.S. Survey Feet"));
  }
}

const std::map<std::string, std::vector<std::pair<std::string, StateSetter>>>& States() {
  static const std::map<std::string, std::vector<std::pair<std::string, StateSetter>>> states = {
      {"frmCoordinateConversion",
       {{"a zone in U.S. Survey Feet chosen",
         [](QDialog* dialog) {
           ZoneInSurveyFeet(static_cast<frmCoordinateConversion*>(dialog));
         }}}},
      {"frmDatums",
       {{"NAD 83 chosen",
         [](QDialog* dialog) {
           auto* form = static_cast<frmDatums*>(dialog);
           EXPECT_TRUE(
               Choose(form->cmbDatums, [](const QString& text) { return text == "NAD 83"; }));
         }}}},
      {"frmZones",
       {{"a zone in U.S. Survey Feet chosen",
         [](QDialog* dialog) {
           auto* form = static_cast<frmZones*>(dialog);
           EXPECT_TRUE(Choose(form->cmbZonesCS,
                              [](const QString& text) { return text.startsWith("SPC83"); }));
           EXPECT_TRUE(Choose(form->cmbZones,
                              [](const QString& text) { return text.contains("Colorado North"); }));
         }}}},
  };
  return states;
}

TEST_F(FrmWholeTextTest, EveryRegisteredFormShowsItsTextWhole) {
  platform::RegisteredForms forms;
  RegisterProgramForms(forms);
  const platform::FormFields inputs = {
      {"InputFile", folder_.File("points.txt")},
      {"OutputFile", folder_.File("out.txt")},
      {"FilePath", folder_.File("out.txt")},
      {"Geographic", "True"},
      {"HeightEnabled", "True"},
  };
  ASSERT_FALSE(forms.Names().empty());
  // Every frame's title of every form, which begin alike in one window and
  // across them.
  std::map<std::string, int> titles;
  for (const std::string& name : forms.Names()) {
    SCOPED_TRACE(name);
    WithRegisteredForm(name, inputs, [&](QDialog* form) {
      EXPECT_EQ(Joined(Faults(form, name)), "");
      for (const auto& [frame, inset] : TitleInsets(form)) titles[name + " / " + frame] = inset;
      const auto states = States().find(name);
      if (states != States().end()) {
        for (const auto& [state, set] : states->second) {
          set(form);
          EXPECT_EQ(Joined(Faults(form, name + " (" + state + ")")), "");
        }
      }
    });
  }
  std::vector<std::string> faults;
  CheckTitleInsets(titles, "the registered forms", faults);
  EXPECT_EQ(Joined(faults), "");
}

TEST_F(FrmWholeTextTest, EachEditorShowsARecordsLongFullNameFromItsStart) {
  // Full names wider than their boxes, shown by choosing the record: each box
  // begins with the name's first character, as every box the program fills does.
  struct Case {
    const char* form;
    std::vector<std::pair<const char*, QString>> choices;  // list, entry
    const char* box;
  };
  const Case cases[] = {
      {"frmEllipsoids", {{"cmbEllipsoids", "Clarke 1866 Michigan"}}, "txtEllipsoidsFullName"},
      {"frmDatums", {{"cmbDatums", "New England HPGN (CT, MA, NH, RI, VT)"}}, "txtDatumsFullName"},
      {"frmZones",
       {{"cmbZonesCS", "SPC27 - State Plane NAD 27"},
        {"cmbZones", "2102 - Michigan Central (Transverse Mercator)"}},
       "txtZonesFullName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    WithRegisteredForm(c.form, {}, [&](QDialog* form) {
      for (const auto& [list, entry] : c.choices) {
        auto* combo = form->findChild<QComboBox*>(list);
        ASSERT_NE(combo, nullptr) << list;
        ASSERT_TRUE(Choose(combo, [&](const QString& text) { return text == entry; }))
            << FromQString(entry);
      }
      const auto* box = form->findChild<QLineEdit*>(c.box);
      ASSERT_NE(box, nullptr);
      ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width())
          << "the case needs a name wider than its box";
      EXPECT_EQ(Joined(Faults(form, c.form)), "");
    });
  }
}

TEST_F(FrmWholeTextTest, WhatEndsAtAWidenedFramesRightEdgeInTheDesignEndsThereStill) {
  // The datum editor's grid and the conversion dialog's lists widen their frames
  // well past the design (the editor's OK and Cancel were left 165 px short of
  // its frame's edge, the dialog's Cancel 175 px): what the design ends at the
  // frame's right edge moves with it, OK keeps beside Cancel, and the frame keeps
  // the design's 120 twips inside on both sides.
  struct Case {
    const char* form;
    const char* frame;
    int designWidth;  // the frame's, px
    std::vector<const char*> atItsEdge;
  };
  const Case cases[] = {
      {"frmDatums", "fraDatumsTrans", 368, {"cmdDatumsCancel"}},
      {"frmCoordinateConversion",
       "fraConvertFOut",
       345,
       {"fraConvertFOptions", "cmdConvertFCancel"}},
  };
  constexpr int kInside = 8;      // 120 twips
  constexpr int kButtonsGap = 7;  // 105 twips between OK and Cancel
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    WithRegisteredForm(c.form, {}, [&](QDialog* form) {
      const auto* frame = form->findChild<QGroupBox*>(c.frame);
      ASSERT_NE(frame, nullptr);
      EXPECT_GT(frame->width(), c.designWidth) << "the case needs a frame the fitting widened";
      for (const char* name : c.atItsEdge) {
        const auto* control = form->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->geometry().right(), frame->geometry().right()) << name;
      }
      const QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
      const auto named = [&](const char* ending) {
        for (QPushButton* button : buttons) {
          if (button->objectName().endsWith(ending)) return button;
        }
        return static_cast<QPushButton*>(nullptr);
      };
      const QPushButton* ok = named("OK");
      const QPushButton* cancel = named("Cancel");
      ASSERT_TRUE(ok != nullptr && cancel != nullptr);
      EXPECT_EQ(cancel->x() - ok->geometry().right() - 1, kButtonsGap);
      EXPECT_EQ(ok->y(), cancel->y());
      int left = frame->width();
      int right = 0;
      for (const QWidget* inside : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (inside->isHidden()) continue;
        left = std::min(left, inside->x());
        right = std::max(right, inside->geometry().right() + 1);
      }
      EXPECT_EQ(left, kInside);
      EXPECT_EQ(frame->width() - right, kInside);
    });
  }
}

using Chosen = std::function<void(const std::string& what)>;

// Chooses each entry of the list in turn, as the user does, telling `chosen` which.
void ChooseEach(QComboBox* combo, const Chosen& chosen) {
  for (int i = 0; i < combo->count(); ++i) {
    const QString text = combo->itemText(i);
    Choose(combo, [&](const QString& entry) { return entry == text; });
    chosen(Name(combo) + " \"" + FromQString(text) + "\"");
  }
}

// Every coordinate system on each side, and under each every entry of the lists it
// fills: zones, datums and units.
void ChooseEveryConversionEntry(QDialog* dialog, const Chosen& chosen) {
  auto* form = static_cast<frmCoordinateConversion*>(dialog);
  const std::vector<std::vector<QComboBox*>> sides = {
      {form->cmbConvertFCSIn, form->cmbConvertFZoneIn, form->cmbConvertFHDatumIn,
       form->cmbConvertFHUnitsIn, form->cmbConvertFVDatumIn, form->cmbConvertFVUnitsIn},
      {form->cmbConvertFCSOut, form->cmbConvertFZoneOut, form->cmbConvertFHDatumOut,
       form->cmbConvertFHUnitsOut, form->cmbConvertFVDatumOut, form->cmbConvertFVUnitsOut}};
  for (const auto& side : sides) {
    ChooseEach(side[0], [&](const std::string& system) {
      chosen(system);
      for (std::size_t list = 1; list < side.size(); ++list) {
        ChooseEach(side[list], [&](const std::string& entry) { chosen(system + ", " + entry); });
      }
    });
  }
  ChooseEach(form->cmbConvertFGeoid, chosen);
}

// Every datum with every cell of its grid entered, which shows the in-cell lists
// there; then, on the last, every type with every method of its list.
void ChooseEveryDatumEntry(QDialog* dialog, const Chosen& chosen) {
  auto* form = static_cast<frmDatums*>(dialog);
  ChooseEach(form->cmbDatums, [&](const std::string& datum) {
    chosen(datum);
    for (int row = 0; row < form->grdDatumsTrans->rowCount(); ++row) {
      for (int column : {1, 2}) {
        form->grdDatumsTrans->setCurrentCell(row, column);
        QApplication::processEvents();
        chosen(datum + ", cell " + std::to_string(row + 1) + ", " + std::to_string(column));
      }
    }
  });
  ChooseEach(form->cmbDatumsEllipsoid, chosen);
  ChooseEach(form->cmbDatumsType, [&](const std::string& type) {
    chosen(type);
    if (form->grdDatumsTrans->rowCount() == 0) return;
    form->grdDatumsTrans->setCurrentCell(0, 2);
    QApplication::processEvents();
    ChooseEach(form->cmbDatumsTransMethod, [&](const std::string& method) {
      chosen(type + ", " + method);
      form->grdDatumsTrans->setCurrentCell(0, 2);
      QApplication::processEvents();
    });
  });
}

// Every coordinate system, and under each every zone it holds.
void ChooseEveryZoneEntry(QDialog* dialog, const Chosen& chosen) {
  auto* form = static_cast<frmZones*>(dialog);
  ChooseEach(form->cmbZonesCS, [&](const std::string& system) {
    chosen(system);
    ChooseEach(form->cmbZones, [&](const std::string& zone) { chosen(system + ", " + zone); });
  });
}

TEST_F(FrmWholeTextTest, TheDialogsWhoseListsFillAsTheUserChoosesKeepOneSizeWhateverIsChosen) {
  struct Case {
    const char* form;
    std::function<void(QDialog*, const Chosen&)> chooseEvery;
  };
  const Case cases[] = {
      {"frmCoordinateConversion", ChooseEveryConversionEntry},
      {"frmDatums", ChooseEveryDatumEntry},
      {"frmZones", ChooseEveryZoneEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    WithRegisteredForm(c.form, {}, [&](QDialog* form) {
      const QSize opened = form->size();
      std::vector<std::string> changes;
      c.chooseEvery(form, [&](const std::string& what) {
        QApplication::processEvents();
        if (form->size() != opened && changes.size() < 5) {
          changes.push_back(std::string(c.form) + " opened " + std::to_string(opened.width()) +
                            " x " + std::to_string(opened.height()) + ", is " +
                            std::to_string(form->width()) + " x " + std::to_string(form->height()) +
                            " after " + what);
        }
      });
      EXPECT_EQ(Joined(changes), "");
      EXPECT_EQ(Joined(Faults(form, c.form)), "");
    });
  }
}

}  // namespace
}  // namespace marquill
