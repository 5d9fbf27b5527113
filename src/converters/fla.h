#pragma once
// Alignment to FLA instrument alignment file (CHN2GDM): for every point of a PC/PT
// alignment its station along the alignment, its coordinates and, for the start of
// a curve, the curve radius.  With station equations one file is written per pass,
// each with the stations moved by the equations used so far.

#include <string>
#include <vector>

#include "converters/frame.h"
#include "converters/station_equations.h"
#include "converters/work_files.h"

namespace marquill {

// True when one of the first 20 records begins with "TY:PI".
bool CHN2GDM_IS_PIAlignment(const std::vector<std::string>& records);

// Converts a PI alignment to PC/PT form, collecting its station equations, writes
// the result to `aliPath` and returns its records (the run goes on with them even
// when that work file cannot be written).
std::vector<std::string> CHN2GDM_CONVERT_PIAlignment(const std::vector<std::string>& records,
                                                     const std::string& fileName, ConverterConsole& console,
                                                     StationEquationList& equations,
                                                     const std::string& aliPath = kConvertedAlignmentFile);

// The output path of pass `pass` (from 1): the pass number goes before the
// extension of the file name (OUT.FLA gives OUT1.FLA, OUT10.FLA...), or after the
// name when it has none.
std::string CHN2GDM_FORM_PassPath(const std::string& outputPath, int pass);

enum class FlaPassResult {
  Written,
  HeaderHasPI,        // a "TY:PI" record in the header
  NoPCPTInformation,  // the file ends inside its header
};

// Writes one FLA file from the records of a PC/PT alignment: "15=" and
// `inputName`, then the points.  `offset` is added to every station read from a
// "ST:" record.  Notes about the records name `alignmentName`; they are given only
// when `noteProblems` is set, so later passes over the same file do not repeat them.
FlaPassResult CHN2GDM_WRITE_FlaPass(const std::vector<std::string>& records, const std::string& inputName,
                                    const std::string& alignmentName, double offset, RecordWriter& out,
                                    ConverterConsole& console, bool noteProblems = true);

}  // namespace marquill
