#pragma once
// The pick lists of the dialogs: coordinate systems, zones, datums and units
// filled from the coordinate-system database, and the cleaning, searching and
// sizing of any pick list.  None of them shows a message.

#include <string_view>

#include "platform/pick_list.h"

namespace marquill {

using platform::PickList;

// The coordinate systems of zones.ini (the text before the "~" of each section,
// without surrounding blanks), each once, in the order of their first zone.  A
// section without "~" stops the fill: error record 1 "Error loading coordinate
// systems." and false, the items added before staying.
bool LOAD_CS_ComboBoxList(PickList& list);

// The zones of one coordinate system (the text after the "~", without surrounding
// blanks) whose "Show In" (showIn) or "Show Out" holds 1; a missing value, or one
// that is not a whole number, counts as 1.  The text before the "~" is compared
// trimmed with `coordinateSystem` as given.  A section without "~" anywhere in the
// file: error record 1 "Error loading zones." and false.
bool LOAD_Zones_ComboBoxList(PickList& list, bool showIn, std::string_view coordinateSystem);

// The datums of datums.ini offered on the input (showIn) or output side, of the
// types the flags ask for; a vertical list (horizontal false) starts with "None",
// and a list that showed "None" shows it again.  A missing "Show In"/"Show Out",
// or one that is not a whole number, counts as 1.
void LOAD_Datums_ComboBoxList(PickList& list, bool showIn, bool horizontal, bool include3D,
                              bool only3D);

// The three length units, or the four angle formats.
void LOAD_Units_ComboBoxList(PickList& list, bool lengthUnits);

// Removes every item whose text equals (exactly) the text of an earlier item.
void REMOVE_Duplicates_ComboBoxList(PickList& list);
// Removes every item whose text is empty.
void REMOVE_Blanks_ComboBoxList(PickList& list);

// The number a text starts with, as item numbers are looked up: blanks, a sign,
// digits with one decimal point and an exponent; 0 when it starts with none.
double GET_LeadingNumber(std::string_view text);

// Selects the first item whose item number equals the number the text starts with
// (0 when it starts with none); none equal: the selection stays.
void SELECT_ByItemData_ComboBoxList(PickList& list, std::string_view text);
// Selects the first item equal to the text, else the first whose code (its text
// before its first "-", without surrounding blanks) equals the text as given,
// else nothing.
void SELECT_ByText_ComboBoxList(PickList& list, std::string_view text);
// Selects the first item whose first four characters equal those of the text,
// else nothing.
void SELECT_ByCode_ComboBoxList(PickList& list, std::string_view text);

// Makes the drop-down part as wide as the widest item in the parent window's
// font plus 23 pixels, never narrower than the list itself.
void SET_DropDownWidth_ComboBox(PickList& list);

}  // namespace marquill
