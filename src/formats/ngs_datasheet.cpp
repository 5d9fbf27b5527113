// Reader of NGS data sheets.  One frame walks the file for both layouts: a
// retrieval-date line starts a station, the keyword lines before its PID line
// name it, and the layout's own rules read its position, heights and accuracy.

#include "formats/ngs_datasheet.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "formats/format_text.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "model/survey_records.h"
#include "model/translation_buffer.h"
#include "platform/memory.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/text_case.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

using formats::AppendLine;
using formats::ColumnChar;
using formats::Columns;
using formats::FromColumn;
using formats::TrimSpaces;
using platform::Buttons;
using platform::Icon;

// The text is matched whole from column 1, inner blanks included. A line spaced or worded
// differently starts no station and gives the layout finder no date.
constexpr std::string_view kRetrievalDatePrefix =
    "1        National Geodetic Survey,   Retrieval Date =";
constexpr std::string_view kAccuracyHeadingPre2012 =
    "------- Accuracy Estimates (at 95% Confidence Level in cm) --------";
constexpr std::string_view kAccuracyHeading2012 =
    "FGDC Geospatial Positioning Accuracy Standards (95% confidence, cm)";
// Both lengths are tied to fixed columns used below. The prefix ends in column 53, so the date is
// parsed from column 54. The headings are compared with columns 10 to 76, which hold exactly 67
// characters. A heading edited to another length could never match, so the build stops instead.
static_assert(kRetrievalDatePrefix.size() == 53);
static_assert(kAccuracyHeadingPre2012.size() == 67 && kAccuracyHeading2012.size() == 67);

// The sheets give accuracy at 95 % confidence in centimetres; 195.99 turns them
// into one-sigma metres (1.9599 sigma, 100 cm).
constexpr double kAccuracyDivisor = 195.99;
// The error estimate of a CORS station until an accuracy block says otherwise.
constexpr float kCorsError = 0.0001f;

// The layout finder and the reader share this test, so the line that decides the layout is also
// the line that starts the first station.
bool IsRetrievalDateLine(std::string_view line) {
  return line.starts_with(kRetrievalDatePrefix);
}

void ReportMissing(const std::string& path) {
  platform::MsgBox("The file '" + path + "' does not exist.", Buttons::OK, Icon::Exclamation,
                   "File Does Not Exist");
}

// The result is always false, so a caller can report and give up in one return statement.
bool ReportDatasheetError() {
  platform::MsgBox(
      "Can not determine datasheet retrieval date or version.  Can not read datasheet.",
      Buttons::OK, Icon::Exclamation, "Datasheet Error");
  return false;
}

// ---------------------------------------------------------------------------
// Retrieval date: a month name (whole or its first three letters, any case), the
// day, a comma and the year, from column 54 on.

using Date = std::tuple<int, int, int>;  // year, month, day

// One cursor, `at`, moves through the text from part to part, and a missing or malformed part
// gives no date. "SEPTEMBER 30, 2011" gives {2011, 9, 30}. What follows the year is ignored unless
// it begins with another digit.
std::optional<Date> ParseRetrievalDate(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kMonths{
      "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  // Reads at most `most` digits and leaves the cursor behind them; no digit at all gives nothing.
  // The limit also keeps the value small enough for an int.
  const auto digits = [&](std::size_t most) -> std::optional<int> {
    const std::size_t start = at;
    int value = 0;
    while (at < text.size() && at - start < most && text[at] >= '0' && text[at] <= '9') {
      value = value * 10 + (text[at++] - '0');
    }
    if (at == start) return std::nullopt;
    return value;
  };

  skipBlanks();
  const std::size_t wordStart = at;
  while (at < text.size() &&
         ((text[at] >= 'A' && text[at] <= 'Z') || (text[at] >= 'a' && text[at] <= 'z'))) {
    ++at;
  }
  const std::string word = platform::ToUpper1252(text.substr(wordStart, at - wordStart));
  int month = 0;
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    // Only the whole name or exactly three letters match: "Sep" is month 9, "Sept" is none. No two
    // months share their first three letters, so at most one entry can match.
    if (word == kMonths[m] || (word.size() == 3 && kMonths[m].starts_with(word))) {
      month = static_cast<int>(m) + 1;
    }
  }
  if (month == 0) return std::nullopt;
  skipBlanks();
  const std::optional<int> day = digits(2);
  skipBlanks();
  // The comma test also catches a day that is too long: "123," is read as 12, and the 3 left
  // standing where the comma belongs refuses the date.
  if (!day || at >= text.size() || text[at] != ',') return std::nullopt;
  ++at;
  skipBlanks();
  const std::size_t yearStart = at;
  const std::optional<int> year = digits(4);
  // A two-digit year such as "12" is refused rather than taken for the year 12, which would sort
  // before the first 2012 sheet and choose the older layout.
  if (!year || at - yearStart != 4) return std::nullopt;
  if (at < text.size() && text[at] >= '0' && text[at] <= '9') return std::nullopt;

  static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  // The table holds 29 for February, and only a common year cuts it to 28. So February 29 passes
  // for 2012 and is refused for 2011.
  const int last = month == 2 && !leap ? 28 : kDays[static_cast<std::size_t>(month - 1)];
  if (*day < 1 || *day > last) return std::nullopt;
  return Date{*year, month, *day};
}

// The first sheet layout with the web page's 2012 lines.
constexpr Date kFirst2012Sheet{2012, 5, 1};

// ---------------------------------------------------------------------------
// The frame of both layouts

class SheetReader {
 public:
  // The path is kept by reference, so the caller's string must outlive the reader. The DMS format
  // set here is also the one ReadPosition parses every angle with.
  SheetReader(const std::string& path, bool layout2012) : path_(path), layout2012_(layout2012) {
    CoordinateReference& reference = header_.Reference;
    reference.CoordinateSystem = kGeographicCoordinateSystem;
    reference.HorizontalUnits = kAngleFormatDMS;
    reference.VerticalUnits = kUnitMeters;
    StartStation();
  }

  // Everything is gathered in members first. InputHeader and InputPoints are assigned only after
  // the last line has been read, so each earlier return leaves them as they were.
  bool Read() {
    if (!platform::FileExists(path_)) {
      ReportMissing(path_);
      return false;
    }
    const std::optional<std::string> bytes = platform::ReadTextBytes(path_);
    if (!bytes) return ReportDatasheetError();
    platform::LineCursor lines(*bytes, platform::LineMarks::Skipped);
    // The cursor is shared with NextLine, so a rule can take the lines that follow its own. It is
    // a local of this call, and the pointer must not be used after Read returns.
    lines_ = &lines;
    std::string_view line;
    while (lines.Next(line)) {
      if (!ReadLine(std::string(line))) return false;
    }
    // A file without a station has no point to give.
    if (station_ < 0) return ReportDatasheetError();
    // A station is stored when the next retrieval-date line comes. The last one has no such line
    // after it and is stored here.
    points_.Add(std::move(point_));
    InputHeader = std::move(header_);
    InputPoints = points_.Take();
    return true;
  }

 private:
  // Must run before a station's first line is read, and again after point_ was moved into the
  // list, since its contents can't be relied on then.
  void StartStation() {
    CoordConvert_INIT_Point(point_);
    point_.IsGeographic = true;
    point_.HorizontalUnits = kUnitMeters;
    point_.VerticalUnits = kUnitMeters;
  }

  // The next line of the file, read at once by a rule; past the end of the file
  // an empty one.
  std::string NextLine() {
    std::string_view line;
    return lines_->Next(line) ? std::string(line) : std::string();
  }

  bool ReadLine(const std::string& line) {
    if (IsRetrievalDateLine(line)) {
      // At the first retrieval-date line station_ is still -1 and there is no finished station to
      // store.
      if (station_ >= 0) points_.Add(std::move(point_));
      StartStation();
      ++station_;
      AppendLine(point_.ExtraLines, "CM:" + std::string(FromColumn(line, 38)));
      keywords_ = true;
    }
    // The retrieval-date line itself passes through this test and the layout rules too. It matches
    // none of them: column 22 falls inside "Geodetic" and column 8 is blank.
    if (keywords_ && ColumnChar(line, 22) == '-') ReadKeyword(line);
    return layout2012_ ? Rules2012(line) : RulesPre2012(line);
  }

  void ReadKeyword(std::string_view line) {
    const std::string_view keyword = TrimSpaces(Columns(line, 10, 21));
    const std::string value(TrimSpaces(FromColumn(line, 25)));
    if (keyword == "DESIGNATION") {
      AppendLine(point_.DescriptionLines, "NM:" + value);
    } else if (keyword == "CORS_ID") {
      AppendLine(point_.DescriptionLines, "PD:CORS_ID = " + value);
      point_.NorthingError = point_.EastingError = point_.HeightError = kCorsError;
    } else if (keyword == "PID") {
      point_.Name = value;
      // The keyword lines end here. Without this, a later short datum line, which also has its "-"
      // in column 22, would be read as a keyword as well and leave a stray "CM:" line.
      keywords_ = false;
    } else {
      AppendLine(point_.ExtraLines, "CM:" + std::string(TrimSpaces(FromColumn(line, 23))));
    }
  }

  // ----- pre-2012 layout

  bool RulesPre2012(std::string line) {
    // The "*" in column 8 marks a datum line, and the column of the "-" tells how wide its datum
    // field is: columns 10 to 21 before a dash in 22, columns 10 to 25 before one in 26.
    if (ColumnChar(line, 8) == '*') {
      if (ColumnChar(line, 22) == '-') {
        if (!ShortDatumForm(line)) return false;
      } else if (ColumnChar(line, 26) == '-') {
        if (!LongDatumForm(line)) return false;
      }
    }
    if (Columns(line, 10, 21) == "ELLIP HEIGHT") {
      ReadNumber(Columns(line, 24, 38), point_.EllipsoidHeight);
      EllipsoidSource(FromColumn(line, 69));
    }
    if (Columns(line, 10, 76) == kAccuracyHeadingPre2012) {
      // This takes three more lines from the cursor. They never reach ReadLine, so no other rule
      // sees them.
      const std::string values = ThirdLine();
      ReadError(Columns(values, 57, 62), point_.NorthingError);
      ReadError(Columns(values, 64, 69), point_.EastingError);
      ReadError(Columns(values, 71, 76), point_.HeightError);
      LocalEstimates(values);
    }
    return true;
  }

  // "NAD 83(1992)-" and the position; the height line follows and takes the
  // place of the position line for the later rules.
  bool ShortDatumForm(std::string& line) {
    const std::string datum(TrimSpaces(Columns(line, 10, 21)));
    // The first station sets the file's datum, so the comparison below can ask only from the
    // second station on.
    if (station_ == 0) header_.Reference.HorizontalDatum = datum;
    if (datum != header_.Reference.HorizontalDatum && !horizontalAccepted_) {
      if (!AcceptConflict(true)) return false;
    }
    ReadPosition(line, 24, 38, 40, 45, 60, 62);
    AppendLine(point_.ExtraLines, "AH:" + std::string(TrimSpaces(FromColumn(line, 69))));
    AppendLine(point_.ExtraLines, "HD:" + datum);

    // The height line has to follow the position line directly, because whatever line comes next
    // is read as the height.
    line = NextLine();
    const std::string vertical(TrimSpaces(Columns(line, 10, 21)));
    if (header_.Reference.VerticalDatum.empty()) {
      header_.Reference.VerticalDatum = vertical;
    } else if (vertical != header_.Reference.VerticalDatum && !verticalAccepted_) {
      if (!AcceptConflict(false)) return false;
    }
    // The vertical datum is settled before this call. Once it is not empty, OrthometricHeight
    // takes a height of any named source, not just an adjusted one.
    OrthometricHeight(Columns(line, 24, 38), TrimSpaces(FromColumn(line, 69)));
    AppendLine(point_.ExtraLines, "VD:" + vertical);
    return true;
  }

  // "NAD 83(1986) HARN-": the datum runs to column 25.
  bool LongDatumForm(std::string& line) {
    const std::string datum(TrimSpaces(Columns(line, 10, 25)));
    if (station_ == 0) header_.Reference.HorizontalDatum = datum;
    if (datum != header_.Reference.HorizontalDatum) {
      // The station keeps the datum it was really given, also the one that asked.
      if (!horizontalAccepted_ && !AcceptConflict(true)) return false;
      AppendLine(point_.ExtraLines, "CM:HORIZONTAL DATUM = " + datum);
    }
    ReadPosition(line, 28, 42, 44, 46, 61, 63);
    AppendLine(point_.ExtraLines, "AH:" + std::string(TrimSpaces(FromColumn(line, 69))));

    line = NextLine();
    const std::string_view source = TrimSpaces(FromColumn(line, 69));
    // Unlike the short form, only an adjusted height names the file's vertical datum here. While
    // none is named, a height from another source is passed over and the elevation stays as it
    // was.
    if (source == "ADJUSTED" && header_.Reference.VerticalDatum.empty()) {
      header_.Reference.VerticalDatum = TrimSpaces(Columns(line, 10, 21));
    }
    OrthometricHeight(Columns(line, 24, 38), source);
    return true;
  }

  // ----- 2012 layout

  bool Rules2012(std::string line) {
    if (ColumnChar(line, 8) == '*') {
      // The tags have to go before column 31 is tested, since they push the "-" and all the values
      // behind it to the right.
      if (line.find("ORTHO HEIGHT", 9) != std::string::npos) RemoveMarkup(line);
      if (ColumnChar(line, 31) == '-' && !StationLine2012(line)) return false;
    }
    if (Columns(line, 10, 76) == kAccuracyHeading2012) {
      const std::string values = ThirdLine();
      ReadError(Columns(values, 52, 58), point_.NorthingError);
      point_.EastingError = point_.NorthingError;  // one horizontal estimate
      ReadError(Columns(values, 60, 66), point_.HeightError);
      LocalEstimates(values);
    }
    return true;
  }

  // Web pages wrap the words in anchors; the line is read as the plain one once
  // the tags are gone.  A "<" without a ">" after it ends the removal.
  static void RemoveMarkup(std::string& line) {
    for (;;) {
      const std::size_t open = line.find('<', 9);
      if (open == std::string::npos) break;
      const std::size_t close = line.find('>', open + 1);
      if (close == std::string::npos) break;
      line.erase(open, close - open + 1);
    }
    // Each "  ORTHO" loses one blank, which moves the rest of the line one column left, to where
    // the fixed columns expect it. The search resumes behind the word, so a wider gap also loses
    // just one blank.
    for (std::size_t at = line.find("  ORTHO"); at != std::string::npos;
         at = line.find("  ORTHO", at + 6)) {
      line.erase(at, 1);
    }
  }

  bool StationLine2012(const std::string& line) {
    const std::string_view field = Columns(line, 10, 30);
    // The column where a keyword stands, sought from column 10.
    const auto columnOf = [&line](std::string_view keyword) { return line.find(keyword, 9) + 1; };
    if (field.find("POSITION") != std::string_view::npos) {
      const std::string datum(TrimSpaces(Columns(line, 10, columnOf("POSITION") - 1)));
      if (station_ == 0) header_.Reference.HorizontalDatum = datum;
      if (datum != header_.Reference.HorizontalDatum && !horizontalAccepted_) {
        if (!AcceptConflict(true)) return false;
      }
      ReadPosition(line, 32, 46, 48, 50, 65, 67);
      AppendLine(point_.ExtraLines, "AH:" + std::string(TrimSpaces(FromColumn(line, 72))));
      AppendLine(point_.ExtraLines, "HD:" + datum);
    } else if (field.find("ELLIP HT") != std::string_view::npos) {
      ReadNumber(Columns(line, 32, 42), point_.EllipsoidHeight);
      EllipsoidSource(FromColumn(line, 72));
    } else if (field.find("EPOCH") != std::string_view::npos) {
      AppendLine(point_.ExtraLines, "CM:EPOCH = " + std::string(TrimSpaces(Columns(line, 32, 42))));
    } else if (field.find("ORTHO HEIGHT") != std::string_view::npos) {
      const std::string vertical(TrimSpaces(Columns(line, 10, columnOf("ORTHO HEIGHT") - 1)));
      if (header_.Reference.VerticalDatum.empty()) {
        header_.Reference.VerticalDatum = vertical;
      } else if (vertical != header_.Reference.VerticalDatum && !verticalAccepted_) {
        if (!AcceptConflict(false)) return false;
      }
      OrthometricHeight(Columns(line, 32, 43), TrimSpaces(FromColumn(line, 72)));
      AppendLine(point_.ExtraLines, "VD:" + vertical);
    }
    return true;
  }

  // ----- pieces both layouts use

  void ReadPosition(std::string_view line, std::size_t latitudeFirst, std::size_t latitudeLast,
                    std::size_t latitudeDirection, std::size_t longitudeFirst,
                    std::size_t longitudeLast, std::size_t longitudeDirection) {
    const std::string& format = header_.Reference.HorizontalUnits;
    point_.Latitude =
        Angles_PARSE_ByFormat(TrimSpaces(Columns(line, latitudeFirst, latitudeLast)), format);
    point_.LatitudeDirection = TrimSpaces(Columns(line, latitudeDirection, latitudeDirection));
    point_.Longitude =
        Angles_PARSE_ByFormat(TrimSpaces(Columns(line, longitudeFirst, longitudeLast)), format);
    point_.LongitudeDirection = TrimSpaces(Columns(line, longitudeDirection, longitudeDirection));
  }

  // An adjusted height, or one of any source once the file has a vertical datum.
  void OrthometricHeight(std::string_view value, std::string_view source) {
    // With no vertical datum yet, "ADJUSTED" passes and any other source does not; a blank source
    // never passes.
    if (source == "ADJUSTED" || (!source.empty() && !header_.Reference.VerticalDatum.empty())) {
      ReadNumber(value, point_.Elevation);
      AppendLine(point_.ExtraLines, "AV:" + std::string(source));
    }
  }

  void EllipsoidSource(std::string_view text) {
    const std::string_view source = TrimSpaces(text);
    if (source != "ADJUSTED") {
      AppendLine(point_.ExtraLines, "CM:ELLIPSOID HEIGHT SOURCE = " + std::string(source));
    }
  }

  // The accuracy values stand on the third line after the heading.
  std::string ThirdLine() {
    NextLine();
    NextLine();
    return NextLine();
  }

  void LocalEstimates(std::string_view values) {
    if (TrimSpaces(Columns(values, 10, 16)) == "LOCAL") {
      AppendLine(point_.ExtraLines, "CM:LOCAL ERROR ESTIMATES");
    }
  }

  // A text that is no number leaves the field as it was.
  static void ReadNumber(std::string_view text, double& field) {
    if (const std::optional<double> value = platform::ParseNumber(text)) field = *value;
  }

  static void ReadError(std::string_view text, float& field) {
    if (const std::optional<double> value = platform::ParseNumber(text)) {
      // A printed 1.96 cm becomes 1.96 / 195.99, about 0.01 m.
      field = static_cast<float>(*value / kAccuracyDivisor);
    }
  }

  // The user answers a datum that differs from the file's: OK keeps the file's
  // datum and asks no more about this kind, Cancel stops the read.
  bool AcceptConflict(bool horizontal) {
    const std::string kind = horizontal ? "Horizontal" : "Vertical";
    const std::string lower = horizontal ? "horizontal" : "vertical";
    const platform::Answer answer = platform::MsgBox(
        "A " + kind + " Datum conflict exists in the file.  Point '" + point_.Name +
            "' does not match the " + kind +
            " Datum of previous points in the file.  Click 'OK' to import using the previous "
            "points " +
            lower + " datum or click 'Cancel' to stop the import.",
        Buttons::OKCancel, Icon::None, kind + " Datum Conflict");
    // The false passes up through the layout rule and ReadLine to Read, which ends before anything
    // is handed over.
    if (answer != platform::Answer::OK) return false;
    (horizontal ? horizontalAccepted_ : verticalAccepted_) = true;
    return true;
  }

  const std::string& path_;
  const bool layout2012_;
  platform::LineCursor* lines_ = nullptr;
  FileHeader header_;
  // The station being read; it joins points_ only when it is complete.
  SurveyPoint point_;
  platform::ListFilledAhead<SurveyPoint> points_;
  // -1 until the first retrieval-date line, then the index of the current station; 0 is the one
  // whose horizontal datum becomes the file's.
  long long station_ = -1;
  bool keywords_ = false;
  // Each answer holds for the rest of the file, separately for the two kinds of datum.
  bool horizontalAccepted_ = false;
  bool verticalAccepted_ = false;
};

}  // namespace

// Reads only as far as the first retrieval date to choose the layout. The chosen parser then opens
// the file again and reads it from the top.
bool NGSFiles_READ_DataSheet(const std::string& path) {
  if (!platform::FileExists(path)) {
    ReportMissing(path);
    return false;
  }
  const std::optional<std::string> bytes = platform::ReadTextBytes(path);
  if (!bytes) return ReportDatasheetError();
  platform::LineCursor lines(*bytes, platform::LineMarks::Skipped);
  std::string_view line;
  while (lines.Next(line)) {
    if (IsRetrievalDateLine(line)) {
      // The date runs from column 54 through the year: "SEPTEMBER 30, 2011" is
      // longer than a fixed field would allow.
      const std::optional<Date> date = ParseRetrievalDate(FromColumn(line, 54));
      if (!date) return ReportDatasheetError();
      // Tuples compare by year, then month, then day: April 30, 2012 goes to the older layout, and
      // May 1, 2012 itself to the newer.
      return *date < kFirst2012Sheet ? NGSFiles_PARSE_SheetPre2012(path)
                                     : NGSFiles_PARSE_Sheet2012(path);
    }
    // A "*" line is station data. Meeting one before any retrieval date means the layout can't be
    // known, so the search ends here.
    if (ColumnChar(line, 8) == '*') return ReportDatasheetError();
  }
  return ReportDatasheetError();
}

// Called directly, this applies the older column rules whatever retrieval date the file carries;
// only NGSFiles_READ_DataSheet checks the date.
bool NGSFiles_PARSE_SheetPre2012(const std::string& path) {
  return platform::ReadRefusingWhatCannotBeHeld([&] { return SheetReader(path, false).Read(); });
}

bool NGSFiles_PARSE_Sheet2012(const std::string& path) {
  return platform::ReadRefusingWhatCannotBeHeld([&] { return SheetReader(path, true).Read(); });
}

}  // namespace marquill
