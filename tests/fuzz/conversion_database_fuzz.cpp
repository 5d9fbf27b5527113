// The conversion over a hostile coordinate-system database: one input is split
// at the byte 0x01 into zones.ini, datums.ini and ellipsoids.ini, and the first
// zones of the file convert a few points both ways and through the whole
// pipeline.  A zone is refused with a message or gives finite coordinates and
// latitudes on the earth; a failed pipeline leaves the points as they were.
// Seed: tests/data/geodesy/fuzz/conversion_database.bin
// Seed: tests/data/geodesy/fuzz/conversion_database_short.bin
// Dictionary: tests/fuzz/conversion_database.dict

#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/engine_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "geodesy/datum_selection.h"
#include "geodesy/pipeline.h"
#include "geodesy/stages.h"
#include "geodesy/zone_lookup.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "model/profiles.h"
#include "platform/profile_files.h"

namespace {

using namespace marquill;

constexpr double kDegree = std::numbers::pi / 180;
// The zones of one input that are tried; the rest only cost time.
constexpr std::size_t kZonesTried = 3;

SurveyPoint Geographic(const char* name, double latitude, double longitude, const char* north,
                       const char* west) {
  SurveyPoint p;
  p.Name = name;
  p.Latitude = latitude * kDegree;
  p.Longitude = longitude * kDegree;
  p.LatitudeDirection = north;
  p.LongitudeDirection = west;
  p.IsGeographic = true;
  p.HorizontalUnits = "DDD.MMSSssss";
  return p;
}

SurveyPoint Plane(const char* name, double northing, double easting, const char* units) {
  SurveyPoint p;
  p.Name = name;
  p.Northing = northing;
  p.Easting = easting;
  p.HorizontalUnits = units;
  return p;
}

const std::vector<SurveyPoint>& GeographicPoints() {
  static const std::vector<SurveyPoint> points{
      Geographic("G1", 40.5, 105.3, "N", "W"), Geographic("G2", 0, 0, "N", "W"),
      Geographic("G3", 33.9, 151.2, "S", "E"), Geographic("G4", 64.8, 147.7, "N", "W"),
      Geographic("G5", 89.99, -10, "N", "-W")};
  return points;
}

const std::vector<SurveyPoint>& PlanePoints() {
  static const std::vector<SurveyPoint> points{
      Plane("N1", 1000, 500000, kUnitMeters), Plane("N2", 1000000, 3000000, kUnitUSSurveyFeet),
      Plane("N3", 0, 0, kUnitInternationalFeet), Plane("N4", -5000000, 5000000, "M"),
      Plane("N5", 99999999, -99999999, "F")};
  return points;
}

bool Finite(const SurveyPoint& p) {
  return std::isfinite(p.Northing) && std::isfinite(p.Easting) && std::isfinite(p.Latitude) &&
         std::isfinite(p.Longitude) && std::isfinite(p.ConvergenceAngle) &&
         std::isfinite(p.ScaleFactor) && std::isfinite(p.NorthingError) &&
         std::isfinite(p.EastingError);
}

bool OnTheEarth(const SurveyPoint& p) {
  return Finite(p) && std::abs(p.Latitude) <= std::numbers::pi / 2 + 1e-9;
}

// A refusal always tells the user why.
void RequireMessage() {
  if (fuzz::QuietMessages().Shown().empty()) std::abort();
}

// Each point on its own, so that one point off the zone does not hide what the
// others would give.
template <typename Stage, typename Sound>
std::vector<SurveyPoint> EachAlone(const std::vector<SurveyPoint>& points, Stage stage,
                                   Sound sound) {
  std::vector<SurveyPoint> converted;
  for (const SurveyPoint& point : points) {
    ConversionSettings.ConversionPoints = {point};
    if (stage()) {
      if (!sound(ConversionSettings.ConversionPoints.front())) std::abort();
      converted.push_back(point);
    } else {
      RequireMessage();
      if (ConversionSettings.ConversionPoints.front() != point) std::abort();
    }
    fuzz::Forget();
  }
  return converted;
}

void TryZone(const std::string& cs, const std::string& zone, const std::string& datum) {
  CoordinateSystemFiles files;
  EachAlone(
      GeographicPoints(),
      [&] {
        return CoordConvert_CONVERT_GeographicToGrid(files, cs, zone, datum, kUnitUSSurveyFeet);
      },
      [](const SurveyPoint& p) {
        return Finite(p) && !p.IsGeographic && p.HorizontalUnits == kUnitUSSurveyFeet;
      });
  const std::vector<SurveyPoint> plane = EachAlone(
      PlanePoints(), [&] { return CoordConvert_CONVERT_GridToGeographic(files, cs, zone, datum); },
      [](const SurveyPoint& p) {
        return OnTheEarth(p) && p.IsGeographic && Distances_IS_Unit(p.HorizontalUnits);
      });

  // Plane to plane through the pipeline, into the same zone: every point or none.
  // (A section of the geographic system names no zone the pipeline projects.)
  if (cs == kGeographicCoordinateSystem) return;
  std::vector<SurveyPoint>& points = ConversionSettings.ConversionPoints;
  points = plane.empty() ? PlanePoints() : plane;
  const std::vector<SurveyPoint> before = points;
  std::string geoidModel;
  if (CoordConvert_CONVERT_Points(cs, cs, zone, zone, datum, datum, "", kUnitMeters, "None", "None",
                                  "", "", true, true, false, false, false, geoidModel)) {
    for (const SurveyPoint& p : points) {
      if (!OnTheEarth(p) || p.IsGeographic || p.HorizontalUnits != kUnitMeters) std::abort();
    }
  } else {
    RequireMessage();
    if (points != before) std::abort();
  }
  fuzz::Forget();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietMessages();
  static const bool home = ::setenv("MARQUILL_HOME", fuzz::Folder().Path().c_str(), 1) == 0;
  if (!home) std::abort();

  std::string_view input = fuzz::Bytes(data, size);
  for (const char* name : {kZonesIni, kDatumsIni, kEllipsoidsIni}) {
    const std::size_t end = input.find('\x01');
    fuzz::WriteInput(name, input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }

  const std::vector<std::string> datums =
      platform::ProfileFile::Read(fuzz::Folder().File(kDatumsIni)).SectionNames();
  const std::string datum = datums.empty() ? std::string() : datums.front();
  if (datums.size() > 1) {
    (void)CoordConvert_SELECT_HorizontalTransformation(datums[0], datums[1]);
    (void)CoordConvert_SELECT_VerticalTransformation(datums[1], datums[0]);
  }

  const platform::ProfileFile zones = platform::ProfileFile::Read(fuzz::Folder().File(kZonesIni));
  std::size_t tried = 0;
  for (const std::string& section : zones.SectionNames()) {
    const std::size_t tilde = section.find('~');
    if (tilde == std::string::npos) continue;
    TryZone(section.substr(0, tilde), section.substr(tilde + 1), datum);
    if (++tried == kZonesTried) break;
  }
  ResetConversionSettings();
  fuzz::Forget();
  return 0;
}
