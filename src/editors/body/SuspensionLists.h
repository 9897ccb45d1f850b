// The open data file's three suspension lists (body formula statements,
// header entry formulas, processing switches): the items offered for each,
// the key each item stores, and the lists read into ticks and written back.
// A list is its keys joined by "," (no blank, no trailing comma).
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct SuspensionItem {
  std::string Key;
  std::string Text;  // Big5, as the check list shows it
};

std::vector<SuspensionItem> BodySuspensionItems();
std::vector<SuspensionItem> SwitchSuspensionItems();
// One item per header entry of the master form's CB21 (in folder) that has a
// formula, in table order; none when the table cannot be read.
std::vector<SuspensionItem> EntrySuspensionItems(const std::string& folder);

// The items a stored list ticks: each piece ticks the first item of its key;
// pieces no item has are dropped.
std::vector<bool> TickedFromList(const std::vector<SuspensionItem>& items, const std::string& list);
// The keys of the ticked items in item order, joined by ",".
std::string ListFromTicked(const std::vector<SuspensionItem>& items, const std::vector<bool>& ticked);

}  // namespace vyr
