#include "formats/kml_document.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "formats/kml_placemarks.h"
#include "geodesy/pipeline.h"
#include "geodesy/tools/htdp.h"
#include "model/angles.h"
#include "model/conversion_settings.h"
#include "model/tag_dictionary.h"
#include "model/translation_buffer.h"
#include "platform/modal_forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/scripted_messages.h"
#include "shell/dispatch.h"
#include "support/test_support.h"

namespace marquill {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

// A parsed file: the elements' names, attributes and texts, walked by path.
class ParsedKml {
 public:
  // XML_PARSE_NONET keeps the parser off the network. A file that is missing or malformed leaves a
  // null document, which ok() reports and the destructor accepts.
  explicit ParsedKml(const std::string& path)
      : doc_(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET)) {}
  // The tree belongs to this object, so node pointers handed out by the helpers are dead once it
  // goes out of scope.
  ~ParsedKml() { xmlFreeDoc(doc_); }
  bool ok() const { return doc_ != nullptr; }
  xmlNodePtr Root() const { return xmlDocGetRootElement(doc_); }

  // Skips the text nodes that indentation leaves between elements, as well as comments. A null
  // name takes every child element. The node itself must not be null, since its child list is read
  // at once.
  static std::vector<xmlNodePtr> Children(xmlNodePtr node, const char* name = nullptr) {
    std::vector<xmlNodePtr> found;
    for (xmlNodePtr c = node->children; c; c = c->next) {
      if (c->type == XML_ELEMENT_NODE &&
          (!name || xmlStrcmp(c->name, reinterpret_cast<const xmlChar*>(name)) == 0)) {
        found.push_back(c);
      }
    }
    return found;
  }
  static std::vector<std::string> Names(xmlNodePtr node) {
    std::vector<std::string> names;
    for (xmlNodePtr c : Children(node)) names.emplace_back(reinterpret_cast<const char*>(c->name));
    return names;
  }
  // Takes the first match and gives null when there is none. Null may go on to Text(), but not
  // into another Child() call, so in nested calls the inner element has to exist.
  static xmlNodePtr Child(xmlNodePtr node, const char* name) {
    const auto found = Children(node, name);
    return found.empty() ? nullptr : found[0];
  }
  static std::string Text(xmlNodePtr node) {
    // The marker tells a missing element from an empty one, which yields an empty string.
    if (!node) return "<none>";
    xmlChar* text = xmlNodeGetContent(node);
    std::string result(reinterpret_cast<const char*>(text));
    // libxml2 allocates the content for the caller, so it is copied into the string and then
    // released with xmlFree.
    xmlFree(text);
    return result;
  }
  // The extended data of a feature as name -> (display name, value).
  static std::vector<std::array<std::string, 3>> Data(xmlNodePtr feature) {
    std::vector<std::array<std::string, 3>> rows;
    xmlNodePtr extended = Child(feature, "ExtendedData");
    if (!extended) return rows;
    // Rows keep the file's order and repeats, so tags such as UL:, which occurs twice in a header,
    // can be checked by position. A feature without ExtendedData gives no rows.
    for (xmlNodePtr data : Children(extended, "Data")) {
      xmlChar* name = xmlGetProp(data, reinterpret_cast<const xmlChar*>("name"));
      xmlNodePtr display = Child(data, "displayName");
      rows.push_back({reinterpret_cast<const char*>(name), display ? Text(display) : "<none>",
                      Text(Child(data, "value"))});
      xmlFree(name);
    }
    return rows;
  }

 private:
  xmlDocPtr doc_;
};

SurveyPoint GeoPoint(const std::string& name, double northDegrees, double westDegrees,
                     double elevation = NoValue) {
  SurveyPoint point;
  point.Name = name;
  point.Latitude = northDegrees * kRadians;
  point.Longitude = westDegrees * kRadians;
  point.Elevation = elevation;
  point.HorizontalUnits = "DDD.MMSSssss";
  point.VerticalUnits = "Meters";
  point.IsGeographic = true;
  return point;
}

// Base fixture for exports without a display: a temporary output path, the built program folder
// and captured messages. The globals are reset on both sides of a test, so neither an earlier
// suite nor a later one shares its data.
class KmlExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTranslationBuffer();
    ResetConversionSettings();
    // Cleared here so that an acceptance left by an earlier test can't pass for one of this test.
    KMLDialogAccepted = false;
    // Both headers start from the same geographic reference, so a test sets just the fields in
    // which its case differs.
    Geographic(OutputHeader);
    Geographic(InputHeader);
  }
  void TearDown() override {
    ResetTranslationBuffer();
    ResetConversionSettings();
  }
  // The fields are coordinate system, zone, horizontal datum, horizontal units, vertical datum and
  // vertical units. A geographic system has no zone, hence the empty second value.
  static void Geographic(FileHeader& header) {
    header.Reference = {
        kGeographicCoordinateSystem, "", "NAD 83", "DDD.MMSSssss", "NAVD 88", "Meters"};
  }
  // Writes with the given options and parses the file back.
  bool Write(bool elevations = false, int mode = 1, bool attributes = false, bool chains = false,
             bool expand = false, const std::string& description = "") {
    // The argument order differs from this helper's: description and mode come before the
    // elevation flag. The fixed false turns the datum transform off, and the empty last argument
    // is the geoid model, which is named when the transform is on.
    return KML_WRITE_File(path_, false, description, mode, elevations, attributes, chains, expand,
                          "");
  }
  xmlNodePtr Document(const ParsedKml& kml) { return ParsedKml::Child(kml.Root(), "Document"); }
  // Folder 0 holds the points and folder 1 the chains. Index 1 is valid only for a file written
  // with chains on, as the vector is indexed without a check.
  xmlNodePtr Folder(const ParsedKml& kml, int which) {
    return ParsedKml::Children(Document(kml), "Folder")[which];
  }

  // Declaration order matters from here on: path_ is made from temp_, and useMessages_ refers to
  // messages_, so each has to follow the member it uses.
  test::TempFolder temp_;
  std::string path_ = temp_.File("Survey Out.kml");
  test::ScopedProgramFolder home_{test::BuiltProgramFolder()};
  platform::ScriptedMessages messages_;
  platform::ScopedMessages useMessages_{messages_};
};

// Children of each element in the order the OGC KML 2.2 schema requires.
const std::map<std::string, std::vector<std::string>> kSchemaOrder = {
    {"kml", {"Document"}},
    {"Document", {"name", "visibility", "open", "description", "ExtendedData", "Folder"}},
    {"Folder", {"name", "visibility", "open", "description", "ExtendedData", "Placemark"}},
    {"Placemark", {"name", "description", "ExtendedData", "Point", "LineString"}},
    {"Point", {"extrude", "altitudeMode", "coordinates"}},
    {"LineString", {"extrude", "altitudeMode", "coordinates"}},
    {"ExtendedData", {"Data"}},
    {"Data", {"displayName", "value"}},
};

// Walks the tree recursively. An element without a rule in the table must be a leaf, so an
// unforeseen container fails here too.
void CheckSchemaOrder(xmlNodePtr node) {
  const std::string name = reinterpret_cast<const char*>(node->name);
  const auto rule = kSchemaOrder.find(name);
  const auto children = ParsedKml::Children(node);
  if (rule == kSchemaOrder.end()) {
    EXPECT_TRUE(children.empty()) << name << " holds elements";
    return;
  }
  // Index of the last matched name in the rule. It moves forward only, which is what makes this a
  // check of order and not just of membership.
  std::size_t position = 0;
  for (xmlNodePtr child : children) {
    const std::string childName = reinterpret_cast<const char*>(child->name);
    const auto& order = rule->second;
    // The search starts at the last match, not after it, so repeated elements such as two Folders
    // pass. After "open" at index 2, a "visibility" at index 1 is no longer found and fails.
    const auto at = std::find(order.begin() + position, order.end(), childName);
    EXPECT_NE(at, order.end()) << childName << " out of order in " << name;
    // After a mismatch the position stays put, so the siblings that follow are still judged
    // against the last good place.
    if (at != order.end()) position = at - order.begin();
    CheckSchemaOrder(child);
  }
}

TEST_F(KmlExportTest, TheDocumentIsUtf8Kml22InSchemaOrder) {
  // Three kinds of header text in one: a Windows-1252 degree sign that must become the UTF-8 pair
  // C2 B0, a control byte that must vanish, and a line without a colon, which ends up as a row
  // with empty tag and value.
  OutputHeader.HeaderLines = "JN:Job \xB0 one\x01\r\nno colon";
  SurveyPoint a = GeoPoint("A1", 30.25, 89.5, 12.5);
  a.DescriptionLines = "PD:Fence corner";
  // A quarter is exact in a float, so the four decimals expected below, ".2500", carry no rounding
  // noise.
  a.NorthingError = 0.25f;
  OutputPoints = {a, GeoPoint("B2", 30.5, 89.75)};
  ChainRecord chain;
  chain.ChainName = "C1";
  chain.Keep = true;
  chain.FeatureCode = "EP";
  chain.PointListLines = "PL:A1,B2";
  OutputChains = {chain};
  ASSERT_TRUE(Write(true, 3, true, true, false, "Line one\r\nLine <two> & three"));
  EXPECT_TRUE(messages_.Shown().empty());

  const std::string bytes = test::ReadBytes(path_);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n<kml", 0),
            0u);
  std::size_t declarations = 0;
  // Counts the namespace declarations in the raw bytes. The parsed tree would look the same if
  // child elements declared the namespace again, so this can't be checked there.
  for (std::size_t at = bytes.find("xmlns"); at != std::string::npos;
       at = bytes.find("xmlns", at + 1)) {
    ++declarations;
  }
  EXPECT_EQ(declarations, 1u);
  EXPECT_NE(bytes.find("\n  <Document>\r\n"), std::string::npos) << "two blanks a level";
  EXPECT_EQ(bytes.find('\x01'), std::string::npos);

  ParsedKml kml(path_);
  ASSERT_TRUE(kml.ok());
  xmlNodePtr root = kml.Root();
  ASSERT_NE(root->ns, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->href), kKmlNamespace);
  CheckSchemaOrder(root);
  xmlNodePtr document = Document(kml);
  ASSERT_NE(document->children, nullptr);
  // The generator comment is not an element, so the Children() helper would skip it. The raw child
  // list is used instead, passing over the indentation before it.
  xmlNodePtr first = document->children;
  while (first && first->type == XML_TEXT_NODE) first = first->next;
  ASSERT_EQ(first->type, XML_COMMENT_NODE);
  // The character at index 15 of the title gives way to " - ". The title must have at least 15
  // characters, or replace throws.
  EXPECT_EQ(ParsedKml::Text(first),
            "File Generated By " + platform::AppTitleWithVersion().replace(15, 1, " - "));
  EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(document, "name")), "Survey Out.kml");
  EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(document, "open")), "1");
  // An XML parser turns a literal CR LF into LF, so the carriage return comes back only if the
  // writer put it out as a character reference.
  EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(document, "description")),
            "Line one\r\nLine <two> & three");
  const std::string jn(DESCRIBE_RecordTag("JN:"));
  // The reference rows come first and the header lines after them. The empty zone has no row, and
  // UL: appears twice, told apart by its display name. A tag without a description is expected to
  // have no displayName at all.
  const std::vector<std::array<std::string, 3>> header = {
      {"CS:", "Coordinate System", kGeographicCoordinateSystem},
      {"HD:", "Horizontal Datum", "NAD 83"},
      {"UL:", "Horizontal Units", "DDD.MMSSssss"},
      {"VD:", "Vertical Datum", "NAVD 88"},
      {"UL:", "Vertical Units", "Meters"},
      {"JN:", jn.empty() ? "<none>" : jn, "Job \xC2\xB0 one"},
      {"", "<none>", ""},
  };
  EXPECT_EQ(ParsedKml::Data(document), header);

  xmlNodePtr points = Folder(kml, 0);
  EXPECT_EQ(ParsedKml::Names(points),
            (std::vector<std::string>{"name", "visibility", "open", "Placemark", "Placemark"}));
  EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(points, "open")), "0");
  xmlNodePtr placemark = ParsedKml::Children(points, "Placemark")[0];
  xmlNodePtr point = ParsedKml::Child(placemark, "Point");
  EXPECT_EQ(ParsedKml::Names(point),
            (std::vector<std::string>{"extrude", "altitudeMode", "coordinates"}));
  EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(point, "extrude")), "1");
  EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(point, "coordinates")),
            "-89.500000000,30.250000000,12.5");
  const std::string pd(DESCRIBE_RecordTag("PD:"));
  // GeoPoint sets no geometry, so the GM: row shows the default "P" of a point. Numbers here have
  // four decimals and lose a leading zero, as in ".2500".
  const std::vector<std::array<std::string, 3>> pointData = {
      {"ZZ:", "Elevation Coordinate:", "12.5000"},
      {"PD:", pd.empty() ? "<none>" : pd, "Fence corner"},
      {"GM:", "Geometry:", "P"},
      {"SY:", "Y Coordinate One-Sigma Error Estimate:", ".2500"},
  };
  EXPECT_EQ(ParsedKml::Data(placemark), pointData);

  xmlNodePtr chains = Folder(kml, 1);
  EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(chains, "name")), "Survey Chains");
  xmlNodePtr line = ParsedKml::Child(ParsedKml::Child(chains, "Placemark"), "LineString");
  // Chain vertices use the general number format, whereas placemark points are padded to nine
  // decimals. B2 has no elevation, so its vertex ends after the latitude instead of carrying a
  // zero.
  EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(line, "coordinates")),
            "-89.5,30.25,12.5\r\n-89.75,30.5");
}

TEST_F(KmlExportTest, FeatureHeadersAndFoldersAsTheOptionsSay) {
  struct Case {
    const char* projectLine;
    bool chains;
    bool expand;
    std::vector<std::string> documentChildren;
    const char* folderOpen;
  };
  // The second case turns chains on without any chain in OutputChains, so its second folder must
  // be written and hold no placemark. No case passes a description, hence no description element.
  const Case cases[] = {
      {"", false, false, {"name", "visibility", "open", "ExtendedData", "Folder"}, "0"},
      {"PR:Route 9",
       true,
       true,
       {"name", "visibility", "open", "ExtendedData", "Folder", "Folder"},
       "1"},
  };
  OutputPoints = {GeoPoint("1", 30, 90)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.projectLine);
    OutputHeader.ProjectLine = c.projectLine;
    ASSERT_TRUE(Write(false, 1, false, c.chains, c.expand));
    ParsedKml kml(path_);
    xmlNodePtr document = Document(kml);
    EXPECT_EQ(ParsedKml::Names(document), c.documentChildren);
    // The project line, tag included, names the document. Without one the file name does.
    EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(document, "name")),
              *c.projectLine ? c.projectLine : "Survey Out.kml");
    for (xmlNodePtr folder : ParsedKml::Children(document, "Folder")) {
      EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(folder, "open")), c.folderOpen);
    }
    if (c.chains) {
      EXPECT_EQ(ParsedKml::Names(Folder(kml, 1)),
                (std::vector<std::string>{"name", "visibility", "open"}));
    }
  }
}

// Elements and coordinates of one point for each setting. Mode 1 writes coordinates alone, while
// modes 2 and 3 put extrude and altitudeMode before them, provided elevations are on.
TEST_F(KmlExportTest, PointCoordinatesByElevationModeAndPosition) {
  struct Case {
    const char* what;
    SurveyPoint point;
    bool elevations;
    int mode;
    std::vector<std::string> pointChildren;
    const char* coordinates;
  };
  SurveyPoint east = GeoPoint("E", 45, 10, 3);
  // Direction "E" makes the stored value count eastward, so 10 is written as 10 and not negated.
  east.LongitudeDirection = "E";
  SurveyPoint noLatitude = GeoPoint("N", 30, 90, 12.5);
  // One missing half of the position is enough: the Point element stays but is empty, and the
  // elevation of 12.5 is not written either.
  noLatitude.Latitude = NoValue;
  SurveyPoint feet = GeoPoint("F", -33.5, 89.5, 10);
  // The direction "N" must leave the sign of a southern latitude alone, so -33.5 is written
  // unchanged.
  feet.LatitudeDirection = "N";
  // KML altitudes are metres. Ten survey feet are 10 * 1200 / 3937 = 3.04800609601219.
  feet.VerticalUnits = "U.S. Survey Feet";
  // In "no elevation" the mode elements stay although the point has no height, whereas "elevations
  // off" drops them even in mode 2. The switch decides about them, not the point's data.
  const Case cases[] = {
      {"clamped",
       GeoPoint("1", 30, 89.5, 2),
       true,
       1,
       {"coordinates"},
       "-89.500000000,30.000000000,2"},
      {"absolute",
       GeoPoint("1", 30, 89.5, 2),
       true,
       2,
       {"extrude", "altitudeMode", "coordinates"},
       "-89.500000000,30.000000000,2"},
      {"no elevation",
       GeoPoint("1", 30, 89.5),
       true,
       3,
       {"extrude", "altitudeMode", "coordinates"},
       "-89.500000000,30.000000000"},
      {"elevations off",
       GeoPoint("1", 30, 89.5, 2),
       false,
       2,
       {"coordinates"},
       "-89.500000000,30.000000000"},
      {"east longitude", east, true, 1, {"coordinates"}, "10.000000000,45.000000000,3"},
      {"no position", noLatitude, true, 1, {}, "<none>"},
      {"feet", feet, true, 1, {"coordinates"}, "-89.500000000,-33.500000000,3.04800609601219"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutputPoints = {c.point};
    ASSERT_TRUE(Write(c.elevations, c.mode));
    ParsedKml kml(path_);
    xmlNodePtr point = ParsedKml::Child(ParsedKml::Child(Folder(kml, 0), "Placemark"), "Point");
    EXPECT_EQ(ParsedKml::Names(point), c.pointChildren);
    EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(point, "coordinates")), c.coordinates);
    if (c.mode == 2 && c.elevations) {
      EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(point, "extrude")), "0");
      EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(point, "altitudeMode")), "absolute");
    }
  }
}

TEST_F(KmlExportTest, PlaneValuesInTheHeaderUnitsWithFourDecimals) {
  SurveyPoint point = GeoPoint("P", 30, 90);
  point.Northing = 1000;
  point.Easting = -0.25;
  point.HorizontalUnits = "Meters";
  // With the geometry emptied the GM: row goes away, which lets the row count at the end prove
  // that YY: and XX: stand alone.
  point.Geometry = "";
  // Set once for all cases. The later ones rely on a write leaving the plane values in metres:
  // 1000 m become 1000 * 3937 / 1200 = 3280.8333 survey feet, and -0.25 m become -.8202.
  OutputPoints = {point};
  struct Case {
    const char* headerUnits;
    const char* northing;
  };
  // A header unit that is no length unit leaves the point's own units.
  const Case cases[] = {
      {"Meters", "1000.0000"}, {"U.S. Survey Feet", "3280.8333"}, {"DDD.MMSSssss", "1000.0000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headerUnits);
    // The units are taken from the input header, not from the output header, which keeps its
    // geographic units throughout.
    InputHeader.Reference.HorizontalUnits = c.headerUnits;
    // The plain conversion leaves a geographic point's plane values alone.
    ASSERT_TRUE(Write(false, 1, true));
    ParsedKml kml(path_);
    const auto data = ParsedKml::Data(ParsedKml::Child(Folder(kml, 0), "Placemark"));
    // An assertion rather than an expectation, since the lines below index the first two rows.
    ASSERT_GE(data.size(), 2u);
    EXPECT_EQ(data[0][0], "YY:");
    EXPECT_EQ(data[0][2], c.northing);
    EXPECT_EQ(data[1][0], "XX:");
    EXPECT_EQ(data[1][2], c.headerUnits == std::string("U.S. Survey Feet") ? "-.8202" : "-.2500");
    EXPECT_EQ(data.size(), 2u) << "no ZZ: without an elevation";
  }
}

TEST_F(KmlExportTest, ChainCoordinatesFollowThePointList) {
  // Name "1" occurs twice, and the index must keep the first: its 30, 89.5 is expected, not 40,
  // 80. Point "23" is there for the list whose line break joins two names.
  std::vector<SurveyPoint> points = {GeoPoint("1", 30, 89.5, 1), GeoPoint("2", 30.5, 89.5),
                                     GeoPoint("3", 31, 89.5, 3), GeoPoint("1", 40, 80),
                                     GeoPoint("23", 32, 89.5)};
  SurveyPoint nowhere = GeoPoint("4", 0, 0, 7);
  nowhere.Longitude = NoValue;
  points.push_back(nowhere);
  const KmlPointIndex index = KML_INDEX_Points(points);
  struct Case {
    const char* list;
    bool elevation;
    const char* text;
  };
  // A line end separates names only after a comma. "2,\r\nPL:3" gives points 2 and 3, but
  // "2\r\nPL:3" runs together as "23" at latitude 32. An unknown name such as X, or a point
  // without a position such as 4, leaves an empty line in its place.
  const Case cases[] = {
      {"PL:1,2,X,3", true, "-89.5,30,1\r\n-89.5,30.5\r\n\r\n-89.5,31,3"},
      {"PL:1,2,\r\nPL:3", false, "-89.5,30\r\n-89.5,30.5\r\n-89.5,31"},
      {"PL:1,2\r\nPL:3", false, "-89.5,30\r\n-89.5,32"},
      {"PL:4,1", true, "\r\n-89.5,30,1"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(KML_FORMAT_ChainCoordinates(c.list, c.elevation, index), c.text);
  }
}

TEST_F(KmlExportTest, PendingOutputAndKeepChooseThePlacemarks) {
  SurveyPoint hidden = GeoPoint("H", 30, 89.5);
  // Hides the point from the points folder, yet the chain below must still find its coordinates,
  // so the index has to cover points that are not pending.
  hidden.PendingOutput = false;
  SurveyPoint unnamed = GeoPoint("", 31, 89.5);
  OutputPoints = {hidden, unnamed};
  // The dropped chain never sets Keep and so also checks that a chain is left out by default.
  ChainRecord kept, dropped;
  kept.Keep = true;
  kept.PointListLines = "PL:H";
  kept.DescriptionLines = "CD:Edge\r\nCD:of pavement";
  dropped.ChainName = "dropped";
  OutputChains = {kept, dropped};
  ASSERT_TRUE(Write(false, 1, false, true));
  ParsedKml kml(path_);
  const auto placemarks = ParsedKml::Children(Folder(kml, 0), "Placemark");
  ASSERT_EQ(placemarks.size(), 1u);
  // With no name, description or attributes there is just the geometry; no empty name element is
  // written.
  EXPECT_EQ(ParsedKml::Names(placemarks[0]), std::vector<std::string>{"Point"});
  const auto chains = ParsedKml::Children(Folder(kml, 1), "Placemark");
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(ParsedKml::Names(chains[0]), (std::vector<std::string>{"description", "LineString"}));
  EXPECT_EQ(ParsedKml::Text(ParsedKml::Child(chains[0], "description")),
            "CD:Edge\r\nCD:of pavement");
  EXPECT_EQ(
      ParsedKml::Text(ParsedKml::Child(ParsedKml::Child(chains[0], "LineString"), "coordinates")),
      "-89.5,30");
}

TEST_F(KmlExportTest, StatePlanePointsBecomeThePipelinesLatitudesAndLongitudes) {
  const CoordinateReference texas = {
      "SPC83", "4203", "NAD 83", "U.S. Survey Feet", "NAVD 88", "U.S. Survey Feet"};
  // Input and output references are equal, so the change to latitude and longitude comes from the
  // export itself.
  OutputHeader.Reference = InputHeader.Reference = texas;
  std::vector<SurveyPoint> points;
  for (int i = 0; i < 3; ++i) {
    SurveyPoint p;
    p.Name = std::to_string(i + 1);
    p.Northing = 10070000 + 1234.5 * i;
    p.Easting = 3100000 - 777.25 * i;
    p.Elevation = 500 + i;
    p.HorizontalUnits = "U.S. Survey Feet";
    p.VerticalUnits = "U.S. Survey Feet";
    points.push_back(p);
  }
  OutputPoints = points;
  // What the pipeline itself makes of them.
  ConversionSettings.ConversionPoints = points;
  std::string model;
  // Runs the pipeline from the state plane zone to geographic coordinates with heights in metres.
  // It works on ConversionPoints in place, and the message text is printed if it fails.
  ASSERT_TRUE(CoordConvert_CONVERT_Points(texas.CoordinateSystem, kGeographicCoordinateSystem,
                                          texas.Zone, "", "NAD 83", "NAD 83", texas.HorizontalUnits,
                                          "DDD.dddddd", "NAVD 88", "NAVD 88", texas.VerticalUnits,
                                          "Meters", false, false, true, false, false, model))
      << test::MessageTexts(messages_)[0];
  // Copied before the export, because ConversionPoints is shared state that another conversion may
  // overwrite.
  const std::vector<SurveyPoint> expected = ConversionSettings.ConversionPoints;

  ASSERT_TRUE(Write(true, 2, true));
  EXPECT_EQ(OutputPoints, expected) << "the converted points replace the output points";
  ParsedKml kml(path_);
  const auto placemarks = ParsedKml::Children(Folder(kml, 0), "Placemark");
  ASSERT_EQ(placemarks.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const SurveyPoint& p = expected[i];
    // Rebuilds the coordinate text from the pipeline's points. West is positive in the model and
    // negative in KML, hence the minus sign before the longitude.
    const std::string want = Angles_FORMAT_DecimalDegrees(-p.Longitude, 9, false) + "," +
                             Angles_FORMAT_DecimalDegrees(p.Latitude, 9, false) + "," +
                             platform::FormatGeneral(p.Elevation);
    EXPECT_EQ(
        ParsedKml::Text(ParsedKml::Child(ParsedKml::Child(placemarks[i], "Point"), "coordinates")),
        want);
    const auto data = ParsedKml::Data(placemarks[i]);
    // Compared with the original points, not the converted ones: the northing row keeps the feet
    // it came in with while the coordinates are geographic.
    EXPECT_EQ(data[0][2], platform::FormatFixed(points[i].Northing, 4, false))
        << "plane values stay in the header's feet";
    // Central Texas lies near 31 N, 98 W.
    EXPECT_NEAR(p.Latitude / kRadians, 31, 1.5);
    EXPECT_NEAR(p.Longitude / kRadians, 98, 2);
  }
}

TEST_F(KmlExportTest, AFailedSaveLeavesTheOldFileAndTheOutputPoints) {
  OutputPoints = {GeoPoint("1", 30, 89.5)};
  // Differs from the units GeoPoint sets, so a conversion that restated them would show in the
  // comparison at the end.
  OutputPoints[0].HorizontalUnits = "DDD MM SS.ssss";
  const std::vector<SurveyPoint> before = OutputPoints;
  // The parent folder is never created, so opening the file for writing fails.
  const std::string missingFolder = temp_.File("no such folder/out.kml");
  ASSERT_FALSE(KML_WRITE_File(missingFolder, false, "", 1, false, false, false, false, ""));
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "File Not Written");
  EXPECT_EQ(messages_.Shown()[0].text, "The file '" + missingFolder + "' can not be written.");
  EXPECT_EQ(messages_.Shown()[0].icon, platform::Icon::Exclamation);
  EXPECT_EQ(OutputPoints, before);
}

TEST_F(KmlExportTest, TheTransformRefusesOtherVerticalDatums) {
  OutputPoints = {GeoPoint("1", 30, 89.5, 1)};
  // The two lower-case names differ from accepted datums in letter case alone, which pins the
  // comparison as case-sensitive. An empty datum is refused as well.
  for (const char* datum : {"nad 83 (2011)", "navd 88", "NGVD 29", ""}) {
    SCOPED_TRACE(datum);
    // Shown() gathers messages across passes, so without clearing, the count of one would hold for
    // the first datum only.
    messages_.Clear();
    OutputHeader.Reference.VerticalDatum = datum;
    EXPECT_FALSE(KML_WRITE_File(path_, true, "", 1, true, false, false, false, "GEOID12A"));
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].title, "Transform Error");
    EXPECT_EQ(messages_.Shown()[0].text,
              "Vertical datum must be NAVD 88 or NAD 83 derivative in order to transform points "
              "to EPSG::6326.");
  }
  EXPECT_FALSE(std::filesystem::exists(path_));
}

// The transform with the NGS and NGA stand-ins in a program folder of their own:
// GEOID12A's heights are minus the west longitude over ten, HTDP moves 0.5" north
// and 0.25" west and raises by 1.234 m, EGM96's heights are the latitude over ten
// (written with three decimals).
class KmlTransformTest : public KmlExportTest {
 protected:
  void SetUp() override {
    KmlExportTest::SetUp();
    // Remembered so that TearDown can go back there before the temporary folders are destroyed
    // along with the fixture.
    previous_ = platform::CurrentFolder();
    test::CopyShippedDatabase(program_);
    for (const auto& [folder, name] :
         {std::pair{"NGS/GEOID", "intg"}, {"NGS/HTDP", "htdp"}, {"NGA/EGM96", "F477"}}) {
      const std::string path = platform::JoinPath(program_, folder);
      std::filesystem::create_directories(path);
      std::filesystem::copy_file(test::TestToolPath("ngs_standin"), platform::JoinPath(path, name));
    }
    OutputHeader.Reference.HorizontalDatum = "NAD 83 (2011)";
  }
  void TearDown() override {
    // Fails the test if a form came up that it had not queued an answer for.
    EXPECT_EQ(forms_.Unexpected(), std::vector<std::string>{});
    platform::ChangeFolder(previous_);
    KmlExportTest::TearDown();
  }
  // HTDP asks for its epochs once per run.
  void QueueDates() {
    forms_.Queue(kHTDPDatesForm,
                 platform::FormAnswer{
                     true, {{kHTDPDateInField, "1,1,2010"}, {kHTDPDateOutField, "12,31,2014"}}});
  }
  bool Transform() {
    // Mode 2 with elevations on, so the transformed height is written as the third coordinate.
    return KML_WRITE_File(path_, true, "", 2, true, false, false, false, "GEOID12A");
  }
  // The longitude, latitude and height of the placemarks, as written.
  std::vector<std::array<double, 3>> Written() {
    std::vector<std::array<double, 3>> written;
    ParsedKml kml(path_);
    for (xmlNodePtr placemark : ParsedKml::Children(Folder(kml, 0), "Placemark")) {
      std::string text =
          ParsedKml::Text(ParsedKml::Child(ParsedKml::Child(placemark, "Point"), "coordinates"));
      // Parts that are absent stay recognisable: "-89.5,30" gives -89.5, 30 and NoValue.
      std::array<double, 3> values{NoValue, NoValue, NoValue};
      for (double& value : values) {
        // Without a comma the whole remaining text is the number, and the rest is then emptied, so
        // later passes don't read the same value again.
        const std::size_t comma = text.find(',');
        value = platform::ParseNumber(text.substr(0, comma)).value_or(NoValue);
        text = comma == std::string::npos ? "" : text.substr(comma + 1);
      }
      written.push_back(values);
    }
    return written;
  }

  // Lets the member initialiser create the folder, so it exists before the members declared after
  // it are constructed.
  static std::string Created(const std::string& folder) {
    std::filesystem::create_directories(folder);
    return folder;
  }

  test::TempFolder programTemp_;
  // Blanks in the path, as under Windows' program folder.
  std::string program_ = Created(programTemp_.File("Program Files/Marquill"));
  test::ScopedProgramFolder tools_{program_};
  test::ScopedNoDisplay noDisplay_;
  platform::ScriptedForms forms_;
  platform::ScopedModalForms useForms_{forms_};
  std::string previous_;
};

TEST_F(KmlTransformTest, HeightsAboveEgm96OnWgs84FromEitherHeightOfThePoint) {
  constexpr double kSecond = 1.0 / 3600;
  struct Case {
    const char* verticalDatum;
    double elevation, ellipsoidHeight;  // as the point carries them
    double ellipsoidBefore;             // ellipsoid height handed to HTDP
  };
  // 38 N 77 W: GEOID12A -7.7 m; HTDP lands at 38 0 0.5 N, EGM96 3.8 m.
  const Case cases[] = {
      {"NAVD 88", 10, NoValue, 10 - 7.7},        // completed from the elevation
      {"NAD 83 (2011)", 10, NoValue, 10 - 7.7},  // the other accepted datum
      {"NAVD 88", 10, 50, 50},                   // its own ellipsoid height wins
      {"NAVD 88", NoValue, 50, 50},              // and needs no elevation
      {"NAVD 88", -3.25, NoValue, -3.25 - 7.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.verticalDatum) + " " + std::to_string(c.elevation) + " " +
                 std::to_string(c.ellipsoidHeight));
    messages_.Clear();
    OutputHeader.Reference.VerticalDatum = c.verticalDatum;
    OutputPoints = {GeoPoint("A", 38, 77, c.elevation)};
    OutputPoints[0].EllipsoidHeight = c.ellipsoidHeight;
    // Queued on each pass, since every transform runs HTDP anew and uses up one answer.
    QueueDates();
    ASSERT_TRUE(Transform()) << ::testing::PrintToString(test::MessageTexts(messages_));
    EXPECT_EQ(test::MessageTexts(messages_), std::vector<std::string>{});
    // Traced for the first case: elevation 10 with a geoid height of -7.7 gives 2.3, HTDP raises
    // it to 3.534, and taking off EGM96's 3.8 leaves -0.266 as the height written.
    const double h = c.ellipsoidBefore + 1.234;
    ASSERT_EQ(OutputPoints.size(), 1u);
    EXPECT_NEAR(OutputPoints[0].EllipsoidHeight, h, 1e-9);
    EXPECT_NEAR(OutputPoints[0].GeoidHeight, 3.8, 1e-9);
    EXPECT_EQ(OutputPoints[0].GeoidModel, "EGM96");
    EXPECT_NEAR(OutputPoints[0].Elevation, h - 3.8, 1e-9);
    const auto written = Written();
    ASSERT_EQ(written.size(), 1u);
    // A shift to the west enlarges the west-positive longitude, so the value written becomes more
    // negative.
    EXPECT_NEAR(written[0][0], -(77 + 0.25 * kSecond), 1e-9);
    EXPECT_NEAR(written[0][1], 38 + 0.5 * kSecond, 1e-9);
    EXPECT_NEAR(written[0][2], h - 3.8, 1e-9);
  }
}

TEST_F(KmlTransformTest, APointWithNeitherHeightStopsTheExportThere) {
  OutputHeader.Reference.VerticalDatum = "NAVD 88";
  // AFTER has no height either: a second message would name it.
  OutputPoints = {GeoPoint("KEPT", 38, 77, NoValue), GeoPoint("DONE", 38, 78, 20),
                  GeoPoint("BARE", 39, 77), GeoPoint("AFTER", 39, 78)};
  // Gives KEPT a height of its own, so it and DONE, which has an elevation, get past the check and
  // BARE is the first to fail.
  OutputPoints[0].EllipsoidHeight = 5;
  const std::vector<SurveyPoint> before = OutputPoints;
  // No HTDP dates are queued: the export has to stop before that form is reached.
  EXPECT_FALSE(Transform());
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].title, "Transformation Error");
  EXPECT_EQ(messages_.Shown()[0].text,
            "Orthometric height is missing from point 'BARE'.  Can not compute ellipsoid height.");
  EXPECT_EQ(OutputPoints, before) << "the points converted before BARE are put back";
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_TRUE(ConversionSettings.ConversionPoints.empty()) << "no copy left behind";
  EXPECT_TRUE(forms_.ShownForms().empty()) << "HTDP never ran";
}

// The bytes of whole documents, pinned: markup characters, line ends, tabs, control
// and Windows-1252 bytes in every kind of text (element texts, attribute values,
// the header and the chains), empty elements, points without a position or a
// name, each elevation mode, with and without the options.
TEST_F(KmlExportTest, WholeDocumentsByteForByte) {
  OutputHeader.ProjectLine = "PR:Job <1> & \"2\" \x80\xE9";
  OutputHeader.HeaderLines = "JN:Job \xB0 one\x01\r\n\xC9\t<&>\":\"quoted\" \r\nno colon";
  SurveyPoint a = GeoPoint("A<1>&", 30.25, 89.5, 12.5);
  a.DescriptionLines = "PD:line one\r\nPD:\"two\" & <three>\x7F\x1F";
  // The names before the colon become attribute values, so tabs, quotes and markup are tried there
  // too. Of the bytes in the last line, 0x81 and 0x8D have no character in Windows-1252 and 0x9F
  // has one.
  a.ExtraLines = "Q\t\r\n\"&<>:x\r\n\x81\x8D\x9F:y";
  a.FeatureCode = "E&P";
  a.Group = "G\r\nH";
  a.ActivityCode = "\xA0\xFF";
  a.HorizontalControl = true;
  a.EllipsoidHeight = -20.125;
  a.GeoidHeight = -32.6255;
  a.GeoidModel = "GEOID12A";
  a.NorthingError = 0.0125f;
  a.FileSource = "C:\\Data\\A&B.CTL";
  // A millionth of a degree from zero still shows within nine decimals.
  SurveyPoint b = GeoPoint("", 31.5, -0.000001, NoValue);
  b.LongitudeDirection = "-W";
  SurveyPoint nowhere = GeoPoint("nowhere", 0, 0, 7);
  nowhere.Latitude = NoValue;
  OutputPoints = {a, b, nowhere, GeoPoint("23", 32, 89.5, 1e-7)};
  ChainRecord chain;
  chain.ChainName = "C&1";
  chain.Keep = true;
  // One list with a name made of markup characters, an empty entry, a point without a position, a
  // comma before the line end that keeps 23 a name of its own, and an unknown name.
  chain.PointListLines = "PL:A<1>&,,nowhere,\r\nPL:23,X";
  chain.DescriptionLines = "CD:Edge\r\nCD:of <pavement>";
  chain.FeatureCode = "EP";
  chain.FigureCode = "F\"1";
  chain.ChainNumberLines = "CH:1\r\nCH:2";
  chain.Attribute = "0+00";
  chain.ExtraLines = "ZZ:\xE9";
  ChainRecord bare;
  // A chain with nothing set but Keep covers the empty forms of its elements.
  bare.Keep = true;
  OutputChains = {chain, bare};
  const struct {
    const char* expected;
    bool elevations, attributes, chains, expand;
    int mode;
    const char* description;
  } cases[] = {
      {"formats/kml/ALL_OPTIONS.KML", true, true, true, true, kKmlAbsoluteConnectToGround,
       "Line\r\nnext <b>&amp;</b>"},
      {"formats/kml/ABSOLUTE.KML", true, false, true, false, kKmlAbsolute, ""},
      {"formats/kml/NO_OPTIONS.KML", false, false, false, false, kKmlClampedToGround, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    ASSERT_TRUE(Write(c.elevations, c.mode, c.attributes, c.chains, c.expand, c.description));
    EXPECT_EQ(test::ReadBytes(path_), test::ReadBytes(test::TestDataPath(c.expected)));
    // Each write replaces the output points with converted ones, so the originals are put back for
    // the next case.
    OutputPoints = {a, b, nowhere, GeoPoint("23", 32, 89.5, 1e-7)};
  }
}

TEST_F(KmlExportTest, TheWriterTablesShowTheDialogAndNoDisplayCancelsIt) {
  // Both tables must lead to the same dialog function under the full file type text, while the
  // multi-point table has no entry for KML.
  for (WriterTable table : {WriterTable::ConvertFile, WriterTable::Batch}) {
    EXPECT_EQ(FindWriter(table, "OGC/Google KML Version 2.2 (*.KML)"), &KML_SHOW_KMLOut);
  }
  EXPECT_EQ(FindWriter(WriterTable::MultiPoint, kKMLOutputType), nullptr);
  OutputPoints = {GeoPoint("1", 30, 89.5)};
  {
    // The inner block ends before the scripted forms are installed, so the cancelling forms are
    // out of the way by then. A cancelled dialog must return false and leave no file.
    test::ScopedNoDisplay noDisplay;
    platform::CancellingForms cancelling;
    platform::ScopedModalForms use(cancelling);
    EXPECT_FALSE(KML_SHOW_KMLOut(path_));
  }
  EXPECT_FALSE(std::filesystem::exists(path_));

  platform::ScriptedForms forms;
  platform::ScopedModalForms use(forms);
  // Plays the part of the dialog: it reads the path from the form's own field, writes the file
  // there and puts the result into both KMLDialogAccepted and the answer. A wrong path handed to
  // the form would therefore show as a missing file.
  forms.Queue(kKMLOutForm, [](const platform::FormFields& inputs) {
    KMLDialogAccepted = KML_WRITE_File(inputs.at(kKMLOutFilePathField), false, "", 1, false, false,
                                       false, false, "");
    return platform::FormAnswer{KMLDialogAccepted, {}};
  });
  EXPECT_TRUE(KML_SHOW_KMLOut(path_));
  EXPECT_TRUE(forms.Unexpected().empty());
  EXPECT_TRUE(std::filesystem::exists(path_));
}

}  // namespace
}  // namespace marquill
