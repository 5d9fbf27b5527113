// VTX2ARC: PI alignment to PC/PT alignment, paths from TRANS.JOB in the current
// folder.

#include "converters/frame.h"
#include "converters/pi_to_pcpt.h"

namespace marquill {

int VTX2ARC_MAIN(ConverterConsole& console) {
  const AlignmentJobTexts texts{
      " PI ALIGNMENT FILE NOT FOUND - TRY AGAIN",
      " FOUND NO PI INFORMATION - TRANSLATION INCOMPLETE",
      " SUCCESSFUL PI TO PC/PT ALIGNMENT TRANSFORMATION",
      " END OF PROGRAM VTX2ARC",
  };
  return Converter_RUN_AlignmentJob(console, texts,
                                    [](const std::vector<std::string>& records, const std::string& fileName,
                                       RecordWriter& out, ConverterConsole& console) {
                                      // The equations argument is left at its null default, so an
                                      // "AC:EQ" record and its block are converted as ordinary
                                      // records of the alignment instead of being collected as a
                                      // station equation. The false returned for a file that ends
                                      // inside its header goes back to the job unchanged.
                                      return PIAlignment_CONVERT_ToPCPT(records, fileName, out, console);
                                    });
}

}  // namespace marquill

int main() {
  marquill::Converter_START_Program();
  marquill::StandardConsole console;
  return marquill::Converter_RUN_Program(console, marquill::VTX2ARC_MAIN);
}
