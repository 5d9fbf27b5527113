#pragma once
// PI alignment to PC/PT alignment: every curve vertex (PI) with its radius becomes
// the curve's two tangent points, the PC and the PT, and the other points of the
// alignment are put in order around them.  VTX2ARC does this for a file; CHN2GDM
// does it first when its input is a PI alignment.

#include <string>
#include <vector>

#include "converters/frame.h"
#include "converters/station_equations.h"

namespace marquill {

// Converts the records of a PI alignment into `out`.  `fileName` names the input
// in console notes.  With `equations` (CHN2GDM), an "AC:EQ" record and its block
// are read as a station equation instead of as records of the alignment.
// False when the file ends inside its header (no point group): `out` then holds
// "AC:PR" and the copied header.
bool PIAlignment_CONVERT_ToPCPT(const std::vector<std::string>& records, const std::string& fileName,
                                RecordWriter& out, ConverterConsole& console,
                                StationEquationList* equations = nullptr);

}  // namespace marquill
