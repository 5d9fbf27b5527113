// CHN2GDM: alignment to FLA instrument alignment file(s), paths from TRANS.JOB in
// the current folder.

#include "converters/fla.h"
#include "converters/frame.h"
#include "converters/station_equations.h"

namespace marquill {

int CHN2GDM_MAIN(ConverterConsole& console) {
  constexpr const char* kFileNotFound = " KOVA ALIGNMENT FILE NOT FOUND - TRY AGAIN";
  const auto end = [&](const char* message, int status) {
    console.Say(message);
    console.Say(" END OF PROGRAM CHN2GDM");
    return status;
  };

  const std::optional<ConverterJob> job = Converter_READ_JobFile();
  if (!job) return end(kJobFileIncomplete, kConverterFailed);
  std::optional<std::vector<std::string>> records = Converter_READ_Records(job->InputPath);
  if (!records) return end(kFileNotFound, kConverterFailed);

  const std::string inputName = FileNameOfPath(job->InputPath);
  std::string alignmentName = inputName;
  StationEquationList equations;
  if (CHN2GDM_IS_PIAlignment(*records)) {
    records = CHN2GDM_CONVERT_PIAlignment(*records, inputName, console, equations);
    alignmentName = kConvertedAlignmentFile;
  }

  // One pass, or with station equations one more than there are equations, each
  // to a numbered file.
  const int passes = equations.empty() ? 1 : static_cast<int>(equations.size()) + 1;
  double offset = 0.0;
  for (int pass = 1; pass <= passes; ++pass) {
    std::string path = job->OutputPath;
    if (!equations.empty()) {
      if (IsBlank(path)) return end(kFileNotFound, kConverterFailed);
      if (pass > 1) offset += CHN2GDM_TAKE_NextStationEquation(equations)->Difference;
      path = CHN2GDM_FORM_PassPath(job->OutputPath, pass);
    }
    ConverterOutputFile output;
    if (!output.Open(path)) return end(kFileNotFound, kConverterFailed);
    RecordWriter out;
    const FlaPassResult result =
        CHN2GDM_WRITE_FlaPass(*records, inputName, alignmentName, offset, out, console, pass == 1);
    const bool committed = output.Commit(out.Lines);
    if (result == FlaPassResult::HeaderHasPI) {
      return end(" HEADER OF ALIGNMENT FILE HAS TY:PI IN IT SO NO TRANSFORMATION PERFORMED", kConverterFailed);
    }
    if (result == FlaPassResult::NoPCPTInformation) {
      return end(" FOUND NO PC/PT INFORMATION - TRANSLATION INCOMPLETE", kConverterFailed);
    }
    if (!committed) return end(kFileNotFound, kConverterFailed);
  }
  return end(" SUCCESSFUL KOVA PC/PT TO GEODIMETER FLA TRANSFORMATION", kConverterSucceeded);
}

}  // namespace marquill

int main() {
  marquill::StandardConsole console;
  return marquill::CHN2GDM_MAIN(console);
}
