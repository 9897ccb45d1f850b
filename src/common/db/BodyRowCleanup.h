// Cleaning body tables (Item, Packing, Statis, eTrade, Body): deleting the
// items whose value matches, and trimming blank rows, empty items and
// headings left without items.
#pragma once

#include <string>

#include "platform/db/DataSet.h"

namespace vyr {

// Deletes every item (its first row and its continuation rows) whose value
// column (F + valueFieldNo) on its first row matches: as a number when
// useNumber, as the exact text when useText. Nothing happens when either
// column is missing.
void DeleteItemRowsByValue(DataSet& bodyTable, int itemFieldNo, int valueFieldNo, double number,
                           bool useNumber, const std::string& text, bool useText);

// Deletes items whose name column is empty (with their continuation rows)
// and the headings ("B" rows) left without a kept item; with full also the
// leading blank rows and the total block ("T" rows), else the walk stops at
// the total block. markField is the row-marker column ("F5"); nameField a
// body-type letter and a field number ("I12" names column F12). Closes the
// table; returns the number of items kept (0 without the name column).
int TrimBodyBlankRows(DataSet& bodyTable, const std::string& markField, const std::string& nameField,
                      bool full);

}  // namespace vyr
