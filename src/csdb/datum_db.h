#pragma once
// datums.ini, the datums of the coordinate-system database: one section per datum,
// named by its short name, holding its names, kind, ellipsoid, whether the pick
// lists offer it, and its transformations: a key named after a target datum whose
// value is the method that leads there.  The datum editor writes it; the pick
// lists, the zone editor, the conversion dialog and job and the transformation
// dispatch read it.

#include <string>
#include <string_view>
#include <vector>

#include "model/cs_database_keys.h"

namespace marquill {

// The file in the program folder.
std::string Datums_GET_FilePath();

inline constexpr const char* kDatumKeyFullName = "Full Name";
inline constexpr const char* kDatumKeyType = "Type";
inline constexpr const char* kDatumKeyShowIn = "Show In";
inline constexpr const char* kDatumKeyShowOut = "Show Out";
// 1 (or missing) offers the datum as a transformation target; never written.
inline constexpr const char* kDatumKeyShow = "Show";

inline constexpr const char* kDatumTypeHorizontal = "Horizontal";
inline constexpr const char* kDatumTypeVertical = "Vertical";
inline constexpr const char* kDatumType3D = "3D";

// From this datum to `Target`, use `Method` (a transformation method name).
struct DatumTransformation {
  std::string Target;
  std::string Method;
  bool operator==(const DatumTransformation&) const = default;
};

struct DatumRecord {
  std::string FullName;
  std::string Type;
  std::string Ellipsoid;
  int ShowIn = 1;
  int ShowOut = 1;
  std::vector<DatumTransformation> Transformations;
};

// The datum names (section names) in file order.
std::vector<std::string> Datums_READ_Names();

// The datum's keys with the editor's defaults ("Show In"/"Show Out" missing, empty
// or not a whole number read as 1), and its transformations over the file's datum
// names.
DatumRecord Datums_READ_Datum(std::string_view name);

// The transformations of a datum: for each of `targets` in order (the datum's own
// name may be among them), the key of that name in the datum's section, when it
// holds a method.  Keys named after no target are never read.
std::vector<DatumTransformation> Datums_READ_Transformations(
    std::string_view name, const std::vector<std::string>& targets);

// Writes "Full Name", "Type", "Ellipsoid" (not for a "Vertical" datum), "Show In",
// "Show Out", then one key per transformation, in that order, in one rewrite of the
// file.  Nothing else is removed: a transformation left out keeps its key unless
// its target is among `removedTargets` (the rows the user took out of a datum
// saved under its own name), whose keys go in the same rewrite; the datum's own
// keys ("Type", "Ellipsoid", ...) are never removed.  False, reported to the user,
// when the file cannot be written.
bool Datums_WRITE_Datum(std::string_view name, const DatumRecord& datum,
                        const std::vector<std::string>& removedTargets = {});

// Whether the key (as the file matches keys: case and surrounding blanks
// ignored) is one of the datum's own keys rather than a transformation target.
bool Datums_IS_RecordKey(std::string_view key);

// Removes the datum's section; keys named after it in other sections stay.
bool Datums_DELETE_Datum(std::string_view name);

}  // namespace marquill
