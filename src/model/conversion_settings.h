#pragma once
// The state one coordinate conversion shares between the translation dispatch,
// the conversion dialog, the coordinate computation job, the exports, the
// pipeline and the tagged-record writers.  One record lives for the whole run;
// each writer overwrites its own fields and nothing frees them in between.
//
// Plain data and nothing else, so that the tagged-record writers below this layer
// can read the output flags without depending on any conversion code.

#include <string>
#include <vector>

#include "model/survey_records.h"

namespace marquill {

// The one coordinate system name that means geographic coordinates without a
// zone; compared exactly, case and blanks included.
inline constexpr const char* kGeographicCoordinateSystem = "GCS - Geographic Coordinates";

struct ConversionSettingsRecord {
  // One manually entered point with a report window at the end; set only by the
  // translation dispatch, and later callers of the pipeline see the last value.
  bool SinglePointMode = false;
  // The working points, indexed from 0; every stage rewrites them in place.
  std::vector<SurveyPoint> ConversionPoints;
  // A flag of the coordinate computation job, for its own use.
  bool PlaneInput = false;
  // The conversion dialog ran the pipeline successfully.
  bool ConversionAccepted = false;
  CoordinateReference InputReference;
  // Vertical units are empty when the output vertical datum is "None".
  CoordinateReference OutputReference;
  // Output flags.  The tagged-record writers obey the first three only while the
  // translation buffer's ReprojectionFlag is set.
  bool ComputeScaleFactor = false;
  bool ComputeConvergence = false;
  bool ComputeLatLong = false;  // the pipeline sets it whenever the output is geographic
  bool ComputeGeoidHeights = false;
  // "GEOID12A", "GEOID09", "GEOID03", "GEOID99", "EGM96", or a job file's model.
  std::string GeoidModel;
  // The single-point report under construction.
  std::string ReportText;
};

// The module-level record: all zero, empty and False at start-up.
inline ConversionSettingsRecord ConversionSettings;

// Everything back to its start-up state; for tests.
inline void ResetConversionSettings() {
  ConversionSettings = ConversionSettingsRecord{};
}

}  // namespace marquill
