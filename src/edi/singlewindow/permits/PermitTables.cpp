/*
 * Builds the definitions of the permit work tables, creates and deletes the tables in a folder,
 * and opens the linked ones together. DX5105Definitions is the one list behind both creation and
 * deletion, so a definition added there is covered by both, while opening and closing name their
 * tables one by one. Database failures arrive as DbError and leave the public functions as false;
 * creation and deletion also hand back the reason, opening does not. The tables have to be created
 * in a folder before they can be opened there.
 */
#include "edi/singlewindow/permits/PermitTables.h"

#include <utility>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace vyr {

namespace {

TableDef ApplicationDefinition() {
  TableDef def;
  def.Name = kDX5105Table;
  // The text columns come in two runs so that the date column AppointDate can be defined between
  // AgencyID and AppointPeriod.
  const std::pair<const char*, int> texts[] = {
      {"MsgID", 20},        {"eTradeType", 8},        {"PermitID", 14},
      {"PurposeCode", 2},   {"DeclType", 3},          {"StatementDesc", 255},
      {"ReturnCAddr", 100}, {"DeductionSample", 100}, {"ElectronicReceipt", 1},
      {"ProvedPaper", 1},   {"ReturnSample", 1},      {"AgentID", 14},
      {"AgentName", 70},    {"AgentTypeCode", 3},     {"AgentAddress", 100},
      {"AgentTelNo", 20},   {"AgentEMail", 60},       {"AgentContacter", 70},
      {"BankAccount", 16},  {"ContactOffice", 17},    {"Payment", 2},
      {"AgencyID", 2}};
  for (const auto& [name, size] : texts) def.Field(name, FieldKind::String, size);
  def.Field("AppointDate", FieldKind::Date);
  const std::pair<const char*, int> rest[] = {
      {"AppointPeriod", 1},  {"ApprovalID", 6},     {"AuthorizedCode", 1}, {"AuthorizedID", 10},
      {"DeclCName", 70},     {"DeclID", 14},        {"DeclEName", 80},     {"DeclTypeCode", 3},
      {"DeclEAddress", 120}, {"DeclCAddress", 100}, {"DeclTelNo", 20},     {"DeclEMail", 60},
      {"LocalCName", 70},    {"LocalAddress", 100}, {"LocalTelNo", 20},    {"PreviousCode", 1},
      {"PreviousID", 14},    {"OrgStatement", 100}};
  for (const auto& [name, size] : rest) def.Field(name, FieldKind::String, size);
  def.PrimaryKey("MsgID");
  return def;
}

TableDef DocumentDefinition() {
  TableDef def;
  def.Name = kDX5105DocumentsTable;
  def.Field("MsgID", FieldKind::String, 20)
      .Field("ID", FieldKind::String, 50)
      .Field("Content", FieldKind::String, 60)
      .Field("Format", FieldKind::String, 5)
      .Field("eType", FieldKind::String, 2)
      .Field("FileName", FieldKind::String, 200)
      .Field("TypeCode", FieldKind::String, 2)
      .Field("AgencyID", FieldKind::String, 2);
  // A key of several columns is written with semicolons. One application can hold many documents,
  // but no two with the same ID.
  def.PrimaryKey("MsgID;ID");
  return def;
}

TableDef ItemReferenceDefinition() {
  TableDef def;
  def.Name = kDX5105ItemsTable;
  def.Field("MsgID", FieldKind::String, 20).Field("ItemNo", FieldKind::Integer);
  def.PrimaryKey("MsgID;ItemNo");
  return def;
}

TableDef LabelDefinition() {
  TableDef def;
  def.Name = kDX5105LabelsTable;
  def.Field("MsgID", FieldKind::String, 20).Field("NameCode", FieldKind::String, 1);
  def.PrimaryKey("MsgID;NameCode");
  return def;
}

// Serves both range tables. The stored form has seven columns and a key; the edited form leaves
// out MsgID, SEQ and the key, so its five columns alone cannot tell which application a row
// belongs to.
TableDef RangeDefinition(bool edited) {
  TableDef def;
  def.Name = edited ? kDX5105EditedRangesTable : kDX5105RangesTable;
  if (!edited) def.Field("MsgID", FieldKind::String, 20);
  def.Field("NameCode", FieldKind::String, 1);
  if (!edited) def.Field("SEQ", FieldKind::Integer);
  def.Field("EndNo", FieldKind::String, 8)
      .Field("StartNo", FieldKind::String, 8)
      .Field("Track", FieldKind::String, 3)
      .Field("YearNo", FieldKind::Integer);
  if (!edited) def.PrimaryKey("MsgID;NameCode;SEQ");
  return def;
}

TableDef WineDefinition() {
  TableDef def;
  def.Name = kDX5105WineTable;
  def.Field("MsgID", FieldKind::String, 20).Field("AddDOCID", FieldKind::String, 14);
  def.PrimaryKey("MsgID;AddDOCID");
  return def;
}

// The open mode has to be set before Open. When Open throws, the unique_ptr frees the table and
// the caller's pointer keeps its former value.
std::unique_ptr<Table> OpenPermitTable(const std::string& folder, const char* name, bool readOnly) {
  auto table = std::make_unique<Table>(name, folder);
  table->SetOpenMode(readOnly ? OpenMode::ReadOnly : OpenMode::Shared);
  table->Open();
  return table;
}

}  // namespace

const std::vector<TableDef>& DX5105Definitions() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. CreateDX5105Tables finds the tables to take back by their index here, so the order must
  // not change between calls.
  static const std::vector<TableDef> definitions = {
      ApplicationDefinition(), DocumentDefinition(),  ItemReferenceDefinition(), LabelDefinition(),
      RangeDefinition(false),  RangeDefinition(true), WineDefinition()};
  return definitions;
}

bool CreateDX5105Tables(const std::string& folder, std::string& error) {
  // Counts the tables completed, which are the first entries of the definitions. If the fourth
  // CreateTable throws, made is 3 and entries 0 to 2 are deleted again below.
  std::size_t made = 0;
  try {
    auto db = FindDatabase(folder);
    for (const TableDef& def : DX5105Definitions()) {
      if (db->TableExists(def.Name)) db->DeleteTable(def.Name);
      db->CreateTable(def);
      ++made;
    }
    return true;
  } catch (const DbError& failure) {
    error = failure.what();
  }
  // A dialog on part of its tables would lose what it cannot store.
  try {
    // The first database handle ended with its try block, so it is looked up again. A failure of
    // this second attempt is swallowed, and error keeps the reason that stopped the creation.
    auto db = FindDatabase(folder);
    for (std::size_t i = 0; i < made; ++i) db->DeleteTable(DX5105Definitions()[i].Name);
  } catch (const DbError&) {
  }
  return false;
}

bool DeleteDX5105Tables(const std::string& folder, std::string& error) {
  try {
    auto db = FindDatabase(folder);
    for (const TableDef& def : DX5105Definitions()) {
      // Tables that are not there are passed over, so a call repeated after a failure goes on with
      // those still left.
      if (db->TableExists(def.Name)) db->DeleteTable(def.Name);
    }
    return true;
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
}

// Defined here and not in the header, where Table is only declared: destroying a unique_ptr needs
// the complete type.
DX5105Tables::DX5105Tables() = default;
DX5105Tables::~DX5105Tables() = default;

bool OpenDX5105Tables(DX5105Tables& tables, const std::string& folder, bool readOnly) {
  // Closing first lets a struct that is already open be used again, for another folder or another
  // mode. Folder stays set even when opening fails.
  CloseDX5105Tables(tables);
  tables.Folder = folder;
  try {
    tables.Applications = OpenPermitTable(folder, kDX5105Table, readOnly);
    tables.Documents = OpenPermitTable(folder, kDX5105DocumentsTable, readOnly);
    tables.Items = OpenPermitTable(folder, kDX5105ItemsTable, readOnly);
    tables.Labels = OpenPermitTable(folder, kDX5105LabelsTable, readOnly);
    tables.Ranges = OpenPermitTable(folder, kDX5105RangesTable, readOnly);
    tables.Wine = OpenPermitTable(folder, kDX5105WineTable, readOnly);
    return true;
  } catch (const DbError&) {
    // Releases the tables opened before the failing one, so the caller holds all six or none.
    CloseDX5105Tables(tables);
    return false;
  }
}

void CloseDX5105Tables(DX5105Tables& tables) {
  // The list holds the addresses of the pointers, so reset works on the struct's own members.
  // Resetting an empty one does nothing, which allows a second close or a close after a partial
  // open.
  for (auto* table : {&tables.Applications, &tables.Documents, &tables.Items, &tables.Labels, &tables.Ranges,
                      &tables.Wine}) {
    table->reset();
  }
}

}  // namespace vyr
