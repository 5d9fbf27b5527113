#pragma once
// The import layout that reads an export back: the same delimiter, the columns
// in the order the export writes them, their positions, units and header prefix.

#include <string>
#include <vector>

#include "flex/flex_export.h"
#include "flex/flex_import.h"

namespace marquill::test {

// `columns`: the export's columns as it writes them (SortedColumns).
inline flex::ImportLayout MatchingImportLayout(const flex::ExportLayout& l,
                                               const std::vector<flex::ExportColumn>& columns) {
  flex::ImportLayout in;
  in.Delimiter = l.Delimiter;
  if (l.WriteHeader) in.HeaderStart = l.HeaderPrefix;
  for (const flex::ExportColumn& column : columns) {
    in.Kinds.push_back(column.Kind);
    in.Positions.push_back(std::to_string(column.Position));
  }
  in.HorizontalUnits = l.HorizontalUnits;
  in.VerticalUnits = l.VerticalUnits;
  in.LatitudeDirection = l.LatitudeDirection;
  in.LongitudeDirection = l.LongitudeDirection;
  return in;
}

}  // namespace marquill::test
