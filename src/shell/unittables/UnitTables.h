// The five unit tables of the main database that the formula engine, the
// sum pass and the amount-in-words text look up, as one design: which table,
// which columns, the duplicate-key message and the help page, and the extra
// rules of the statistical-quantity ratios.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

class DataSet;

struct UnitTableColumn {
  const char* Field;
  const char* Title;  // UTF-8
  int Width;
};

enum class UnitTableKind { Qty2NetWeight, SayTotalUnits, ComplexNumber, CCCodeRatio, AppUnit };

struct UnitTableSpec {
  UnitTableKind Kind;
  const char* FormName;  // the form's object name
  const char* Caption;   // UTF-8
  const char* Table;
  std::vector<UnitTableColumn> Columns;
  const char* DuplicateKeyMessage;  // UTF-8
  int HelpPage;                     // -1: the help keeps its page
};

const UnitTableSpec& UnitTableSpecOf(UnitTableKind kind);

// The refusal of a ratio row that names both a quantity and a net-weight
// unit; empty when the row may be stored.
std::string RatioRowRefusal(const std::string& qtyUnit, const std::string& nwUnit);

// Editing needs the right to edit reference databases or a supervisor.
bool UnitTablesReadOnly();

// The table's rules on its cursor: for the ratios, new rows start with empty
// unit texts, a row with both units is refused (DbError with the refusal,
// the row staying in edit) and every stored row empties the formula
// engine's cache of ratio look-ups.
void InstallUnitTableRules(DataSet& rows, const UnitTableSpec& spec);

// Services of higher floors the unit tables call, installed by the wiring.
struct UnitTableHooks {
  // The formula engine forgets the ratios it looked up.
  std::function<void()> RatiosChanged;
};
template <>
HookSet<UnitTableHooks>& HooksOf<UnitTableHooks>();

}  // namespace vyr
