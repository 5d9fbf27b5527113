#include "geodesy/tcc_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "geodesy/pipeline.h"
#include "geodesy/zone_lookup.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/cs_database_keys.h"
#include "model/distances.h"
#include "model/profiles.h"
#include "model/survey_records.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_files.h"

namespace marquill {
namespace {

constexpr int kHeaderLines = 12;
constexpr std::size_t kPlaneFields = 7;
constexpr std::size_t kGeographicFields = 4;
// No request carries more: a longer line holds a comma inside a field (a
// decimal comma), and every field after it would be taken for the next one.
constexpr std::size_t kMostFields = 7;
const std::string kErrorTitle = std::string(platform::kAppTitle) + " Error";

// Runs between the check of the request and its second reading; none in the
// program.
std::function<void()> betweenReadings;

// The request's twelve header lines, as read.
struct TccHeader {
  std::string lines[kHeaderLines];
  const std::string& Line(int number) const { return lines[number - 1]; }
};

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string HorizontalDatumOfCode(const std::string& text) {
  if (text == "83") return "NAD 83";
  if (text == "27") return "NAD 27";
  return text;
}

std::string VerticalDatumOfCode(const std::string& text) {
  if (text == "88") return "NAVD 88";
  if (text == "29") return "NGVD 29";
  return text;
}

std::string UnitsOfCode(const std::string& text) {
  if (text == kUnitCodeUSSurveyFeet) return kUnitUSSurveyFeet;
  if (text == kUnitCodeMeters) return kUnitMeters;
  if (text == kUnitCodeInternationalFeet) return kUnitInternationalFeet;
  return text;
}

std::string CodeOfUnits(const std::string& units) {
  if (units == kUnitUSSurveyFeet) return kUnitCodeUSSurveyFeet;
  if (units == kUnitMeters) return kUnitCodeMeters;
  if (units == kUnitInternationalFeet) return kUnitCodeInternationalFeet;
  return units;
}

bool IsLengthUnitName(const std::string& units) {
  return units == kUnitMeters || units == kUnitUSSurveyFeet || units == kUnitInternationalFeet;
}

// The fields of a point line: the first few, and how many there are.
struct LineFields {
  std::string_view field[kMostFields + 1];
  std::size_t count = 0;
  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t i) const { return field[i]; }
  void Add(std::string_view text) {
    if (count < std::size(field)) field[count] = text;
    ++count;
  }
};

// Eight bytes at a time, each comma found in a word at once: a million point
// lines of some seventy bytes make the search for commas a good part of reading.
void SplitAtCommas(std::string_view line, LineFields& fields) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  constexpr std::uint64_t kCommas = 0x2C2C2C2C2C2C2C2Cu;  // ","
  fields.count = 0;
  const char* const data = line.data();
  std::size_t start = 0;
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; line.size() - i >= 8; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, data + i, sizeof word);
      // The high bit of each byte that is a comma, and of no other byte.
      const std::uint64_t x = word ^ kCommas;
      std::uint64_t commas = ~(((x & kLow7) + kLow7) | x | kLow7);
      while (commas != 0) {
        const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(commas)) / 8;
        fields.Add(line.substr(start, at - start));
        start = at + 1;
        commas &= commas - 1;
      }
    }
  }
  for (; i < line.size(); ++i) {
    if (data[i] == ',') {
      fields.Add(line.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.Add(line.substr(start));
}

// A point line's values: its numbers parsed, its name still in the request's bytes.
struct RequestPoint {
  std::string_view name;
  double first = NoValue;   // northing, or latitude of a geographic request
  double second = NoValue;  // easting, or longitude
  double height = NoValue;
  float northingError = NoValueSingle;
  float eastingError = NoValueSingle;
  float heightError = NoValueSingle;
};

// The first field of a point line that does not read: its name in the reader's
// message and its text; `field` null when every field reads.
struct FieldFault {
  const char* field = nullptr;
  std::string_view text;
  bool outOfRange = false;  // a number beyond an error estimate's range

  explicit operator bool() const { return field != nullptr; }
};

// A point line's fields (as many as its kind needs, and no more than a line
// holds) into `point`, checked in the order the reader tells of them; a
// geographic line's angles read with `angle`, which may not read (NoValue).
// The job reads each line twice: to check it, and again, where it lies, to make
// the point, so that the two readings hold a line to one rule.
template <class Angle>
FieldFault ReadPointFields(const LineFields& fields, bool plane, const Angle& angle,
                           RequestPoint& point) {
  point.name = fields[0];
  const auto number = [](std::string_view text, const char* field, double& value) {
    const std::optional<double> parsed = platform::ParseNumber(text);
    if (!parsed) return FieldFault{field, text};
    value = *parsed;
    return FieldFault{};
  };
  const auto estimate = [&number](std::string_view text, const char* field, float& value) {
    if (text.empty()) return FieldFault{};
    double parsed = NoValue;
    if (const FieldFault fault = number(text, field, parsed)) return fault;
    if (std::fabs(parsed) > FLT_MAX) return FieldFault{field, text, true};
    value = static_cast<float>(parsed);
    return FieldFault{};
  };
  if (plane) {
    if (const FieldFault fault = number(fields[1], "northing", point.first)) return fault;
    if (const FieldFault fault = number(fields[2], "easting", point.second)) return fault;
  } else {
    point.first = angle(fields[1]);
    point.second = angle(fields[2]);
  }
  if (!fields[3].empty()) {
    if (const FieldFault fault = number(fields[3], "height", point.height)) return fault;
  }
  if (plane) {
    if (const FieldFault fault =
            estimate(fields[4], "northing error estimate", point.northingError)) {
      return fault;
    }
    if (const FieldFault fault =
            estimate(fields[5], "easting error estimate", point.eastingError)) {
      return fault;
    }
    if (const FieldFault fault = estimate(fields[6], "height error estimate", point.heightError)) {
      return fault;
    }
  }
  return {};
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// A point line met again on the second reading, where the reader checked it.
// Another program may have rewritten the request in place since: false when it
// is now one the reader would refuse, or holds a line end, so that nothing is
// converted unchecked.
// A geographic line's angles that do not read are read without a word: the
// reader told the user of those it met (the caller sees to the others).
bool ReadCheckedLineAgain(std::string_view line, bool plane, RequestPoint& point) {
  LineFields fields;
  SplitAtCommas(line, fields);
  if (fields.size() < (plane ? kPlaneFields : kGeographicFields) || fields.size() > kMostFields) {
    return false;
  }
  // A line end inside the line.  No number reads with one, so only what is not
  // read as a number is looked through: a plane line's name, and the whole of a
  // geographic line, whose angles and last fields are not numbers.
  const std::string_view notNumbers = plane ? fields[0] : line;
  if (std::find_if(notNumbers.begin(), notNumbers.end(), IsLineEnd) != notNumbers.end()) {
    return false;
  }
  const auto angle = [](std::string_view field) {
    if (const std::optional<double> plain = ReadPlainPackedDMS(field)) return *plain;
    platform::SilentMessages silent;
    platform::ScopedMessages told(silent);
    return Angles_PARSE_PackedDMS(field);
  };
  return !ReadPointFields(fields, plane, angle, point);
}

// The request as read.  A million point lines would take some fifty megabytes
// as values and three hundred as SurveyPoints, each page of them new memory, so
// the lines stay where the file lies, mapped, and are read again where they are
// made into points, a part at a time.
struct TccRequest {
  std::string path;
  platform::MappedTextFile file;
  TccHeader header;
  std::vector<std::string_view> points;  // the point lines, checked
  // The points whose angles did not all read, which the reader told the user
  // of, in order.
  std::vector<std::size_t> toldAngles;
  bool plane = false;
  bool orthometric = false;
  bool ellipsoid = false;
  UnitName horizontalUnits;
  UnitName verticalUnits;

  // The second reading goes through the whole file again, as the reader went,
  // from its first byte (a UTF-8 mark that the reader's text left out may have
  // become a line of its own): another program may have rewritten it in place
  // since, keeping its size and time.  The answer is made from the header as
  // first read, and from the point lines as read again, so every line must
  // still be what the reader took it for: the same header lines, each point
  // line where it stood and one the reader would take, blank lines blank.
  std::string_view again;  // the file as it lies
  std::size_t next = 0;    // where the line the reader takes next starts in it
  std::size_t made = 0;    // points made on the second reading

  // The next point, in the request's order; `point` is a new element, what
  // CoordConvert_INIT_Point makes of a point.  False when the request no longer
  // reads as it did up to this point line (after the last one, to the end), or
  // an angle of the line no longer reads that the reader did not tell of.
  bool MakeNextPoint(SurveyPoint& point) {
    if (made == 0 && !HeaderReadAgain()) return false;
    const std::size_t index = made++;
    RequestPoint line;
    if (!PointLineStillThere(points[index]) || !ReadCheckedLineAgain(points[index], plane, line)) {
      return false;
    }
    if (!plane && (IsNoValue(line.first) || IsNoValue(line.second)) &&
        !std::binary_search(toldAngles.begin(), toldAngles.end(), index)) {
      return false;
    }
    if (made == points.size() && !OnlyBlankLinesLeft()) return false;
    point.Name.assign(line.name);
    if (plane) {
      point.Northing = line.first;
      point.Easting = line.second;
    } else {
      point.Latitude = line.first;
      point.Longitude = line.second;
      point.IsGeographic = true;
    }
    if (orthometric) {
      point.Elevation = line.height;
    } else if (ellipsoid) {
      point.EllipsoidHeight = line.height;
    }
    point.NorthingError = line.northingError;
    point.EastingError = line.eastingError;
    point.HeightError = line.heightError;
    point.HorizontalUnits = horizontalUnits;
    point.VerticalUnits = verticalUnits;
    return true;
  }

 private:
  bool HeaderReadAgain() {
    again = file.Bytes();
    platform::LineCursor cursor(again, platform::LineMarks::Skipped);
    std::string_view line;
    for (const std::string& read : header.lines) {
      if (!cursor.Next(line) || line != read) return false;
    }
    next = PastLineEnd(line);
    return true;
  }

  // Whether the line the reader takes next, past blank lines, is still `line`
  // where it stood, ending there; `next` then goes past it.  A point line
  // follows the one before it at once, as a rule: that is looked at without
  // reading it through, and the caller looks for a line end inside it.
  bool PointLineStillThere(std::string_view line) {
    const auto start = static_cast<std::size_t>(line.data() - again.data());
    const std::size_t end = start + line.size();
    if (next == start && !line.starts_with(platform::kUtf8Mark)) {
      if (end != again.size() && !IsLineEnd(again[end])) return false;
    } else {
      // Blank lines or marks before it, or something new: read as the reader reads.
      platform::LineCursor cursor(again.substr(next), platform::LineMarks::Skipped);
      std::string_view read;
      do {
        if (!cursor.Next(read)) return false;
      } while (IsBlankLine(read));
      if (read.data() != line.data() || read.size() != line.size()) return false;
    }
    next = PastLineEnd(line);
    return true;
  }

  bool OnlyBlankLinesLeft() const {
    platform::LineCursor cursor(again.substr(next), platform::LineMarks::Skipped);
    for (std::string_view line; cursor.Next(line);) {
      if (!IsBlankLine(line)) return false;
    }
    return true;
  }

  // Where the line after `line`, a line of `again`, starts: past its line end,
  // CR LF being one, as the reader goes.
  std::size_t PastLineEnd(std::string_view line) const {
    auto end = static_cast<std::size_t>(line.data() + line.size() - again.data());
    if (end == again.size()) return end;
    const bool crlf = again[end] == '\r' && end + 1 < again.size() && again[end + 1] == '\n';
    return end + (crlf ? 2 : 1);
  }
};

// The request is built by another program, so a field that does not hold what
// the job needs is named to the user instead of becoming a silent NoValue.
class RequestReader {
 public:
  explicit RequestReader(std::string path) : path_(std::move(path)) {}

  bool Read(TccRequest& request) {
    request.path = path_;
    if (!request.file.Open(path_)) return Fail(path_ + " cannot be read.");
    const std::string_view text = request.file.Text();

    const std::size_t lineCount = platform::CountLines(text);
    if (lineCount < kHeaderLines) {
      return Fail(path_ + " has " + std::to_string(lineCount) +
                  " lines; a request needs twelve header lines and at least one point line.");
    }

    TccHeader& header = request.header;
    // Requests joined from files saved with a UTF-8 mark carry one at the start
    // of a later line, which is no part of a point's name, nor of a header line.
    platform::LineCursor cursor(text, platform::LineMarks::Skipped);
    std::string_view line;
    for (int number = 1; number <= kHeaderLines; ++number) {
      if (!cursor.Next(line)) line = {};
      header.lines[number - 1] = std::string(line);
    }

    const bool plane = platform::TrimEndSpaces(header.Line(4)) == "Plane";
    request.plane = plane;
    const std::string& heightType = header.Line(11);
    request.orthometric = heightType == "Orthometric";
    request.ellipsoid = heightType == "Ellipsoid";
    request.horizontalUnits = UnitsOfCode(header.Line(9));
    request.verticalUnits = UnitsOfCode(header.Line(10));

    // One element per point line, reserved once: a request may hold millions.
    platform::ListFilledAhead<std::string_view> points;
    points.ReserveAhead(lineCount - kHeaderLines);
    LineFields fields;
    std::size_t number = kHeaderLines;
    while (cursor.Next(line)) {
      ++number;
      if (IsBlankLine(line)) continue;
      SplitAtCommas(line, fields);
      const std::size_t needed = plane ? kPlaneFields : kGeographicFields;
      if (fields.size() < needed) {
        return Fail(LineText(number) + "has " + std::to_string(fields.size()) + " field" +
                    (fields.size() == 1 ? "" : "s") + "; a " + (plane ? "plane" : "geographic") +
                    " point needs " + std::to_string(needed) + ".");
      }
      if (fields.size() > kMostFields) {
        return Fail(LineText(number) + "has " + std::to_string(fields.size()) +
                    " fields; a point line holds at most " + std::to_string(kMostFields) + ".");
      }
      points.Add(std::string_view(line));
      RequestPoint point;
      // The angle parser tells the user of an angle it cannot read.
      const auto angle = [](std::string_view field) { return Angles_PARSE_PackedDMS(field); };
      if (const FieldFault fault = ReadPointFields(fields, plane, angle, point)) {
        return Fail(path_ + ", line " + std::to_string(number) + ": the " + fault.field + " \"" +
                    std::string(fault.text) + "\" " +
                    (fault.outOfRange ? "is out of range." : "is not a number."));
      }
      if (!plane && (IsNoValue(point.first) || IsNoValue(point.second))) {
        request.toldAngles.push_back(points.size() - 1);
      }
    }
    if (points.empty()) return Fail(path_ + " holds no point line after its twelve header lines.");
    request.points = points.Take();
    return true;
  }

 private:
  std::string LineText(std::size_t number) const {
    return path_ + ", line " + std::to_string(number) + ": the point line ";
  }

  bool Fail(const std::string& text) {
    platform::MsgBox(text, platform::Buttons::OK, platform::Icon::Exclamation, kErrorTitle);
    return false;
  }

  std::string path_;
};

std::string TwoDigits(int value) {
  std::string text = value < 10 ? "0" : "";
  text += std::to_string(value);
  return text;
}

// tccout.tmp: twelve header lines of the run's settings, then a line for each
// converted point, in the request's order.
class AnswerWriter {
 public:
  explicit AnswerWriter(const std::string& path) : writer_(path) {}

  // False when the file cannot be made; nothing is said.
  bool Open(bool automatic) {
    if (!writer_.Open()) return false;
    const ConversionSettingsRecord& settings = ConversionSettings;
    const platform::DateTime now = platform::CurrentClock().Now();
    writer_.WriteLine(platform::AppTitleWithVersion());
    writer_.WriteLine(TwoDigits(now.month) + "/" + TwoDigits(now.day) + "/" +
                      std::to_string(now.year) + " " + std::to_string(now.hour) + ":" +
                      TwoDigits(now.minute) + ":" + TwoDigits(now.second));
    writer_.WriteLine(automatic ? "Automatic" : "Manual");
    writer_.WriteLine(settings.PlaneInput ? "Plane" : "Geographic");
    const CoordinateReference& out = settings.OutputReference;
    writer_.WriteLine(out.CoordinateSystem);
    writer_.WriteLine(out.Zone);
    writer_.WriteLine(out.HorizontalDatum);
    writer_.WriteLine(out.VerticalDatum);
    writer_.WriteLine(CodeOfUnits(out.HorizontalUnits));
    writer_.WriteLine(out.VerticalUnits);
    writer_.WriteLine("");
    writer_.WriteLine(settings.GeoidModel);
    return true;
  }

  // The lines are laid out in a block of the writer's own size, which it passes
  // to the file as it is, without a copy.
  void Add(const std::vector<SurveyPoint>& points) {
    const ConversionSettingsRecord& settings = ConversionSettings;
    const bool convergence = settings.ComputeConvergence;
    const bool scaleFactor = settings.ComputeScaleFactor;
    const bool geoidHeight = settings.ComputeGeoidHeights;
    const bool latLong = settings.ComputeLatLong;
    for (const SurveyPoint& point : points) {
      char* out = Room(point.Name.size() + kFieldsRoom);
      out = std::copy(point.Name.begin(), point.Name.end(), out);
      out = Number(out, point.Northing, 4);
      out = Number(out, point.Easting, 4);
      out = Number(out, point.Elevation, 4);
      out = estimates_[0].Put(out, point.NorthingError);
      out = estimates_[1].Put(out, point.EastingError);
      out = estimates_[2].Put(out, point.HeightError);
      out = Angle(out, convergence, point.ConvergenceAngle, 1);
      out = Number(out, scaleFactor ? point.ScaleFactor : NoValue, 8);
      out = Number(out, geoidHeight ? point.GeoidHeight : NoValue, 4);
      out = Angle(out, latLong, point.Latitude, 5);
      out = Angle(out, latLong, point.Longitude, 5);
      out = Number(out, point.EllipsoidHeight, 4);
      *out++ = '\r';
      *out++ = '\n';
      used_ = static_cast<std::size_t>(out - block_.data());
    }
  }

  bool Commit() {
    Flush();
    // The settings name the units by their code once the answer says so.
    CoordinateReference& out = ConversionSettings.OutputReference;
    out.HorizontalUnits = CodeOfUnits(out.HorizontalUnits);
    return writer_.Commit();
  }

 private:
  static constexpr std::size_t kBlockSize = 1 << 20;
  // The twelve fields after the name, each with its comma, at their longest,
  // and the line end.
  static constexpr std::size_t kFieldsRoom = 12 * (1 + platform::kFixedTextRoom) + 2;

  // The answer never carries "-99999": a missing value is an empty field.
  static char* Number(char* out, double value, int decimals) {
    *out++ = ',';
    return IsNoValue(value) ? out : platform::PutFixed(out, value, decimals);
  }
  // An error estimate's column.  A request's estimates are mostly one value for
  // every point, its instrument's, so the column keeps the text of its last.
  class EstimateColumn {
   public:
    char* Put(char* out, float value) {
      *out++ = ',';
      if (IsNoValue(value)) return out;
      const auto bits = std::bit_cast<std::uint32_t>(value);
      if (size_ == 0 || bits != bits_) {
        char* const end = platform::PutFixed(out, static_cast<double>(value), 4);
        const auto size = static_cast<std::size_t>(end - out);
        size_ = size <= sizeof text_ ? size : 0;  // a float's text always fits
        std::memcpy(text_, out, size_);
        bits_ = bits;
        return end;
      }
      std::memcpy(out, text_, size_);
      return out + size_;
    }

   private:
    std::uint32_t bits_ = 0;
    std::size_t size_ = 0;  // none kept
    char text_[64];
  };
  static char* Angle(char* out, bool wanted, double radians, int decimals) {
    *out++ = ',';
    return wanted && !IsNoValue(radians) ? PutPackedDMS(out, radians, decimals) : out;
  }

  // Where the next line goes, with `most` bytes of room: a full block goes to the
  // writer first, and the block grows for a line longer than any before.
  char* Room(std::size_t most) {
    if (used_ >= kBlockSize || block_.size() - used_ < most) Flush();
    if (block_.size() < most) block_.resize(std::max(most, kBlockSize + kLineRoom));
    return block_.data() + used_;
  }

  void Flush() {
    writer_.Write(std::string_view(block_.data(), used_));
    used_ = 0;
  }

  // Room past a full block for the line that fills it: a usual name and the
  // fields at their longest.
  static constexpr std::size_t kLineRoom = 64 + kFieldsRoom;

  platform::TextFileWriter writer_;
  EstimateColumn estimates_[3];
  std::string block_;  // its bytes up to used_ are the lines laid out
  std::size_t used_ = 0;
};

// The request's coordinate reference, from its zone section and header lines.
void SetInputReference(const std::string& section, const TccHeader& header) {
  CoordinateReference& in = ConversionSettings.InputReference;
  const std::size_t tilde = section.find('~');
  auto trim = [](std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
  };
  in.CoordinateSystem = trim(std::string_view(section).substr(0, tilde));
  in.Zone = tilde == std::string::npos ? std::string()
                                       : trim(std::string_view(section).substr(tilde + 1));

  const std::string zonesPath = platform::ProgramPath(kZonesIni);
  const std::string datumsPath = platform::ProgramPath(kDatumsIni);
  const std::string requestDatum = HorizontalDatumOfCode(header.Line(7));
  in.HorizontalDatum = READ_IniValue(zonesPath, section, kZoneKeyHorizontalDatum, "");
  if (requestDatum != in.HorizontalDatum &&
      !READ_IniValue(datumsPath, requestDatum, "Type", "").empty()) {
    in.HorizontalDatum = requestDatum;
  }

  const std::string verticalDatum = VerticalDatumOfCode(header.Line(8));
  in.VerticalDatum = READ_IniSectionNames(datumsPath).find(verticalDatum) != std::string::npos
                         ? verticalDatum
                         : std::string();

  const std::string horizontalUnits = UnitsOfCode(header.Line(9));
  const std::string verticalUnits = UnitsOfCode(header.Line(10));
  in.HorizontalUnits = IsLengthUnitName(horizontalUnits) ? horizontalUnits : std::string();
  in.VerticalUnits = IsLengthUnitName(verticalUnits) ? verticalUnits : std::string();
}

void SetAutomaticOutput(const TccHeader& header) {
  ConversionSettingsRecord& settings = ConversionSettings;
  CoordinateReference& in = settings.InputReference;
  CoordinateReference& out = settings.OutputReference;
  if (settings.PlaneInput) {
    out.CoordinateSystem = kGeographicCoordinateSystem;
    out.Zone.clear();
    settings.ComputeScaleFactor = true;
    settings.ComputeConvergence = true;
    settings.ComputeLatLong = true;
    settings.ComputeGeoidHeights = false;
    settings.GeoidModel.clear();
  } else {
    out.CoordinateSystem = in.CoordinateSystem;
    out.Zone = in.Zone;
    in.CoordinateSystem = kGeographicCoordinateSystem;
    in.Zone.clear();
    settings.ComputeLatLong = false;
    settings.ComputeConvergence = true;
    settings.ComputeScaleFactor = true;
    settings.ComputeGeoidHeights = !header.Line(12).empty();
    settings.GeoidModel = header.Line(12);
  }
  out.HorizontalDatum = in.HorizontalDatum;
  out.HorizontalUnits = in.HorizontalUnits;
  out.VerticalDatum = in.VerticalDatum;
  out.VerticalUnits = in.VerticalUnits;
  // Answers to geographic requests have always said "Plane" on line 4, and the
  // programs that read them expect it.
  settings.PlaneInput = true;
}

bool Convert(CoordinateSystemFiles& files) {
  ConversionSettingsRecord& s = ConversionSettings;
  const CoordinateReference& in = s.InputReference;
  const CoordinateReference& out = s.OutputReference;
  return CoordConvert_CONVERT_Points(
      files, in.CoordinateSystem, out.CoordinateSystem, in.Zone, out.Zone, in.HorizontalDatum,
      out.HorizontalDatum, in.HorizontalUnits, out.HorizontalUnits, in.VerticalDatum,
      out.VerticalDatum, in.VerticalUnits, out.VerticalUnits, s.ComputeConvergence,
      s.ComputeScaleFactor, s.ComputeLatLong, s.ComputeGeoidHeights, false, s.GeoidModel);
}

// Refuses a request that another program changed while the job read it: the
// answer would be to a request that is no longer there, or to one the job never
// checked.  False.
bool ChangedWhileRead(const TccRequest& request) {
  platform::MsgBox("The file '" + request.path + "' was changed while it was read.",
                   platform::Buttons::OK, platform::Icon::Exclamation, kErrorTitle);
  return false;
}

// True when the request is still the file the job opened, at the size and time
// it had then; false after a message.
bool RequestUnchanged(const TccRequest& request) {
  return platform::StampOfFile(request.path) == request.file.Stamp() || ChangedWhileRead(request);
}

// The next `count` points of the second reading as working points; false
// after a message when the request no longer reads as it did.
bool MakePoints(TccRequest& request, std::size_t count, std::vector<SurveyPoint>& points) {
  points.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (!request.MakeNextPoint(points.emplace_back())) {
      points.clear();
      return ChangedWhileRead(request);
    }
  }
  return true;
}

// Every point line as a working point, for a run that converts them all at
// once; the lines as read are not needed beside them.  False after a message.
bool MakeAllPoints(TccRequest& request) {
  const bool made = MakePoints(request, request.points.size(), ConversionSettings.ConversionPoints);
  request.points = {};
  request.file.Close();
  return made;
}

void CannotWrite(const std::string& path) {
  // An older answer must not be read as this run's.
  platform::MsgBox(path + " cannot be written.", platform::Buttons::OK, platform::Icon::Exclamation,
                   kErrorTitle);
}

// The converted working points as the answer, unless the request changed since
// it was opened; false after a message.
bool WriteAnswer(const TccRequest& request, const std::string& path, bool automatic) {
  AnswerWriter answer(path);
  if (answer.Open(automatic)) {
    answer.Add(ConversionSettings.ConversionPoints);
    if (!RequestUnchanged(request)) return false;
    if (answer.Commit()) return true;
  }
  CannotWrite(path);
  return false;
}

// An automatic run converts and answers a part of the points at a time, in the
// same working list, so that a million points never stand in memory as
// SurveyPoints at once.  The answer is the one a whole run gives only where no
// outside program runs (it would run once a part) and where every refusal a part
// can meet is one the whole run meets first: the datums stay the same, so only
// the projection refuses a point, in the request's order, and the checks before
// it (the zone, the units) find the same in every part.  Plane points without a
// length unit are refused by a check over every point before the zone is read,
// and go the whole way.
bool ConvertsInParts(const TccRequest& request) {
  const ConversionSettingsRecord& s = ConversionSettings;
  const CoordinateReference& in = s.InputReference;
  const CoordinateReference& out = s.OutputReference;
  return !s.ComputeGeoidHeights && !s.SinglePointMode &&
         in.HorizontalDatum == out.HorizontalDatum && in.VerticalDatum == out.VerticalDatum &&
         (!request.plane || Distances_IS_Unit(request.horizontalUnits));
}

// Points a part: enough that the database is looked at seldom, few enough that
// the working points stay in the processor's cache between converting and writing.
constexpr std::size_t kPointsAPart = 4096;

bool ConvertAndAnswerInParts(TccRequest& request, const std::string& path) {
  AnswerWriter answer(path);
  // A request that fails to convert says so even where the answer could not be
  // written either, as a run that converts first and writes after does.
  const bool open = answer.Open(true);
  CoordinateSystemFiles files;
  std::vector<SurveyPoint>& points = ConversionSettings.ConversionPoints;
  // A failed run answers nothing, so its points need not be put back.
  const PointsDiscardedOnFailure discarded;
  for (std::size_t first = 0; first < request.points.size(); first += kPointsAPart) {
    if (!MakePoints(request, std::min(kPointsAPart, request.points.size() - first), points)) {
      return false;
    }
    if (!Convert(files)) return false;
    if (open) answer.Add(points);
  }
  if (open && !RequestUnchanged(request)) return false;
  if (open && answer.Commit()) return true;
  CannotWrite(path);
  return false;
}

// Empties the regular file at `path`.  Anything else is left as it is: a pipe
// would hold the open until a reader came, and a device is no answer to empty.
bool EmptyRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  const bool emptied = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0;
  ::close(fd);
  return emptied;
}

// The other program takes any tccout.tmp it finds for this run's answer, so an
// earlier run's must be gone before anything can fail.  In a folder where it
// cannot be removed it is emptied, which no caller reads as an answer.
bool ClearEarlierAnswer(const std::string& path) {
  if (platform::DeleteFile(path) || EmptyRegularFile(path)) return true;
  platform::MsgBox(path + " cannot be removed or emptied.", platform::Buttons::OK,
                   platform::Icon::Exclamation, kErrorTitle);
  return false;
}

}  // namespace

std::string CoordConvert_FIND_JobZone(std::string_view coordinateSystem, std::string_view zone,
                                      std::string_view datum) {
  if (!coordinateSystem.empty() && !zone.empty()) {
    std::string section = FIND_ZoneSection(coordinateSystem, zone);
    if (!section.empty()) return section;
  }
  const std::string zonesPath = platform::ProgramPath(kZonesIni);
  std::string candidate;
  bool ambiguous = false;
  for (const std::string& name : SPLIT_IniSectionNames(READ_IniSectionNames(zonesPath))) {
    if (name.find(zone) == std::string::npos) continue;
    const std::string horizontalDatum = READ_IniValue(zonesPath, name, kZoneKeyHorizontalDatum, "");
    // An exact datum wins wherever it stands, even after two sections whose
    // datums only contain it ("NAD 83 (HARN)" and "NAD 83 (CORS96)" for "NAD 83").
    if (horizontalDatum == datum) return name;
    if (horizontalDatum.find(datum) != std::string::npos) {
      if (candidate.empty()) {
        candidate = name;
      } else {
        ambiguous = true;
      }
    }
  }
  return ambiguous ? std::string() : candidate;
}

bool CoordConvert_RUN_TccJob() {
  const std::string requestPath = platform::ProgramPath(kTccInputFile);
  const std::string answerPath = platform::ProgramPath(kTccOutputFile);
  auto fail = [&answerPath] {
    platform::DeleteFile(answerPath);
    return false;
  };
  if (!ClearEarlierAnswer(answerPath)) return false;

  ConversionSettingsRecord& settings = ConversionSettings;
  TccRequest request;
  if (!RequestReader(requestPath).Read(request)) return fail();
  // Its point lines are read again where they lie as they are converted.
  if (betweenReadings) betweenReadings();
  if (!RequestUnchanged(request)) return fail();
  const TccHeader& header = request.header;

  const bool automatic = platform::TrimEndSpaces(header.Line(3)) == "Automatic";
  settings.PlaneInput = platform::TrimEndSpaces(header.Line(4)) == "Plane";

  const std::string section = CoordConvert_FIND_JobZone(header.Line(5), header.Line(6),
                                                        HorizontalDatumOfCode(header.Line(7)));
  if (section.empty()) {
    platform::MsgBox(
        "Unable to determine Coordinate System and Zone. Can not compute Latitude, Longitude, "
        "Scale Factor, or Convergence Angle.",
        platform::Buttons::OK, platform::Icon::Information, kErrorTitle);
    return fail();
  }
  SetInputReference(section, header);

  if (!automatic) {
    if (!MakeAllPoints(request)) return fail();
    // A dialog nobody could see, or one closed without a conversion, counts as
    // cancelled.
    settings.SinglePointMode = false;
    settings.ConversionAccepted = false;
    platform::ShowModalForm("frmCoordinateConversion");
    if (!settings.ConversionAccepted) return fail();
    return WriteAnswer(request, answerPath, automatic) || fail();
  }

  SetAutomaticOutput(header);
  if (ConvertsInParts(request)) return ConvertAndAnswerInParts(request, answerPath) || fail();
  if (!MakeAllPoints(request)) return fail();
  {
    // As above; the dialog keeps its copy: the user may convert again after a
    // failure.
    const PointsDiscardedOnFailure discarded;
    CoordinateSystemFiles files;
    if (!Convert(files)) return fail();
  }
  return WriteAnswer(request, answerPath, automatic) || fail();
}

void TccJob_SET_BetweenReadings(std::function<void()> run) {
  betweenReadings = std::move(run);
}

}  // namespace marquill
