// Header values of the sum steps.
#include "editors/formula/sum/SumHeader.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/QuantityTexts.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"

namespace vyr {

std::string HeaderText(DataSet* entry, const char* code) {
  const int entryNo = Global.Roles.EntryField(code);
  if (entry == nullptr || entryNo <= 0) return {};
  try {
    // A closed table is opened here and stays open. A database error reads as an empty value, so
    // callers cannot tell it from a blank entry.
    if (!entry->Active()) entry->Open();
    return Trim(ReadEntryField(*entry, entryNo));
  } catch (const DbError&) {
    return {};
  }
}

double HeaderNumber(DataSet* entry, const char* code) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(HeaderText(entry, code), prefix, number, unit);
  return number;
}

int NetWeightApportionCode(DataSet* entry, const EditorSwitches& switches) {
  // The cast cuts decimals, so 102.7 counts as 102. Codes 106 to 108 fall through to the FI01
  // parameter, as does an empty entry.
  const int code = static_cast<int>(HeaderNumber(entry, "EZ06"));
  if ((code >= 102 && code <= 105) || code == 109) return code;
  return switches.Parameter("FI01");
}

bool UnitTableExists() {
  try {
    const auto database = FindDatabase("");
    return database && database->TableExists("Unit");
  } catch (const DbError&) {
    return false;
  }
}

UnitLookup LookupUnitRow(const std::string& unit, std::string& newUnit, std::string& note) {
  // Cleared first, so that a unit without a row does not leave the texts of the one looked up
  // before.
  newUnit.clear();
  note.clear();
  try {
    if (!UnitTableExists()) return UnitLookup::NoTable;
    Query query;
    query.SetSQL("Select `NEWUNIT`, `Note` From `Unit` Where `OLDUNIT` = :OldUnit");
    // Bound as a parameter, so a quote in the unit text cannot break the statement.
    query.ParamByName("OldUnit").SetAsString(unit);
    query.Open();
    if (query.IsEmpty()) return UnitLookup::Missing;
    newUnit = Trim(query.FieldByName("NEWUNIT").AsString());
    note = query.FieldByName("Note").AsString();
    return UnitLookup::Found;
  } catch (const DbError&) {
    return UnitLookup::NoTable;
  }
}

void PostSumRow(DataSet& body) {
  try {
    // A row in neither state is left alone, so calling this without a pending change does nothing.
    if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
  } catch (const DbError&) {
    body.Cancel();
  }
}

}  // namespace vyr
