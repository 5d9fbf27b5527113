/*
 * Fills pick lists from fixed unit names or from the section names and keys of zones.ini and
 * datums.ini, and cleans, searches and sizes lists already filled. Each fill empties the list
 * first, and those backed by a file read it anew on every call. A zone section is named system,
 * "~", zone: one fill takes the left half of each name, another takes the right half for a system
 * given by the caller. The selecting functions walk from the top and stop at the first match.
 */
#include "model/pick_lists.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/angles.h"
#include "model/distances.h"
#include "model/profiles.h"
#include "platform/error_record.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/profile_files.h"

namespace marquill {

namespace {

// Both added as an item and compared with the list's text, so the two uses must keep one spelling.
constexpr const char* kNone = "None";

// What the drop-down part needs beyond its widest text: the vertical scroll bar
// and the borders of a standard combo box.
constexpr int kDropDownAllowancePixels = 23;

// A zone's "Show In"/"Show Out" and a datum's offer the entry only when the value
// is the whole number 1 ("1", "1.0"); 0.5, 2.5 and a value that is no number hide
// it.  A missing key offers it, and so does an empty value, which reads as a
// missing one.
bool IsOffered(const std::optional<std::string>& show) {
  // An empty optional never equals 1.0, so text that is no number needs no test of its own.
  return !show || show->empty() || platform::ParseNumber(*show) == 1.0;
}

}  // namespace

double GET_LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Moves the shared position past a run of digits and returns how many there were.
  const auto digits = [&] {
    std::size_t count = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++count;
    return count;
  };
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Digits on either side of the point suffice: "5." and ".5" go on, while "-" and "." end here.
  if (mantissa == 0) return 0.0;
  std::size_t end = i;
  // An exponent counts only when digits follow it: "12e3" is passed on whole, but "12e+" leaves
  // `end` after the 2 and passes on "12".
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() > 0) end = i;
  }
  return platform::ParseNumber(text.substr(start, end - start)).value_or(0.0);
}

bool LOAD_CS_ComboBoxList(PickList& list) {
  list.Clear();
  const std::vector<std::string> names =
      platform::ReadProfileSectionNames(platform::ProgramPath(kZonesIni));
  std::unordered_set<std::string> listed;
  for (const std::string& name : names) {
    const std::size_t tilde = name.find('~');
    if (tilde == std::string::npos) {
      platform::SetError(1, "Error loading coordinate systems.", "modMisc.LOAD_CS_ComboBoxList");
      return false;
    }
    std::string system(platform::TrimSpaces(std::string_view(name).substr(0, tilde)));
    // insert reports true only for a text not yet in the set, so a system with many zones is added
    // at its first one.
    if (listed.insert(system).second) list.AddItem(system);
  }
  return true;
}

bool LOAD_Zones_ComboBoxList(PickList& list, bool showIn, std::string_view coordinateSystem) {
  list.Clear();
  const platform::ProfileFile file = platform::ProfileFile::Read(platform::ProgramPath(kZonesIni));
  const char* showKey = showIn ? "Show In" : "Show Out";
  for (const std::string& name : file.SectionNames()) {
    const std::size_t tilde = name.find('~');
    if (tilde == std::string::npos) {
      platform::SetError(1, "Error loading zones.", "modMisc.LOAD_Zones_ComboBoxList");
      return false;
    }
    const std::string_view whole = name;
    if (platform::TrimSpaces(whole.substr(0, tilde)) != coordinateSystem) continue;
    // The key is looked up under the section name as it stands in the file; only the text shown is
    // trimmed.
    if (IsOffered(file.Value(name, showKey)))
      list.AddItem(platform::TrimSpaces(whole.substr(tilde + 1)));
  }
  return true;
}

void LOAD_Datums_ComboBoxList(PickList& list, bool showIn, bool horizontal, bool include3D,
                              bool only3D) {
  // Asked before the list is emptied and refilled, as it concerns the text shown on entry.
  const bool showedNone = list.Text() == kNone;
  list.Clear();
  const platform::ProfileFile file = platform::ProfileFile::Read(platform::ProgramPath(kDatumsIni));
  const char* showKey = showIn ? "Show In" : "Show Out";
  // only3D matters only for a vertical list with include3D. A datum without a type arrives as
  // empty text: it passes the two "not equal" tests and fails the three others.
  const auto passes = [&](const std::string& type) {
    if (horizontal) return include3D ? type != "Vertical" : type == "Horizontal";
    if (!include3D) return type == "Vertical";
    return only3D ? type == "3D" : type != "Horizontal";
  };
  for (const std::string& name : file.SectionNames()) {
    if (IsOffered(file.Value(name, showKey)) && passes(file.Value(name, "Type").value_or(""))) {
      list.AddItem(name);
    }
  }
  // Inserted at index 0 after the loop, which puts it ahead of the datums.
  if (!horizontal) list.AddItem(kNone, 0);
  if (showedNone) list.SetText(kNone);
}

void LOAD_Units_ComboBoxList(PickList& list, bool lengthUnits) {
  list.Clear();
  if (lengthUnits) {
    for (const char* unit : {kUnitMeters, kUnitUSSurveyFeet, kUnitInternationalFeet}) {
      list.AddItem(unit);
    }
  } else {
    for (const char* format :
         {kAngleFormatDMS, kAngleFormatPackedDMS, kAngleFormatDecimalDegrees, kAngleFormatDM}) {
      list.AddItem(format);
    }
  }
}

void REMOVE_Duplicates_ComboBoxList(PickList& list) {
  std::unordered_set<std::string> seen;
  // The index stays put after a removal, because the next item moves into its place: in A, A, B
  // the second A goes and B is then tested at index 1.
  for (int i = 0; i < list.ListCount();) {
    if (seen.insert(list.List(i)).second) {
      ++i;
    } else {
      list.RemoveItem(i);
    }
  }
}

void REMOVE_Blanks_ComboBoxList(PickList& list) {
  // Runs backwards so that a removal shifts only items already tested.
  for (int i = list.ListCount() - 1; i >= 0; --i) {
    if (list.List(i).empty()) list.RemoveItem(i);
  }
}

void SELECT_ByItemData_ComboBoxList(PickList& list, std::string_view text) {
  const double number = GET_LeadingNumber(text);
  for (int i = 0; i < list.ListCount(); ++i) {
    // Compared as doubles, so "2.5" does not select item number 2.
    if (static_cast<double>(list.ItemData(i)) == number) {
      list.SetListIndex(i);
      return;
    }
  }
}

void SELECT_ByText_ComboBoxList(PickList& list, std::string_view text) {
  const int count = list.ListCount();
  for (int i = 0; i < count; ++i) {
    if (list.List(i) == text) {
      list.SetListIndex(i);
      return;
    }
  }
  // A second pass, so that an exact match further down wins over an earlier code: with the items
  // "A-1" and "A", the text "A" selects the second.
  for (int i = 0; i < count; ++i) {
    const std::string item = list.List(i);
    const std::size_t dash = item.find('-');
    if (dash != std::string::npos &&
        platform::TrimSpaces(std::string_view(item).substr(0, dash)) == text) {
      list.SetListIndex(i);
      return;
    }
  }
  list.SetListIndex(-1);
}

void SELECT_ByCode_ComboBoxList(PickList& list, std::string_view text) {
  const std::string_view code = text.substr(0, 4);
  for (int i = 0; i < list.ListCount(); ++i) {
    // A text under four characters is compared whole, so "TX" matches only an item that is exactly
    // "TX".
    if (std::string_view(list.List(i)).substr(0, 4) == code) {
      list.SetListIndex(i);
      return;
    }
  }
  list.SetListIndex(-1);
}

void SET_DropDownWidth_ComboBox(PickList& list) {
  const platform::TextMeasure& font = list.ParentMeasure();
  int widest = 0;
  for (int i = 0; i < list.ListCount(); ++i) {
    widest = std::max(widest, font.TextWidthPixels(list.List(i)));
  }
  // A widest text of 200 pixels gives 223, unless the list itself is wider; an empty list counts
  // as 0 plus the allowance.
  list.SetDropDownWidthPixels(std::max(widest + kDropDownAllowancePixels, list.WidthPixels()));
}

}  // namespace marquill
