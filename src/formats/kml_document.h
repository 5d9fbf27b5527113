#pragma once
// The KML 2.2 export: the output side of the translation buffer, reprojected to
// geographic coordinates (optionally transformed to EPSG::6326 with heights on
// the EGM96 geoid), written as one document through the options dialog
// frmKMLOut.

#include <string>

namespace marquill {

// The output type label of the translation tables and launch files.
inline constexpr const char* kKMLOutputType = "OGC/Google KML Version 2.2 (*.KML)";
// The options dialog's name for the modal-form service, and the field that
// hands it the path.
inline constexpr const char* kKMLOutForm = "frmKMLOut";
inline constexpr const char* kKMLOutFilePathField = "FilePath";

// True only after the dialog's OK has written the file.
extern bool KMLDialogAccepted;

// Shows the options dialog for `path`; true when the file was written, false when
// the user cancelled (or there is no display) or gave up after a failed export.
bool KML_SHOW_KMLOut(const std::string& path);

// Writes OutputHeader, OutputPoints and (with exportChains) OutputChains as a KML
// file.  OutputPoints becomes the converted points only once the file is written;
// on false (after a message) the buffer and any existing file are as they were.
bool KML_WRITE_File(const std::string& path, bool transform, const std::string& description,
                    int elevationMode, bool exportElevations, bool exportAttributes,
                    bool exportChains, bool expandFolders, const std::string& geoidModel);

}  // namespace marquill
