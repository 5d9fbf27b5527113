/*
 * Turns a named section of a profile file into a FlexFormat record and back, and holds the rules
 * for delimiters, column kinds and lists that go with it. Saving joins one field of the columns
 * into one comma list per key; loading splits those lists and rebuilds the columns by index, so
 * the lists depend on sharing one order. Loading adds its columns through the same function that
 * appends a single new one, so both follow the same rules on duplicates and numbering. No state is
 * kept between calls: each works on its arguments and the file.
 */
#include "flex/flex_formats.h"

#include <algorithm>

#include "platform/profile_files.h"

namespace marquill::flex {

namespace {

// These texts are the keys inside users' files. Loading and saving share them, and a changed
// spelling would make values already stored read as empty.
constexpr const char* kKeyDelimiter = "Delimiter";
constexpr const char* kKeyCoordinateType = "Coordinate Type";
constexpr const char* kKeyColumns = "Columns";
constexpr const char* kKeyColumnOrder = "Column Order";
constexpr const char* kKeyHeader = "Header";
constexpr const char* kKeyIgnore = "Ignore";
constexpr const char* kKeyDecimalPlaces = "Decimal Places";
constexpr const char* kKeyWriteHeader = "Write Header";
constexpr const char* kKeyHeaderPrefix = "Header Prefix";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The profile layer drops blanks around a value and then one pair of quotes; a
// value that would lose something that way is stored inside quotes, so " | " and
// "# " load as typed.
std::string Stored(const std::string& value) {
  if (value.empty()) return value;
  const bool blankEnd = IsBlank(value.front()) || IsBlank(value.back());
  // The size test keeps a lone quote character from counting as its own pair. A value such as '#'
  // with its quotes gains an outer double pair, and the load then removes only that one.
  const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                      value.back() == value.front();
  if (blankEnd || quoted) return '"' + value + '"';
  return value;
}

// The member pointer picks which cell of each column is joined. Empty cells keep their place:
// orders 1, empty and 3 give "1,,3", which SplitList turns back into three pieces.
std::string JoinList(const std::vector<FormatColumn>& columns, std::string FormatColumn::*field) {
  std::string text;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) text += ',';
    text += columns[i].*field;
  }
  return text;
}

}  // namespace

std::vector<std::string> DelimiterWords() {
  return {kDelimiterComma, kDelimiterColumnSpecific, kDelimiterSpace, kDelimiterTab,
          kDelimiterSemicolon};
}

std::vector<std::string> ColumnKindsFor(std::string_view coordinateType) {
  std::vector<std::string> kinds{kind::kPointId};
  if (coordinateType == kCoordTypePlane) {
    kinds.insert(kinds.end(), {kind::kNorthing, kind::kEasting});
  } else {
    kinds.insert(kinds.end(), {kind::kLatitude, kind::kLongitude, kind::kEllipsoidHeight});
  }
  kinds.insert(kinds.end(),
               {kind::kOrthometricHeight, kind::kFeatureCode, kind::kPointDescription,
                kind::kAttribute, kind::kGeometry, kind::kNorthingError, kind::kEastingError,
                kind::kHeightError, kind::kGeoidHeight, kind::kConvergence, kind::kScaleFactor});
  return kinds;
}

// An empty text falls through to the last line and gives an empty separator, which is distinct
// from nothing: only nothing selects fixed columns.
std::optional<std::string> SeparatorOf(std::string_view delimiterText) {
  if (delimiterText == kDelimiterComma) return ",";
  if (delimiterText == kDelimiterSpace) return " ";
  if (delimiterText == kDelimiterTab) return "\t";
  if (delimiterText == kDelimiterSemicolon) return ";";
  if (delimiterText == kDelimiterColumnSpecific) return std::nullopt;
  return std::string(delimiterText);
}

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma the count is npos - start, still far larger than the text, and
    // substr cuts it at the end. After a trailing comma start equals the size, which substr
    // allows, so "a," gives "a" and an empty piece.
    pieces.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

bool AddFormatColumn(FlexFormat& format, std::string_view kind) {
  // Attribute may repeat because the import appends each such field to the point's extra lines,
  // while other kinds fill one value.
  if (kind != kind::kAttribute) {
    const bool held = std::any_of(format.Columns.begin(), format.Columns.end(),
                                  [&](const FormatColumn& column) { return column.Kind == kind; });
    if (held) return false;
  }
  FormatColumn column;
  column.Kind = std::string(kind);
  if (format.Delimiter != kDelimiterColumnSpecific) {
    // The size is taken before the column is appended, so the first column gets 1.
    column.Order = std::to_string(format.Columns.size() + 1);
  }
  format.Columns.push_back(std::move(column));
  return true;
}

std::vector<std::string> ListFormats(const std::string& formatFile) {
  return platform::ReadProfileSectionNames(formatFile);
}

FlexFormat LoadFormat(const std::string& formatFile, std::string_view name, FormatSide side) {
  const platform::ProfileFile file = platform::ProfileFile::Read(formatFile);
  auto value = [&](const char* key) { return file.Value(name, key).value_or(""); };

  FlexFormat format;
  // The delimiter must be set before the columns are added, since AddFormatColumn reads it to
  // decide whether to number them.
  format.Delimiter = value(kKeyDelimiter);
  format.CoordinateType = value(kKeyCoordinateType);
  for (const std::string& kind : SplitList(value(kKeyColumns))) AddFormatColumn(format, kind);
  // Stored orders replace the numbers just given. With three columns, delimiter "Comma" and the
  // list "5,6", the third column keeps its 3; an empty piece clears the number.
  const std::vector<std::string> orders = SplitList(value(kKeyColumnOrder));
  for (std::size_t i = 0; i < orders.size() && i < format.Columns.size(); ++i) {
    format.Columns[i].Order = orders[i];
  }
  if (side == FormatSide::Import) {
    format.HeaderStart = value(kKeyHeader);
    format.IgnoreStart = value(kKeyIgnore);
  } else {
    const std::vector<std::string> decimals = SplitList(value(kKeyDecimalPlaces));
    for (std::size_t i = 0; i < decimals.size() && i < format.Columns.size(); ++i) {
      format.Columns[i].Decimals = decimals[i];
    }
    format.WriteHeader = value(kKeyWriteHeader) == "1";
    format.HeaderPrefix = value(kKeyHeaderPrefix);
  }
  return format;
}

bool SaveFormat(const std::string& formatFile, std::string_view name, const FlexFormat& format,
                FormatSide side) {
  std::vector<platform::ProfileEntry> entries{
      {kKeyDelimiter, Stored(format.Delimiter)},
      {kKeyCoordinateType, Stored(format.CoordinateType)},
      {kKeyColumns, JoinList(format.Columns, &FormatColumn::Kind)},
      {kKeyColumnOrder, JoinList(format.Columns, &FormatColumn::Order)},
  };
  // The keys written for each side must match those LoadFormat reads for it.
  if (side == FormatSide::Import) {
    entries.push_back({kKeyHeader, Stored(format.HeaderStart)});
    entries.push_back({kKeyIgnore, Stored(format.IgnoreStart)});
  } else {
    entries.push_back({kKeyDecimalPlaces, JoinList(format.Columns, &FormatColumn::Decimals)});
    entries.push_back({kKeyWriteHeader, format.WriteHeader ? "1" : "0"});
    entries.push_back({kKeyHeaderPrefix, Stored(format.HeaderPrefix)});
  }
  return platform::WriteProfileValues(formatFile, name, entries);
}

bool DeleteFormat(const std::string& formatFile, std::string_view name) {
  return platform::DeleteProfileSection(formatFile, name);
}

}  // namespace marquill::flex
