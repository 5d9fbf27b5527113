/*
 * Chooses between two conversion dialogs by scanning the head of a survey file, and supplies the
 * lists, entry checks and job calls those dialogs need. A file with both an "HD:" and a "ZN:"
 * header line leads to one form; any other has its header comments read into three shared strings,
 * which prefill the other form. The strings are cleared at the start of each dialog call, because
 * reading a header sets just those whose comment it finds. The check functions put the job's
 * preconditions to the user; the run functions pass their arguments on unchecked, so the checks
 * have to come first.
 */
#include "shell/localize.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "model/pick_lists.h"
#include "platform/messages.h"
#include "platform/modal_forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "shell/converter_jobs.h"

namespace marquill {

std::string LocalDatum;
std::string LocalZone;
std::string LocalFactor;

void ResetLocalize() {
  LocalDatum.clear();
  LocalZone.clear();
  LocalFactor.clear();
}

namespace {

using platform::Buttons;
using platform::Icon;

// Matched by exact prefix, case and spacing included. What follows the zone prefix is kept as it
// stands, so a blank after the colon stays in LocalZone.
constexpr std::string_view kZoneComment = "CM:ORIGINAL ZN:";
constexpr std::string_view kDatumComment = "CM:ORIGINAL HD:";
constexpr std::string_view kFactorComment = "CM:COMB. FACTOR =";

// The local datums: the two NAD years, then every HPGN year.
constexpr int kFirstHpgnYear = 1984;
constexpr int kLastHpgnYear = 2025;

void Refuse(const char* text) {
  platform::MsgBox(text, Buttons::OK, Icon::Exclamation);
}

// Tells a missing file from one that exists but cannot be read, each with its own message. Callers
// just return false on an empty result, since the user has already been told.
std::optional<std::string> ReadSurveyFile(const std::string& path) {
  if (!platform::FileExists(path)) {
    platform::MsgBox("The file '" + path + "' can not be found.", Buttons::OK, Icon::Exclamation,
                     "File Not Found");
    return std::nullopt;
  }
  std::optional<std::string> bytes = platform::ReadTextBytes(path);
  if (!bytes) {
    platform::MsgBox("The file '" + path + "' can not be read.", Buttons::OK, Icon::Exclamation,
                     "File Not Read");
  }
  return bytes;
}

// Visits the header lines of a survey file: every line up to the first "AC:"
// record that is not "AC:PR".  A line without ":" has no tag.
void ForEachHeaderLine(
    std::string_view bytes,
    const std::function<void(std::string_view tag, std::string_view line)>& visit) {
  platform::LineCursor cursor(bytes, platform::LineMarks::Skipped);
  std::string_view line;
  while (cursor.Next(line)) {
    const std::size_t colon = line.find(':');
    const std::string_view tag =
        colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
    // The whole line is compared, so "AC:PR" with anything after it also ends the header. A file
    // without such a record is visited to its end.
    if (tag == "AC" && line != "AC:PR") return;
    visit(tag, line);
  }
}

std::string TrimRightBlanks(std::string_view text) {
  return std::string(platform::TrimEndSpaces(text));
}

std::int32_t ZoneItemNumber(std::string_view line) {
  const double number = platform::RoundHalfEven(GET_LeadingNumber(line.substr(0, 4)));
  // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
  // Casting a double outside the range of int32 would be undefined behaviour.
  if (!(number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max())) {
    return 0;
  }
  return static_cast<std::int32_t>(number);
}

}  // namespace

bool Localize_SHOW_GridLocalDialog(const std::string& input, const std::string& output) {
  // Comes before the read, so a file that fails to open does not leave an earlier file's values
  // behind.
  ResetLocalize();
  const std::optional<std::string> bytes = ReadSurveyFile(input);
  if (!bytes) return false;
  bool datum = false;
  bool zone = false;
  ForEachHeaderLine(*bytes, [&](std::string_view tag, std::string_view) {
    if (tag == "HD") datum = true;
    if (tag == "ZN") zone = true;
  });

  // Both tags are needed, in either order; a header with just "HD:" takes the other branch.
  if (datum && zone) {
    platform::ShowModalForm(kGridToLocalForm, {{"InputFile", input}, {"OutputFile", output}});
    return true;
  }
  // A second pass over the header, this time for its comments. A value whose comment is absent
  // goes to the form empty.
  Localize_READ_LocalHeader(input);
  platform::ShowModalForm(kLocalToGridForm, {{"SelectedDatum", LocalDatum},
                                             {"SelectedZone", LocalZone},
                                             {"CombinedFactor", LocalFactor},
                                             {"InputFile", input},
                                             {"OutputFile", output}});
  return true;
}

bool Localize_READ_LocalHeader(const std::string& input) {
  const std::optional<std::string> bytes = ReadSurveyFile(input);
  if (!bytes) return false;
  ForEachHeaderLine(*bytes, [](std::string_view tag, std::string_view line) {
    if (tag != "CM") return;
    if (line.starts_with(kZoneComment)) LocalZone = std::string(line.substr(kZoneComment.size()));
    if (line.starts_with(kDatumComment)) {
      // "NAD83" gives 1983: the century is taken as read.
      const std::string_view rest = line.substr(kDatumComment.size());
      // The last two characters follow "19", so "NAD27" gives "1927". The size test keeps size() -
      // 2 from wrapping around on a shorter text, which is appended whole.
      LocalDatum = "19" + std::string(rest.size() >= 2 ? rest.substr(rest.size() - 2) : rest);
    }
    if (line.starts_with(kFactorComment)) {
      std::string_view rest = line.substr(kFactorComment.size());
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      LocalFactor = std::string(rest);
    }
  });
  return true;
}

void LOAD_LocalDatums_ComboBoxList(platform::PickList& list) {
  list.Clear();
  const auto add = [&list](const std::string& text, int year) {
    // The count before the insertion is the new item's position, which SetItemData then needs to
    // attach the year to that same item.
    const int index = list.ListCount();
    list.AddItem(text, index);
    list.SetItemData(index, year);
  };
  add("NAD 1927", 1927);
  add("NAD 1983", 1983);
  for (int year = kFirstHpgnYear; year <= kLastHpgnYear; ++year) {
    add("HPGN " + std::to_string(year), year);
  }
}

bool LOAD_LocalZones_ComboBoxList(platform::PickList& list, const std::string& programFolder) {
  // Cleared before the file is looked for, so a failure leaves no zones from an earlier load.
  list.Clear();
  const std::string path = platform::JoinPath(programFolder, "Veltrix/zones.txt");
  if (!platform::FileExists(path)) {
    platform::MsgBox("The file '" + path + "' can not be found.", Buttons::OK, Icon::Exclamation,
                     "File Not Found");
    return false;
  }
  const std::optional<std::vector<std::string>> lines = platform::ReadTextLines(path);
  if (!lines) {
    platform::MsgBox("The file '" + path + "' can not be read.", Buttons::OK, Icon::Exclamation,
                     "File Not Read");
    return false;
  }
  for (const std::string& line : *lines) {
    const std::string text = TrimRightBlanks(line);
    // An empty line is not skipped and becomes an item with empty text. A "#" after leading blanks
    // does not mark a comment, as only the right end is trimmed.
    if (text.starts_with('#')) continue;
    const int index = list.ListCount();
    list.AddItem(text, index);
    list.SetItemData(index, ZoneItemNumber(text));
  }
  return true;
}

GridToLocalEntry Localize_CHECK_GridToLocal(int mode, std::string_view userDefined,
                                            std::string_view pointNumber) {
  // Just the box belonging to the chosen mode is tested; mode 1 passes whatever the boxes hold.
  if (mode == 2 && !platform::IsNumeric(userDefined)) {
    Refuse("The specified combined factor is not a valid number.");
    return GridToLocalEntry::UserDefined;
  }
  if (mode == 3 && !platform::IsNumeric(pointNumber)) {
    Refuse("The specified point number is not a valid number.");
    return GridToLocalEntry::PointNumber;
  }
  return GridToLocalEntry::Valid;
}

// Text that already matches the selected item returns at once and leaves the selection alone.
// Otherwise the text is tried as an item's own text, then by item number: "1983" typed into the
// datum list equals no item's text, but finds "NAD 1983" through its number.
bool Localize_RESOLVE_TypedText(platform::PickList& list) {
  const std::string text = list.Text();
  const int index = list.ListIndex();
  if (index >= 0 && list.List(index) == text) return true;
  list.SetText(text);
  if (list.ListIndex() < 0) SELECT_ByItemData_ComboBoxList(list, text);
  return list.ListIndex() >= 0;
}

// Stops at the first refusal, so the user gets one message at a time, in the order datum, zone,
// factor. Resolving can change a list's selection even when a later entry is refused.
LocalToGridEntry Localize_CHECK_LocalToGrid(platform::PickList& datums, platform::PickList& zones,
                                            std::string_view combinedFactor) {
  // The job takes the chosen items' values, so a typed text must name an item.
  if (datums.Text().empty() || !Localize_RESOLVE_TypedText(datums)) {
    Refuse("You must select a horizontal datum.");
    return LocalToGridEntry::Datum;
  }
  if (zones.Text().empty() || !Localize_RESOLVE_TypedText(zones)) {
    Refuse("You must select a zone.");
    return LocalToGridEntry::Zone;
  }
  if (combinedFactor.empty()) {
    Refuse("You must specify a combined factor.");
    return LocalToGridEntry::Factor;
  }
  if (!platform::IsNumeric(combinedFactor)) {
    Refuse("You specified an invalid value for the combined factor.");
    return LocalToGridEntry::Factor;
  }
  return LocalToGridEntry::Valid;
}

// Pads the digits before adding the sign, so the minus does not count towards the four: 401 gives
// "0401", -12 gives "-0012", and 12345 stays as it is. Widening to 64 bits lets the lowest int32
// value be negated without overflow.
std::string Localize_FORMAT_Zone(std::int32_t itemNumber) {
  std::string digits = std::to_string(itemNumber < 0 ? -static_cast<std::int64_t>(itemNumber)
                                                     : static_cast<std::int64_t>(itemNumber));
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return itemNumber < 0 ? "-" + digits : digits;
}

bool Localize_RUN_GridToLocal(const std::string& input, const std::string& output, int mode,
                              const std::string& value, int x, int y) {
  const std::string veltrix = platform::ProgramPath("Veltrix");
  return Veltrix_RUN_GridToLocal(input, output, veltrix, veltrix, mode, value, x, y);
}

bool Localize_RUN_LocalToGrid(const std::string& input, const std::string& output,
                              const std::string& datum, const std::string& zone,
                              const std::string& combinedFactor, int x, int y) {
  const std::string veltrix = platform::ProgramPath("Veltrix");
  return Veltrix_RUN_LocalToGrid(input, output, datum, zone, combinedFactor, veltrix, veltrix, x,
                                 y);
}

}  // namespace marquill
