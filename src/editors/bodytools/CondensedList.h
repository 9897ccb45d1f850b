// The condensed list: the condensed-list body (Statis) built anew from the
// item rows (Item) of the open data file. Items that agree in their tariff
// number and grouping keys merge into one "SUMMARY" row carrying the sums;
// any other item is copied row by row.
#pragma once

#include <functional>
#include <string>

namespace vyr {

struct CondenseOptions {
  int SortMode = 1;            // 1 by tariff number, 2 by the items' own numbers, 0 neither
  bool KeepHeadings = false;   // copy the leading heading rows of Item
  bool ByBrand = false;        // F26 is a grouping key
  bool ByAuthority = false;    // F20 is a grouping key
  bool YBAlone = false;        // rows whose F20 is "YB" are never merged into
  bool Stat05Allowed = false;  // with FI62Parameter 1: export method "05" merges
  int FI62Parameter = 0;
  std::string IEType;  // "I" the import variant, else the export variant
  // Called once per grouped row after the first (done, total).
  std::function<void(int done, int total)> Progress;
};

// A condensed-list column as CB22D defines it (type "S"); the defaults stand
// for a column without a row.
struct CondensedColumn {
  int Length = 15;
  int UnitLength = 4;
  int Decimal = 2;
  std::string UnitPosition = "R";
  std::string Attribute = "X";
  bool UseDOZ = false;
};

// A value as the condensed-list column shows it: numbers of attribute "R" or
// "m" in the column's decimals (a sign kept), then aligned by the attribute
// (A and T right, L left, C centred; item marks T, B and S of the item-number
// column left alone), the unit at the right in its own width. A number that
// does not fit shows "nil".
std::string FormatCondensedValue(const std::string& value, const std::string& column,
                                 const CondensedColumn& def);

// The number of the last numbered item row (the item count the window
// shows), 0 when Item has none.
int CondensedItemCount();

// Builds Statis; false (after a message) when Statis cannot be emptied or
// opened, in which case nothing was written. Items without a tariff number
// are listed in a warning and left out.
bool BuildCondensedList(const CondenseOptions& options);

// The item numbers as runs: 1, 2, 3, 7 give "1-3,7"; 4, 4, 5 give "4-5". A number at most one
// above the run's last one joins the run and becomes its last, so 3, 5, 2, 3 give "3,5-3".
std::string ItemNumberRuns(const std::vector<int>& numbers);

// Puts "[濃]" in front of the open data file's registry note (setting
// SetCondenseToFM), unless the note holds it already.
void MarkCondensedInRegistry();

}  // namespace vyr
