// The attribute record of one body field (widths, unit, decimals, attribute
// letter, flags and formula) as the line-item editor and the formula engine
// read it: the data file's own definitions first, the master form's after,
// the formula always from the master form.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

struct TCellParam {
  std::string FieldName;
  int FieldLength = -1;  // -1: no width
  int UnitLength = 4;
  int Decimal = 2;
  std::string UnitPosition = "R";
  std::string DefaultUnit;
  std::string Attribute = "X";
  std::string SumMode;
  bool SubTotal = false;
  bool SumLine = false;
  bool SuspendFormular = false;
  bool UseDOZ = true;
  bool EnterCopy = false;
  bool ExitCopy = false;
  bool AutoEditMode = false;
  bool KeepBackUnit = false;
  std::string FormularMode = "N";
  std::string Formular;
  std::string LogicCheckMode;
  std::string LookupMode = "N";
};

// The field number of a body field name: the text after its first character,
// 0 when that is no number.
int BodyFieldNumber(const std::string& fieldName);

// The formula text of a field definition: cut before its first "'" (the rest
// is a comment) and trimmed.
std::string FormulaWithoutComment(const std::string& formula);

// Reads the attributes of fieldName of body type bodyType: the layout
// columns from fileDefs (the data file's CB22D) when it holds the row, else
// from formDefs (the master form's CB22), else the defaults; the formula
// columns always from formDefs. Either table may be null or closed. A failed
// read counts as no row. fieldSize is the field's size in the body table (-1
// when the table lacks it), the width a field without definition gets.
TCellParam ReadCellParam(DataSet* fileDefs, DataSet* formDefs, const std::string& bodyType,
                         const std::string& fieldName, int fieldSize);

// The editor's cache of attribute records, one per field name, emptied when
// the form or the body type changes.
class CellParamCache {
 public:
  const TCellParam* Find(const std::string& fieldName) const;
  const TCellParam& Add(TCellParam param);
  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }

 private:
  std::vector<TCellParam> entries_;
};

}  // namespace vyr
