#pragma once
// The conversion pipeline: every reprojection of the system runs through
// CoordConvert_CONVERT_Points over the working points of ConversionSettings, from
// one coordinate system, zone, horizontal and vertical datum to another, in fixed
// stages: plane to geographic, horizontal datum transformation, heights,
// geographic to plane; each stage is skipped when it has nothing to do.  A
// single-point run (SinglePointMode) ends with the report in the results window.
//
// The stage that fails tells the user and the run stops there, as does a point
// that a stage leaves with a coordinate or height that is not a finite number
// (named to the user); the points are then as they were before the call, so
// that a retry never shifts a point twice.

#include <memory>
#include <string>
#include <string_view>

namespace marquill {

class CoordinateSystemFiles;

// True when every stage that ran succeeded.  `inHUnits` is not read: each point
// converts from its own horizontal units.  `outHUnits` is a length unit for plane
// output, an angle format (used by the report only) for geographic output.  With
// `computeGeoidHeights` a successful run adds the header line "GD:" + model to
// InputHeader.  `computedOrthometricHeight` only changes the report's label.  An
// empty ConversionPoints is a success with nothing to do: no stage, report or
// prompt runs.
bool CoordConvert_CONVERT_Points(std::string_view inCS, std::string_view outCS,
                                 std::string_view inZone, std::string_view outZone,
                                 std::string_view inHDatum, std::string_view outHDatum,
                                 std::string_view inHUnits, std::string_view outHUnits,
                                 std::string_view inVDatum, std::string_view outVDatum,
                                 std::string_view inVUnits, std::string_view outVUnits,
                                 bool computeConvergence, bool computeScaleFactor,
                                 bool computeLatLong, bool computeGeoidHeights,
                                 bool computedOrthometricHeight, std::string& geoidModel);

// The same, reading the coordinate-system files through `files`, so that a caller
// that converts its points a part at a time reads the database once.
bool CoordConvert_CONVERT_Points(CoordinateSystemFiles& files, std::string_view inCS,
                                 std::string_view outCS, std::string_view inZone,
                                 std::string_view outZone, std::string_view inHDatum,
                                 std::string_view outHDatum, std::string_view inHUnits,
                                 std::string_view outHUnits, std::string_view inVDatum,
                                 std::string_view outVDatum, std::string_view inVUnits,
                                 std::string_view outVUnits, bool computeConvergence,
                                 bool computeScaleFactor, bool computeLatLong,
                                 bool computeGeoidHeights, bool computedOrthometricHeight,
                                 std::string& geoidModel);

// OutputPoints converted in place for a writer that must leave them as they were
// when it fails, so that the user's retry converts the same points again.  The
// list is handed to ConversionSettings.ConversionPoints, not copied: only the
// fields a conversion may change are kept aside, and while they are, the runs of
// CoordConvert_CONVERT_Points keep no copy of their own (the writer puts the
// points back whatever the run left).  At the end of the object the points go
// back to OutputPoints, converted after Keep(), else as they were.
class ConvertedOutputPoints {
 public:
  ConvertedOutputPoints();
  ~ConvertedOutputPoints();
  ConvertedOutputPoints(const ConvertedOutputPoints&) = delete;
  ConvertedOutputPoints& operator=(const ConvertedOutputPoints&) = delete;

  // The file is written: the converted points stay.
  void Keep() { keep_ = true; }

 private:
  class Snapshot;
  std::unique_ptr<Snapshot> before_;
  bool keep_ = false;
};

// For a caller that throws its points away when a run fails (the coordinate
// computation job answers nothing then): while it lives, the runs of
// CoordConvert_CONVERT_Points keep no copy of the points to put them back, and a
// failed run leaves them as far as it got.
class PointsDiscardedOnFailure {
 public:
  PointsDiscardedOnFailure();
  ~PointsDiscardedOnFailure();
  PointsDiscardedOnFailure(const PointsDiscardedOnFailure&) = delete;
  PointsDiscardedOnFailure& operator=(const PointsDiscardedOnFailure&) = delete;
};

}  // namespace marquill
