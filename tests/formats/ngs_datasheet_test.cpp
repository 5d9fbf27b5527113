/*
 * Tests the datasheet reader end to end: helper functions build fixed-column station text, the
 * fixture writes it to a temporary file, and the reader fills the shared InputHeader and
 * InputPoints. The first station's datums become the header's reference, and a later station that
 * differs raises a conflict prompt. Prompts are answered from a scripted queue, so answers must be
 * queued before the read and in the order the conflicts occur. Because the results live in global
 * state, the fixture resets the translation buffer before and after each test.
 */
#include "formats/ngs_datasheet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/angles.h"
#include "model/translation_buffer.h"
#include "platform/scripted_messages.h"
#include "support/test_support.h"

namespace marquill {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// A line with each text placed from its column (counted from 1).
std::string At(std::initializer_list<std::pair<std::size_t, std::string>> pieces) {
  // Columns must be at least 1, since column - 1 is unsigned and would wrap at 0. Pieces may come
  // in any order, and a later one overwrites what it overlaps.
  std::string line;
  for (const auto& [column, text] : pieces) {
    // Padding guarantees that the replace position is not past the end, which would throw. With a
    // PID in columns 2 to 7 the line holds 7 characters, so a star at column 8 needs no padding.
    if (line.size() < column - 1) line.resize(column - 1, ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

std::string DateLine(const std::string& date) {
  return "1        National Geodetic Survey,   Retrieval Date = " + date;
}

std::string Keyword(const std::string& pid, const std::string& keyword, const std::string& value) {
  // A 12-letter keyword such as STATE/COUNTY fills columns 10 to 21, so it just reaches the dash
  // at 22.
  return At({{2, pid}, {10, keyword}, {22, "-"}, {25, value}});
}

// The opening lines of a station: date, designation, county, PID, and a keyword
// after the PID that is not read.
std::vector<std::string> Station(const std::string& date, const std::string& pid) {
  // The order matters to callers: index 3, which is also end() - 3, is the county line, and tests
  // insert CORS_ID there so that it follows the first designation.
  return {DateLine(date),
          At({{2, pid}, {9, "****************"}}),
          Keyword(pid, "DESIGNATION", "MARK " + pid),
          Keyword(pid, "STATE/COUNTY", "TX/HARRIS"),
          Keyword(pid, "PID", pid),
          Keyword(pid, "DESIGNATION", "IGNORED")};
}

// Pre-2012 position and height lines, short datum form.
std::vector<std::string> ShortForm(const std::string& pid, const std::string& datum,
                                   const std::string& vertical, const std::string& source) {
  // This form has room for a datum of 12 characters: "NAD 83(1992)" fills columns 10 to 21 and the
  // dash follows at 22. An empty source still pads the height line with blanks to column 68.
  return {At({{2, pid},
              {8, "*"},
              {10, datum},
              {22, "-"},
              {24, " 29 46 12.34567"},
              {39, "(N)"},
              {45, "095 22 33.12345"},
              {61, "(W)"},
              {69, "ADJUSTED"}}),
          At({{2, pid},
              {8, "*"},
              {10, vertical},
              {22, "-"},
              {24, "       12.345"},
              {40, "(meters)"},
              {69, source}})};
}

// Expected angles are positive for west longitudes too, because the point keeps the hemisphere
// letter in a separate field.
double Radians(double degrees, double minutes, double seconds) {
  return (degrees + minutes / 60 + seconds / 3600) * kDegreesToRadians;
}

class NgsDatasheetTest : public testing::Test {
 protected:
  void SetUp() override { ResetTranslationBuffer(); }
  void TearDown() override { ResetTranslationBuffer(); }

  // Lines end in CR LF, and the same file name is used each time, so a second call in one test
  // replaces the earlier sheet. An empty list still creates a file, with no bytes in it.
  std::string Write(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    const std::string path = folder.File("SHEET.TXT");
    test::WriteBytes(path, bytes);
    return path;
  }

  // Clearing first keeps points from an earlier read in the same test from satisfying the
  // expectations.
  bool Read(const std::vector<std::string>& lines) {
    ClearInputSide();
    return NGSFiles_READ_DataSheet(Write(lines));
  }

  test::TempFolder folder;
  platform::ScriptedMessages messages;
  // Declared after messages because it holds a reference to it: members are built in order and
  // destroyed in reverse, so the scope ends while messages still exists.
  platform::ScopedMessages useMessages{messages};
};

// Three stations with different datums go through one read. The first sets the reference, the
// second conflicts in both datums, and the third conflicts again after both questions have been
// answered.
TEST_F(NgsDatasheetTest, Pre2012ShortFormStationsAndTheirConflicts) {
  std::vector<std::string> lines = Station("APRIL 30, 2012", "AA1001");
  for (const auto& l : ShortForm("AA1001", "NAD 83(1992)", "NAVD 88", "ADJUSTED"))
    lines.push_back(l);
  lines.push_back(At({{2, "AA1001"},
                      {10, "ELLIP HEIGHT"},
                      {22, "-"},
                      {24, "    -15.12"},
                      {40, "(meters)"},
                      {69, "GPS OBS"}}));
  lines.push_back(
      At({{2, "AA1001"},
          {10, "------- Accuracy Estimates (at 95% Confidence Level in cm) --------"}}));
  lines.push_back(At({{2, "AA1001"}, {10, "Type"}}));
  lines.push_back(At({{2, "AA1001"}, {10, "-----"}}));
  // The three numbers are the north, east and height errors in centimetres at 95% confidence. For
  // example, 1.96 / 195.99 gives about 0.0100 metres.
  lines.push_back(
      At({{2, "AA1001"}, {10, "LOCAL"}, {57, "  1.96"}, {64, "  3.92"}, {71, "  5.88"}}));
  // A lower-case, abbreviated month must be accepted, and the date text is expected back unchanged
  // in the station's comment line.
  for (const auto& l : Station("apr 2, 2010", "AA1002")) lines.push_back(l);
  for (const auto& l : ShortForm("AA1002", "NAD 83(1986)", "NGVD 29", "")) lines.push_back(l);
  for (const auto& l : Station("APRIL 1, 2010", "AA1003")) lines.push_back(l);
  for (const auto& l : ShortForm("AA1003", "NAD 27", "NGVD 29", "VERTCON")) lines.push_back(l);

  messages.QueueAnswer(Answer::OK);  // horizontal, AA1002
  messages.QueueAnswer(Answer::OK);  // vertical, AA1002
  ASSERT_TRUE(Read(lines));

  // One prompt of each kind: the horizontal one is not asked again for AA1003.
  ASSERT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(messages.Shown()[0].title, "Horizontal Datum Conflict");
  EXPECT_EQ(messages.Shown()[0].text,
            "A Horizontal Datum conflict exists in the file.  Point 'AA1002' does not match the "
            "Horizontal Datum of previous points in the file.  Click 'OK' to import using the "
            "previous points horizontal datum or click 'Cancel' to stop the import.");
  EXPECT_EQ(messages.Shown()[0].buttons, Buttons::OKCancel);
  EXPECT_EQ(messages.Shown()[0].icon, Icon::None);
  EXPECT_EQ(messages.Shown()[1].title, "Vertical Datum Conflict");

  // Accepting the conflicts leaves the header at the first station's datums. The differing ones
  // survive only in the HD and VD lines of the later points.
  EXPECT_EQ(InputHeader.Reference,
            (CoordinateReference{"GCS - Geographic Coordinates", "", "NAD 83(1992)",
                                 "DDD MM SS.ssss", "NAVD 88", "Meters"}));
  ASSERT_EQ(InputPoints.size(), 3u);
  const SurveyPoint& first = InputPoints[0];
  EXPECT_EQ(first.Name, "AA1001");
  EXPECT_EQ(first.DescriptionLines, "NM:MARK AA1001");
  EXPECT_TRUE(first.IsGeographic);
  EXPECT_EQ(first.HorizontalUnits, "Meters");
  EXPECT_NEAR(first.Latitude, Radians(29, 46, 12.34567), 1e-13);
  EXPECT_NEAR(first.Longitude, Radians(95, 22, 33.12345), 1e-13);
  EXPECT_EQ(first.LatitudeDirection, "N");
  EXPECT_EQ(first.LongitudeDirection, "W");
  EXPECT_EQ(first.Elevation, 12.345);
  EXPECT_EQ(first.EllipsoidHeight, -15.12);
  // 195.99, not 196: the sheets' own divisor.
  EXPECT_FLOAT_EQ(first.NorthingError, static_cast<float>(1.96 / 195.99));
  EXPECT_FLOAT_EQ(first.EastingError, static_cast<float>(3.92 / 195.99));
  EXPECT_FLOAT_EQ(first.HeightError, static_cast<float>(5.88 / 195.99));
  // Records are joined by CR LF with none after the last, and they follow the order of the sheet's
  // lines.
  EXPECT_EQ(first.ExtraLines,
            "CM:Retrieval Date = APRIL 30, 2012\r\nCM:TX/HARRIS\r\nAH:ADJUSTED\r\n"
            "HD:NAD 83(1992)\r\nAV:ADJUSTED\r\nVD:NAVD 88\r\n"
            "CM:ELLIPSOID HEIGHT SOURCE = GPS OBS\r\nCM:LOCAL ERROR ESTIMATES");
  // An empty height source leaves the height unset but keeps the datum line.
  EXPECT_EQ(InputPoints[1].Elevation, NoValue);
  EXPECT_EQ(InputPoints[1].ExtraLines,
            "CM:Retrieval Date = apr 2, 2010\r\nCM:TX/HARRIS\r\nAH:ADJUSTED\r\n"
            "HD:NAD 83(1986)\r\nVD:NGVD 29");
  EXPECT_EQ(InputPoints[2].Elevation, 12.345);
  // This station has no accuracy block, so its errors stay unset and do not inherit the first
  // station's numbers.
  EXPECT_EQ(InputPoints[2].NorthingError, NoValueSingle);

  // Cancel at the first conflict: nothing is read.
  messages.Clear();
  messages.QueueAnswer(Answer::Cancel);
  // One blank point is planted and the reader is called directly, since Read would clear it. If
  // the size is still 1 after the cancel, the station parsed before the conflict was not stored.
  InputPoints.assign(1, SurveyPoint{});
  EXPECT_FALSE(NGSFiles_READ_DataSheet(Write(lines)));
  EXPECT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(InputPoints.size(), 1u);
}

// A 16-character datum fills columns 10 to 25, which moves the dash to 26 and shifts the position
// fields right. The height line keeps the short columns.
TEST_F(NgsDatasheetTest, Pre2012LongFormRecordsEveryStationsOwnDatum) {
  const auto longForm = [](const std::string& pid, const std::string& datum) {
    return std::vector<std::string>{At({{2, pid},
                                        {8, "*"},
                                        {10, datum},
                                        {26, "-"},
                                        {28, " 29 46 12.34567"},
                                        {43, "(N)"},
                                        {46, "095 22 33.12345"},
                                        {62, "(W)"},
                                        {69, "ADJUSTED"}}),
                                    At({{2, pid},
                                        {8, "*"},
                                        {10, "NAVD 88"},
                                        {22, "-"},
                                        {24, "       12.345"},
                                        {69, "ADJUSTED"}})};
  };
  std::vector<std::string> lines;
  const char* datums[] = {"NAD 83(1993)HARN", "NAD 83(1986)", "NAD 83(1999)HARN"};
  for (int k = 0; k < 3; ++k) {
    const std::string pid = "BB100" + std::to_string(k);
    for (const auto& l : Station("SEPTEMBER 30, 2011", pid)) lines.push_back(l);
    for (const auto& l : longForm(pid, datums[k])) lines.push_back(l);
  }
  // One answer is enough: the second station asks, the third also differs but is not asked about,
  // and the vertical datums all agree.
  messages.QueueAnswer(Answer::OK);
  ASSERT_TRUE(Read(lines));
  EXPECT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(InputHeader.Reference.HorizontalDatum, "NAD 83(1993)HARN");
  EXPECT_EQ(InputHeader.Reference.VerticalDatum, "NAVD 88");
  ASSERT_EQ(InputPoints.size(), 3u);
  EXPECT_NEAR(InputPoints[0].Latitude, Radians(29, 46, 12.34567), 1e-13);
  // The first station supplies the header's datum, so it needs no record of its own.
  EXPECT_EQ(InputPoints[0].ExtraLines.find("HORIZONTAL DATUM"), std::string::npos);
  // The station that asked records its datum as the later ones do.
  EXPECT_NE(InputPoints[1].ExtraLines.find("CM:HORIZONTAL DATUM = NAD 83(1986)\r\nAH:ADJUSTED"),
            std::string::npos);
  EXPECT_NE(InputPoints[2].ExtraLines.find("CM:HORIZONTAL DATUM = NAD 83(1999)HARN"),
            std::string::npos);
  EXPECT_EQ(InputPoints[2].Elevation, 12.345);
}

TEST_F(NgsDatasheetTest, Layout2012WithWebMarkupAndCorsStations) {
  const std::string pid = "DE8117";
  std::string ortho = At({{2, pid},
                          {8, "*"},
                          {10, "NAVD 88 ORTHO HEIGHT"},
                          {31, "-"},
                          {32, "   1629.69"},
                          {44, "(meters)"},
                          {72, "ADJUSTED"}});
  // The line is laid out before the tags go in, so its columns are right only once the markup is
  // removed. The reader therefore has to strip tags before it cuts fields by column.
  ortho.insert(ortho.find("ORTHO"), "<a href=\"https://example/x?a=1\">");
  ortho.insert(ortho.find("HEIGHT") + 6, "</a>");
  std::vector<std::string> lines = Station("MAY 1, 2012", pid);
  // Goes between the designation and the county line, ahead of the PID that ends keyword reading.
  lines.insert(lines.begin() + 3, Keyword(pid, "CORS_ID", "ABCD"));
  for (const std::string& l : {
           At({{2, pid},
               {8, "*"},
               {10, "NAD 83(2011) POSITION"},
               {31, "-"},
               {32, " 40 00 56.55493"},
               {47, "(N)"},
               {50, "105 16 13.20345"},
               {66, "(W)"},
               {72, "ADJUSTED"}}),
           At({{2, pid},
               {8, "*"},
               {10, "NAD 83(2011) ELLIP HT"},
               {31, "-"},
               {32, "  1612.523"},
               {44, "(meters)"},
               {72, "(06/27/12)   GPS OBS"}}),
           At({{2, pid}, {8, "*"}, {10, "NAD 83(2011) EPOCH"}, {31, "-"}, {32, "  2010.00"}}),
           ortho,
           // A "<" without its ">" ends the removal of tags.
           At({{2, pid}, {8, "* NAVD 88 ORTHO HEIGHT <b"}}),
           At({{2, pid},
               {10, "FGDC Geospatial Positioning Accuracy Standards (95% confidence, cm)"}}),
           At({{2, pid}, {10, "Type"}}),
           At({{2, pid}, {10, "----"}}),
           At({{2, pid}, {10, "LOCAL"}, {52, "   1.96"}, {60, "   3.92"}}),
       }) {
    lines.push_back(l);
  }
  // A second CORS station without an accuracy block.
  for (const auto& l : Station("DEC 1, 2013", "DE8118")) lines.push_back(l);
  // Three lines from the end is this station's county line, so CORS_ID lands in the same place as
  // for the first station.
  lines.insert(lines.end() - 3, Keyword("DE8118", "CORS_ID", "EFGH"));

  ASSERT_TRUE(Read(lines));
  // The second station has no position or height line, so there is no datum to compare and no
  // prompt.
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(InputHeader.Reference.HorizontalDatum, "NAD 83(2011)");
  EXPECT_EQ(InputHeader.Reference.VerticalDatum, "NAVD 88");
  ASSERT_EQ(InputPoints.size(), 2u);
  const SurveyPoint& cors = InputPoints[0];
  EXPECT_EQ(cors.DescriptionLines, "NM:MARK DE8117\r\nPD:CORS_ID = ABCD");
  EXPECT_NEAR(cors.Latitude, Radians(40, 0, 56.55493), 1e-13);
  EXPECT_NEAR(cors.Longitude, Radians(105, 16, 13.20345), 1e-13);
  EXPECT_EQ(cors.EllipsoidHeight, 1612.523);
  // The later height line with the unclosed tag carries no number, and it must not disturb the
  // value already read.
  EXPECT_EQ(cors.Elevation, 1629.69);
  EXPECT_FLOAT_EQ(cors.NorthingError, static_cast<float>(1.96 / 195.99));
  // This layout gives one horizontal figure, 1.96, used for both north and east. The second
  // figure, 3.92, is the height error.
  EXPECT_EQ(cors.EastingError, cors.NorthingError);
  EXPECT_FLOAT_EQ(cors.HeightError, static_cast<float>(3.92 / 195.99));
  EXPECT_EQ(cors.ExtraLines,
            "CM:Retrieval Date = MAY 1, 2012\r\nCM:TX/HARRIS\r\nAH:ADJUSTED\r\n"
            "HD:NAD 83(2011)\r\nCM:ELLIPSOID HEIGHT SOURCE = (06/27/12)   GPS OBS\r\n"
            "CM:EPOCH = 2010.00\r\nAV:ADJUSTED\r\nVD:NAVD 88\r\nCM:LOCAL ERROR ESTIMATES");
  const SurveyPoint& plain = InputPoints[1];
  EXPECT_EQ(plain.DescriptionLines, "NM:MARK DE8118\r\nPD:CORS_ID = EFGH");
  // A CORS station without an accuracy block gets this small default, while an ordinary station's
  // errors stay unset.
  EXPECT_EQ(plain.NorthingError, 0.0001f);
  EXPECT_EQ(plain.EastingError, 0.0001f);
  EXPECT_EQ(plain.HeightError, 0.0001f);
}

TEST_F(NgsDatasheetTest, FilesWithoutAReadableDateAreRefused) {
  // The cases are a date that comes too late, no date, an empty file, a misspelt month, an
  // impossible day, a missing comma and a two-digit year.
  const std::vector<std::vector<std::string>> files{
      // A station line before any date.
      {At({{2, "AA1001"}, {8, "*"}, {10, "NAD 83(1992)"}, {22, "-"}}), DateLine("MAY 1, 2012")},
      {Keyword("AA1001", "PID", "AA1001")},
      {},
      {DateLine("SMARCH 3, 2011")},
      {DateLine("FEB 30, 2012")},
      {DateLine("MAY 1 2012")},
      {DateLine("MAY 1, 12")},
  };
  for (const auto& file : files) {
    // The check for an empty list is needed because front() on an empty vector is undefined.
    SCOPED_TRACE(file.empty() ? "" : file.front());
    messages.Clear();
    EXPECT_FALSE(Read(file));
    // Stops here on a mismatch, so the indexing below cannot run past the list.
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].title, "Datasheet Error");
    EXPECT_EQ(messages.Shown()[0].text,
              "Can not determine datasheet retrieval date or version.  Can not read datasheet.");
  }
  messages.Clear();
  // This path is never written, so a different message is expected. The line break in the name
  // must appear unchanged in the text.
  const std::string missing = folder.File("NO SUCH\nSHEET.TXT");
  EXPECT_FALSE(NGSFiles_READ_DataSheet(missing));
  EXPECT_EQ(messages.Shown().at(0).title, "File Does Not Exist");
  EXPECT_EQ(messages.Shown().at(0).text, "The file '" + missing + "' does not exist.");
}

}  // namespace
}  // namespace marquill
