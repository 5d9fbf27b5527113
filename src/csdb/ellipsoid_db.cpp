/*
 * Reads and writes the ellipsoid sections of their ini file, one EllipsoidRecord to a section. The
 * axes, flattening and eccentricity pass through as text, so no digits are lost to a number
 * conversion here. The functions share only the file, which is read again on each call.
 */
#include "csdb/ellipsoid_db.h"

#include "model/profiles.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/profile_files.h"

namespace marquill {

std::string Ellipsoids_GET_FilePath() { return platform::ProgramPath(kEllipsoidsIni); }

std::vector<std::string> Ellipsoids_READ_Names() {
  return platform::ReadProfileSectionNames(Ellipsoids_GET_FilePath());
}

EllipsoidRecord Ellipsoids_READ_Ellipsoid(std::string_view name) {
  const platform::ProfileFile file = platform::ProfileFile::Read(Ellipsoids_GET_FilePath());
  const auto text = [&](const char* key) { return file.Value(name, key).value_or(""); };
  EllipsoidRecord ellipsoid;
  ellipsoid.FullName = text(kEllipsoidKeyFullName);
  ellipsoid.SemimajorAxis = text(kEllipsoidKeySemimajorAxis);
  ellipsoid.SemiminorAxis = text(kEllipsoidKeySemiminorAxis);
  ellipsoid.Flattening = text(kEllipsoidKeyFlattening);
  ellipsoid.Eccentricity = text(kEllipsoidKeyEccentricity);
  // A missing, empty or non-numeric "Show" reads as 1, and a later save of the record then writes
  // that 1 out.
  ellipsoid.Show = ToWholeNumber(text(kEllipsoidKeyShow), 1);
  return ellipsoid;
}

bool Ellipsoids_WRITE_Ellipsoid(std::string_view name, const EllipsoidRecord& ellipsoid) {
  return platform::WriteProfileValues(
      Ellipsoids_GET_FilePath(), name,
      {{kEllipsoidKeyFullName, ellipsoid.FullName},
       {kEllipsoidKeySemimajorAxis, ellipsoid.SemimajorAxis},
       {kEllipsoidKeySemiminorAxis, ellipsoid.SemiminorAxis},
       {kEllipsoidKeyFlattening, ellipsoid.Flattening},
       {kEllipsoidKeyEccentricity, ellipsoid.Eccentricity},
       {kEllipsoidKeyShow, platform::FormatInteger(ellipsoid.Show)}});
}

// Datums refer to an ellipsoid by name in their own file, which is not touched here, so they keep
// the deleted name.
bool Ellipsoids_DELETE_Ellipsoid(std::string_view name) {
  return platform::DeleteProfileSection(Ellipsoids_GET_FilePath(), name);
}

std::vector<std::string> Ellipsoids_READ_PickListNames() {
  const platform::ProfileFile file = platform::ProfileFile::Read(Ellipsoids_GET_FilePath());
  std::vector<std::string> names;
  for (const std::string& name : file.SectionNames()) {
    // Stricter than Ellipsoids_READ_Ellipsoid: the fallback is -1, so an ellipsoid is listed only
    // when its "Show" is present and equals 1. One without the key is left out here though its
    // record reads as 1.
    if (ToWholeNumber(file.Value(name, kEllipsoidKeyShow).value_or(""), -1) == 1) {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace marquill
