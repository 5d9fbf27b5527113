#include "converters/station_equations.h"

#include "converters/frame.h"

namespace marquill {

namespace {

// Records of an equation block are read as their first 40 characters.
constexpr std::size_t kEquationRecordWidth = 40;
// An equation number that none was given for; below 1, so the equation is dropped
// unless it is the first of the file.
constexpr int kNoEquationNumber = -100;

}  // namespace

std::size_t CHN2GDM_READ_StationEquation(const std::vector<std::string>& records, std::size_t next,
                                         StationEquationList& list) {
  int number = kNoEquationNumber;
  std::string back(25, ' ');
  std::string ahead(25, ' ');
  for (; next < records.size(); ++next) {
    const std::string record = FixedRecord(records[next], kEquationRecordWidth);
    const std::string_view tag = std::string_view(record).substr(0, 3);
    if (tag == "AC:") break;
    if (tag == "EQ:") {
      Converter_READ_WholeNumber(Columns(record, 4, 28), number);
    } else if (tag == "SB:") {
      back = Columns(record, 4, 28);
    } else if (tag == "ST:") {
      ahead = Columns(record, 4, 28);
    }
  }

  if (list.empty() && number < 1) number = 1;
  if (number < 1 || IsBlank(back) || IsBlank(ahead)) return next;
  double backValue = 0.0;
  double aheadValue = 0.0;
  if (!Converter_READ_Number(RemovePlusSigns(back), backValue)) return next;
  if (!Converter_READ_Number(RemovePlusSigns(ahead), aheadValue)) return next;
  list.push_back(StationEquation{number, aheadValue - backValue, false});
  return next;
}

std::optional<StationEquation> CHN2GDM_TAKE_NextStationEquation(StationEquationList& list) {
  StationEquation* best = nullptr;
  for (StationEquation& equation : list) {
    if (!equation.Used && (best == nullptr || equation.Number < best->Number)) best = &equation;
  }
  if (best == nullptr) return std::nullopt;
  best->Used = true;
  return *best;
}

}  // namespace marquill
