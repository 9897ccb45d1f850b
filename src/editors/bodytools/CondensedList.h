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

// The number of the last numbered item row (the item count the window
// shows), 0 when Item has none.
int CondensedItemCount();

// Builds Statis; false (after a message) when Statis cannot be emptied or
// opened, in which case nothing was written. Items without a tariff number
// are listed in a warning and left out.
bool BuildCondensedList(const CondenseOptions& options);

// The item numbers as runs: 1, 2, 3, 7 give "1-3,7"; 4, 4, 5 give "4-5".
std::string ItemNumberRuns(const std::vector<int>& numbers);

// Puts "[濃]" in front of the open data file's registry note (setting
// SetCondenseToFM), unless the note holds it already.
void MarkCondensedInRegistry();

}  // namespace vyr
