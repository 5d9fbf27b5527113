#pragma once
// Grid and local coordinates through the outside converter Local.EXE.  The head of
// the survey file decides the dialog: a file whose header names a horizontal datum
// ("HD:") and a zone ("ZN:") is on the grid and goes to local coordinates ("Grid to
// Local"); any other is local and goes to the grid ("Local to Grid"), prefilled from
// the header's comments ("CM:ORIGINAL HD:", "CM:ORIGINAL ZN:", "CM:COMB. FACTOR =").
// Each dialog's OK writes the job, runs the converter and reports completion.
//
// The header ends at the first "AC:" record other than "AC:PR" (the project
// header marker), which opens the first point or chain.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pick_list.h"

namespace marquill {

// The header's comments, read for "Local to Grid"; cleared by every dialog call.
extern std::string LocalDatum;   // the datum year ("1983" of "NAD83")
extern std::string LocalZone;    // the zone as written
extern std::string LocalFactor;  // the combined factor as written

// Everything back to its start-up state; for tests.
void ResetLocalize();

// The form names the dialogs are opened by (platform/modal_forms.h), and the
// fields handed to them.
inline constexpr const char* kGridToLocalForm = "frmGrid2Local";
inline constexpr const char* kLocalToGridForm = "frmLocal2Grid";

// Scans the input's header and shows the dialog it calls for, modally; returns
// when it has closed.  False, without a dialog, when the input cannot be read
// (reported, naming it).
bool Localize_SHOW_GridLocalDialog(const std::string& input, const std::string& output);

// Sets LocalDatum, LocalZone and LocalFactor from the header comments; a later
// comment of a kind replaces an earlier one.  False when the file cannot be read
// (reported).
bool Localize_READ_LocalHeader(const std::string& input);

// "NAD 1927", "NAD 1983" and "HPGN 1984" to "HPGN 2025", each with its year as
// item number: 44 items.
void LOAD_LocalDatums_ComboBoxList(platform::PickList& list);

// The lines of the converter's "zones.txt" in the program folder's Veltrix
// folder, right-trimmed, except those beginning with "#"; each item's number is
// the number its first 4 characters begin with (0 for none).  A missing file is
// reported, naming it, and leaves the list empty: false.
bool LOAD_LocalZones_ComboBoxList(platform::PickList& list, const std::string& programFolder);

// --- The dialogs' OK, without their windows.

// "Grid to Local": the option chosen (1 all points, 2 user-defined factor,
// 3 factor of a point) and the two boxes.
enum class GridToLocalEntry { Valid, UserDefined, PointNumber };
// Refuses a box the chosen option needs that does not hold a number (reported):
// the entry to put the focus on.
GridToLocalEntry Localize_CHECK_GridToLocal(int mode, std::string_view userDefined,
                                            std::string_view pointNumber);

// "Local to Grid": the datum and zone lists and the factor box.  A list whose text
// is not its selected item's (typed, not chosen) is first resolved as Enter would
// resolve it; a text that names no item is refused with the list's own message.
enum class LocalToGridEntry { Valid, Datum, Zone, Factor };
LocalToGridEntry Localize_CHECK_LocalToGrid(platform::PickList& datums, platform::PickList& zones,
                                            std::string_view combinedFactor);
// Resolves a list's typed text: an item's own text selects it, else the first item
// whose number the text begins with (as Enter does).  True when an item is then
// selected and shown.
bool Localize_RESOLVE_TypedText(platform::PickList& list);

// The item number of a zone as the job names it: at least four digits (0401).
std::string Localize_FORMAT_Zone(std::int32_t itemNumber);

// Runs the job through the converter in the program folder's Veltrix folder, its
// console at x, y.  False when the launcher could not run it; the launcher has
// said why.  The converter's own failures show only in the files it leaves.
bool Localize_RUN_GridToLocal(const std::string& input, const std::string& output, int mode,
                              const std::string& value, int x, int y);
bool Localize_RUN_LocalToGrid(const std::string& input, const std::string& output,
                              const std::string& datum, const std::string& zone,
                              const std::string& combinedFactor, int x, int y);

}  // namespace marquill
