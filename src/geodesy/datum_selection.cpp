/*
 * Looks up the transformation method the datum database names for a source and target datum, and
 * runs it. Selection and execution are separate: the two SELECT functions only read the database
 * and return a choice, while the two RUN functions call them, turn a failed choice into a message
 * or a question, and pass a usable one to the shared dispatcher. A false result means that nothing
 * was run or that the runner itself reported failure. The horizontal side recognises methods by
 * prefix, the vertical side by whole name from a fixed table.
 */
#include "geodesy/datum_selection.h"

#include "geodesy/nadcon.h"
#include "geodesy/tools/geocon.h"
#include "geodesy/tools/geoid.h"
#include "geodesy/tools/htdp.h"
#include "geodesy/tools/vertcon.h"
#include "model/cs_database_keys.h"
#include "model/profiles.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace marquill {

namespace {

using Outcome = TransformationChoice::Outcome;

// A row pairs the exact database spelling of a method with its runner. A vertical method missing
// from the table is reported as unknown, so a new one needs a row here as well as a database
// entry.
struct VerticalMethod {
  const char* name;
  TransformationRunner runner;
};

// The vertical methods by their whole names.  The three-dimensional GEOCON,
// GEOCON11 and HTDP methods run nothing here: the horizontal transformation
// carries them out, and its runners shift the ellipsoid heights too.  The
// GEOID12A methods are here as well: the editors offer them and stored
// databases hold them, and the GEOID interpolator knows the model.
constexpr VerticalMethod kVerticalMethods[] = {
    {"VERTCON NGVD 29 to NAVD 88", TransformationRunner::VertconUp},
    {"VERTCON NAVD 88 to NGVD 29", TransformationRunner::VertconDown},
    {"GEOID99 NAD 83 to NAVD 88", TransformationRunner::GeoidIntg},
    {"GEOID03 NAD 83 to NAVD 88", TransformationRunner::GeoidIntg},
    {"GEOID06 NAD 83 to NAVD 88", TransformationRunner::GeoidIntg},
    {"GEOID09 NAD 83 to NAVD 88", TransformationRunner::GeoidIntg},
    {"GEOID12A NAD 83 to NAVD 88", TransformationRunner::GeoidIntg},
    {"GEOID99 NAVD 88 to NAD 83", TransformationRunner::GeoidIntg},
    {"GEOID03 NAVD 88 to NAD 83", TransformationRunner::GeoidIntg},
    {"GEOID06 NAVD 88 to NAD 83", TransformationRunner::GeoidIntg},
    {"GEOID09 NAVD 88 to NAD 83", TransformationRunner::GeoidIntg},
    {"GEOID12A NAVD 88 to NAD 83", TransformationRunner::GeoidIntg},
    {"GEOCON Beta NAD 83 (HARN) to NAD 83 (2007) - CONUS", TransformationRunner::None},
    {"GEOCON Beta NAD 83 (2007) to NAD 83 (HARN) - CONUS", TransformationRunner::None},
    {"GEOCON11 Beta NAD 83 (2007) to NAD 83 (2011) - CONUS", TransformationRunner::None},
    {"GEOCON11 Beta NAD 83 (2011) to NAD 83 (2007) - CONUS", TransformationRunner::None},
    {"HTDP 3.2.3 NAD 83 (2007/2011/CORS) to WGS 84 (G1674)", TransformationRunner::None},
};

// Compares whole names, case included, and gives null when none matches. The pointer refers to the
// constant table, so it stays valid after the call.
const VerticalMethod* FindVertical(std::string_view method) {
  for (const VerticalMethod& entry : kVerticalMethods) {
    if (method == entry.name) return &entry;
  }
  return nullptr;
}

// The first `prefix.size()` characters of the method, blanks around them trimmed,
// equal the prefix.
bool StartsAs(std::string_view method, std::string_view prefix) {
  // A method shorter than the prefix is compared whole, since substr clips the count. With
  // "GEOCON" the first six characters of "GEOCON11 Beta ..." match too, so both families pass one
  // test.
  return platform::TrimSpaces(method.substr(0, prefix.size())) == prefix;
}

// The pair is directed: the source picks the section and the target the key, so the opposite
// direction needs its own entry. Empty means that no method is listed.
std::string MethodFor(std::string_view sourceDatum, std::string_view targetDatum) {
  return READ_IniValue(platform::ProgramPath(kDatumsIni), sourceDatum, targetDatum, "");
}

void ShowNoTransformation(std::string_view sourceDatum, std::string_view targetDatum) {
  platform::MsgBox("No datum transformation exists for '" + std::string(sourceDatum) + "' to '" +
                       std::string(targetDatum) + "'.",
                   platform::Buttons::OK, platform::Icon::Exclamation, "No Datum Transformation");
}

void ShowUnknownMethod(const char* kind, const std::string& method) {
  platform::MsgBox(std::string("Unknown ") + kind + " transformation method '" + method + "'.",
                   platform::Buttons::OK, platform::Icon::Exclamation,
                   "Unknown Transformation Method");
}

// Carries out a choice whose Decision has already been checked; it looks only at Runner and
// Method.
bool Run(const TransformationChoice& choice) {
  switch (choice.Runner) {
    case TransformationRunner::None:
      // Having nothing to run counts as success. The vertical GEOCON and HTDP rows depend on this,
      // or a vertical step left to the horizontal one would be reported as failed.
      return true;
    case TransformationRunner::NADCON:
      return NADCON_RUN_Transformation(choice.Method);
    case TransformationRunner::GEOCON:
      return GEOCON_RUN_Transformation(choice.Method);
    case TransformationRunner::HTDP:
      return HTDP_RUN_Transformation(choice.Method);
    case TransformationRunner::VertconUp:
      // The flag gives the direction: true for NGVD 29 to NAVD 88, false for the way back.
      return Vertcon_RUN_Transformation(true);
    case TransformationRunner::VertconDown:
      return Vertcon_RUN_Transformation(false);
    case TransformationRunner::GeoidIntg:
      // Ten table rows share this runner, so the whole method name goes along to tell model and
      // direction apart.
      return Geoid_RUN_Intg(choice.Method);
  }
  // Reached only if Runner holds a value outside the cases above. Without a default label, a
  // compiler can warn when a new enumerator has no case.
  return false;
}

}  // namespace

TransformationChoice CoordConvert_SELECT_HorizontalTransformation(std::string_view sourceDatum,
                                                                  std::string_view targetDatum) {
  // Decision is assigned below only when the method can't be run; a usable method keeps the
  // initial value of the struct.
  TransformationChoice choice;
  choice.Method = MethodFor(sourceDatum, targetDatum);
  if (choice.Method.empty()) {
    // Two datums on one ellipsoid (or two the database does not know) may go on
    // unchanged if the user agrees.
    const std::string datums = platform::ProgramPath(kDatumsIni);
    const bool sameEllipsoid = READ_IniValue(datums, sourceDatum, kDatumKeyEllipsoid, "") ==
                               READ_IniValue(datums, targetDatum, kDatumKeyEllipsoid, "");
    choice.Decision = sameEllipsoid ? Outcome::SameEllipsoid : Outcome::NoTransformation;
    return choice;
  }
  if (StartsAs(choice.Method, "NADCON")) {
    choice.Runner = TransformationRunner::NADCON;
  } else if (StartsAs(choice.Method, "GEOCON")) {
    choice.Runner = TransformationRunner::GEOCON;
  } else if (StartsAs(choice.Method, "HTDP 3.2.3")) {
    // The version is part of the prefix, so an HTDP name with another version does not match here
    // and ends as unknown unless the vertical table lists it.
    choice.Runner = TransformationRunner::HTDP;
  } else if (FindVertical(choice.Method) == nullptr) {
    // A name the database holds by mistake ("nadcon ..." in lower case) would
    // otherwise leave the points on the source datum while they are labelled
    // with the target.
    choice.Decision = Outcome::UnknownMethod;
  }
  return choice;
}

TransformationChoice CoordConvert_SELECT_VerticalTransformation(std::string_view sourceDatum,
                                                                std::string_view targetDatum) {
  TransformationChoice choice;
  choice.Method = MethodFor(sourceDatum, targetDatum);
  if (choice.Method.empty()) {
    choice.Decision = Outcome::NoTransformation;
    return choice;
  }
  // An unlisted name must not pass as a row with runner None would, because Run would then report
  // success with no heights shifted.
  const VerticalMethod* vertical = FindVertical(choice.Method);
  if (vertical == nullptr) {
    choice.Decision = Outcome::UnknownMethod;
  } else {
    choice.Runner = vertical->runner;
  }
  return choice;
}

bool CoordConvert_RUN_HorizontalTransformation(std::string_view sourceDatum,
                                               std::string_view targetDatum) {
  const TransformationChoice choice =
      CoordConvert_SELECT_HorizontalTransformation(sourceDatum, targetDatum);
  switch (choice.Decision) {
    case Outcome::SameEllipsoid:
      // Yes returns true without calling Run, so the caller goes on with coordinates that no datum
      // shift has touched; any other answer stops the conversion.
      return platform::MsgBox(
                 "No datum transformation exists for '" + std::string(sourceDatum) + "' to '" +
                     std::string(targetDatum) +
                     "' but these datums share the same ellipsoid.  The coordiantes can be "
                     "converted without a datum transformation but this may introduce errors.  "
                     "Do you want to convert the coordinates without applying a datum "
                     "transformation?",
                 platform::Buttons::YesNo, platform::Icon::None,
                 "Convert Coordiantes Without Datum Transformation?") == platform::Answer::Yes;
    case Outcome::NoTransformation:
      ShowNoTransformation(sourceDatum, targetDatum);
      return false;
    case Outcome::UnknownMethod:
      ShowUnknownMethod("horizontal", choice.Method);
      return false;
    case Outcome::Run:
      break;
  }
  return Run(choice);
}

bool CoordConvert_RUN_VerticalTransformation(std::string_view sourceDatum,
                                             std::string_view targetDatum) {
  const TransformationChoice choice =
      CoordConvert_SELECT_VerticalTransformation(sourceDatum, targetDatum);
  switch (choice.Decision) {
    case Outcome::NoTransformation:
    // The vertical selection never gives this outcome. It shares the refusal above, so heights are
    // not offered the choice to go on unchanged.
    case Outcome::SameEllipsoid:
      ShowNoTransformation(sourceDatum, targetDatum);
      return false;
    case Outcome::UnknownMethod:
      ShowUnknownMethod("vertical", choice.Method);
      return false;
    case Outcome::Run:
      break;
  }
  return Run(choice);
}

}  // namespace marquill
