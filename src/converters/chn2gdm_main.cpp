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
  if (SameFile(job->InputPath, job->OutputPath)) return end(kInvalidFileName, kConverterFailed);

  const std::string inputName = FileNameOfPath(job->InputPath);
  std::string alignmentName = inputName;
  StationEquationList equations;
  if (CHN2GDM_IS_PIAlignment(*records)) {
    // The converted alignment is kept in the work folder, unless the input is the
    // work file of an earlier run: the run then goes on without writing it.
    const bool inputIsWorkFile = SameFile(job->InputPath, kConvertedAlignmentFile);
    records =
        CHN2GDM_CONVERT_PIAlignment(*records, inputName, console, equations,
                                    inputIsWorkFile ? std::string() : kConvertedAlignmentFile);
    alignmentName = kConvertedAlignmentFile;
  }

  // One pass, or with station equations one more than there are equations, each
  // to a numbered file.  None of them may be the input: the user's file would be
  // lost.
  const int passes = equations.empty() ? 1 : static_cast<int>(equations.size()) + 1;
  std::vector<std::string> paths;
  for (int pass = 1; pass <= passes; ++pass) {
    if (equations.empty()) {
      paths.push_back(job->OutputPath);
    } else {
      if (IsBlank(job->OutputPath)) return end(kFileNotFound, kConverterFailed);
      paths.push_back(CHN2GDM_FORM_PassPath(job->OutputPath, pass));
    }
    if (SameFile(job->InputPath, paths.back())) return end(kInvalidFileName, kConverterFailed);
  }
  double offset = 0.0;
  for (int pass = 1; pass <= passes; ++pass) {
    const std::string& path = paths[pass - 1];
    if (pass > 1) offset += CHN2GDM_TAKE_NextStationEquation(equations)->Difference;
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
  marquill::Converter_START_Program();
  marquill::StandardConsole console;
  return marquill::Converter_RUN_Program(console, marquill::CHN2GDM_MAIN);
}
