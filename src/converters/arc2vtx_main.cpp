// ARC2VTX: PC/PT alignment to PI alignment, paths from TRANS.JOB in the current
// folder.

#include "converters/frame.h"
#include "converters/pcpt_to_pi.h"

namespace marquill {

int ARC2VTX_MAIN(ConverterConsole& console) {
  const AlignmentJobTexts texts{
      " PC/PT ALIGNMENT FILE NOT FOUND - TRY AGAIN",
      " FOUND NO PC/PT INFORMATION - TRANSLATION INCOMPLETE",
      " SUCCESSFUL PC/PT TO PI ALIGNMENT TRANSFORMATION",
      " END OF PROGRAM ARC2VTX",
  };
  return Converter_RUN_AlignmentJob(console, texts, PCPTAlignment_CONVERT_ToPI);
}

}  // namespace marquill

int main() {
  marquill::Converter_START_Program();
  marquill::StandardConsole console;
  return marquill::Converter_RUN_Program(console, marquill::ARC2VTX_MAIN);
}
