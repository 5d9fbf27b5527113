/*
 * Holds the columns of a format as a grid of text cells, stored column by column. Column 0 carries
 * the row titles and the format's columns start at 1; row 0 is the kind, row 1 the order or
 * position, and row 2, where there is one, the decimal places. Key edits single cells, while
 * SetColumns and Columns carry the whole list in and out.
 */
#include "flex/column_grid.h"

#include <algorithm>

namespace marquill::flex {

namespace {

bool IsTextKind(std::string_view kind) {
  return kind == kind::kFeatureCode || kind == kind::kPointId || kind == kind::kPointDescription ||
         kind == kind::kAttribute || kind == kind::kGeometry;
}

// Cell returns a reference, so the empty answer for a place outside the grid needs an object that
// outlives the call.
const std::string kEmpty;

}  // namespace

ColumnGrid::ColumnGrid(FormatSide side) : side_(side) {
  ClearColumns();
}

const std::string& ColumnGrid::Cell(int row, int col) const {
  if (col < 0 || col >= Cols() || row < 0 || row >= Rows()) return kEmpty;
  return cells_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

void ColumnGrid::SetCell(int row, int col, std::string text) {
  if (col < 0 || col >= Cols() || row < 0 || row >= Rows()) return;
  cells_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = std::move(text);
}

void ColumnGrid::SetHeadings(std::string_view delimiter) {
  SetCell(1, 0, delimiter == kDelimiterColumnSpecific ? kTitleColumnPosition : kTitleColumnOrder);
  if (side_ == FormatSide::Export) SetCell(2, 0, kTitleDecimalPlaces);
}

bool ColumnGrid::AddColumn(std::string_view kind, std::string_view delimiter) {
  // Attribute columns may occur repeatedly; each other kind is accepted once.
  if (kind != kind::kAttribute) {
    // Column 0's kind cell is empty, so an empty kind is refused here too.
    for (const auto& column : cells_) {
      if (column[0] == kind) return false;
    }
  }
  std::vector<std::string> column(static_cast<std::size_t>(Rows()));
  column[0] = std::string(kind);
  // Column 0 is counted in Cols(), so the first column added gets "1" and the next "2".
  // Column-specific formats start with an empty position for the user to fill in.
  if (delimiter != kDelimiterColumnSpecific) column[1] = std::to_string(Cols());
  cells_.push_back(std::move(column));
  return true;
}

bool ColumnGrid::RemoveColumn(int col) {
  if (col < 1 || col >= Cols()) return false;
  cells_.erase(cells_.begin() + col);
  return true;
}

void ColumnGrid::ClearColumns() {
  // The titles are copied out before assign replaces the storage they lie in, so they survive the
  // clearing. In the constructor there is no column yet, and blank titles are made.
  std::vector<std::string> titles =
      cells_.empty() ? std::vector<std::string>(static_cast<std::size_t>(Rows())) : cells_[0];
  cells_.assign(1, std::move(titles));
}

ColumnGrid::KeyResult ColumnGrid::Key(int row, int col, int keyCode) {
  if (col < 1 || col >= Cols() || row < 1 || row >= Rows()) return KeyResult::None;
  std::string& cell = cells_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  if (keyCode == kKeyDelete) {
    cell.clear();
    return KeyResult::Edited;
  }
  if (keyCode == kKeyBackspace) {
    if (!cell.empty()) cell.pop_back();
    return KeyResult::Edited;
  }
  // Zero means that no digit was found, which differs from the character '0'. Codes 96 to 105 give
  // digits too: 100 becomes '4'.
  char digit = 0;
  if (keyCode >= '0' && keyCode <= '9') digit = static_cast<char>(keyCode);
  if (keyCode >= 96 && keyCode <= 105) digit = static_cast<char>('0' + keyCode - 96);
  if (digit == 0) return KeyResult::None;
  // Delete and Backspace were handled above, so a text kind's decimals can still be cleared,
  // though not typed.
  if (row == 2 && IsTextKind(Cell(0, col))) return KeyResult::NotApplicable;
  cell.push_back(digit);
  return KeyResult::Edited;
}

std::vector<FormatColumn> ColumnGrid::Columns() const {
  std::vector<FormatColumn> columns;
  for (int col = 1; col < Cols(); ++col) {
    // In a grid without row 2, Cell gives an empty text for the decimals.
    columns.push_back({Cell(0, col), Cell(1, col), Cell(2, col)});
  }
  return columns;
}

void ColumnGrid::SetColumns(const std::vector<FormatColumn>& columns) {
  ClearColumns();
  for (const FormatColumn& column : columns) {
    std::vector<std::string> cells(static_cast<std::size_t>(Rows()));
    cells[0] = column.Kind;
    cells[1] = column.Order;
    if (Rows() > 2) cells[2] = column.Decimals;
    cells_.push_back(std::move(cells));
  }
}

std::string DecimalPlacesNotApplicableText(std::string_view kind) {
  return "Decimal Places not applicable to '" + std::string(kind) + "'.";
}

}  // namespace marquill::flex
