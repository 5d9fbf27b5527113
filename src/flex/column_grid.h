#pragma once
// The column grid of the ASCII dialogs as plain data: row 0 the column kinds,
// row 1 the order numbers or start positions, row 2 (export) the decimal places;
// grid column 0 holds the row titles.  The dialogs show it in a table widget and
// pass its keys here, so the editing rules are tested without a window.

#include <string>
#include <string_view>
#include <vector>

#include "flex/flex_formats.h"

namespace marquill::flex {

inline constexpr const char* kTitleColumnOrder = "Column Order";
inline constexpr const char* kTitleColumnPosition = "Column Position";
inline constexpr const char* kTitleDecimalPlaces = "Decimal Places";

// Key codes the grid edits with.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyDelete = 46;

class ColumnGrid {
 public:
  explicit ColumnGrid(FormatSide side);

  int Rows() const { return side_ == FormatSide::Export ? 3 : 2; }
  int Cols() const { return static_cast<int>(cells_.size()); }
  const std::string& Cell(int row, int col) const;
  void SetCell(int row, int col, std::string text);

  // Row titles of column 0 for the delimiter box's text.
  void SetHeadings(std::string_view delimiter);
  // Appends a column of the kind unless it is empty or a repeat of a kind other
  // than "Attribute"; a delimited layout numbers it by its place.  True when added.
  bool AddColumn(std::string_view kind, std::string_view delimiter);
  // Drops grid column `col` (1 or more); the others keep their numbers.
  bool RemoveColumn(int col);
  // Reduces the grid to its title column.
  void ClearColumns();

  enum class KeyResult { None, Edited, NotApplicable };
  // A key on the cell (row, col): digits (main keyboard and keypad) append,
  // Backspace drops the last character, Delete empties.  Digits in the decimal
  // places of a text kind are refused (the caller tells the user).
  KeyResult Key(int row, int col, int keyCode);

  // The file columns as a format holds them, and back.
  std::vector<FormatColumn> Columns() const;
  void SetColumns(const std::vector<FormatColumn>& columns);

 private:
  FormatSide side_;
  std::vector<std::vector<std::string>> cells_;  // [col][row]
};

// The message of a refused digit.
std::string DecimalPlacesNotApplicableText(std::string_view kind);

}  // namespace marquill::flex
