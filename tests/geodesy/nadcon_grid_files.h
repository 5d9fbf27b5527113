#pragma once
// NADCON grid files written by the tests: a .las or .los file of NGS's binary
// layout (a 96-byte header padded to one record, then one record per row, each
// led by a 4-byte word) whose shifts, in arc-seconds, follow a plane over the
// grid's rows and columns.

#include <cstdint>
#include <cstring>
#include <string>

namespace marquill::test {

struct NadconGrid {
  std::string identification = "NADCON TEST GRID";
  std::int32_t nc = 25;
  std::int32_t nr = 21;
  float xmin = -100;
  float dx = 0.25f;
  float ymin = 30;
  float dy = 0.25f;
};

// Arc-seconds a + b row + c col + d row col, in steps floats hold exactly, so a
// bilinear interpolation gives the same function back.
struct ShiftPlane {
  double a, b, c, d;
  double At(double row, double col) const { return a + b * row + c * col + d * row * col; }
};
inline constexpr ShiftPlane kLatitudeShifts{1, 0.5, 0.25, 0.0625};
inline constexpr ShiftPlane kLongitudeShifts{-2, 0.125, -0.5, 0.03125};

inline void AppendInt(std::string& bytes, std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}
inline void AppendFloat(std::string& bytes, float value) {
  std::int32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  AppendInt(bytes, bits);
}

inline std::string NadconGridBytes(const NadconGrid& grid, const ShiftPlane& plane) {
  std::string bytes = grid.identification;
  bytes.resize(56, ' ');
  bytes += "NADGRD  ";
  AppendInt(bytes, grid.nc);
  AppendInt(bytes, grid.nr);
  AppendInt(bytes, 1);
  AppendFloat(bytes, grid.xmin);
  AppendFloat(bytes, grid.dx);
  AppendFloat(bytes, grid.ymin);
  AppendFloat(bytes, grid.dy);
  AppendFloat(bytes, 0);
  bytes.resize(4 * (static_cast<std::size_t>(grid.nc) + 1), '\0');
  for (int r = 0; r < grid.nr; ++r) {
    AppendInt(bytes, 0);
    for (int c = 0; c < grid.nc; ++c) AppendFloat(bytes, static_cast<float>(plane.At(r, c)));
  }
  return bytes;
}

}  // namespace marquill::test
