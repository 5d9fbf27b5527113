/*
 * Turns the output side of the translation buffer into a KML file. KML_WRITE_File works in a fixed
 * order: convert the points in place, open the file, stream header, points and chains through one
 * KmlDocument, commit, then keep the converted points. Each failure shows a message and returns
 * false before Keep is reached. KML_SHOW_KMLOut opens the options dialog and reads its outcome
 * from the shared flag KMLDialogAccepted.
 */
#include "formats/kml_document.h"

#include <utility>

#include "formats/kml_placemarks.h"
#include "geodesy/pipeline.h"
#include "model/conversion_settings.h"
#include "model/distances.h"
#include "model/text_ops.h"
#include "model/translation_buffer.h"
#include "platform/app_info.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/text_files.h"
#include "platform/vector_state.h"

namespace marquill {

bool KMLDialogAccepted = false;

namespace {

constexpr const char* kWGS84Datum = "EPSG::6326";

void Warn(const std::string& text, const char* title) {
  platform::MsgBox(text, platform::Buttons::OK, platform::Icon::Exclamation, title);
}

bool ReprojectionFailed() {
  Warn("An error occurred reprojecting the coordinates.", "Reprojection Error");
  return false;
}

// Grid or geographic coordinates on the header's datums, to geographic.
bool ConvertToGeographic(const CoordinateReference& header, bool computeGeoidHeights,
                         std::string geoidModel) {
  return CoordConvert_CONVERT_Points(
      header.CoordinateSystem, kGeographicCoordinateSystem, header.Zone, "", header.HorizontalDatum,
      header.HorizontalDatum, header.HorizontalUnits, "DDD.dddddd", header.VerticalDatum,
      header.VerticalDatum, header.VerticalUnits, kUnitMeters, false, false, true,
      computeGeoidHeights, false, geoidModel);
}

// The KML frame: EPSG::6326 and heights above EGM96.
bool TransformToWGS84(const CoordinateReference& header, const std::string& geoidModel) {
  const std::string& datum = header.VerticalDatum;
  // A case-sensitive substring test: a longer name that contains "NAVD 88" passes, "NAVD88"
  // without the blank does not. It stands before the first conversion, so a refusal leaves the
  // points untouched.
  if (datum.find("NAD 83") == std::string::npos && datum.find("NAVD 88") == std::string::npos) {
    Warn(
        "Vertical datum must be NAVD 88 or NAD 83 derivative in order to transform points to "
        "EPSG::6326.",
        "Transform Error");
    return false;
  }
  // First pass, on the header's own datums: it asks for geoid heights from the chosen model, which
  // the loop below needs to get from elevations to ellipsoid heights.
  if (!ConvertToGeographic(header, true, geoidModel)) return ReprojectionFailed();
  for (SurveyPoint& point : ConversionSettings.ConversionPoints) {
    // An ellipsoid height already present is kept, and such a point may lack an elevation.
    // Otherwise the two are added: elevation 100 and geoid height -30 give 70.
    if (!IsNoValue(point.EllipsoidHeight)) continue;
    if (IsNoValue(point.Elevation)) {
      Warn("Orthometric height is missing from point '" + point.Name +
               "'.  Can not compute ellipsoid height.",
           "Transformation Error");
      return false;
    }
    // No geoid height, no ellipsoid height: -99999 is no number to add.
    if (!IsNoValue(point.GeoidHeight)) point.EllipsoidHeight = point.Elevation + point.GeoidHeight;
  }
  // Second pass, the change of datum: geoid heights are asked for again, now from EGM96 whatever
  // model the first pass used.
  std::string egm96 = "EGM96";
  if (!CoordConvert_CONVERT_Points(
          kGeographicCoordinateSystem, kGeographicCoordinateSystem, "", "", header.HorizontalDatum,
          kWGS84Datum, header.HorizontalUnits, "DDD.dddddd", header.VerticalDatum, kWGS84Datum,
          header.VerticalUnits, kUnitMeters, false, false, true, true, false, egm96)) {
    return ReprojectionFailed();
  }
  for (SurveyPoint& point : ConversionSettings.ConversionPoints) {
    // The same relation backwards: ellipsoid height 70 and geoid height -29 give 99. Where either
    // is missing the old elevation is wiped, since it refers to the header's datum and would pass
    // for an EGM96 height.
    point.Elevation = IsNoValue(point.EllipsoidHeight) || IsNoValue(point.GeoidHeight)
                          ? NoValue
                          : point.EllipsoidHeight - point.GeoidHeight;
  }
  return true;
}

void AddHeaderEntries(const FileHeader& header, KmlDocument& document) {
  const CoordinateReference& reference = header.Reference;
  const struct {
    const char* name;
    const std::string& value;
    const char* displayName;
  } entries[] = {
      {"CS:", reference.CoordinateSystem, "Coordinate System"},
      {"ZN:", reference.Zone, "Zone"},
      {"HD:", reference.HorizontalDatum, "Horizontal Datum"},
      {"UL:", reference.HorizontalUnits, "Horizontal Units"},
      {"VD:", reference.VerticalDatum, "Vertical Datum"},
      {"UL:", reference.VerticalUnits, "Vertical Units"},
  };
  for (const auto& entry : entries) {
    if (!entry.value.empty())
      KML_ADD_DataElement(entry.name, entry.value, document, entry.displayName);
  }
  KML_ADD_TaggedLines(header.HeaderLines, document);
}

std::string DocumentName(const std::string& path) {
  // A project line wins over the file name. Without one, "C:\jobs\site.kml" gives "site.kml", and
  // a path with no separator is used whole.
  if (!OutputHeader.ProjectLine.empty()) return OutputHeader.ProjectLine;
  // The last component after "\" (the program's own separator) or "/".
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool KML_WRITE_File(const std::string& path, bool transform, const std::string& description,
                    int elevationMode, bool exportElevations, bool exportAttributes,
                    bool exportChains, bool expandFolders, const std::string& geoidModel) {
  // Run from inside the export dialog's window code.
  platform::ClearVectorState();
  const CoordinateReference& header = OutputHeader.Reference;
  // A failed export must leave the points unconverted for the next try.
  ConvertedOutputPoints converted;
  // The conversions below work on this same vector, so the reference shows converted values by the
  // time the placemarks are written.
  const std::vector<SurveyPoint>& points = ConversionSettings.ConversionPoints;
  if (transform) {
    if (!TransformToWGS84(header, geoidModel)) return false;
  } else if (!ConvertToGeographic(header, false, "")) {
    return ReprojectionFailed();
  }

  // Reached only after the conversion has succeeded, so a refused datum or a failed reprojection
  // does not touch the file.
  platform::TextFileWriter file(path);
  const bool opened = file.Open();
  if (opened) {
    KmlDocument document(file);
    document.StartElement("Document");
    document.Comment(std::string("File Generated By ") + platform::kAppTitle + " - " +
                     std::to_string(platform::kVersionMajor) + "." +
                     std::to_string(platform::kVersionMinor) + "." +
                     std::to_string(platform::kVersionRevision));
    KML_ADD_FeatureHeader(DocumentName(path), description, true, document);
    document.StartElement("ExtendedData");
    AddHeaderEntries(OutputHeader, document);
    document.EndElement();
    document.StartElement("Folder");
    KML_ADD_FeatureHeader("Points", "", expandFolders, document);
    KML_ADD_PointPlacemarks(points, InputHeader.Reference, exportElevations, elevationMode,
                            exportAttributes, document);
    document.EndElement();
    if (exportChains) {
      document.StartElement("Folder");
      KML_ADD_FeatureHeader("Survey Chains", "", expandFolders, document);
      KML_ADD_ChainPlacemarks(OutputChains, points, exportElevations, elevationMode,
                              exportAttributes, document);
      document.EndElement();
    }
    document.Finish();
  }
  // Commit is tried only on a file that opened; either failure ends in the same message, with Keep
  // not reached.
  if (!opened || !file.Commit()) {
    Warn("The file '" + path + "' can not be written.", "File Not Written");
    return false;
  }
  converted.Keep();
  return true;
}

bool KML_SHOW_KMLOut(const std::string& path) {
  // Cleared first, because the form may close, or not be shown at all, without setting it; an
  // earlier success would then be reported again.
  KMLDialogAccepted = false;
  platform::ShowModalForm(kKMLOutForm, {{kKMLOutFilePathField, path}});
  return KMLDialogAccepted;
}

}  // namespace marquill
