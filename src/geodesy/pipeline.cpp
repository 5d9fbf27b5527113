#include "geodesy/pipeline.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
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
#include "platform/messages.h"
#include "platform/vector_state.h"

namespace marquill {

namespace {

// One field of every point, kept so that a failed run can put it back: a single
// value while every point has the same (most fields of most runs: the units, the
// directions, and the values no point has yet), each point's own from the first
// point that differs.
template <typename T>
class KeptField {
 public:
  [[gnu::always_inline]] void Keep(std::size_t index, std::size_t count, const T& value) {
    if (values_.empty()) {
      if (index == 0 || Same(value, shared_)) {
        shared_ = value;
        return;
      }
      Spread(index, count);
    }
    values_.push_back(value);
  }
  T At(std::size_t index) const { return values_.empty() ? shared_ : values_[index]; }

 private:
  // From the first point that differs on, every point's own value.
  [[gnu::noinline]] void Spread(std::size_t index, std::size_t count) {
    values_.reserve(count);
    values_.assign(index, shared_);
  }

  // Numbers to the bit: a negative zero stays one.
  static bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      return std::memcmp(&a, &b, sizeof(T)) == 0;
    } else {
      return a == b;
    }
  }

  T shared_{};
  std::vector<T> values_;
};

// A text field: the same, with the texts of points that differ held once each in
// a small pool, since a run's points share a handful of direction and model names.
class KeptText {
 public:
  [[gnu::always_inline]] void Keep(std::size_t index, std::size_t count, std::string_view text) {
    if (indexes_.empty()) {
      if (index == 0 || text == shared_) {
        if (index == 0) shared_ = text;
        return;
      }
      indexes_.reserve(count);
      indexes_.assign(index, Pooled(shared_));
    }
    indexes_.push_back(Pooled(text));
  }
  const std::string& At(std::size_t index) const {
    return indexes_.empty() ? shared_ : pool_[indexes_[index]];
  }

 private:
  // The pool index of the text; each point first tries the text the last had.
  std::uint32_t Pooled(std::string_view text) {
    if (last_ < pool_.size() && pool_[last_] == text) return last_;
    const auto [at, added] =
        index_.try_emplace(std::string(text), static_cast<std::uint32_t>(pool_.size()));
    if (added) pool_.push_back(at->first);
    return last_ = at->second;
  }

  std::string shared_;
  std::vector<std::uint32_t> indexes_;
  std::vector<std::string> pool_;
  std::unordered_map<std::string, std::uint32_t> index_;
  std::uint32_t last_ = 0;
};

// The fields of the working points that any stage or runner writes, kept before
// the run so that a failed run can put them back.
class PointsSnapshot {
 public:
  explicit PointsSnapshot(const std::vector<SurveyPoint>& points) : count_(points.size()) {
    for (std::size_t i = 0; i < count_; ++i) {
      const SurveyPoint& p = points[i];
      northing_.Keep(i, count_, p.Northing);
      easting_.Keep(i, count_, p.Easting);
      elevation_.Keep(i, count_, p.Elevation);
      latitude_.Keep(i, count_, p.Latitude);
      longitude_.Keep(i, count_, p.Longitude);
      ellipsoidHeight_.Keep(i, count_, p.EllipsoidHeight);
      geoidHeight_.Keep(i, count_, p.GeoidHeight);
      convergence_.Keep(i, count_, p.ConvergenceAngle);
      scaleFactor_.Keep(i, count_, p.ScaleFactor);
      northingError_.Keep(i, count_, p.NorthingError);
      eastingError_.Keep(i, count_, p.EastingError);
      heightError_.Keep(i, count_, p.HeightError);
      isGeographic_.Keep(i, count_, p.IsGeographic ? 1 : 0);
      horizontalUnits_.Keep(i, count_, p.HorizontalUnits);
      verticalUnits_.Keep(i, count_, p.VerticalUnits);
      latitudeDirection_.Keep(i, count_, p.LatitudeDirection);
      longitudeDirection_.Keep(i, count_, p.LongitudeDirection);
      geoidModel_.Keep(i, count_, p.GeoidModel);
    }
  }

  void Restore(std::vector<SurveyPoint>& points) const {
    // The stages and runners change points in place and never add or remove one.
    if (points.size() != count_) return;
    for (std::size_t i = 0; i < count_; ++i) {
      SurveyPoint& p = points[i];
      p.Northing = northing_.At(i);
      p.Easting = easting_.At(i);
      p.Elevation = elevation_.At(i);
      p.Latitude = latitude_.At(i);
      p.Longitude = longitude_.At(i);
      p.EllipsoidHeight = ellipsoidHeight_.At(i);
      p.GeoidHeight = geoidHeight_.At(i);
      p.ConvergenceAngle = convergence_.At(i);
      p.ScaleFactor = scaleFactor_.At(i);
      p.NorthingError = northingError_.At(i);
      p.EastingError = eastingError_.At(i);
      p.HeightError = heightError_.At(i);
      p.IsGeographic = isGeographic_.At(i) != 0;
      p.HorizontalUnits = horizontalUnits_.At(i);
      p.VerticalUnits = verticalUnits_.At(i);
      p.LatitudeDirection = latitudeDirection_.At(i);
      p.LongitudeDirection = longitudeDirection_.At(i);
      p.GeoidModel = geoidModel_.At(i);
    }
  }

 private:
  std::size_t count_;
  KeptField<double> northing_, easting_, elevation_, latitude_, longitude_, ellipsoidHeight_,
      geoidHeight_, convergence_, scaleFactor_;
  KeptField<float> northingError_, eastingError_, heightError_;
  KeptField<unsigned char> isGeographic_;  // a flag, as a byte of its own
  KeptField<UnitName> horizontalUnits_, verticalUnits_;
  KeptText latitudeDirection_, longitudeDirection_, geoidModel_;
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
// While a writer holds its points' fields, or a caller throws its points away
// when the run fails, a run keeps none of its own.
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

PointsDiscardedOnFailure::PointsDiscardedOnFailure() { ++writersHoldingPoints; }

PointsDiscardedOnFailure::~PointsDiscardedOnFailure() { --writersHoldingPoints; }

bool CoordConvert_CONVERT_Points(std::string_view inCS, std::string_view outCS,
                                 std::string_view inZone, std::string_view outZone,
                                 std::string_view inHDatum, std::string_view outHDatum,
                                 std::string_view inHUnits, std::string_view outHUnits,
                                 std::string_view inVDatum, std::string_view outVDatum,
                                 std::string_view inVUnits, std::string_view outVUnits,
                                 bool computeConvergence, bool computeScaleFactor,
                                 bool computeLatLong, bool computeGeoidHeights,
                                 bool computedOrthometricHeight, std::string& geoidModel) {
  CoordinateSystemFiles files;
  return CoordConvert_CONVERT_Points(files, inCS, outCS, inZone, outZone, inHDatum, outHDatum,
                                     inHUnits, outHUnits, inVDatum, outVDatum, inVUnits,
                                     outVUnits, computeConvergence, computeScaleFactor,
                                     computeLatLong, computeGeoidHeights,
                                     computedOrthometricHeight, geoidModel);
}

bool CoordConvert_CONVERT_Points(CoordinateSystemFiles& files, std::string_view inCS,
                                 std::string_view outCS, std::string_view inZone,
                                 std::string_view outZone, std::string_view inHDatum,
                                 std::string_view outHDatum, std::string_view /*inHUnits*/,
                                 std::string_view outHUnits, std::string_view inVDatum,
                                 std::string_view outVDatum, std::string_view inVUnits,
                                 std::string_view outVUnits, bool computeConvergence,
                                 bool computeScaleFactor, bool computeLatLong,
                                 bool computeGeoidHeights, bool computedOrthometricHeight,
                                 std::string& geoidModel) {
  // The conversion dialog runs it from inside its own window code.
  platform::ClearVectorState();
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
