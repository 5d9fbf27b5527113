/*
 * Lays out the datum editor, ties its widgets to a DatumEditor engine and copies the engine's
 * transformation rows into a table. Button, cell and focus signals go to the engine; its changes
 * come back through the view, whose grid callback leads to ShowGrid and whose visibility callback
 * leads to PlaceInCell. The engine holds the rows and the current cell, counting rows from 1,
 * while the table mirrors them, counting from 0. Two combo boxes, children of the dialog and not
 * of the table, are moved over a cell to edit it.
 */
#include "csdb/frm_datums.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "csdb/transformation_methods.h"
#include "platform/qt/form_design.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_fit.h"

namespace marquill {

namespace {

using platform::qt::PlaceTwips;
using platform::qt::TwipsToPixels;

// The in-cell lists' design sizes, which the grid's columns and rows follow.
constexpr int kTransDatumWidth = 1335;
constexpr int kTransMethodWidth = 3375;
constexpr int kInCellHeight = 315;
constexpr int kRowHeaderWidth = 225;

}  // namespace

// Members are built in the order the header declares them: widgets, then the adapters around them,
// then the view, and last the engine, which takes the adapters and the view. A new control must be
// declared ahead of its adapter, or the adapter would get a pointer not yet set.
frmDatums::frmDatums(QWidget* owner)
    : EditorDialog(owner, "Datum Parameters", 5760, 6060),
      cmbDatums(DesignComboBox(this, "cmbDatums", 1320, 120, 2535)),
      txtDatumsShortName(DesignTextBox(this, "txtDatumsShortName", 1320, 720, 2535)),
      txtDatumsFullName(DesignTextBox(this, "txtDatumsFullName", 1320, 1080, 4215)),
      cmbDatumsType(DesignComboBox(this, "cmbDatumsType", 1320, 1440, 2535)),
      cmbDatumsEllipsoid(DesignComboBox(this, "cmbDatumsEllipsoid", 1320, 1800, 2535)),
      chkDatumsShowIn(
          DesignCheckBox(this, "chkDatumsShowIn", "Show in Input Pick Lists", 1320, 2220, 2055)),
      chkDatumsShowOut(
          DesignCheckBox(this, "chkDatumsShowOut", "Show in Output Pick Lists", 3480, 2220, 2175)),
      fraDatumsTrans(new QGroupBox(" Transformations ", this)),
      grdDatumsTrans(new QTableWidget(0, 3, fraDatumsTrans)),
      cmbDatumsTransDatum(DesignComboBox(this, "cmbDatumsTransDatum", 0, 0, kTransDatumWidth)),
      cmbDatumsTransMethod(DesignComboBox(this, "cmbDatumsTransMethod", 0, 0, kTransMethodWidth)),
      cmdDatumsTransAdd(DesignButton(fraDatumsTrans, "cmdDatumsTransAdd", "&Add", 120, 2280)),
      cmdDatumsTransRemove(
          DesignButton(fraDatumsTrans, "cmdDatumsTransRemove", "&Remove", 1320, 2280)),
      cmdDatumsNew(DesignButton(this, "cmdDatumsNew", "&New", 4080, 120)),
      cmdDatumsDelete(DesignButton(this, "cmdDatumsDelete", "&Delete", 4080, 540)),
      cmdDatumsOK(DesignButton(this, "cmdDatumsOK", "&OK", 3360, 5520)),
      cmdDatumsCancel(DesignButton(this, "cmdDatumsCancel", "&Cancel", 4560, 5520)),
      datums_(cmbDatums, /*sorted=*/true),
      type_(cmbDatumsType),
      ellipsoid_(cmbDatumsEllipsoid, /*sorted=*/true),
      transDatum_(cmbDatumsTransDatum),
      transMethod_(cmbDatumsTransMethod),
      shortName_(txtDatumsShortName),
      fullName_(txtDatumsFullName),
      showIn_(chkDatumsShowIn),
      showOut_(chkDatumsShowOut),
      view_(this),
      editor_({datums_, shortName_, fullName_, type_, ellipsoid_, showIn_, showOut_, transDatum_,
               transMethod_},
              view_) {
  DesignLabel(this, "Datums:", 120, 180, 1095);
  DesignLabel(this, "Short Name:", 120, 780, 1095);
  DesignLabel(this, "Full Name:", 120, 1140, 1095);
  DesignLabel(this, "Type:", 120, 1500, 1095);
  DesignLabel(this, "Ellipsoid:", 120, 1860, 1095);
  fraDatumsTrans->setObjectName("fraDatumsTrans");
  PlaceTwips(fraDatumsTrans, 120, 2640, 5520, 2760);
  grdDatumsTrans->setObjectName("grdDatumsTrans");
  PlaceTwips(grdDatumsTrans, 120, 240, 5280, 1935);
  Form_Load();

  connect(cmdDatumsNew, &QPushButton::clicked, this, [this] { editor_.cmdDatumsNew_Click(); });
  connect(cmdDatumsDelete, &QPushButton::clicked, this,
          [this] { editor_.cmdDatumsDelete_Click(); });
  connect(cmdDatumsOK, &QPushButton::clicked, this, [this] { cmdDatumsOK_Click(); });
  connect(cmdDatumsCancel, &QPushButton::clicked, this, [this] { cmdDatumsCancel_Click(); });
  connect(cmdDatumsTransAdd, &QPushButton::clicked, this,
          [this] { editor_.cmdDatumsTransAdd_Click(); });
  connect(cmdDatumsTransRemove, &QPushButton::clicked, this,
          [this] { editor_.cmdDatumsTransRemove_Click(); });
  // The engine leaves the old cell before it enters the new one. Rows shift by one between table
  // and engine, columns do not, as column 0 is the row header: table row 0, column 2 is the
  // engine's row 1, column 2. A row of -1 means that no cell is current, so none is entered.
  connect(grdDatumsTrans, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int, int) {
            editor_.grdDatumsTrans_LeaveCell();
            if (row >= 0) editor_.grdDatumsTrans_EnterCell(row + 1, column);
          });
  // A click into the cell that is current already opens its list again.
  connect(grdDatumsTrans, &QTableWidget::cellPressed, this, [this](int row, int column) {
    if (row + 1 == editor_.Row && column == editor_.Col) {
      editor_.grdDatumsTrans_EnterCell(row + 1, column);
    }
  });
  OnGotFocus(cmbDatumsTransDatum, [this] { editor_.cmbDatumsTransDatum_GotFocus(); });
}

void frmDatums::Form_Load() {
  // The grid first: its columns as wide as the in-cell lists, its rows as high.
  grdDatumsTrans->setHorizontalHeaderLabels({"", "Target Datum", "Transformation Method"});
  grdDatumsTrans->verticalHeader()->hide();
  grdDatumsTrans->setColumnWidth(0, TwipsToPixels(kRowHeaderWidth));
  grdDatumsTrans->setColumnWidth(1, TwipsToPixels(kTransDatumWidth));
  grdDatumsTrans->setColumnWidth(2, TwipsToPixels(kTransMethodWidth));
  grdDatumsTrans->verticalHeader()->setMinimumSectionSize(TwipsToPixels(kInCellHeight));
  grdDatumsTrans->verticalHeader()->setDefaultSectionSize(TwipsToPixels(kInCellHeight));
  grdDatumsTrans->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDatumsTrans->setSelectionMode(QAbstractItemView::SingleSelection);
  // Both callbacks are set before the engine's Form_Load below, so that what it changes or shows
  // while loading already reaches the table.
  view_.onGridChanged = [this] { ShowGrid(); };
  view_.onVisible = [this](std::string_view control, bool visible) {
    if (!visible) return;
    QComboBox* combo = control == "cmbDatumsTransDatum"    ? cmbDatumsTransDatum
                       : control == "cmbDatumsTransMethod" ? cmbDatumsTransMethod
                                                           : nullptr;
    if (combo != nullptr) PlaceInCell(combo);
  };
  // The in-cell lists, and with them the grid's columns, as wide as any datum and
  // any method of any type from the first, so that the editor keeps the one size
  // it opens with whichever datum is chosen.
  QStringList targets;
  for (const std::string& name : Datums_READ_Names()) targets << platform::qt::ToQString(name);
  QStringList methods;
  for (const char* type : {kDatumTypeHorizontal, kDatumTypeVertical, kDatumType3D}) {
    for (const std::string& method : TransformationMethodList(type)) {
      methods << platform::qt::ToQString(method);
    }
  }
  platform::qt::ReserveListTexts(cmbDatumsTransDatum, targets);
  platform::qt::ReserveListTexts(cmbDatumsTransMethod, methods);
  editor_.Form_Load();
  FitColumns();
}

void frmDatums::FitColumns() {
  // Each column as wide as its in-cell list and its longest entry need, the grid
  // as wide as its columns: a datum's or method's name never shows cut.
  const std::pair<int, QComboBox*> columns[] = {{1, cmbDatumsTransDatum},
                                                {2, cmbDatumsTransMethod}};
  int total = grdDatumsTrans->columnWidth(0);
  for (const auto& [column, combo] : columns) {
    // The present width is one of the three, so a column grows but never shrinks: at 89 pixels
    // with a list that needs 120 it becomes 120, and stays so when shorter names follow. The cast
    // is needed because QTableView makes sizeHintForColumn protected, while its base class has it
    // public.
    const int width =
        std::max({grdDatumsTrans->columnWidth(column), platform::qt::TextWidthNeeded(combo),
                  static_cast<QAbstractItemView*>(grdDatumsTrans)->sizeHintForColumn(column)});
    grdDatumsTrans->setColumnWidth(column, width);
    // A list takes its column's width as it is put in a cell; hidden at the
    // window's corner it would count as reaching past the design's margin.
    if (!combo->isHidden()) combo->resize(width, combo->height());
    total += width;
  }
  // Room for both frame edges and a vertical scroll bar is counted even while no bar shows. By the
  // design sizes the columns take 225 + 1335 + 3375 = 4935 of the grid's 5280 twips, which leaves
  // 345, or 23 pixels at 15 twips each, before the grid has to widen.
  const int needed = total + 2 * grdDatumsTrans->frameWidth() +
                     grdDatumsTrans->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (needed > grdDatumsTrans->width()) {
    grdDatumsTrans->resize(needed, grdDatumsTrans->height());
    // Its frame and window grow to hold it.
    grdDatumsTrans->updateGeometry();
  }
}

void frmDatums::ShowGrid() {
  // Without the block, setting the row count or the current cell would come back as a cell change
  // and make the engine leave and enter cells in the midst of its own update.
  const QSignalBlocker block(grdDatumsTrans);
  const int rows = static_cast<int>(editor_.Rows.size());
  grdDatumsTrans->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 1; column <= 2; ++column) {
      // The table owns its items and deletes the one that is replaced.
      grdDatumsTrans->setItem(
          row, column,
          new QTableWidgetItem(platform::qt::ToQString(editor_.Cell(row + 1, column))));
    }
  }
  if (editor_.Row >= 1 && editor_.Row <= rows) {
    grdDatumsTrans->setCurrentCell(editor_.Row - 1, editor_.Col);
  }
  FitColumns();
}

// The view makes the list visible before this runs, so FitColumns gives it the column's width too,
// and the cell's rectangle is read only once the widths are settled. That rectangle is relative to
// the table's viewport, while the list is a child of the dialog, hence the mapping.
void frmDatums::PlaceInCell(QComboBox* combo) {
  FitColumns();
  const QModelIndex cell = grdDatumsTrans->model()->index(editor_.Row - 1, editor_.Col);
  const QRect rect = grdDatumsTrans->visualRect(cell);
  combo->move(grdDatumsTrans->viewport()->mapTo(this, rect.topLeft()));
  combo->raise();
  // This reason is neither a popup's nor a window activation's, so the filter set by OnGotFocus
  // lets the target datum list's handler run.
  combo->setFocus(Qt::OtherFocusReason);
}

void frmDatums::cmdDatumsOK_Click() {
  // The dialog stays open when the engine answers false.
  if (editor_.cmdDatumsOK_Click()) CloseAccepted();
}

int frmDatums::ShowModal(QWidget* owner) {
  frmDatums form(owner);
  return form.exec();
}

}  // namespace marquill
