#pragma once
// The three records every reader, writer and conversion stage works on: a survey
// point, a chain and a file header with its coordinate reference.

#include <string>
#include <string_view>

#include "model/point_text.h"
#include "model/unit_name.h"

namespace marquill {

// A missing number, in every numeric field and every angle and length operation.
// Exact in both widths, tested by exact equality, written as "-99999".
inline constexpr double NoValue = -99999.0;
inline constexpr float NoValueSingle = -99999.0f;

inline bool IsNoValue(double value) { return value == NoValue; }
inline bool IsNoValue(float value) { return value == NoValueSingle; }

struct SurveyPoint {
  PointText Name;                       // "PN:", at most 8 characters in tagged files
  PointText Geometry = "P";             // "GM:"
  PointText Class;                      // "CL:"
  PointText FeatureCode;                // "FE:"
  PointText GroupNumber;                // group number token of SRV files, written as "GR:"
  PointText DescriptionLines;           // whole "PD:" lines joined by CR LF
  double Northing = NoValue;            // "YC:"/"YY:", in HorizontalUnits
  double Easting = NoValue;             // "XC:"/"XX:"
  double Elevation = NoValue;           // "ZC:"/"ZZ:", in VerticalUnits
  float NorthingError = NoValueSingle;  // "SY:"
  float EastingError = NoValueSingle;   // "SX:"
  float HeightError = NoValueSingle;    // "SZ:"
  // The flags fill the room the three floats leave before the next double: a
  // large file holds hundreds of thousands of points.
  bool IsGeographic = false;         // geographic coordinates and no plane ones
  bool PendingOutput = true;         // still to be written on its own
  bool HorizontalControl = false;    // set by "YC:"/"XC:", cleared by "YY:"/"XX:"
  bool VerticalControl = false;      // set by "ZC:", cleared by "ZZ:"
  double Latitude = NoValue;         // radians, positive towards LatitudeDirection
  double Longitude = NoValue;        // radians, positive towards LongitudeDirection
  double EllipsoidHeight = NoValue;  // "HE:"
  double GeoidHeight = NoValue;      // "HG:"
  PointText GeoidModel;
  double ConvergenceAngle = NoValue;  // radians, "CA:"
  double ScaleFactor = NoValue;       // "SF:"
  PointText ExtraLines;               // unrecognised record lines, whole, joined by CR LF
  PointText FileSource;
  UnitName HorizontalUnits;  // a LengthUnit name, or an AngleFormat name for geographic data
  UnitName VerticalUnits;    // a LengthUnit name
  PointText LatitudeDirection = "N";   // "N" or "S"
  PointText LongitudeDirection = "W";  // "E", "W" or "-W"
  PointText ActivityCode;              // "AC:" of project files
  PointText Group;                     // "GR:"

  bool operator==(const SurveyPoint&) const = default;
};

struct ChainRecord {
  std::string ChainName;
  std::string Class;
  std::string Group;
  std::string FeatureCode;
  std::string DescriptionLines;  // whole "CD:" lines joined by CR LF
  std::string FigureCode;        // "FG:"
  std::string PointListLines;    // whole "PL:" lines joined by CR LF
  std::string ChainNumberLines;  // whole "CH:" lines joined by CR LF
  std::string ExtraLines;        // other lines of the chain block, joined by CR LF
  bool Keep = false;             // True once a reader opens the chain
  std::string FileSource;
  std::string Attribute;

  bool operator==(const ChainRecord&) const = default;
};

struct CoordinateReference {
  std::string CoordinateSystem;  // "CS:"
  std::string Zone;              // "ZN:"
  std::string HorizontalDatum;   // "HD:"
  std::string HorizontalUnits;   // a LengthUnit name, or an AngleFormat name
  std::string VerticalDatum;     // "VD:"; "None" means no vertical datum
  std::string VerticalUnits;     // a LengthUnit name

  bool operator==(const CoordinateReference&) const = default;
};

struct FileHeader {
  std::string ProjectLine;  // the whole "PR:" line
  std::string HeaderLines;  // the other kept header lines, whole, joined by CR LF
  // Point records that stood in the header block of a points-and-chains or project
  // file, whole, joined by CR LF, and the type label of that file.  Only a file of
  // the same type takes them back into its header: in another type they would name
  // the first point or be refused.
  std::string HeaderPointLines;
  std::string HeaderPointLinesType;
  CoordinateReference Reference;

  bool operator==(const FileHeader&) const = default;
};

// A point's carried lines grow by whole lines: the first is the whole text, the
// others follow CR LF.
inline void AppendLine(PointText& lines, std::string_view line) {
  if (!lines.empty()) lines += "\r\n";
  lines += line;
}

// Gives a point the state a reader starts a new point from: texts empty but the
// geometry "P" and the directions "N" and "W", numbers NoValue, PendingOutput
// True, the other flags False.  The activity code is kept: a project reader sets
// it before the point's own records begin.
void CoordConvert_INIT_Point(SurveyPoint& point);

}  // namespace marquill
