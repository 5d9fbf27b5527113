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

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/survey_records.h"

namespace marquill {

inline constexpr const char* kKmlNamespace = "http://www.opengis.net/kml/2.2";

class KmlDocument {
 public:
  // Receives the UTF-8 bytes of the file in order, CR LF line ends; false stops
  // the writing.
  using Sink = std::function<bool(std::string_view bytes)>;

  // Writes the XML declaration and opens `kml`, the namespace's only declaration.
  explicit KmlDocument(Sink sink);
  ~KmlDocument();
  KmlDocument(const KmlDocument&) = delete;
  KmlDocument& operator=(const KmlDocument&) = delete;

  void StartElement(const char* name);
  void EndElement();
  void Attribute(const char* name, std::string_view text);
  void Text(std::string_view text);
  void Comment(std::string_view text);

  // Closes every open element and flushes; false when any write failed.
  bool Finish();

 private:
  struct Impl;
  Impl* impl_;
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
