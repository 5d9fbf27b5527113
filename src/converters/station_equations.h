#pragma once
// Station equations of a PI alignment: under an equation number, a back station
// ("SB:") equals an ahead station ("ST:").  CHN2GDM writes one FLA file per
// equation in addition to the unshifted one.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace marquill {

struct StationEquation {
  int Number = 0;
  double Difference = 0.0;  // ahead station minus back station
  bool Used = false;        // taken by an earlier pass
};

using StationEquationList = std::vector<StationEquation>;

// Reads the block of records that follows an "AC:EQ" record, `next` being the
// index of the first record after it, and adds the equation to `list` when it is
// whole.  Returns the index of the record that ended the block (the next "AC:"
// record, or the end), which the caller reads next.
std::size_t CHN2GDM_READ_StationEquation(const std::vector<std::string>& records, std::size_t next,
                                         StationEquationList& list);

// The equation the next pass applies: the one not yet used with the smallest
// number (the first in list order among equal numbers).  It is marked used.
std::optional<StationEquation> CHN2GDM_TAKE_NextStationEquation(StationEquationList& list);

}  // namespace marquill
