#pragma once
// Reads the projection reference tables of tests/data/geodesy: one point a line,
// fields separated by blanks, "#" lines are notes.  Header-only, shared by the
// projection tests.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/numbers.h"
#include "platform/text_files.h"
#include "support/test_support.h"

namespace marquill::test {

struct ReferenceRow {
  std::vector<std::string> fields;
  // Field i as a number; fails the test when it is not one.
  double Number(std::size_t i) const {
    std::optional<double> value = i < fields.size() ? platform::ParseNumber(fields[i]) : std::nullopt;
    EXPECT_TRUE(value.has_value()) << "field " << i << " of a reference row is not a number";
    return value.value_or(0.0);
  }
};

inline std::vector<ReferenceRow> ReadReferenceTable(std::string_view name) {
  std::vector<ReferenceRow> rows;
  const auto lines = platform::ReadTextLines(TestDataPath("geodesy/" + std::string(name)));
  EXPECT_TRUE(lines.has_value()) << "cannot read " << name;
  if (!lines) return rows;
  for (const std::string& line : *lines) {
    if (line.empty() || line[0] == '#') continue;
    ReferenceRow row;
    std::size_t start = 0;
    while (start < line.size()) {
      const std::size_t end = line.find_first_of(" \t", start);
      const std::size_t stop = end == std::string::npos ? line.size() : end;
      if (stop > start) row.fields.push_back(line.substr(start, stop - start));
      start = stop + 1;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

inline double Radians(double degrees) { return degrees * kRadiansPerDegree; }
inline double Degrees(double radians) { return radians / kRadiansPerDegree; }

// The two ellipsoids of the tables: GRS 80 (a, 1/f = 298.257222101) and
// Clarke 1866 (a = 6378206.4 m, b = 6356583.8 m).
struct TestEllipsoid {
  const char* name;
  double a;
  double e;
};

inline TestEllipsoid Grs80() {
  const double f = 1 / 298.257222101;
  return {"GRS80", 6378137.0, std::sqrt(2 * f - f * f)};
}

inline TestEllipsoid Clarke1866() {
  const double a = 6378206.4, b = 6356583.8;
  return {"Clarke1866", a, std::sqrt(a * a - b * b) / a};
}

// Ground distance in meters between two nearby geographic points (radians).
inline double GroundDistance(double lat1, double lon1, double lat2, double lon2, double a) {
  const double dNorth = (lat1 - lat2) * a;
  const double dEast = (lon1 - lon2) * a * std::cos((lat1 + lat2) / 2);
  return std::hypot(dNorth, dEast);
}

}  // namespace marquill::test
