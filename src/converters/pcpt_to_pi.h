#pragma once
// PC/PT alignment to PI alignment (ARC2VTX): every curve given by its tangent
// points, a "SI:PC" group with the radius and a "SI:PT" group, becomes the
// intersection point of its tangents, a "SI:PI" group with the radius.  The result
// is the form the PI to PC/PT conversion reads.

#include <string>
#include <vector>

#include "converters/frame.h"

namespace marquill {

// Converts the records of a PC/PT alignment into `out`; `fileName` names the
// input in console notes.  False when the file ends inside its header (no point
// group): `out` then holds the copied header.
bool PCPTAlignment_CONVERT_ToPI(const std::vector<std::string>& records, const std::string& fileName,
                                RecordWriter& out, ConverterConsole& console);

}  // namespace marquill
