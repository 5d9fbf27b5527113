/*
 * Turns a datum's section of the ini file into a DatumRecord and back. Nothing is cached here, so
 * a read after a write goes to the file again. A section has no list of its transformations: both
 * readers go through TransformationsIn, which probes it with candidate target names. Writing puts
 * such keys beside the datum's own, and Datums_IS_RecordKey tells the two kinds apart.
 */
#include "csdb/datum_db.h"

#include "model/profiles.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/profile_files.h"
#include "platform/text_case.h"

namespace marquill {

namespace {

// An empty value counts as no transformation. With targets A, B, C and a section holding "A=m1",
// "B=" and "C=m2", the result is A/m1 and C/m2, in the order of the targets.
std::vector<DatumTransformation> TransformationsIn(const platform::ProfileFile& file,
                                                   std::string_view name,
                                                   const std::vector<std::string>& targets) {
  std::vector<DatumTransformation> rows;
  for (const std::string& target : targets) {
    std::optional<std::string> method = file.Value(name, target);
    if (method && !method->empty()) rows.push_back({target, std::move(*method)});
  }
  return rows;
}

}  // namespace

std::string Datums_GET_FilePath() {
  return platform::ProgramPath(kDatumsIni);
}

std::vector<std::string> Datums_READ_Names() {
  return platform::ReadProfileSectionNames(Datums_GET_FilePath());
}

DatumRecord Datums_READ_Datum(std::string_view name) {
  // One read serves the keys and the section names, so the whole record comes from the same state
  // of the file.
  const platform::ProfileFile file = platform::ProfileFile::Read(Datums_GET_FilePath());
  const auto text = [&](const char* key) { return file.Value(name, key).value_or(""); };
  DatumRecord datum;
  datum.FullName = text(kDatumKeyFullName);
  datum.Type = text(kDatumKeyType);
  datum.Ellipsoid = text(kDatumKeyEllipsoid);
  datum.ShowIn = ToWholeNumber(text(kDatumKeyShowIn), 1);
  datum.ShowOut = ToWholeNumber(text(kDatumKeyShowOut), 1);
  datum.Transformations = TransformationsIn(file, name, file.SectionNames());
  return datum;
}

std::vector<DatumTransformation> Datums_READ_Transformations(
    std::string_view name, const std::vector<std::string>& targets) {
  return TransformationsIn(platform::ProfileFile::Read(Datums_GET_FilePath()), name, targets);
}

bool Datums_WRITE_Datum(std::string_view name, const DatumRecord& datum,
                        const std::vector<std::string>& removedTargets) {
  std::vector<platform::ProfileEntry> entries = {{kDatumKeyFullName, datum.FullName},
                                                 {kDatumKeyType, datum.Type}};
  if (datum.Type != kDatumTypeVertical) entries.push_back({kDatumKeyEllipsoid, datum.Ellipsoid});
  entries.push_back({kDatumKeyShowIn, platform::FormatInteger(datum.ShowIn)});
  entries.push_back({kDatumKeyShowOut, platform::FormatInteger(datum.ShowOut)});
  for (const DatumTransformation& row : datum.Transformations) {
    entries.push_back({row.Target, row.Method});
  }
  // A "Vertical" datum keeps its "Ellipsoid" key, which a zone may still read.
  std::vector<std::string> removed;
  // Without this filter a removed target called "Type" would take away the datum's own "Type" key.
  for (const std::string& target : removedTargets) {
    if (!Datums_IS_RecordKey(target)) removed.push_back(target);
  }
  return platform::WriteProfileValues(Datums_GET_FilePath(), name, entries, removed);
}

bool Datums_IS_RecordKey(std::string_view key) {
  // Both sides are upper-cased and the key is trimmed, so " show in " is recognised as "Show In".
  const std::string upper = platform::ToUpper1252(platform::TrimBlanks(key));
  for (const char* own : {kDatumKeyFullName, kDatumKeyType, kDatumKeyEllipsoid, kDatumKeyShowIn,
                          kDatumKeyShowOut, kDatumKeyShow}) {
    if (upper == platform::ToUpper1252(own)) return true;
  }
  return false;
}

bool Datums_DELETE_Datum(std::string_view name) {
  return platform::DeleteProfileSection(Datums_GET_FilePath(), name);
}

}  // namespace marquill
