// Source layouts the sheet reader serves in particular ways: the C1 item
// list whose columns are found from its densest line and whose brand lines
// fold into the items, the reference file a rule may read its column from,
// and the packing marks moved up to their item.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "exchange/import/sheet/SheetRules.h"

namespace vyr {

class DataSet;

// The number of non-empty fields among the first 100 of a CSV line (quotes
// honoured); a field of only "" does not count.
int CountCSVFields(const std::string& line);

// What the C1 analysis finds: the densest line (the first of equal counts),
// the blank line before the table (-1 none) and the columns (1-based) the
// densest line fills, at most ten.
struct SheetC1Layout {
  int DensestLine = -1;
  int BlankLine = -1;
  std::vector<int> Positions;
};
SheetC1Layout AnalyzeC1Layout(const std::vector<std::string>& lines);

// Gives each item rule of the C1 column table its column from the layout
// (0, no column, where the layout found none) and, when a blank line came
// before the table, starts the section after it.
void ApplyC1Columns(const SheetC1Layout& layout, std::vector<SheetRule>& rules, int& firstLine,
                    int& lastLine);

// After a C1 body import: empty rows go, rows before the first item become
// headings, and the row above each item and the last row (the brand lines)
// are folded into the brand field of the item above them.
void FinishC1Items(DataSet& table);

// On an item row: the last blank of the field becomes "@" ("CTN 12" to
// "CTN@12"), and a value of the field further down the item is moved up to
// the row right after the item row when that row's field is empty.
void MoveMarkValueUp(DataSet& table, const std::string& fieldName);

// The reference file of ::Ulvar海灣:: and the keys of the body block.
struct SheetReference {
  bool Workbook = false;
  std::vector<std::string> Lines;
  std::string Key1, Key2;
};

// Column `column` of the reference line matching the source line: for a
// workbook, field 18 equals key 1 and field 19 rounded equals the line's
// field 3; for a CSV file, fields 1, 2 and 3 equal key 1, key 2 and the
// line's field 3. Empty without a match.
std::string LookupReferenceFile(const SheetReference& reference, int column, const std::string& line);

// Asks for the reference file and loads it (a workbook converted to CSV
// first); the name is remembered in the settings. An empty reference when
// the user cancels or the file is missing; a conversion failure is shown.
SheetReference AskSheetReferenceFile();

struct SheetReferenceHooks {
  // The reference-file dialog: starts with the remembered name, false on
  // Cancel. Not installed: the user is told, and no reference file is chosen.
  std::function<bool(std::string& fileName)> AskReferenceFile;
};
template <>
HookSet<SheetReferenceHooks>& HooksOf<SheetReferenceHooks>();

}  // namespace vyr
