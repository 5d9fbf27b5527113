/*
 * Streams KML elements and builds the placemarks out of them. The KML_ADD functions call down to
 * KmlDocument, whose stack of open elements decides where each new one lands; a call gathers its
 * bytes in chunk_ and hands them to the file before it returns. Texts pass through AppendText,
 * where encoding and escaping happen, so callers give raw Windows-1252. Point and chain placemarks
 * share Position and ElevationMeters, and a missing value (NoValue) leaves its part out instead of
 * appearing as a number.
 */
#include "formats/kml_placemarks.h"

#include <cstdint>
#include <numbers>

#include "model/angles.h"
#include "model/distances.h"
#include "model/tag_dictionary.h"
#include "platform/encoding.h"
#include "platform/numbers.h"
#include "platform/text_files.h"

namespace marquill {

namespace {

constexpr std::string_view kIndent = "  ";

// None serves comments, where XML does not recognise entities: "&lt;" would be read there as four
// plain characters. Control characters are dropped in all three modes.
enum class Escape { ElementText, AttributeValue, None };

// The hexadecimal character reference of a code point, as "&#xE9;".
void AppendCharacterReference(std::string& out, std::uint32_t code) {
  // Eight hexadecimal digits hold any 32-bit code, so the buffer cannot overflow. They are stored
  // lowest first and written backwards: 0xE9 stores "9", then "E", and comes out as "E9".
  char digits[8];
  int n = 0;
  do {
    digits[n++] = "0123456789ABCDEF"[code & 0xF];
    code >>= 4;
  } while (code != 0);
  out += "&#x";
  while (n > 0) out.push_back(digits[--n]);
  out.push_back(';');
}

// The UTF-8 of Windows-1252 text, escaped for where it goes, without the control
// characters XML 1.0 forbids: a stray byte of a survey file must not make the
// whole document unreadable.  An LF of a text is a line end, CR LF.
void AppendText(std::string& out, std::string_view cp1252, Escape escape) {
  // Declared outside the loop because utf8 may end up as a view of it. Pure ASCII is the same in
  // both encodings and is read in place; the first byte from 0x80 up converts the whole text once,
  // hence the break.
  std::string converted;
  std::string_view utf8 = cp1252;
  for (const char c : cp1252) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      converted = platform::Cp1252ToUtf8(cp1252);
      utf8 = converted;
      break;
    }
  }
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    if (escape == Escape::None) {
      if (c == '\n') out.push_back('\r');
      out.push_back(c);
      continue;
    }
    switch (c) {
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '&':
        out += "&amp;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      // XML readers turn a literal CR LF into a single LF, so the CR goes out as a reference to
      // survive: CR LF in an element text becomes "&#13;" followed by a real line end, which reads
      // back as CR LF. In attribute values readers turn literal tabs and line ends into blanks, so
      // there these are all references.
      case '\r':
        out += "&#13;";
        continue;
      case '\n':
        out += escape == Escape::AttributeValue ? "&#10;" : "\r\n";
        continue;
      case '\t':
        if (escape == Escape::AttributeValue) {
          out += "&#9;";
        } else {
          out.push_back(c);
        }
        continue;
      default:
        break;
    }
    // In element texts the bytes of a multi-byte character are copied one at a time, which leaves
    // the UTF-8 sequence as it was.
    if (byte < 0x80 || escape == Escape::ElementText) {
      out.push_back(c);
      continue;
    }
    // An attribute value names every character beyond ASCII by its number.
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    // The shift leaves the payload bits of the lead byte, and each following byte adds six more.
    // For the bytes C3 A9 the length is 2 and the mask 0x1F: 0x03, shifted by six and joined with
    // 0x29, is 0xE9. The loop moves i past the bytes it uses and stops at the end of the text.
    std::uint32_t code = byte & (0x7F >> length);
    for (int k = 1; k < length && i + 1 < utf8.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
    }
    AppendCharacterReference(out, code);
  }
}

// Clamped to ground, like any number not tested here, writes nothing, because clamping is KML's
// default. The schema wants extrude before altitudeMode, and both before the coordinates, so
// callers run this right after opening the geometry.
void AddElevationMode(bool exportElevations, int elevationMode, KmlDocument& document) {
  if (!exportElevations) return;
  if (elevationMode == kKmlAbsolute) {
    KML_ADD_TextElement("extrude", "0", document);
    KML_ADD_TextElement("altitudeMode", "absolute", document);
  } else if (elevationMode == kKmlAbsoluteConnectToGround) {
    KML_ADD_TextElement("extrude", "1", document);
    KML_ADD_TextElement("altitudeMode", "absolute", document);
  }
}

// Longitude east-positive within -180 to 180 degrees, and latitude north-positive,
// in radians; false when the point has no position.
bool Position(const SurveyPoint& point, double& longitude, double& latitude) {
  if (IsNoValue(point.Latitude) || IsNoValue(point.Longitude)) return false;
  longitude = Angles_CONVERT_Direction(point.Longitude, point.LongitudeDirection, "-W");
  latitude = Angles_CONVERT_Direction(point.Latitude, point.LatitudeDirection, "N");
  // Has to come before the shift below: NoValue is itself less than -pi, and adding a full turn
  // would make it a number that IsNoValue no longer recognises.
  if (IsNoValue(longitude) || IsNoValue(latitude)) return false;
  // The "-W" convention puts east longitudes between -360 and -180 degrees, where
  // no KML reader looks for them.
  if (longitude < -std::numbers::pi) longitude += 2 * std::numbers::pi;
  return true;
}

double ElevationMeters(const SurveyPoint& point) {
  // Tested before the unit conversion, which would scale the marker into an ordinary-looking
  // height.
  if (IsNoValue(point.Elevation)) return NoValue;
  return Distances_CONVERT_Units(point.Elevation, point.VerticalUnits, kUnitMeters);
}

std::string ChainDegrees(double radians) {
  // Nine decimals of a degree are about a tenth of a millimetre on the ground.
  return platform::FormatGeneral(platform::RoundHalfAway(radians * 180.0 / std::numbers::pi, 9));
}

// A plane value in the header's units; in the point's own where the header names
// no length unit.
std::string HeaderLength(double value, const UnitName& pointUnits, std::string_view headerUnits) {
  if (Distances_IS_Unit(headerUnits)) {
    value = Distances_CONVERT_Units(value, pointUnits, headerUnits);
  }
  return platform::FormatFixed(value, 4, false);
}

std::string Meters3(double value, const UnitName& units) {
  // The value must not be NoValue: callers test for that first, since the marker would otherwise
  // be converted and printed like a measurement.
  return platform::FormatFixed(Distances_CONVERT_Units(value, units, kUnitMeters), 3, false);
}

void AddPointEntries(const SurveyPoint& point, const CoordinateReference& header,
                     KmlDocument& document) {
  if (!IsNoValue(point.Northing)) {
    KML_ADD_DataElement(
        "YY:", HeaderLength(point.Northing, point.HorizontalUnits, header.HorizontalUnits),
        document, "Northing Coordinate:");
  }
  if (!IsNoValue(point.Easting)) {
    KML_ADD_DataElement(
        "XX:", HeaderLength(point.Easting, point.HorizontalUnits, header.HorizontalUnits), document,
        "Easting Coordinate:");
  }
  // Taken from the converted points, so after a transform this is the height above EGM96 and not
  // the elevation the survey gave.
  if (!IsNoValue(point.Elevation)) {
    KML_ADD_DataElement(
        "ZZ:", HeaderLength(point.Elevation, point.VerticalUnits, header.VerticalUnits), document,
        "Elevation Coordinate:");
  }
  KML_ADD_TaggedLines(point.DescriptionLines, document);
  if (!point.FeatureCode.empty())
    KML_ADD_DataElement("FE:", point.FeatureCode, document, "Feature Code:");
  if (!point.Geometry.empty()) KML_ADD_DataElement("GM:", point.Geometry, document, "Geometry:");
  if (!point.Group.empty()) KML_ADD_DataElement("GR:", point.Group, document, "Group:");
  if (!point.ActivityCode.empty())
    KML_ADD_DataElement("AC:", point.ActivityCode, document, "Activity:");
  KML_ADD_TaggedLines(point.ExtraLines, document);
  if (point.HorizontalControl) KML_ADD_DataElement("Horizontal Control", "Yes", document, "");
  if (point.VerticalControl) KML_ADD_DataElement("Vertical Control", "Yes", document, "");
  // Ellipsoid and geoid heights are stated in meters whatever the header's units are, unlike the
  // elevation entry above.
  if (!IsNoValue(point.EllipsoidHeight)) {
    KML_ADD_DataElement("HE:", Meters3(point.EllipsoidHeight, point.VerticalUnits), document,
                        "Ellipsoid Height:");
  }
  if (!IsNoValue(point.GeoidHeight)) {
    KML_ADD_DataElement("HG:", Meters3(point.GeoidHeight, point.VerticalUnits), document,
                        "Geoid Height:");
    // Belongs to the geoid height and is written only with it, even when the model name is empty.
    KML_ADD_DataElement("GD:", point.GeoidModel, document, "Geoid Datum:");
  }
  const struct {
    const char* name;
    float value;
    const char* displayName;
  } errors[] = {
      {"SX:", point.EastingError, "X Coordinate One-Sigma Error Estimate:"},
      {"SY:", point.NorthingError, "Y Coordinate One-Sigma Error Estimate:"},
      {"SZ:", point.HeightError, "Z Coordinate One-Sigma Error Estimate:"},
  };
  // The estimates are printed as stored, with no unit conversion, unlike the coordinates above.
  for (const auto& error : errors) {
    if (!IsNoValue(error.value)) {
      KML_ADD_DataElement(error.name, platform::FormatFixed(error.value, 4, false), document,
                          error.displayName);
    }
  }
  if (!point.FileSource.empty()) KML_ADD_DataElement("File Source", point.FileSource, document, "");
}

void AddChainEntries(const ChainRecord& chain, KmlDocument& document) {
  if (!chain.FeatureCode.empty())
    KML_ADD_DataElement("FE:", chain.FeatureCode, document, "Feature Code:");
  if (!chain.FigureCode.empty())
    KML_ADD_DataElement("FG:", chain.FigureCode, document, "Figure Code:");
  if (!chain.ChainNumberLines.empty()) {
    // The lines go out whole as one value; they are not split into one entry per line as
    // ExtraLines are.
    KML_ADD_DataElement("CH:", chain.ChainNumberLines, document, "Chain Number:");
  }
  if (!chain.Attribute.empty())
    KML_ADD_DataElement("Starting Station", chain.Attribute, document, "");
  KML_ADD_TaggedLines(chain.ExtraLines, document);
  if (!chain.FileSource.empty()) KML_ADD_DataElement("File Source", chain.FileSource, document, "");
}

}  // namespace

KmlDocument::KmlDocument(platform::TextFileWriter& file) : file_(file) {
  // The namespace is declared on the root, which no attribute of its own follows.
  chunk_ = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n<kml xmlns=\"";
  chunk_ += kKmlNamespace;
  chunk_ += '"';
  // The root starts with its ">" still owed; the first thing written inside it supplies that
  // through CloseStartTag. The constructor writes to the file at once, so the file must be open by
  // now, and it must outlive this object.
  open_.push_back({"kml", true});
  Flush();
}

void KmlDocument::CloseStartTag(bool newLine) {
  // Does nothing when the tag is already closed, so whatever adds content can call it without
  // asking. Text passes false to keep the text on the line of its tag.
  if (open_.empty() || !open_.back().startTagOpen) return;
  chunk_ += newLine ? ">\r\n" : ">";
  open_.back().startTagOpen = false;
}

void KmlDocument::Indent(std::size_t levels) {
  for (std::size_t i = 0; i < levels; ++i) chunk_ += kIndent;
}

void KmlDocument::Flush() {
  file_.Write(chunk_);
  chunk_.clear();
}

void KmlDocument::StartElement(const char* name) {
  CloseStartTag(true);
  // The depth is taken before the push: with kml, Document and Folder open, a Placemark is
  // indented three levels, six blanks.
  Indent(open_.size());
  chunk_ += '<';
  chunk_ += name;
  open_.push_back({name, true});
  Flush();
}

void KmlDocument::EndElement() {
  if (open_.empty()) return;
  const Open& element = open_.back();
  if (element.startTagOpen) {
    chunk_ += "/>\r\n";
  } else {
    if (endTagIndented_) Indent(open_.size() - 1);
    chunk_ += "</";
    chunk_ += element.name;
    chunk_ += ">\r\n";
  }
  // For the parent: a child has just ended on its own line, so the parent's end tag needs a line
  // and an indent too. This must follow the test above, which still concerns the element being
  // closed.
  endTagIndented_ = true;
  open_.pop_back();
  Flush();
}

void KmlDocument::Attribute(const char* name, std::string_view text) {
  // Once anything has been written inside the element its start tag is closed and the attribute is
  // dropped without notice, so attributes must come directly after StartElement.
  if (open_.empty() || !open_.back().startTagOpen) return;
  chunk_ += ' ';
  chunk_ += name;
  chunk_ += "=\"";
  AppendText(chunk_, text, Escape::AttributeValue);
  chunk_ += '"';
  Flush();
}

void KmlDocument::Text(std::string_view text) {
  CloseStartTag(false);
  endTagIndented_ = false;
  AppendText(chunk_, text, Escape::ElementText);
  Flush();
}

void KmlDocument::TextElement(const char* name, std::string_view text) {
  // The element is complete within this call and so is not pushed on the stack. An empty text
  // gives "<name></name>", not the short form EndElement uses.
  CloseStartTag(true);
  Indent(open_.size());
  chunk_ += '<';
  chunk_ += name;
  chunk_ += '>';
  AppendText(chunk_, text, Escape::ElementText);
  chunk_ += "</";
  chunk_ += name;
  chunk_ += ">\r\n";
  endTagIndented_ = true;
  Flush();
}

void KmlDocument::Comment(std::string_view text) {
  CloseStartTag(true);
  Indent(open_.size());
  chunk_ += "<!--";
  // The text goes out unescaped, and XML allows no "--" inside a comment, so the caller must keep
  // that out.
  AppendText(chunk_, text, Escape::None);
  chunk_ += "-->\r\n";
  // As after a text: the end tag that follows is not indented unless an element
  // ends between the two.
  endTagIndented_ = false;
  Flush();
}

void KmlDocument::Finish() {
  while (!open_.empty()) EndElement();
}

void KML_ADD_TaggedLines(std::string_view block, KmlDocument& document) {
  if (block.empty()) return;
  // Lines are joined, not terminated, by CR LF: "A", CR LF, "B" makes two entries, while a CR LF
  // at the very end would add one more from an empty line. On the last line end is npos, and
  // substr then takes all that is left.
  while (true) {
    const std::size_t end = block.find("\r\n");
    std::string tag, value, description;
    SPLIT_TaggedRecord(block.substr(0, end), tag, value, description, true);
    KML_ADD_DataElement(tag, value, document, description);
    if (end == std::string_view::npos) return;
    block.remove_prefix(end + 2);
  }
}

KmlPointIndex KML_INDEX_Points(const std::vector<SurveyPoint>& points) {
  // Keys are views of the points' names and values point into the vector, so the points must not
  // be renamed, added or removed while the index is in use.
  KmlPointIndex index;
  index.reserve(points.size());
  for (const SurveyPoint& point : points) index.emplace(point.Name, &point);  // the first keeps it
  return index;
}

void KML_ADD_TextElement(const char* tag, std::string_view text, KmlDocument& document) {
  document.TextElement(tag, text);
}

void KML_ADD_DataElement(std::string_view name, std::string_view value, KmlDocument& document,
                         std::string_view displayName) {
  document.StartElement("Data");
  // Must stay directly after StartElement, as the displayName or value that follows closes the
  // start tag.
  document.Attribute("name", name);
  if (!displayName.empty()) KML_ADD_TextElement("displayName", displayName, document);
  KML_ADD_TextElement("value", value, document);
  document.EndElement();
}

void KML_ADD_FeatureHeader(std::string_view name, std::string_view description, bool open,
                           KmlDocument& document) {
  KML_ADD_TextElement("name", name, document);
  KML_ADD_TextElement("visibility", "1", document);
  KML_ADD_TextElement("open", open ? "1" : "0", document);
  if (!description.empty()) KML_ADD_TextElement("description", description, document);
}

void KML_ADD_PointPlacemarks(const std::vector<SurveyPoint>& points,
                             const CoordinateReference& header, bool exportElevations,
                             int elevationMode, bool exportAttributes, KmlDocument& document) {
  for (const SurveyPoint& point : points) {
    if (!point.PendingOutput) continue;
    document.StartElement("Placemark");
    if (!point.Name.empty()) KML_ADD_TextElement("name", point.Name, document);
    // The schema puts ExtendedData before the geometry.
    if (exportAttributes) {
      document.StartElement("ExtendedData");
      AddPointEntries(point, header, document);
      document.EndElement();
    }
    document.StartElement("Point");
    AddElevationMode(exportElevations, elevationMode, document);
    double longitude = 0, latitude = 0;
    // A point without a position gets no coordinates: "0,0" would put it off Africa.
    if (Position(point, longitude, latitude)) {
      // KML puts longitude first: a point at 105 degrees west and 40 north starts with -105, then
      // 40.
      std::string text = Angles_FORMAT_DecimalDegrees(longitude, 9, false) + "," +
                         Angles_FORMAT_DecimalDegrees(latitude, 9, false);
      // One marker covers both reasons for leaving the height out: the option is off, or the point
      // has no elevation.
      const double elevation = exportElevations ? ElevationMeters(point) : NoValue;
      if (!IsNoValue(elevation)) text += "," + platform::FormatGeneral(elevation);
      KML_ADD_TextElement("coordinates", text, document);
    }
    document.EndElement();  // Point
    document.EndElement();  // Placemark
  }
}

void KML_ADD_ChainPlacemarks(const std::vector<ChainRecord>& chains,
                             const std::vector<SurveyPoint>& points, bool exportElevations,
                             int elevationMode, bool exportAttributes, KmlDocument& document) {
  if (chains.empty()) return;
  // Built once for all chains. It holds every named point, also those whose PendingOutput is not
  // set, so a chain can run through a point that gets no placemark of its own.
  const KmlPointIndex index = KML_INDEX_Points(points);
  for (const ChainRecord& chain : chains) {
    if (!chain.Keep) continue;
    document.StartElement("Placemark");
    if (!chain.ChainName.empty()) KML_ADD_TextElement("name", chain.ChainName, document);
    // The schema wants the description before ExtendedData, and ExtendedData before the geometry.
    if (!chain.DescriptionLines.empty()) {
      KML_ADD_TextElement("description", chain.DescriptionLines, document);
    }
    if (exportAttributes) {
      document.StartElement("ExtendedData");
      AddChainEntries(chain, document);
      document.EndElement();
    }
    document.StartElement("LineString");
    AddElevationMode(exportElevations, elevationMode, document);
    KML_ADD_TextElement("coordinates",
                        KML_FORMAT_ChainCoordinates(chain.PointListLines, exportElevations, index),
                        document);
    document.EndElement();  // LineString
    document.EndElement();  // Placemark
  }
}

std::string KML_FORMAT_ChainCoordinates(std::string_view pointListLines, bool withElevation,
                                        const KmlPointIndex& index) {
  // The lines join without a separator: a list continues on the next line only
  // when its line ends with ",".
  std::string names;
  names.reserve(pointListLines.size());
  // Drops the tags and line ends: "PL:1,2,", CR LF, "PL:3" becomes "1,2,3". Without the comma at
  // the end of the first line, 2 and 3 would join into the name "23". At the end of the text
  // compare looks at fewer characters and simply does not match.
  for (std::size_t i = 0; i < pointListLines.size();) {
    if (pointListLines.compare(i, 3, "PL:") == 0) {
      i += 3;
    } else if (pointListLines.compare(i, 2, "\r\n") == 0) {
      i += 2;
    } else {
      names.push_back(pointListLines[i++]);
    }
  }
  std::string text;
  std::string_view rest = names;
  bool first = true;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    // The separator goes before each name but the first, so the text has no line end after its
    // last vertex. TextElement later writes its CR as "&#13;", which is still white space between
    // coordinates.
    if (!first) text += "\r\n";
    first = false;
    // Names must match exactly: blanks around a comma count as part of the name.
    const auto found = index.find(name);
    double longitude = 0, latitude = 0;
    if (found != index.end() && Position(*found->second, longitude, latitude)) {
      text += ChainDegrees(longitude) + "," + ChainDegrees(latitude);
      const double elevation = withElevation ? ElevationMeters(*found->second) : NoValue;
      if (!IsNoValue(elevation)) text += "," + platform::FormatGeneral(elevation);
    }
    // Tested after the name is handled, so the last one is not lost. An empty list passes through
    // once and gives an empty text; a comma at the very end gives one more empty line.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return text;
}

}  // namespace marquill
