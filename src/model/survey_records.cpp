/*
 * Resets a survey point to its member defaults, carrying the activity code across the overwrite.
 */
#include "model/survey_records.h"

#include <utility>

namespace marquill {

void CoordConvert_INIT_Point(SurveyPoint& point) {
  PointText activityCode = std::move(point.ActivityCode);
  point = SurveyPoint{};
  point.ActivityCode = std::move(activityCode);
}

}  // namespace marquill
