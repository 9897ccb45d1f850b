// Field attribute records read from CB22D and CB22.
#include "editors/formula/FieldAttributes.h"

#include "common/text/NumberTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Opens a closed table on first use and leaves it standing on the row found; DefText, DefInt and
// DefBool then read that current row, so nothing may move the table in between. A null table and a
// database error both count as no row.
bool LocateFieldDef(DataSet* defs, const std::string& bodyType, int fieldNo) {
  if (defs == nullptr) return false;
  try {
    if (!defs->Active()) defs->Open();
    return defs->Locate("Type;FieldNo", {Variant(bodyType), Variant(static_cast<std::int64_t>(fieldNo))});
  } catch (const DbError&) {
    return false;
  }
}

// A column's text, or the fallback when the table lacks the column or it is
// empty.
std::string DefText(DataSet& defs, const char* column, const std::string& fallback) {
  Field* field = defs.FindField(column);
  if (field == nullptr || field->IsNull()) return fallback;
  return field->AsString();
}

int DefInt(DataSet& defs, const char* column, int fallback) {
  Field* field = defs.FindField(column);
  if (field == nullptr || field->IsNull()) return fallback;
  return static_cast<int>(field->AsInteger());
}

bool DefBool(DataSet& defs, const char* column, bool fallback) {
  Field* field = defs.FindField(column);
  if (field == nullptr || field->IsNull()) return fallback;
  return field->AsBoolean();
}

// Every column passes the value already in p as its fallback, so a missing or null column changes
// nothing: FieldLength keeps the size ReadCellParam put there, the others the defaults of
// TCellParam.
void ReadLayoutColumns(DataSet& defs, TCellParam& p) {
  p.FieldLength = DefInt(defs, "FieldLength", p.FieldLength);
  p.UnitLength = DefInt(defs, "UnitLength", p.UnitLength);
  p.Decimal = DefInt(defs, "Decimal", p.Decimal);
  p.UnitPosition = DefText(defs, "UnitPosition", p.UnitPosition);
  p.DefaultUnit = DefText(defs, "DefaultUnit", p.DefaultUnit);
  p.Attribute = DefText(defs, "Attribute", p.Attribute);
  p.SumMode = DefText(defs, "SumMode", p.SumMode);
  p.SubTotal = DefBool(defs, "SubTotal", p.SubTotal);
  p.SumLine = DefBool(defs, "SumLine", p.SumLine);
  p.UseDOZ = DefBool(defs, "UseDOZ", p.UseDOZ);
  p.SuspendFormular = DefBool(defs, "SuspendFormular", p.SuspendFormular);
  p.EnterCopy = DefBool(defs, "EnterCopy", p.EnterCopy);
  p.ExitCopy = DefBool(defs, "ExitCopy", p.ExitCopy);
  p.AutoEditMode = DefBool(defs, "AutoEditMode", p.AutoEditMode);
  p.KeepBackUnit = DefBool(defs, "KeepBackUnit", p.KeepBackUnit);
}

}  // namespace

// "F23" gives 23. The range is tested on the 64-bit number, before it is narrowed to int.
int BodyFieldNumber(const std::string& fieldName) {
  if (fieldName.size() < 2) return 0;
  std::int64_t number = 0;
  if (!TryTextToInt(fieldName.substr(1), number) || number < 0 || number > 99999) return 0;
  return static_cast<int>(number);
}

// Without a "'" the find gives npos and substr takes the whole text. "A*B 'note" gives "A*B".
std::string FormulaWithoutComment(const std::string& formula) {
  return Trim(formula.substr(0, formula.find('\'')));
}

TCellParam ReadCellParam(DataSet* fileDefs, DataSet* formDefs, const std::string& bodyType,
                         const std::string& fieldName, int fieldSize) {
  TCellParam p;
  p.FieldName = fieldName;
  p.FieldLength = fieldSize;
  const int fieldNo = BodyFieldNumber(fieldName);
  try {
    // The layout comes from one table only. Once fileDefs has the row, a column empty there falls
    // back to the default, not to the value in formDefs.
    if (LocateFieldDef(fileDefs, bodyType, fieldNo)) {
      ReadLayoutColumns(*fileDefs, p);
    } else if (LocateFieldDef(formDefs, bodyType, fieldNo)) {
      ReadLayoutColumns(*formDefs, p);
    }
    // formDefs is located here in its own right, because the lookup above never reaches it when
    // fileDefs holds the row.
    if (LocateFieldDef(formDefs, bodyType, fieldNo)) {
      p.FormularMode = DefText(*formDefs, "FormularMode", "N");
      p.Formular = FormulaWithoutComment(DefText(*formDefs, "Formular", ""));
      p.LogicCheckMode = DefText(*formDefs, "LogicCheckMode", "");
      p.LookupMode = DefText(*formDefs, "LookupMode", "N");
    }
  } catch (const DbError&) {
    // A definition row that cannot be read leaves the defaults.
  }
  return p;
}

// The pointer leads into the vector, so it holds only until Clear or an Add that has to grow the
// storage. Names are compared exactly, case included.
const TCellParam* CellParamCache::Find(const std::string& fieldName) const {
  for (const TCellParam& p : entries_)
    if (p.FieldName == fieldName) return &p;
  return nullptr;
}

// Room is made for at least ten more records at a time. Growing moves the records, which ends the
// pointers and references handed out before. Duplicates are not checked: Find returns the first
// record of a name.
const TCellParam& CellParamCache::Add(TCellParam param) {
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.size() + 10);
  entries_.push_back(std::move(param));
  return entries_.back();
}

}  // namespace vyr
