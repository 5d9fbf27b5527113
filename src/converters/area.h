#pragma once
// Control points to instrument area file (PTS2GDM): a Geodimeter Area file with
// the file's name, then for every point with a coordinate its name and its
// coordinates as numbered label records.

#include <string>
#include <vector>

#include "converters/frame.h"

namespace marquill {

// The text of the "15=" record: the input file's name without its extension
// (".../CTRL.CTL" gives CTRL).
std::string PTS2GDM_GET_AreaName(const std::string& inputPath);

// Writes the area file's records for the records of a tagged survey file.
void PTS2GDM_CONVERT_Points(const std::vector<std::string>& records, const std::string& areaName,
                            RecordWriter& out);

}  // namespace marquill
