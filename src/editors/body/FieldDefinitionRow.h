// One body field's definition row of the open data file (CB22D in
// Global.WorkDataPath) as the field parameter dialog edits it, the master
// form's formula of the field (CB22 in Global.WorkMainPath), and the header
// entries the dialog writes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editors/body/FieldParameterCodes.h"

namespace vyr {

struct FieldDefinitionRow {
  std::string FieldName;
  int FieldLength = 0;
  int UnitLength = 0;
  std::string UnitPosition, DefaultUnit, SumMode, Attribute;
  int Decimal = -1;
  bool Hide = false, SubTotal = false, SumLine = false, UseDOZ = false, SuspendFormular = false;
  bool EnterCopy = false, ExitCopy = false, AutoEditMode = false, KeepBackUnit = false;
  bool operator==(const FieldDefinitionRow&) const = default;
};

// Errors of the database layer reach the caller; no row gives nullopt.
std::optional<FieldDefinitionRow> ReadFieldDefinition(const std::string& bodyType, int fieldNo);
// Writes the edited columns into the row; false when the row is missing.
bool WriteFieldDefinition(const std::string& bodyType, int fieldNo, const FieldDefinitionRow& row);

struct MasterFieldFormula {
  std::string Formula, Mode;
};
// Empty when the table or the row is missing.
MasterFieldFormula ReadMasterFieldFormula(const std::string& bodyType, int fieldNo);

// Header entry 10841 of the data file; the role entries come from the caller.
inline constexpr int kCartonByItemEntry = 10841;
std::string ReadCartonByItemText();
// Writes each entry (roles through Global.Roles; a role without entry is
// skipped) into Entry of the data file.
void WriteFieldParameterEntries(const std::vector<HeaderEntryWrite>& writes);

}  // namespace vyr
