#include "geodesy/pipeline.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geodesy/datum_selection.h"
#include "geodesy/report.h"
#include "geodesy/stages.h"
#include "geodesy/vertical_stage.h"
#include "geodesy/zone_lookup.h"
#include "model/conversion_settings.h"
#include "model/translation_buffer.h"
#include "platform/memory.h"
#include "platform/messages.h"

namespace marquill {

namespace {

// The fields of the working points that any stage or runner writes, kept before
// the run so that a failed run can put them back.  Texts are held once each in a
// small pool: a run's points share a handful of unit, direction and model names.
class PointsSnapshot {
 public:
  explicit PointsSnapshot(const std::vector<SurveyPoint>& points) {
    states_.reserve(points.size());
    // A million points make a hundred megabytes written in one pass; small pages
    // would spend most of it in the system's handling of their first touch.
    platform::PreferLargePages(states_.data(), states_.capacity() * sizeof(State));
    for (const SurveyPoint& p : points) {
      states_.push_back(
          {p.Northing, p.Easting, p.Elevation, p.Latitude, p.Longitude, p.EllipsoidHeight,
           p.GeoidHeight, p.ConvergenceAngle, p.ScaleFactor, p.NorthingError, p.EastingError,
           p.HeightError, p.IsGeographic, Keep(p.HorizontalUnits, kHorizontalUnits),
           Keep(p.VerticalUnits, kVerticalUnits), Keep(p.LatitudeDirection, kLatitudeDirection),
           Keep(p.LongitudeDirection, kLongitudeDirection), Keep(p.GeoidModel, kGeoidModel)});
    }
  }

  void Restore(std::vector<SurveyPoint>& points) const {
    // The stages and runners change points in place and never add or remove one.
    if (points.size() != states_.size()) return;
    for (std::size_t i = 0; i < points.size(); ++i) {
      SurveyPoint& p = points[i];
      const State& s = states_[i];
      p.Northing = s.northing;
      p.Easting = s.easting;
      p.Elevation = s.elevation;
      p.Latitude = s.latitude;
      p.Longitude = s.longitude;
      p.EllipsoidHeight = s.ellipsoidHeight;
      p.GeoidHeight = s.geoidHeight;
      p.ConvergenceAngle = s.convergence;
      p.ScaleFactor = s.scaleFactor;
      p.NorthingError = s.northingError;
      p.EastingError = s.eastingError;
      p.HeightError = s.heightError;
      p.IsGeographic = s.isGeographic;
      p.HorizontalUnits = texts_[s.texts[kHorizontalUnits]];
      p.VerticalUnits = texts_[s.texts[kVerticalUnits]];
      p.LatitudeDirection = texts_[s.texts[kLatitudeDirection]];
      p.LongitudeDirection = texts_[s.texts[kLongitudeDirection]];
      p.GeoidModel = texts_[s.texts[kGeoidModel]];
    }
  }

 private:
  enum TextField {
    kHorizontalUnits,
    kVerticalUnits,
    kLatitudeDirection,
    kLongitudeDirection,
    kGeoidModel,
    kTextFields
  };

  struct State {
    double northing, easting, elevation, latitude, longitude, ellipsoidHeight, geoidHeight,
        convergence, scaleFactor;
    float northingError, eastingError, heightError;
    bool isGeographic;
    std::uint32_t texts[kTextFields];
  };

  // The pool index of the text; each field first tries the text its last point had.
  std::uint32_t Keep(const std::string& text, TextField field) {
    std::uint32_t& last = last_[field];
    if (last < texts_.size() && texts_[last] == text) return last;
    const auto [at, added] = index_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
    if (added) texts_.push_back(text);
    return last = at->second;
  }

  std::vector<State> states_;
  std::vector<std::string> texts_;
  std::unordered_map<std::string, std::uint32_t> index_;
  std::uint32_t last_[kTextFields] = {};
};

// A transformation or the vertical stage that left a value infinite or not a
// number would have it written as "inf" or "nan" as if it were a coordinate; the
// first such point is named to the user instead, and the run stops.
bool AllFinite(const std::vector<SurveyPoint>& points, bool (*notFinite)(const SurveyPoint&),
               const std::string& why) {
  for (const SurveyPoint& point : points) {
    if (notFinite(point)) {
      platform::MsgBox("The point '" + point.Name + "' " + why, platform::Buttons::OK,
                       platform::Icon::Exclamation, "Coordinate Conversion Error");
      return false;
    }
  }
  return true;
}

bool PositionNotFinite(const SurveyPoint& p) {
  return !std::isfinite(p.Latitude) || !std::isfinite(p.Longitude) ||
         !std::isfinite(p.EllipsoidHeight);
}

bool HeightNotFinite(const SurveyPoint& p) {
  return !std::isfinite(p.Elevation) || !std::isfinite(p.EllipsoidHeight) ||
         !std::isfinite(p.GeoidHeight) || !std::isfinite(p.HeightError);
}
// While a writer holds its points' fields, a run keeps none of its own.
int writersHoldingPoints = 0;

}  // namespace

class ConvertedOutputPoints::Snapshot : public PointsSnapshot {
 public:
  using PointsSnapshot::PointsSnapshot;
};

ConvertedOutputPoints::ConvertedOutputPoints() {
  std::vector<SurveyPoint>& points = ConversionSettings.ConversionPoints;
  points = std::move(OutputPoints);
  OutputPoints.clear();
  before_ = std::make_unique<Snapshot>(points);
  ++writersHoldingPoints;
}

ConvertedOutputPoints::~ConvertedOutputPoints() {
  --writersHoldingPoints;
  std::vector<SurveyPoint>& points = ConversionSettings.ConversionPoints;
  if (!keep_) before_->Restore(points);
  OutputPoints = std::move(points);
  points.clear();
}

bool CoordConvert_CONVERT_Points(std::string_view inCS, std::string_view outCS,
                                 std::string_view inZone, std::string_view outZone,
                                 std::string_view inHDatum, std::string_view outHDatum,
                                 std::string_view /*inHUnits*/, std::string_view outHUnits,
                                 std::string_view inVDatum, std::string_view outVDatum,
                                 std::string_view inVUnits, std::string_view outVUnits,
                                 bool computeConvergence, bool computeScaleFactor,
                                 bool computeLatLong, bool computeGeoidHeights,
                                 bool computedOrthometricHeight, std::string& geoidModel) {
  std::vector<SurveyPoint>& points = ConversionSettings.ConversionPoints;
  if (points.empty()) return true;

  CoordConvert_FORMAT_ReportInput(inCS, inHDatum, inZone, inVDatum);
  std::optional<PointsSnapshot> before;
  if (writersHoldingPoints == 0) before.emplace(points);
  const auto fail = [&] {
    if (before) before->Restore(ConversionSettings.ConversionPoints);
    return false;
  };

  // Both zones of the run are looked up in one reading of the database.
  CoordinateSystemFiles files;
  if (inCS != kGeographicCoordinateSystem &&
      !CoordConvert_CONVERT_GridToGeographic(files, inCS, inZone, inHDatum)) {
    return fail();
  }
  if (outHDatum != inHDatum) {
    if (!CoordConvert_RUN_HorizontalTransformation(inHDatum, outHDatum)) return fail();
    const std::string why = "can not be transformed from '" + std::string(inHDatum) + "' to '" +
                            std::string(outHDatum) + "'.";
    if (!AllFinite(points, PositionNotFinite, why)) return fail();
  }
  if (!CoordConvert_CONVERT_Heights(inVDatum, outVDatum, inVUnits, outVUnits, computeGeoidHeights,
                                    geoidModel) ||
      !AllFinite(points, HeightNotFinite, "has a height that can not be converted.")) {
    return fail();
  }
  const auto showReport = [&] {
    if (ConversionSettings.SinglePointMode) {
      CoordConvert_SHOW_Report(computeConvergence, computeScaleFactor, computeLatLong,
                               computeGeoidHeights, computedOrthometricHeight, outCS, outHDatum,
                               outZone, outVDatum, outHUnits);
    }
  };
  if (outCS != kGeographicCoordinateSystem) {
    if (!CoordConvert_CONVERT_GeographicToGrid(files, outCS, outZone, outHDatum, outHUnits)) {
      return fail();
    }
    showReport();
  } else {
    showReport();
    // The tagged-record writers put out latitude and longitude by this flag.
    ConversionSettings.ComputeLatLong = true;
  }

  if (computeGeoidHeights) {
    std::string& lines = InputHeader.HeaderLines;
    if (!lines.empty()) lines += "\r\n";
    lines += "GD:" + geoidModel;
  }
  return true;
}

}  // namespace marquill
