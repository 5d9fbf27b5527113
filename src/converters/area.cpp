/*
 * Turns tagged survey records into numbered label records, beginning with a "15=" record for the
 * area name. Tag lines fill one pending point, and an "AC:" line or the end of the input writes it
 * out. Tags therefore belong to the "AC:" line before them.
 */
#include "converters/area.h"

namespace marquill {

namespace {

// Coordinates start far below any the file may give, and count as given when
// they are above the threshold.
constexpr double kNoCoordinate = -9999.99;
// A coordinate at or below this is not written, even if the file gave it.
constexpr double kPresentAbove = -9000.0;

struct AreaPoint {
  double X = kNoCoordinate;
  double Y = kNoCoordinate;
  double Z = kNoCoordinate;
  std::string Name = std::string(8, ' ');
};

// A point without coordinates leaves no record, so the first "AC:" line normally writes nothing. A
// blank name becomes "0".
void WritePoint(const AreaPoint& point, RecordWriter& out) {
  if (point.X < kPresentAbove && point.Y < kPresentAbove && point.Z < kPresentAbove) return;
  const std::string_view name = UpToLastNonBlank(point.Name);
  out.Write("5=" + std::string(name.empty() ? "0" : name));
  if (point.X > kPresentAbove) Converter_WRITE_TagValue(out, "37=", point.X);
  if (point.Y > kPresentAbove) Converter_WRITE_TagValue(out, "38=", point.Y);
  if (point.Z > kPresentAbove) Converter_WRITE_TagValue(out, "39=", point.Z);
}

}  // namespace

std::string PTS2GDM_GET_AreaName(const std::string& inputPath) {
  std::string name = FileNameOfPath(inputPath);
  const std::size_t dot = name.find_last_of('.');
  // Only the last extension goes: "A.B.CTL" gives "A.B", while ".CTL" stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

void PTS2GDM_CONVERT_Points(const std::vector<std::string>& records, const std::string& areaName,
                            RecordWriter& out) {
  out.Write("15=" + areaName);
  AreaPoint point;
  for (const std::string& line : records) {
    const std::string record = FixedRecord(line, kRecordWidth);
    if (IsBlank(record)) continue;
    if (record.compare(0, 3, "AC:") == 0) {
      WritePoint(point, out);
      // Resetting keeps a missing coordinate from inheriting the previous point's value.
      point = AreaPoint{};
      continue;
    }
    const std::string_view kind = std::string_view(record).substr(0, 2);
    const std::string value(UpToLastNonBlank(std::string_view(record).substr(3)));
    if (kind == "XC" || kind == "XX") {
      Converter_READ_Number(value, point.X);
    } else if (kind == "YC" || kind == "YY") {
      Converter_READ_Number(value, point.Y);
    } else if (kind == "ZC" || kind == "ZZ") {
      Converter_READ_Number(value, point.Z);
    } else if (kind == "PN") {
      point.Name = Columns(record, 4, 11);
    }
  }
  // No "AC:" line follows the last point, so it is written here.
  WritePoint(point, out);
}

}  // namespace marquill
