// PTS2GDM: tagged survey points to a Geodimeter Area file, paths from TRANS.JOB in
// the current folder.

#include "converters/area.h"
#include "converters/frame.h"

namespace marquill {

int PTS2GDM_MAIN(ConverterConsole& console) {
  constexpr const char* kFileNotFound = " KOVA FILE NOT FOUND - TRY AGAIN";
  // A failed run ends with its message; only success has a closing line.
  const auto fail = [&](const char* message) {
    console.Say(message);
    return kConverterFailed;
  };

  const std::optional<ConverterJob> job = Converter_READ_JobFile();
  if (!job) return fail(kJobFileIncomplete);
  const std::optional<std::vector<std::string>> records = Converter_READ_Records(job->InputPath);
  if (!records) return fail(kFileNotFound);
  if (SameFile(job->InputPath, job->OutputPath)) return fail(kInvalidFileName);
  ConverterOutputFile output;
  if (!output.Open(job->OutputPath)) return fail(kFileNotFound);

  RecordWriter out;
  PTS2GDM_CONVERT_Points(*records, PTS2GDM_GET_AreaName(job->InputPath), out);
  if (!output.Commit(out.Lines)) return fail(kFileNotFound);
  console.Say(" Successful completion of PTS2GDM");
  return kConverterSucceeded;
}

}  // namespace marquill

int main() {
  marquill::Converter_START_Program();
  marquill::StandardConsole console;
  return marquill::Converter_RUN_Program(console, marquill::PTS2GDM_MAIN);
}
