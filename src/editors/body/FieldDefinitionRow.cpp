/*
 * Reads and writes the definition row of one body field, looks up the master form's formula for it
 * and handles the header entries that belong to the field parameter dialog. Each function opens
 * its own table for the length of the call, so no cursor or edit state passes from one to another.
 * Reading and writing a definition let database errors through, while the two lookups of formula
 * and carton text turn them into empty results.
 */
#include "editors/body/FieldDefinitionRow.h"

#include <exception>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Moves to the row of (bodyType, fieldNo); false when there is none.
bool LocateFieldRow(Table& table, const std::string& bodyType, int fieldNo) {
  // The scan leaves the table on the matching row, which the callers then read or edit as the
  // current one. The stored type is trimmed but bodyType is not, so it has to come without blanks.
  for (table.First(); !table.Eof(); table.Next())
    if (Trim(table.FieldByName("Type").AsString()) == bodyType &&
        table.FieldByName("FieldNo").AsInteger() == fieldNo)
      return true;
  return false;
}

}  // namespace

std::optional<FieldDefinitionRow> ReadFieldDefinition(const std::string& bodyType, int fieldNo) {
  Table table("CB22D", Global.WorkDataPath);
  table.SetOpenMode(OpenMode::ReadOnly);
  table.Open();
  if (!LocateFieldRow(table, bodyType, fieldNo)) return std::nullopt;
  const auto text = [&table](const char* name) { return Trim(table.FieldByName(name).AsString()); };
  const auto number = [&table](const char* name) {
    // A null number becomes -1, which keeps it apart from a stored 0.
    return static_cast<int>(table.FieldByName(name).IsNull() ? -1 : table.FieldByName(name).AsInteger());
  };
  const auto flag = [&table](const char* name) { return table.FieldByName(name).AsBoolean(); };
  FieldDefinitionRow row;
  row.FieldName = text("FieldName");
  row.FieldLength = number("FieldLength");
  row.UnitLength = number("UnitLength");
  row.UnitPosition = text("UnitPosition");
  row.DefaultUnit = text("DefaultUnit");
  row.SumMode = text("SumMode");
  row.Attribute = text("Attribute");
  row.Decimal = number("Decimal");
  row.Hide = flag("Hide");
  row.SubTotal = flag("SubTotal");
  row.SumLine = flag("SumLine");
  row.UseDOZ = flag("UseDOZ");
  row.SuspendFormular = flag("SuspendFormular");
  row.EnterCopy = flag("EnterCopy");
  row.ExitCopy = flag("ExitCopy");
  row.AutoEditMode = flag("AutoEditMode");
  row.KeepBackUnit = flag("KeepBackUnit");
  return row;
}

// Finds the row anew by its key and writes the edited columns. FieldName and FieldLength are not
// among them, so changes to those two members of row have no effect on the table.
bool WriteFieldDefinition(const std::string& bodyType, int fieldNo, const FieldDefinitionRow& row) {
  Table table("CB22D", Global.WorkDataPath);
  table.Open();
  if (!LocateFieldRow(table, bodyType, fieldNo)) return false;
  table.Edit();
  try {
    table.FieldByName("UnitLength").SetAsInteger(row.UnitLength);
    table.FieldByName("UnitPosition").SetAsString(row.UnitPosition);
    table.FieldByName("DefaultUnit").SetAsString(row.DefaultUnit);
    table.FieldByName("SumMode").SetAsString(row.SumMode);
    table.FieldByName("Attribute").SetAsString(row.Attribute);
    table.FieldByName("Decimal").SetAsInteger(row.Decimal);
    table.FieldByName("Hide").SetAsBoolean(row.Hide);
    table.FieldByName("SubTotal").SetAsBoolean(row.SubTotal);
    table.FieldByName("SumLine").SetAsBoolean(row.SumLine);
    table.FieldByName("UseDOZ").SetAsBoolean(row.UseDOZ);
    table.FieldByName("SuspendFormular").SetAsBoolean(row.SuspendFormular);
    table.FieldByName("EnterCopy").SetAsBoolean(row.EnterCopy);
    table.FieldByName("ExitCopy").SetAsBoolean(row.ExitCopy);
    table.FieldByName("AutoEditMode").SetAsBoolean(row.AutoEditMode);
    table.FieldByName("KeepBackUnit").SetAsBoolean(row.KeepBackUnit);
    table.Post();
  } catch (...) {
    // Leaves the edit state before the error travels on, so a half-filled row is not posted.
    table.Cancel();
    throw;
  }
  return true;
}

MasterFieldFormula ReadMasterFieldFormula(const std::string& bodyType, int fieldNo) {
  // The formula is an extra to the dialog, so a database error counts like a missing table or row.
  // The mode is trimmed for comparison; the formula text is returned as stored.
  try {
    Table table("CB22", Global.WorkMainPath);
    if (!table.Exists()) return {};
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    if (!LocateFieldRow(table, bodyType, fieldNo)) return {};
    return {table.FieldByName("Formular").AsString(), Trim(table.FieldByName("FormularMode").AsString())};
  } catch (const std::exception&) {
    return {};
  }
}

std::string ReadCartonByItemText() {
  try {
    Table entry("Entry", Global.WorkDataPath);
    if (!entry.Exists()) return {};
    entry.SetOpenMode(OpenMode::ReadOnly);
    entry.Open();
    return ReadEntryField(entry, kCartonByItemEntry);
  } catch (const std::exception&) {
    return {};
  }
}

void WriteFieldParameterEntries(const std::vector<HeaderEntryWrite>& writes) {
  // With nothing to write the header table is not even opened.
  if (writes.empty()) return;
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  for (const HeaderEntryWrite& write : writes) {
    // An empty role stands for the carton entry, which has a fixed number instead of a role. Other
    // roles are resolved through Global.Roles, and a negative number means there is no entry to
    // write.
    const int entryNo = write.Role.empty() ? kCartonByItemEntry : Global.Roles.EntryField(write.Role);
    if (entryNo >= 0) WriteEntryField(entry, entryNo, write.Text);
  }
}

}  // namespace vyr
