// Header values the sum steps read by their role codes, and the posting of
// the rows they write.
#pragma once

#include <string>

namespace vyr {

class DataSet;
class EditorSwitches;

// The trimmed value of the header entry of the role; empty without the
// entry or the table.
std::string HeaderText(DataSet* entry, const char* code);
// Its number as a quantity text reads; 0 when it holds none.
double HeaderNumber(DataSet* entry, const char* code);
// The net-weight apportioning code: the header's EZ06 when it is 102 to 105
// or 109, else the parameter of FI01.
int NetWeightApportionCode(DataSet* entry, const EditorSwitches& switches);

// The marks of the rows a sum step leaves alone: headings, total and
// subtotal rows.
inline bool IsSumSkippedMark(const std::string& mark) { return mark == "B" || mark == "S" || mark == "T"; }

// The row of a unit in the table Unit of the main database: its new unit and
// note. NoTable when the table cannot be read.
enum class UnitLookup { Found, Missing, NoTable };
bool UnitTableExists();
UnitLookup LookupUnitRow(const std::string& unit, std::string& newUnit, std::string& note);

// Posts a row being edited or inserted; a post the table refuses is
// cancelled, and the sum goes on with the next row.
void PostSumRow(DataSet& body);

}  // namespace vyr
