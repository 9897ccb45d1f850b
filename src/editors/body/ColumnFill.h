// Writing one value into a field over chosen rows ("欄位填入資料"), marking
// net weights as fixed, or changing the prefix or suffix of carton numbers.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;

// The answers of the fill dialog.
struct ColumnFillChoice {
  enum Condition { WhereFieldHasData = 1, EveryRow = 2, ByItemNumbers = 3, WhereFieldEquals = 4 };
  enum Range { AllRows = 0, FromCursor = 1, Block = 2 };
  std::string Text;
  int ConditionKind = WhereFieldHasData;
  std::string ConditionField;  // kind 1: the field that must hold data
  std::string CompareText;     // kind 4: the value the filled field must hold
  int RowRange = AllRows;
  bool OnlyNumberedRows = false;                    // "有項次號碼者"
  std::string ItemList;                             // kind 3, such as "1,3,5-10"
  bool CartonPrefix = false, CartonSuffix = false;  // packing list, carton-number field
  bool FixedNetWeight = false;                      // item body, net-weight field
};

// The dialog's default condition field: the quantity (IV01) of the item-like
// bodies, PK03 of the packing list, ST22 otherwise.
std::string DefaultFillConditionField(const std::string& bodyType);

// Fills the field over the rows in one batch; the cursor comes back. False
// for a read-only file, a missing field or the block range without a block.
bool FillColumn(BodyEditor& editor, const std::string& fieldName, const ColumnFillChoice& choice);

}  // namespace vyr
