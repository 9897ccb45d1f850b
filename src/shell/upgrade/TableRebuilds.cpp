/*
 * Checks tables against a fixed list of rules and brings outdated ones up to date.
 * RunTableRebuilds passes each rule to RebuildTableIfNeeded, which probes the visible columns and,
 * when the table falls short, asks the user and tests exclusive access first. Kinds 0 to 9 then go
 * through RebuildWithRows, which swaps in a new structure and follows up with data and caption
 * changes; kinds 10 and 11 add single columns. Failures caught on the way are gathered in
 * pass.Failed, while a refusal or a table in use leaves the whole run as UpgradeAborted.
 */
#include "shell/upgrade/TableRebuilds.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "shell/upgrade/RebuildDefinitions.h"
#include "shell/upgrade/TableSwap.h"
#include "shell/upgrade/UpgradeHooks.h"

namespace vyr {

using namespace vyr::literals;

namespace {

std::shared_ptr<Database> RepairDatabase(const UpgradePass& pass) {
  // Null means there is no second copy to keep in step, so callers test the result before use.
  if (pass.Shared || !FolderExists(RepairFolder(pass))) return nullptr;
  return FindDatabase(RepairFolder(pass));
}

// A missing column or one that is not text counts as 0, so it cannot match a positive expected
// width.
int TextWidth(const FieldDef* field) { return field && field->Kind == FieldKind::String ? field->Size : 0; }

void AskToRebuild(const std::string& table) {
  const int answer = ShowMessageBox("系統要更新資料庫 ["_b5 + table + "] 的結構。"_b5 + "\r\n\r\n" +
                                        "按 [確定] 鈕系統會自動更新，此時請先確定同網路內，"_b5 + "\r\n" +
                                        "沒有其他使用者在使用 VYR 系統。"_b5 + "\r\n\r\n" +
                                        "按 [取消] 鈕系統將自行結束，由使用者手動更新。"_b5,
                                    mtConfirmation, mbOK | mbCancel);
  if (answer == mrOk) return;
  // TerminateApplication only calls the installed hook and comes back, so the throw is what stops
  // the pass before the table is touched.
  TerminateApplication();
  throw UpgradeAborted();
}

// Nobody else may have the table open while it is rebuilt.
void RequireExclusiveUse(UpgradePass& pass, const std::string& table) {
  try {
    Table exclusive(table);
    exclusive.SetOpenMode(OpenMode::Exclusive);
    exclusive.Open();
    exclusive.Close();
  } catch (const std::exception&) {
    // Every exception from the exclusive open is reported as the table being in use. Failed makes
    // the next start run the pass again.
    pass.Failed = true;
    ShowMessageBox("系統要更新資料庫的結構，但是"_b5 + "\r\n" + table + " 目前正被使用中，"_b5 + "\r\n" +
                       "請該使用者先離開 VYR 後，再試一次 !"_b5 + "\r\n\r\n" + "本程式將自行結束 !"_b5,
                   mtWarning, mbOK);
    TerminateApplication();
    throw UpgradeAborted();
  }
}

// Accepts line ends with or without a carriage return. One final empty line is dropped, so two
// lines closed by a line end give two entries, not three; empty lines in between stay, because the
// caption rules count lines and insert by position.
std::vector<std::string> SplitScriptLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) AppendListItem(text, line, "\r\n");
  return text;
}

// The captions the table browser keeps for the columns of a rebuilt table
// follow its new columns.
void UpdateCaptions(const std::string& tableFile,
                    const std::function<bool(std::vector<std::string>&)>& change) {
  Table captions("DBIndex");
  if (!captions.Exists()) return;
  captions.Open();
  if (captions.Locate("FilePath", {Variant(tableFile)})) {
    std::vector<std::string> lines = SplitScriptLines(captions.FieldByName("FieldName").AsString());
    // The callback edits the lines in place and says whether it did; on false the stored row is
    // not opened for editing.
    if (change(lines)) {
      captions.Edit();
      captions.FieldByName("FieldName").SetAsString(JoinLines(lines));
      captions.Post();
    }
  }
  captions.Close();
}

// An index past the end is cut to the size, so a short list gets the line appended instead of an
// invalid iterator.
void InsertLine(std::vector<std::string>& lines, std::size_t index, std::string line) {
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(index, lines.size())), std::move(line));
}

void UpdateCompanyCaptions() {
  UpdateCaptions("Company.DB", [](std::vector<std::string>& lines) {
    // Only a list of exactly 32 lines is extended; it then has 34, so a second call leaves it
    // alone.
    if (lines.size() != 32) return false;
    lines.push_back(LocalizeWording("進口報關序號"_b5));
    lines.push_back(LocalizeWording("出口報關序號"_b5));
    return true;
  });
}

void UpdateFirmCaptions() {
  UpdateCaptions("TWCO.DB", [](std::vector<std::string>& lines) {
    bool changed = false;
    if (lines.size() < 19) {
      InsertLine(lines, 5, LocalizeWording("識別碼"_b5));
      changed = true;
    }
    // The size is tested again after the first insert: 18 lines become 19 by the insert at 5, then
    // 21 by those at 18 and 19. A list of 19 gets only these two and also ends at 21; one of 21 or
    // more stays as it is.
    if (lines.size() <= 20) {
      InsertLine(lines, 18, LocalizeWording("長期委任書編號"_b5));
      InsertLine(lines, 19, LocalizeWording("濃縮申報書編號"_b5));
      changed = true;
    }
    return changed;
  });
}

// A rebuilt conversion-table list gets the operator's text-file entry from
// the default user's settings.
void AddOperatorTransferRow() {
  Table transfer("Transfer");
  transfer.Open();
  const std::string op(Big5SafeHead(Global.OPName, 8));
  // An operator who already has a row keeps it, and without a conversion table in the default
  // settings nothing is added.
  if (transfer.Locate("OPName", {Variant(op)})) return;
  const UserConversionSettings settings =
      LoadUserConversionSettings(Global.AirEdition ? "Air_Default" : "Default");
  if (settings.ConversionTable.empty()) return;
  transfer.Append();
  transfer.FieldByName("OPName").SetAsString(Global.OPName);
  transfer.FieldByName("CName").SetAsString(LocalizeWording("文字檔"_b5));
  transfer.FieldByName("FilePath").SetAsString(settings.ConversionTable);
  transfer.FieldByName("DataPath").SetAsString(settings.DataFolder);
  transfer.FieldByName("ExtName").SetAsString("*.TXT");
  transfer.Post();
}

// Old two-column customer lists held no user column: every customer was
// everyone's.
void OpenCustomersToAll() {
  Query update;
  // Without a WHERE clause this overwrites the user of every row, so it may run only straight
  // after a two-column list was rebuilt.
  update.SetSQL("UPDATE `Customer` SET `User` = :User");
  update.ParamByName("User").SetAsString(LocalizeWording("全部"_b5));
  update.ExecSQL();
}

void RebuildWithRows(UpgradePass& pass, const RebuildRule& rule) {
  // Read before the rebuild replaces the structure: the old column count is needed further down to
  // recognise a two-column customer list.
  const TableDef stored = StoredDefinition(*pass.Db, rule.Table);
  const TableDef def = MergeWithStored(RebuildDefinition(rule.Kind, Global.CustomerCodeWidth), stored);
  try {
    RebuildTableKeepingRows(*pass.Db, rule.Table, def);
  } catch (const std::exception&) {
    // With the main table not rebuilt, the repair copy and the data steps below must not run, as
    // they go with the new structure.
    pass.Failed = true;
    return;
  }
  try {
    if (auto repair = RepairDatabase(pass)) repair->CreateTable(def);
  } catch (const std::exception&) {
    // Here the main table is already rebuilt, so its data steps still follow although the copy
    // failed.
    pass.Failed = true;
  }
  if (rule.Kind == 4 && stored.Fields.size() == 2) OpenCustomersToAll();
  if (rule.Kind == 0) UpdateCompanyCaptions();
  if (rule.Kind == 2) UpdateFirmCaptions();
  if (rule.Kind == 3) AddOperatorTransferRow();
}

struct ColumnStatement {
  const char* Column;
  const char* Type;
};

void AddMissingColumns(UpgradePass& pass, Database& db, const char* table,
                       std::initializer_list<ColumnStatement> statements,
                       std::initializer_list<const char*> probedOnly = {}) {
  // The columns are read once, before any change. Each missing one then gets its own statement, so
  // a failure does not hold back the rest.
  const auto columns = OpenForProbe(pass, db, table);
  if (!columns) return;
  // These columns, such as ZAddress of TWCO, are only looked for: a missing one sets Failed, but
  // no statement here adds it.
  for (const char* column : probedOnly)
    if (!ProbeColumn(*columns, column)) pass.Failed = true;
  for (const ColumnStatement& statement : statements) {
    if (ProbeColumn(*columns, statement.Column)) continue;
    // Set before the statement and left set even when it succeeds, so the next start probes again.
    // The empty catch therefore loses no failure.
    pass.Failed = true;
    try {
      db.AddColumns(table, {ColumnFromTypeText(statement.Column, statement.Type)});
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

std::string RepairFolder(const UpgradePass& pass) {
  // No delimiter is put before the name, so DatabaseFolder must already end with one: "Data/"
  // gives "Data/Repair" plus the delimiter.
  return pass.DatabaseFolder.empty() ? std::string() : pass.DatabaseFolder + "Repair" + kPathDelim;
}

bool RebuildTableIfNeeded(UpgradePass& pass, const RebuildRule& rule) {
  // An empty answer covers both an absent and an unreadable table. TableExists tells them apart:
  // absent gives true, unreadable gives false with Failed already set.
  const auto columns = OpenForProbe(pass, rule.Table);
  // A table this database never had is nothing to rebuild.
  if (!columns) return !pass.Db->TableExists(rule.Table);
  const int count = static_cast<int>(columns->size());
  // For example, Company with 41 visible columns is below its minimum of 42 and is rebuilt.
  bool needed = count < rule.MinColumns;
  if (!needed && !rule.WidthColumn.empty()) {
    const FieldDef* width = ProbeColumn(*columns, rule.WidthColumn);
    // Any difference counts, a greater width too: DOCID at 10 or at 15 is not 12. A width column
    // that is missing does not ask for a rebuild.
    needed = width && TextWidth(width) != rule.ExpectedWidth;
  }
  if (!needed) return true;
  // Both calls can leave by throwing, so they come before the first change of structure.
  AskToRebuild(rule.Table);
  RequireExclusiveUse(pass, rule.Table);
  if (rule.Kind <= 9) {
    // The local tables keep second copies in the repair folder; without it
    // nothing is rebuilt.
    if (!FolderExists(pass.DatabaseFolder) || !FolderExists(RepairFolder(pass))) return false;
    RebuildWithRows(pass, rule);
    // True says that the rule was carried out, not that it succeeded; RebuildWithRows reports its
    // failures through pass.Failed.
    return true;
  }
  auto addColumns = rule.Kind == 10 ? AddTWCOColumns : AddUNCOColumns;
  addColumns(pass, *pass.Db);
  // The second copy is probed on its own, since it may lack other columns than the main table
  // does.
  if (auto repair = RepairDatabase(pass)) addColumns(pass, *repair);
  return true;
}

void AddTWCOColumns(UpgradePass& pass, Database& db) {
  AddMissingColumns(
      pass, db, "TWCO",
      {{"BanOf", "Char   ( 3)"},       {"Customer", "varChar(10)"}, {"ZipCode", "varChar( 5)"},
       {"X401DOCNo", "varChar(10)"},   {"StartDate", "Date"},       {"EndDate", "Date"},
       {"AppointBox", "varChar(80)"},  {"PStartDate", "Date"},      {"PEndDate", "Date"},
       {"PAppointBox", "varChar(80)"}, {"CodeNo", "varChar( 8)"},   {"ForAir", "Char   ( 1)"},
       {"ForSea", "Char   ( 1)"},      {"IDNo", "varChar( 8)"},     {"AEONo", "varChar(20)"},
       {"BankName", "varChar(60)"},    {"BankID", "varChar(20)"},   {"PaymentID", "varChar( 8)"},
       {"NX101EDate", "Date"},         {"NX201EDate", "Date"},      {"NX301EDate", "Date"},
       {"NX3DNEDate", "Date"},         {"NX3AXEDate", "Date"},      {"NX401EDate", "Date"},
       {"NX501EDate", "Date"},         {"NX601EDate", "Date"},      {"NX603EDate", "Date"}},
      {"ZAddress", "Note"});
}

void AddUNCOColumns(UpgradePass& pass, Database& db) {
  AddMissingColumns(pass, db, "UNCO", {{"banOf", "Char( 3)"}, {"AEONo", "Char(20)"}});
}

void RunTableRebuilds(UpgradePass& pass, int minExpMsgColumns) {
  if (!pass.Shared) {
    const RebuildRule rules[] = {{0, "Company", "Name", 42, "", 0},
                                 {1, "FileMgr", "OPName", 23, "", 0},
                                 {2, "TWCO", "Code", 21, "DOCID", 12},
                                 {3, "Transfer", "OPName", 5, "", 0},
                                 {4, "Customer", "Code", 4, "", 0},
                                 {5, "Qty2NetW", "Note", 3, "", 0},
                                 {6, "SayUnits", "Note", 3, "", 0},
                                 {7, "Complex", "Note", 3, "", 0},
                                 {8, "ExpMsg", "Code", minExpMsgColumns, "", 0},
                                 {9, "ExpApp", "Code", 14, "", 0}};
    // The results are ignored so that one table's false does not stop the next, but UpgradeAborted
    // ends the loop and the function.
    for (const RebuildRule& rule : rules) RebuildTableIfNeeded(pass, rule);
    try {
      auto repair = RepairDatabase(pass);
      if (repair && !repair->TableExists("Customer"))
        repair->CreateTable(RebuildDefinition(4, Global.CustomerCodeWidth));
      if (pass.Db->TableExists("FileMgr")) {
        // Read after the loop, so FileBak gets the structure FileMgr has once its own rule has
        // run. Only the definition is taken, not the rows.
        TableDef archive = StoredDefinition(*pass.Db, "FileMgr");
        archive.Name = "FileBak";
        if (!pass.Db->TableExists("FileBak")) pass.Db->CreateTable(archive);
        if (repair && !repair->TableExists("FileBak")) repair->CreateTable(archive);
      }
    } catch (const std::exception&) {
      pass.Failed = true;
    }
  }
  // These two run on both engines. A local TWCO with 21 to 24 columns meets the count of kind 2
  // but is still short here.
  RebuildTableIfNeeded(pass, {10, "TWCO", "Code", 25, "", 0});
  RebuildTableIfNeeded(pass, {11, "UNCO", "Code", 13, "", 0});
}

}  // namespace vyr
