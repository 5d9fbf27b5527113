#pragma once
// ellipsoids.ini, the ellipsoids of the coordinate-system database: one section per
// reference ellipsoid, named by its short name.  The ellipsoid editor writes it;
// the datum and zone editors list it and the grid stages take a shape from it.

#include <string>
#include <string_view>
#include <vector>

#include "model/cs_database_keys.h"

namespace marquill {

// The file in the program folder.
std::string Ellipsoids_GET_FilePath();

// Keys, in the order a save writes them.
inline constexpr const char* kEllipsoidKeyFullName = "Full Name";
// "Semimajor Axis" (meters) and "Eccentricity" (first eccentricity) are in
// model/cs_database_keys.h, the conversion reads them too.
inline constexpr const char* kEllipsoidKeySemiminorAxis = "Semiminor Axis";  // meters
inline constexpr const char* kEllipsoidKeyFlattening = "Flattening";  // f itself, not 1/f
inline constexpr const char* kEllipsoidKeyShow = "Show";  // 1: offered in the editors' lists

// One ellipsoid as stored: the numbers are the stored texts (plain decimal, no
// exponent), so that what the user typed comes back unchanged.
struct EllipsoidRecord {
  std::string FullName;
  std::string SemimajorAxis;
  std::string SemiminorAxis;
  std::string Flattening;
  std::string Eccentricity;
  int Show = 1;
};

// The ellipsoid names (section names) in file order.
std::vector<std::string> Ellipsoids_READ_Names();

// The six keys, empty where missing; "Show" missing, empty or not a whole number
// reads as 1, as the ellipsoid editor shows it.
EllipsoidRecord Ellipsoids_READ_Ellipsoid(std::string_view name);

// Writes the six keys in order in one rewrite of the file; removes nothing.
// False, reported to the user, when the file cannot be written.
bool Ellipsoids_WRITE_Ellipsoid(std::string_view name, const EllipsoidRecord& ellipsoid);

// Removes the ellipsoid's section with all its keys.
bool Ellipsoids_DELETE_Ellipsoid(std::string_view name);

// The names the datum and zone editors offer, in file order: the ellipsoids whose
// "Show" is 1.  One without "Show", or whose "Show" is no whole number, is not
// offered.
std::vector<std::string> Ellipsoids_READ_PickListNames();

}  // namespace marquill
