// The formulas of an old .XLS (BIFF8) workbook's cells: the parsed tokens
// Excel keeps turned back into the formula text a workbook writer takes.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// What a formula's tokens are read against: the sheets its 3-D references
// name (UTF-8, by their EXTERNSHEET entry; an empty name is a sheet of
// another workbook or a deleted one) and the cell the formula belongs to
// (from 0), which the relative references of a shared formula count from.
struct BiffFormulaPlace {
  std::vector<std::string> Sheets;
  unsigned Row = 0, Column = 0;
};

// The formula of the tokens (UTF-8, without "="), or empty when a token is
// one it cannot be written from (a name, an add-in function, a constant
// array, another workbook): such a cell keeps the value Excel last
// computed.
std::string BiffFormulaText(const std::string& tokens, const BiffFormulaPlace& place);

}  // namespace vyr
