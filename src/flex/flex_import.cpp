#include "flex/flex_import.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>

#include "flex/flex_formats.h"
#include "model/angles.h"
#include "model/translation_buffer.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_files.h"
#include "platform/vector_state.h"

namespace marquill::flex {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// Column-specific fields end at this character at the latest.
constexpr std::size_t kLastColumn = 999;

class Importer {
 public:
  Importer(const std::string& path, const ImportLayout& layout)
      : path_(path),
        layout_(layout),
        separator_(SeparatorOf(layout.Delimiter)),
        horizontalUnits_(layout.HorizontalUnits),
        verticalUnits_(layout.VerticalUnits) {
    if (!separator_) PlaceColumns();
  }

  bool Run(ImportResult& result) {
    if (!platform::FileExists(path_)) {
      platform::MsgBox("The file '" + path_ + "' can not be found.", Buttons::OK, Icon::Exclamation,
                       "File Not Found");
      return false;
    }
    const std::optional<std::string> bytes = platform::ReadTextBytes(path_);
    if (!bytes) {
      platform::MsgBox("The file '" + path_ + "' can not be opened.", Buttons::OK,
                       Icon::Exclamation, "File Not Opened");
      return false;
    }
    ImportResult read;
    // One point a line at most: room for them all at once spares moving a
    // million points each time the list grows.  An empty line is no point, nor
    // one the layout takes for a header or ignores, so a file of many such lines
    // claims no room for them.
    platform::ListFilledAhead<SurveyPoint> points;
    points.ReserveAhead(CountPointLines(*bytes));
    SurveyPoint point;
    CoordConvert_INIT_Point(point);
    platform::LineCursor lines(*bytes, platform::LineMarks::Skipped);
    std::string_view line;
    while (lines.Next(line)) {
      ++lineNumber_;
      if (line.empty()) continue;
      if (StartsWith(line, layout_.HeaderStart)) {
        if (!read.HeaderLines.empty()) read.HeaderLines += "\r\n";
        read.HeaderLines += line;
        continue;
      }
      if (StartsWith(line, layout_.IgnoreStart)) continue;
      if (!Fields(line)) return false;
      for (std::size_t i = 0; i < layout_.Kinds.size(); ++i) {
        if (!Apply(layout_.Kinds[i], fields_[i], point)) return false;
      }
      points.Add(std::move(point));
      CoordConvert_INIT_Point(point);
    }
    read.Points = points.Take();
    result = std::move(read);
    return true;
  }

 private:
  // The lines that hold at least one byte (any line end): a byte other than CR
  // or LF that starts the text or follows a line end begins one.
  static std::size_t CountFilledLines(std::string_view bytes) {
    const auto isEnd = [](char c) { return c == '\r' || c == '\n'; };
    if (bytes.empty()) return 0;
    std::size_t count = isEnd(bytes[0]) ? 0 : 1;
    // Each byte looks at the one before it only, so the loop goes many bytes at a time.
    for (std::size_t i = 1; i < bytes.size(); ++i) {
      count += static_cast<std::size_t>(isEnd(bytes[i - 1])) &
               static_cast<std::size_t>(!isEnd(bytes[i]));
    }
    return count;
  }

  // The lines that may hold a point: filled ones, less those the layout takes
  // for a header or ignores.
  std::size_t CountPointLines(std::string_view bytes) const {
    if (layout_.HeaderStart.empty() && layout_.IgnoreStart.empty()) return CountFilledLines(bytes);
    std::size_t count = 0;
    platform::LineCursor lines(bytes, platform::LineMarks::Skipped);
    for (std::string_view line; lines.Next(line);) {
      count += static_cast<std::size_t>(!line.empty() && !StartsWith(line, layout_.HeaderStart) &&
                                        !StartsWith(line, layout_.IgnoreStart));
    }
    return count;
  }

  static bool StartsWith(std::string_view line, const std::string& prefix) {
    return !prefix.empty() && line.substr(0, prefix.size()) == prefix;
  }

  // Start (from 0) and length of each column-specific field.  The dialog admits
  // only rising positions from 1 to 999; anything else is held inside the line
  // here so that no field reaches outside it.
  void PlaceColumns() {
    std::vector<std::size_t> starts;
    for (std::size_t c = 0; c < layout_.Kinds.size(); ++c) {
      std::size_t start = 1;
      if (c < layout_.Positions.size()) {
        const std::optional<double> value = platform::ParseNumber(layout_.Positions[c]);
        if (value && *value >= 1 && *value <= kLastColumn) start = static_cast<std::size_t>(*value);
      }
      if (!starts.empty() && start < starts.back()) start = starts.back();
      starts.push_back(start);
    }
    for (std::size_t c = 0; c < starts.size(); ++c) {
      const std::size_t end = c + 1 < starts.size() ? starts[c + 1] : kLastColumn + 1;
      spans_.push_back({starts[c] - 1, end - starts[c]});
    }
  }

  bool Fields(std::string_view line) {
    fields_.clear();
    const std::size_t columns = layout_.Kinds.size();
    if (!separator_) {
      for (const auto& [start, length] : spans_) {
        fields_.push_back(start < line.size() ? line.substr(start, length) : std::string_view{});
      }
      return true;
    }
    const std::string& separator = *separator_;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
      const std::size_t at =
          separator.empty() ? std::string_view::npos : line.find(separator, start);
      const std::string_view field = line.substr(start, at - start);
      if (field.empty()) return Invalid("Insufficient number of arguments.");
      if (count < columns) fields_.push_back(field);
      ++count;
      if (at == std::string_view::npos) break;
      start = at + separator.size();
    }
    if (count < columns) return Invalid("Insufficient number of arguments.");
    if (count > columns && !subsetAccepted_) {
      const Answer answer = platform::MsgBox(
          "There appears to be more data fields in the file than what you are importing. Do you "
          "want to conintue?",
          Buttons::YesNo, Icon::None, "Import Subset?");
      if (answer != Answer::Yes) return false;
      subsetAccepted_ = true;
    }
    return true;
  }

  bool Number(std::string_view field, double& value, const char* reason) {
    const std::optional<double> number = platform::ParseNumber(field);
    if (!number) return Invalid(reason);
    value = *number;
    return true;
  }

  bool Single(std::string_view field, float& value, const char* reason) {
    const std::optional<double> number = platform::ParseNumber(field);
    if (!number || std::fabs(*number) > FLT_MAX) return Invalid(reason);
    value = static_cast<float>(*number);
    return true;
  }

  bool Angle(std::string_view field, double& value, const char* reason, bool convergence) {
    const std::optional<double> angle =
        AngleFieldValue(field, layout_.HorizontalUnits, convergence);
    if (!angle) return Invalid(reason);
    value = *angle;
    return true;
  }

  bool Apply(const std::string& kind, std::string_view field, SurveyPoint& point) {
    if (kind == kind::kPointId) {
      point.Name = field;
    } else if (kind == kind::kNorthing) {
      point.HorizontalUnits = horizontalUnits_;
      return Number(field, point.Northing, "Northing requires a numeric value.");
    } else if (kind == kind::kEasting) {
      point.HorizontalUnits = horizontalUnits_;
      return Number(field, point.Easting, "Easting requires a numeric value.");
    } else if (kind == kind::kLatitude) {
      point.LatitudeDirection = layout_.LatitudeDirection;
      return Angle(field, point.Latitude, "Invalid Latitude.", false);
    } else if (kind == kind::kLongitude) {
      point.LongitudeDirection = layout_.LongitudeDirection;
      return Angle(field, point.Longitude, "Invalid Longitude.", false);
    } else if (kind == kind::kOrthometricHeight) {
      point.VerticalUnits = verticalUnits_;
      return Number(field, point.Elevation, "Orthometric Height requires a numeric value.");
    } else if (kind == kind::kEllipsoidHeight) {
      point.VerticalUnits = verticalUnits_;
      return Number(field, point.EllipsoidHeight, "Ellipsoid Height requires a numeric value.");
    } else if (kind == kind::kGeoidHeight) {
      return Number(field, point.GeoidHeight, "Geoid Height requires a numeric value.");
    } else if (kind == kind::kFeatureCode) {
      point.FeatureCode = field;
    } else if (kind == kind::kPointDescription) {
      point.DescriptionLines = "PD:";
      point.DescriptionLines += field;
    } else if (kind == kind::kAttribute) {
      if (!point.ExtraLines.empty()) point.ExtraLines += "\r\n";
      point.ExtraLines += "CM:";
      point.ExtraLines += field;
    } else if (kind == kind::kGeometry) {
      point.Geometry = field;
    } else if (kind == kind::kNorthingError) {
      return Single(field, point.NorthingError,
                    "Northing Error Estimate requires a numeric value.");
    } else if (kind == kind::kEastingError) {
      return Single(field, point.EastingError, "Easting Error Estimate requires a numeric value.");
    } else if (kind == kind::kHeightError) {
      return Single(field, point.HeightError, "Height Error Estimate requires numeric value.");
    } else if (kind == kind::kConvergence) {
      return Angle(field, point.ConvergenceAngle, "Invalid Convergance Angle.", true);
    } else if (kind == kind::kScaleFactor) {
      return Number(field, point.ScaleFactor, "Scale Factor requires a numeric value.");
    }
    return true;
  }

  bool Invalid(std::string_view reason) {
    std::string text = "An error occurred reading the file.  ";
    text += reason;
    text += "\r\nFile: '" + path_ + "'\r\nLine: '" + std::to_string(lineNumber_) + "'";
    platform::MsgBox(text, Buttons::OK, Icon::Exclamation, "Invalid File");
    return false;
  }

  const std::string& path_;
  const ImportLayout& layout_;
  const std::optional<std::string> separator_;
  const UnitName horizontalUnits_;
  const UnitName verticalUnits_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::vector<std::string_view> fields_;
  std::size_t lineNumber_ = 0;
  bool subsetAccepted_ = false;
};

}  // namespace

// A convergence angle is no position: beside a length unit it is read in
// decimal degrees, as a plane export writes it.
std::optional<double> AngleFieldValue(std::string_view field, std::string_view horizontalUnits,
                                      bool convergence) {
  const std::string_view text = platform::TrimBlanks(field);
  // -99999 is every file's "no value": the export writes it for a point without
  // the angle, and it reads back as none, as it does for a length, not as
  // -99999 degrees.
  if (platform::ParseNumber(text) == NoValue) return NoValue;
  double value = NoValue;
  if (IsAngleFormat(horizontalUnits)) {
    value = Angles_PARSE_ByFormat(text, horizontalUnits);
  } else if (convergence) {
    value = Angles_PARSE_DecimalDegrees(text);
  }
  if (value == NoValue) return std::nullopt;
  return value;
}

bool ReadFlexFile(const std::string& path, const ImportLayout& layout, ImportResult& result) {
  return platform::ReadRefusingWhatCannotBeHeld([&] { return Importer(path, layout).Run(result); });
}

bool FlexIn_READ_File(const std::string& path, const ImportLayout& layout) {
  // Run from inside the layout dialog's window code.
  platform::ClearVectorState();
  ImportResult result;
  if (!ReadFlexFile(path, layout, result)) return false;
  InputHeader = FileHeader{};
  InputHeader.HeaderLines = std::move(result.HeaderLines);
  InputPoints = std::move(result.Points);
  return true;
}

}  // namespace marquill::flex
