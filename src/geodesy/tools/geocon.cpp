/*
 * Shifts points between NAD 83 realizations by driving GEOCON or GEOCON11 through text files, one
 * batch at a time. The answer file and script are written once; each batch then writes geocon.inp,
 * runs the script and reads geocon.out with qual.out before the next reuses those names. A point
 * travels as a *80* record for position and a *86* record for height, and is found again by its
 * place in the batch, checked against its name. All batches work on one copy of the points, which
 * replaces the ConversionSettings list only after the last is read.
 */
#include "geodesy/tools/geocon.h"

#include <cstdio>

#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

using platform::Buttons;
using platform::Icon;

constexpr const char* kErrorTitle = "GEOCON Error";
constexpr const char* kOutFile = "geocon.out";
constexpr const char* kQualFile = "qual.out";
constexpr std::size_t kNameWidth = 30;

void ShowError(const std::string& text, const char* title = kErrorTitle) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation, title);
}

// The name as GEOCON's 30 columns hold it.
std::string RecordName(const std::string& name) {
  // Writer and reader both take the name from here, so one cut at 30 columns still matches when it
  // comes back. The trim follows the cut because the cut can leave a blank at the end.
  return TOOL_GET_Trimmed(TOOL_GET_SentName(name).substr(0, kNameWidth));
}

// "DD.MMSSsssss" without its point, padded with leading zeros to `width`.
std::string PackedDigits(double radians, std::size_t width) {
  std::string digits;
  // 38 degrees 30 minutes 1.23456 seconds is "38.300123456" and becomes "38300123456". A minus
  // sign is kept, so a negative angle later fails the caller's AllDigits test.
  for (char c : Angles_FORMAT_PackedDMS(radians, 5)) {
    if (c != '.') digits += c;
  }
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The direction answer of each method.
struct GeoconMethod {
  const char* method;
  const char* direction;
};
// "Y" goes toward the newer realization and "N" back to the older one, in both programs. The texts
// are compared whole, so a method name must match one of these exactly.
constexpr GeoconMethod kMethods[] = {
    {"GEOCON Beta NAD 83 (HARN) to NAD 83 (2007)", "Y"},
    {"GEOCON Beta NAD 83 (2007) to NAD 83 (HARN)", "N"},
    {"GEOCON11 Beta NAD 83 (2007) to NAD 83 (2011)", "Y"},
    {"GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007)", "N"},
};
constexpr std::pair<const char*, const char*> kRegions[] = {
    {"CONUS", "1"}, {"Alaska", "2"}, {"PR/VI", "3"}};

// One output record of GEOCON.
struct Record {
  std::string line;
  std::string type;
  std::string ssn;
};

// Reads the records of a file one after the other; blank lines are passed over.
class RecordReader {
 public:
  // Keeps a reference only, so the lines must outlive the reader.
  explicit RecordReader(const std::vector<std::string>& lines) : lines_(lines) {}
  // Moves past blank lines as it looks, so trailing blank lines count as the end and not as a
  // broken record.
  bool AtEnd() {
    while (next_ < lines_.size() && TOOL_IsBlankLine(lines_[next_])) ++next_;
    return next_ == lines_.size();
  }
  // The next record, which must be of `type`; nothing, after the message, else.
  std::optional<Record> Next(std::string_view type) {
    if (AtEnd()) {
      ShowError("Unexpected GEOCON Record.");
      return std::nullopt;
    }
    const std::string& line = lines_[next_++];
    // The type stands in columns 7 to 10 and the ssn in 11 to 14. A line too short for a field
    // leaves it empty: an empty type is refused just below, an empty ssn by the caller.
    Record record{line, line.size() >= 10 ? line.substr(6, 4) : std::string(),
                  line.size() >= 14 ? line.substr(10, 4) : std::string()};
    if (record.type != type) {
      ShowError("Unexpected GEOCON Record.");
      return std::nullopt;
    }
    return record;
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_ = 0;
};

// The packed angle of digit columns, read as text with its point placed
// ("38300123456" as "38.300123456").
std::optional<double> PackedAngle(const std::string& line, std::size_t first, std::size_t last) {
  const std::string digits = TOOL_GET_Columns(line, first, last);
  // The full width is required because the point is placed by counting from the right; a missing
  // digit would shift degrees into minutes.
  if (digits.size() != last - first + 1 || !AllDigits(digits)) {
    ShowError("Unexpected GEOCON Record.");
    return std::nullopt;
  }
  // Nine digits follow the point: two of minutes, two of seconds and five of decimals. Eleven
  // latitude digits thus leave two for degrees and twelve longitude digits three, "077300123456"
  // becoming "077.300123456".
  const std::size_t point = digits.size() - 9;
  const double angle = Angles_PARSE_PackedDMS(digits.substr(0, point) + "." + digits.substr(point));
  if (IsNoValue(angle)) return std::nullopt;  // the parser has said why
  return angle;
}

std::optional<double> Number(const std::string& line, std::size_t first, std::size_t last) {
  std::optional<double> value = platform::ParseNumber(TOOL_GET_Columns(line, first, last));
  if (!value) ShowError("Unexpected GEOCON Record.");
  return value;
}

// GEOCON's estimate in meters added, as an absolute value, to the point's own in
// `units`, a length unit.
void AddEstimate(float& estimate, double meters, const std::string& units) {
  // The sign is dropped so that estimates of successive transformations add up and cannot cancel:
  // 0.02 held and -0.01 read give 0.03. A point without an estimate starts with this one, and a
  // failed unit conversion leaves the old value as it was.
  const double inUnits = Distances_CONVERT_Units(std::abs(meters), kUnitCodeMeters, units);
  if (IsNoValue(inUnits)) return;
  estimate =
      IsNoValue(estimate) ? static_cast<float>(inUnits) : static_cast<float>(estimate + inUnits);
}

}  // namespace

bool GEOCON_WRITE_ConFile(const ToolFrame& frame, const std::string& name) {
  // The last " - " separates method and region, so "GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) -
  // CONUS" gives the answers "1" and "Y".
  const std::size_t dash = name.rfind(" - ");
  if (dash == std::string::npos) {
    ShowError("Unknown GEOCON region '" + name + "'.", "Unknown GEOCON Region");
    return false;
  }
  const std::string method = TOOL_GET_Trimmed(name.substr(0, dash));
  const std::string region = TOOL_GET_Trimmed(name.substr(dash + 3));
  const char* regionAnswer = nullptr;
  for (const auto& [known, answer] : kRegions) {
    if (region == known) regionAnswer = answer;
  }
  if (regionAnswer == nullptr) {
    ShowError("Unknown GEOCON region '" + region + "'.", "Unknown GEOCON Region");
    return false;
  }
  const char* directionAnswer = nullptr;
  for (const GeoconMethod& known : kMethods) {
    if (method == known.method) directionAnswer = known.direction;
  }
  if (directionAnswer == nullptr) {
    ShowError("Unknown GEOCON transformation '" + method + "'.", "Unknown GEOCON Transformation");
    return false;
  }
  // The script feeds this file to the program as its standard input, so the order of the lines is
  // the order of the answers and must not change.
  return TOOL_WRITE_WorkFile(frame, "geocon.con",
                             {"geocon.inp", kOutFile, kQualFile, "clip.out", "note.out",
                              regionAnswer, directionAnswer, ""});
}

bool GEOCON_WRITE_BatFile(const ToolFrame& frame) {
  // The deletions come before the program line, so a batch in which GEOCON writes nothing leaves
  // no earlier output to be taken for its own. The program's screen output goes to junk.
  return TOOL_WRITE_WorkFile(
      frame, "geocon.bat",
      {TOOL_ScriptDeleteLine(kOutFile), TOOL_ScriptDeleteLine(kQualFile),
       TOOL_ScriptDeleteLine("clip.out"), TOOL_ScriptDeleteLine("note.out"),
       TOOL_ScriptDeleteLine("junk"), TOOL_ScriptProgramLine(frame, "<geocon.con >junk")});
}

// Builds the two input lines of one point, or nothing after a message. `ssn` is the point's place
// within its batch, from 0, and is what GEOCON_READ_OutFile uses to find the point again.
std::optional<std::pair<std::string, std::string>> GEOCON_FORMAT_Records(const SurveyPoint& point,
                                                                         int ssn) {
  if (IsNoValue(point.Latitude) || IsNoValue(point.Longitude) || IsNoValue(point.EllipsoidHeight)) {
    ShowError(
        "Point does not contain Latitude, Longitude, and Ellipsoid Height.  Can not perform "
        "GEOCON Transformation.");
    return std::nullopt;
  }
  // A latitude south of the equator would put a sign into the digit columns.
  const std::string latitude =
      PackedDigits(Angles_CONVERT_Direction(point.Latitude, point.LatitudeDirection, "N"), 11);
  const std::string longitude =
      PackedDigits(Angles_CONVERT_Direction(point.Longitude, point.LongitudeDirection, "W"), 12);
  // A sign or an extra digit would move all columns behind it, so the point is refused here rather
  // than sent misaligned.
  if (latitude.size() != 11 || !AllDigits(latitude) || longitude.size() != 12 ||
      !AllDigits(longitude)) {
    ShowError("Point '" + point.Name +
              "' lies outside every GEOCON region.  Can not perform GEOCON Transformation.");
    return std::nullopt;
  }
  const double meters =
      Distances_CONVERT_Units(point.EllipsoidHeight, point.VerticalUnits, kUnitCodeMeters);
  // Eight columns hold the millimeters, a sign included.
  const double rounded = platform::RoundHalfAway(meters, 3);
  // The rounded height is tested because the rounded one is written: 9999.9996 would become
  // 10000.000 and is refused, while 9999.9994 becomes 9999.999 and passes.
  if (IsNoValue(meters) || rounded > 9999.999) {
    ShowError("Ellipsoid Heights greater than 9999.999 meters can not be converted using GEOCON.");
    return std::nullopt;
  }
  if (rounded < -9999.999) {
    ShowError("Ellipsoid Heights less than -9999.999 meters can not be converted using GEOCON.");
    return std::nullopt;
  }
  std::string millimeters;
  // Dropping the point after three decimals turns meters into whole millimeters: 123.456 becomes
  // "123456".
  for (char c : platform::FormatFixed(meters, 3, false)) {
    if (c != '.') millimeters += c;
  }
  char ssnText[8];
  std::snprintf(ssnText, sizeof ssnText, "%04d", ssn);
  std::string name = RecordName(point.Name.str());
  // Padded to the full 30 columns so that the latitude starts in column 45 however short the name
  // is.
  name.resize(kNameWidth, ' ');
  std::string record80 = "      *80*";
  record80 += ssnText;
  record80 += name;
  // Latitude fills columns 45 to 55 with its letter in 56, longitude 57 to 68 with its letter in
  // 69. The letters are fixed because both angles were converted to north and west above.
  record80 += latitude + "N" + longitude + "W";
  std::string record86 = "      *86*";
  record86 += ssnText;
  record86 += std::string(kNameWidth, ' ');
  // Right-aligned in eight columns. The range tests above keep the text to eight characters at
  // most, as in "-9999999"; a longer one would make the unsigned subtraction wrap.
  record86 += std::string(8 - millimeters.size(), ' ') + millimeters;
  return std::make_pair(record80, record86);
}

// Writes the points of one batch, counted from 0, two lines each. A single point that cannot be
// formatted refuses the batch before the file is written.
bool GEOCON_WRITE_InpFile(const ToolFrame& frame, int batch,
                          const std::vector<SurveyPoint>& points) {
  std::vector<std::string> lines;
  const std::size_t first = static_cast<std::size_t>(batch) * kGeoconBatchSize;
  const std::size_t end = std::min(points.size(), first + kGeoconBatchSize);
  for (std::size_t i = first; i < end; ++i) {
    const auto records = GEOCON_FORMAT_Records(points[i], static_cast<int>(i - first));
    if (!records) return false;
    lines.push_back(records->first);
    lines.push_back(records->second);
  }
  return TOOL_WRITE_WorkFile(frame, "geocon.inp", lines);
}

// Reads one batch back into `points`, which may be partly changed on False, so the caller passes a
// copy. `batch` must not start beyond the end of the points, or end - first would wrap.
bool GEOCON_READ_OutFile(const ToolFrame& frame, int batch, std::vector<SurveyPoint>& points) {
  const std::string outPath = TOOL_GET_FilePath(frame, kOutFile);
  const std::string qualPath = TOOL_GET_FilePath(frame, kQualFile);
  const std::optional<std::vector<std::string>> out = platform::ReadTextLines(outPath);
  const std::optional<std::vector<std::string>> qual = platform::ReadTextLines(qualPath);
  if (!out || !qual) {
    ShowError("An error occurred executing GEOCON.", "GEOCON Execution Error");
    return false;
  }
  const std::size_t first = static_cast<std::size_t>(batch) * kGeoconBatchSize;
  const std::size_t end = std::min(points.size(), first + kGeoconBatchSize);
  std::vector<bool> returned(end - first, false);
  std::size_t count = 0;
  RecordReader outRecords(*out);
  RecordReader qualRecords(*qual);
  while (!outRecords.AtEnd()) {
    const std::optional<Record> r80 = outRecords.Next("*80*");
    if (!r80) return false;
    const std::optional<Record> r86 = outRecords.Next("*86*");
    if (!r86) return false;
    // The *94* records of qual.out are paired with the *80* ones by order, and the ssn comparison
    // below confirms the pairing.
    const std::optional<Record> r94 = qualRecords.Next("*94*");
    if (!r94) return false;
    if (r86->ssn != r80->ssn || r94->ssn != r80->ssn) {
      ShowError("GEOCON SSN record mismatch.");
      return false;
    }
    // The record must name a point of this batch that has not come back yet.
    const std::size_t ssn = AllDigits(r80->ssn) ? std::stoul(r80->ssn) : end;
    // The order matters: the range test comes before returned[ssn] and points[first + ssn], which
    // would otherwise be read out of bounds. A record that comes back twice is refused, since its
    // estimates would be added twice.
    if (r80->ssn.size() != 4 || first + ssn >= end || returned[ssn] ||
        TOOL_GET_Columns(r80->line, 15, 44) != RecordName(points[first + ssn].Name.str())) {
      ShowError("GEOCON record does not match point id.");
      return false;
    }
    SurveyPoint& point = points[first + ssn];

    const std::string latitudeLetter = TOOL_GET_Columns(r80->line, 56, 56);
    if (latitudeLetter != "N" && latitudeLetter != "S") {
      ShowError("Unknown Latitude direction.");
      return false;
    }
    const std::string longitudeLetter = TOOL_GET_Columns(r80->line, 69, 69);
    if (longitudeLetter != "W" && longitudeLetter != "E") {
      ShowError("Unknown Longitude direction.");
      return false;
    }
    const std::optional<double> latitude = PackedAngle(r80->line, 45, 55);
    if (!latitude) return false;
    const std::optional<double> longitude = PackedAngle(r80->line, 57, 68);
    if (!longitude) return false;
    const std::optional<double> millimeters = Number(r86->line, 46, 52);
    if (!millimeters) return false;
    const std::optional<double> north = Number(r94->line, 31, 40);
    // Each number is read only if the one before it was good, so a bad record brings one message,
    // and testing the last covers all three.
    const std::optional<double> east = north ? Number(r94->line, 51, 60) : std::nullopt;
    const std::optional<double> height = east ? Number(r94->line, 61, 70) : std::nullopt;
    if (!height) return false;
    const std::optional<double> ellipsoidHeight =
        TOOL_CONVERT_Height(frame, *millimeters / 1000, point, "the ellipsoid height");
    if (!ellipsoidHeight) return false;

    // Nothing in the point is changed until all fields of its records have been read. The
    // directions are replaced together with the angles, so a longitude sent from an east value
    // ends up with the letter GEOCON returned.
    point.Latitude = *latitude;
    point.LatitudeDirection = latitudeLetter;
    point.Longitude = *longitude;
    point.LongitudeDirection = longitudeLetter;
    point.EllipsoidHeight = *ellipsoidHeight;
    // Estimates are lengths: a point held in an angle format (geographic input)
    // keeps its north and east ones in its vertical units, a length unit as the
    // height just read has shown.
    const std::string& planeUnits =
        Distances_IS_Unit(point.HorizontalUnits) ? point.HorizontalUnits : point.VerticalUnits;
    // The estimates arrive in hundredths of a meter: 1.5 in the record is 0.015 m.
    AddEstimate(point.NorthingError, *north / 100, planeUnits);
    AddEstimate(point.EastingError, *east / 100, planeUnits);
    AddEstimate(point.HeightError, *height / 100, point.VerticalUnits);
    returned[ssn] = true;
    ++count;
  }
  // Duplicates were refused above, so an equal count means that each point of the batch has come
  // back once.
  if (count != end - first) {
    ShowError("GEOCON returned " + std::to_string(count) + " of the " +
              std::to_string(end - first) +
              " points of the batch.  Can not perform GEOCON Transformation.");
    return false;
  }
  TOOL_DELETE_Files(frame, {kOutFile, kQualFile});
  return true;
}

bool GEOCON_RUN_Transformation(const std::string& method) {
  // "GEOCON11" also begins with "GEOCON", so it is tested first; the result picks the folder and
  // program. The rest of the name is checked later by GEOCON_WRITE_ConFile.
  const bool eleven = method.rfind("GEOCON11", 0) == 0;
  if (!eleven && method.rfind("GEOCON", 0) != 0) {
    ShowError("'" + method + "' is not a GEOCON Translation.  Can not perform translation.",
              "Unknown GEOCON Translation");
    return false;
  }
  const std::optional<ToolFrame> frame =
      eleven ? TOOL_OPEN_Frame("NGS/GEOCON11", "geocon11.exe", "GEOCON 11 Error",
                               "Can not convert to/from NAD 83 (2011).  The required file(s) can "
                               "not be found.")
             : TOOL_OPEN_Frame("NGS/GEOCON", "geocon.exe", "GEOCON Error",
                               "Can not convert to/from NAD 83(2007).  The required file(s) can "
                               "not be found.");
  if (!frame) return false;
  std::vector<SurveyPoint> points = ConversionSettings.ConversionPoints;
  if (points.size() > static_cast<std::size_t>(kGeoconMaximumPoints)) {
    ShowError("GEOCON can transform at most " + std::to_string(kGeoconMaximumPoints) +
              " points in one run; there are " + std::to_string(points.size()) + ".");
    return false;
  }
  if (!TOOL_CHECK_Directions(*frame, points)) return false;
  TOOL_DELETE_Files(*frame, {"junk", kOutFile});
  // Worked on a copy: the points change only when the last batch has been read.
  bool done = GEOCON_WRITE_ConFile(*frame, method) && GEOCON_WRITE_BatFile(*frame);
  // Rounds up, so a full batch needs one run and one point more needs two. An empty list is
  // handled apart because size() - 1 would wrap; it still makes one run, with an empty input file.
  const int batches =
      points.empty() ? 1 : static_cast<int>((points.size() - 1) / kGeoconBatchSize) + 1;
  // Stops at the first failure. Each batch is read before the next is written because they share
  // their file names.
  for (int batch = 0; done && batch < batches; ++batch) {
    done = GEOCON_WRITE_InpFile(*frame, batch, points) && TOOL_RUN_Program(*frame, "geocon.bat") &&
           GEOCON_READ_OutFile(*frame, batch, points);
  }
  // Runs after success and failure alike, which also removes the output files that
  // GEOCON_READ_OutFile leaves when it fails.
  TOOL_DELETE_Files(*frame, {"geocon.bat", "geocon.con", "geocon.inp", kOutFile, kQualFile,
                             "clip.out", "note.out", "junk"});
  if (done) ConversionSettings.ConversionPoints = std::move(points);
  return done;
}

}  // namespace marquill
