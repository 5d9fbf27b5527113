#pragma once
// The content of a KML 2.2 document: a streaming element writer in the KML
// namespace, the small element builders every level of the document uses, the
// point and chain placemarks and their coordinate texts.
//
// The document is written in order as it is built, never held whole: an element
// is appended to the element open at that moment, so "parent" is where the
// writer stands.  Texts come in as Windows-1252 bytes and go out as UTF-8 with
// the characters XML 1.0 cannot hold (control bytes other than tab, LF and CR)
// dropped.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/survey_records.h"

namespace marquill {

namespace platform {
class TextFileWriter;
}

inline constexpr const char* kKmlNamespace = "http://www.opengis.net/kml/2.2";

// The layout is the one files of this system have always had: each element on a
// line of its own, indented two blanks a level, an element with nothing in it
// closed as "<name/>", one holding text on one line; lines end CR LF.  In element
// texts "<", ">", "&" and the double quote are written as entities and a CR as
// "&#13;"; attribute values also write tab, LF, CR and every character beyond
// ASCII as character references.
class KmlDocument {
 public:
  // Writes the XML declaration and opens `kml`, the namespace's only declaration.
  // Every call writes into the file's own buffer.
  explicit KmlDocument(platform::TextFileWriter& file);
  KmlDocument(const KmlDocument&) = delete;
  KmlDocument& operator=(const KmlDocument&) = delete;

  // `name` must live as long as its element: the names are the schema's literals.
  void StartElement(const char* name);
  void EndElement();
  void Attribute(const char* name, std::string_view text);
  void Text(std::string_view text);
  // An element holding only the text: StartElement, Text and EndElement in one.
  void TextElement(const char* name, std::string_view text);
  void Comment(std::string_view text);

  // Closes every open element; whether the bytes reached the file the file's
  // commit tells.
  void Finish();

 private:
  struct Open {
    const char* name;
    bool startTagOpen;  // no ">" yet: nothing written inside so far
  };
  void CloseStartTag(bool newLine);
  void Indent(std::size_t levels);
  void Flush();

  platform::TextFileWriter& file_;
  std::vector<Open> open_;
  // The end tag of an element that held elements goes on a line of its own.
  bool endTagIndented_ = true;
  std::string chunk_;  // what one call writes, handed to the file at once
};

// The texts of the dialog's elevation list, by mode number (1 to 3).
inline constexpr int kKmlClampedToGround = 1;
inline constexpr int kKmlAbsolute = 2;
inline constexpr int kKmlAbsoluteConnectToGround = 3;

// First point of each name; a chain vertex names its point by this index.
using KmlPointIndex = std::unordered_map<std::string_view, const SurveyPoint*>;
KmlPointIndex KML_INDEX_Points(const std::vector<SurveyPoint>& points);

void KML_ADD_TextElement(const char* tag, std::string_view text, KmlDocument& document);
// `Data` with its `name` attribute, `displayName` when not empty, then `value`.
void KML_ADD_DataElement(std::string_view name, std::string_view value, KmlDocument& document,
                         std::string_view displayName);
// One `Data` per line of a block of tagged lines joined by CR LF: the tag with its
// colon, the dictionary's description, the rest of the line trimmed.
void KML_ADD_TaggedLines(std::string_view block, KmlDocument& document);
// `name` (always), `visibility` 1, `open`, then `description` when not empty.
void KML_ADD_FeatureHeader(std::string_view name, std::string_view description, bool open,
                           KmlDocument& document);

// One placemark per point whose PendingOutput is set, into the open folder.
// `points` are the converted points, geographic where the conversion could make
// them so; `header` is the reference whose units the extended data state.
void KML_ADD_PointPlacemarks(const std::vector<SurveyPoint>& points,
                             const CoordinateReference& header, bool exportElevations,
                             int elevationMode, bool exportAttributes, KmlDocument& document);
// One placemark per kept chain, its vertices found in `points`.
void KML_ADD_ChainPlacemarks(const std::vector<ChainRecord>& chains,
                             const std::vector<SurveyPoint>& points, bool exportElevations,
                             int elevationMode, bool exportAttributes, KmlDocument& document);

// One line per name of the point list ("PL:" lines, continued by a final ","):
// longitude, latitude and, with elevation, the height in meters; an empty line
// for a name no point has, or a point without a position.
std::string KML_FORMAT_ChainCoordinates(std::string_view pointListLines, bool withElevation,
                                        const KmlPointIndex& index);

}  // namespace marquill
