/*
 * Brings the columns of known tables up to what this build needs, one table per call.
 * CheckTableColumns makes sure the table exists, reads its columns and hands over to the rules for
 * that name, which probe first and then add, widen or convert. The rules for FileMgr and X000Base
 * also leave flags and widths in Global; the archive rules read the FileMgrHas flags, so these
 * must be detected before an archive table is checked. AlignTableColumns has no fixed rules: it
 * compares two real tables and brings the target up to the source.
 */
#include "shell/upgrade/ColumnUpgrades.h"

#include <cstdlib>
#include <string_view>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/system/SettingsFiles.h"
#include "common/tables/ETradeTables.h"
#include "common/tables/RegistryTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// A column added when the probe with its width fails; the type text is the
// server's and the local engine's.
struct AddRule {
  const char* Column;
  // Width the probe asks for. The rules for date and whole-number columns pass 0, those for text
  // columns their length.
  int Width;
  // The two type texts are equal except where the engines differ: AYear of Company is Int(11) on
  // the server and Integer locally.
  const char* SharedType;
  const char* LocalType;
};

// The columns are opened again for each rule, because the rule before may just have changed the
// table. When the table cannot be opened, the remaining rules are dropped.
void RunAddRules(UpgradePass& pass, const std::string& table, std::initializer_list<AddRule> rules) {
  for (const AddRule& rule : rules) {
    const auto columns = OpenForProbe(pass, table);
    if (!columns) return;
    if (ProbeColumn(*columns, rule.Column, rule.Width)) continue;
    AddColumn(pass, table, rule.Column, pass.Shared ? rule.SharedType : rule.LocalType);
  }
}

// The probe gives nothing for a missing column as well as for a narrow one, so this function
// cannot tell them apart and would try to widen a column that is not there. Callers that cannot
// count on the column probe for it without a width first.
void WidenIfNarrow(UpgradePass& pass, const std::string& table, const std::string& column, int width) {
  const auto columns = OpenForProbe(pass, table);
  if (!columns || ProbeColumn(*columns, column, width)) return;
  WidenColumn(pass, table, column, width);
}

// Gives 0 for a null pointer and for a column that is not text, so the result of a probe can be
// passed straight in without a test.
int Width(const FieldDef* column) { return column && column->Kind == FieldKind::String ? column->Size : 0; }

// The columns that hold a registered data file's folder and name are widened
// to what the registry holds, so that a long folder is neither refused nor
// cut in any of them.
void WidenFileColumns(UpgradePass& pass, const std::string& table, const char* folderColumn,
                      const char* nameColumn) {
  const auto columns = OpenForProbe(pass, table);
  if (!columns) return;
  // The probe without a width makes sure the column exists; WidenIfNarrow then decides on the
  // width.
  if (ProbeColumn(*columns, folderColumn)) WidenIfNarrow(pass, table, folderColumn, kRegistryFolderWidth);
  if (ProbeColumn(*columns, nameColumn)) WidenIfNarrow(pass, table, nameColumn, kRegistryNameWidth);
}

// A text column that must hold texts of any length becomes a memo; a failure
// holds back the pass date.
void MakeMemo(UpgradePass& pass, const std::string& table, const char* column) {
  const auto columns = OpenForProbe(pass, table);
  if (!columns) return;
  const FieldDef* existing = ProbeColumn(*columns, column);
  // Once converted, the column is no longer of kind String, so a later start stops here and the
  // conversion is not repeated.
  if (!existing || existing->Kind != FieldKind::String) return;
  try {
    // The name as the database spells it and the required setting are carried over; the kind
    // changes, and the size becomes 0 because a memo has no fixed width.
    pass.Db->ModifyColumn(table, {existing->Name, FieldKind::Memo, 0, existing->Required});
  } catch (const std::exception&) {
    pass.Failed = true;
  }
}

// The width the catalogue gives a text column (0 when it has none).
int CatalogueWidth(const char* table, const char* column) {
  const TableDef* def = TableCatalogue().Find(table);
  return Width(def ? def->FindField(column) : nullptr);
}

// Sets every row's column to one value (the default of a new right).
void SetAllRows(UpgradePass& pass, const std::string& table, const std::string& column, const char* value) {
  try {
    const Dialect& dialect = pass.Db->GetDialect();
    pass.Db->FinishStreams();
    // There is no WHERE clause, so whatever the rows hold is overwritten. Call this only directly
    // after the column was added, before users can have set values of their own.
    auto update = pass.Db->Conn().Prepare("UPDATE " + dialect.Quote(pass.Db->Describe(table).Name) + " SET " +
                                          dialect.Quote(column) + " = ?");
    update->Bind(0, DbValue::Text(value));
    update->Step();
  } catch (const std::exception&) {
    pass.Failed = true;
  }
}

// The width of a FileMgrNoteDefine<n> setting: the number before the comma.
int NoteDefineWidth(int n) {
  const std::string value = ReadSystemINI("System", "FileMgrNoteDefine" + std::to_string(n));
  // A setting of "30,Remark" has its comma at position 2, so "30" is cut out and gives 30. Without
  // a comma the whole text is read, and text that does not begin with a number gives 0, which the
  // caller takes as not set.
  return std::atoi(value.substr(0, value.find(',')).c_str());
}

// The list c was read before any change made here. It stays good for the probes below because the
// widening touches FilePath and FileName, which are not looked up in c.
void CheckFileMgr(UpgradePass& pass, const std::vector<FieldDef>& c) {
  WidenFileColumns(pass, "FileMgr", "FilePath", "FileName");
  // The registry's own flags are those the registry routines detect; the
  // pass adds the widths and the columns only it reads.
  DetectRegistryColumns();
  Global.FileMgrHasEDIPrinted = ProbeColumn(c, "EDIPrinted", 1);
  Global.FileMgrHasF10Value = ProbeColumn(c, "F10Value", 120);
  Global.FileMgrHasDBDData = ProbeColumn(c, "DBDData");
  // Without a Customer column the code width already in Global stays in force, whereas a missing
  // Shipper column sets its width to 0.
  if (const FieldDef* customer = ProbeColumn(c, "Customer")) Global.CustomerCodeWidth = Width(customer);
  Global.FileMgrShipperWidth = Width(ProbeColumn(c, "Shipper"));
  // Note1 to Note5 land at index 0 to 4; a width of 0 stands for a note column that is missing or
  // not text.
  for (int i = 0; i < 5; ++i)
    Global.FileMgrNoteWidth[i] = Width(ProbeColumn(c, "Note" + std::to_string(i + 1), 1));
  // Warns when the settings define a note field that the table has no column for, for example a
  // width of 30 for note 3 without a Note3 column. It needs the FileMgrHas flags, so the detection
  // above has to come first. The warning does not mark the pass as failed.
  for (int n = 1; n <= 5; ++n) {
    if (NoteDefineWidth(n) > 0 && !Global.FileMgrHas.Note[n - 1])
      ShowMessageBox("VYR.INI 有設定 "_b5 + "FileMgrNoteDefine" + std::to_string(n) + "，"_b5 + "\r\n" +
                         "但是 FileMgr 資料庫沒有設定 Note"_b5 + std::to_string(n) + " 欄位 !"_b5,
                     mtWarning, mbOK);
  }
  bool added = false;
  for (const char* column : {"FileSize", "ItemNo"}) {
    if (ProbeColumn(c, column)) continue;
    AddColumn(pass, "FileMgr", column, pass.Shared ? "Int(11)" : "Integer");
    DeletePerUserCacheFile("FileMgr.FLE");
    added = true;
  }
  // The flags were detected before these columns were added, so they are detected once more. This
  // also happens when an addition failed, since the result of AddColumn is not looked at.
  if (added) DetectRegistryColumns();
}

// An archive table follows the registry: a column is added here only if FileMgr has it too, which
// is why the FileMgrHas flags must be set before this runs. ManifestNo is left out as well in the
// air edition.
void CheckArchive(UpgradePass& pass, const std::string& table) {
  WidenFileColumns(pass, table, "FilePath", "FileName");
  const FileMgrColumnFlags& has = Global.FileMgrHas;
  const bool sea = !Global.AirEdition;
  const struct {
    const char* Column;
    int Width;
    bool Due;
    const char* Type;
  } rules[] = {{"SONo", 4, has.SONo, "Char(4)"},
               {"Registration", 6, has.Registration, "Char(6)"},
               {"ManifestNo", 4, has.ManifestNo && sea, "Char(4)"},
               {"Status", 2, has.Status, "Char(2)"}};
  for (const auto& rule : rules) {
    if (!rule.Due) continue;
    const auto columns = OpenForProbe(pass, table);
    if (!columns) return;
    if (!ProbeColumn(*columns, rule.Column, rule.Width)) AddColumn(pass, table, rule.Column, rule.Type);
  }
}

void CheckUserTable(UpgradePass& pass) {
  // Passwords are kept as salted hashes, longer than the clear passwords the
  // column was first made for.
  WidenIfNarrow(pass, "VYRPSW", "Password", CatalogueWidth("VYRPSW", "Password"));
  // New rights start as the original engine's defaults gave them to every
  // existing user.
  const struct {
    const char* Column;
    const char* Value;
  } rights[] = {{"CanDelete", "T"}, {"CanUpdateEDI", "F"}, {"CanDTX", "T"}};
  for (const auto& right : rights) {
    const auto columns = OpenForProbe(pass, "VYRPSW");
    if (!columns) return;
    if (ProbeColumn(*columns, right.Column, pass.Shared ? 1 : 0)) continue;
    // The default is written only after AddColumn reports success. On later starts the probe finds
    // the column and skips this step, so rights that were changed since are not reset.
    if (AddColumn(pass, "VYRPSW", right.Column, "Boolean"))
      SetAllRows(pass, "VYRPSW", right.Column, right.Value);
  }
  RunAddRules(pass, "VYRPSW",
              {{"ATeam", 4, "Char(4)", "Char(4)"},
               {"TeamStr", 26, "Char(26)", "Char(26)"},
               {"SetDate", 0, "Date", "Date"},
               {"LastDate", 0, "Date", "Date"},
               {"Days", 0, "Integer", "Integer"}});
}

// The list first dates from before the changes. It serves for Customer, VANID and APUnit, which
// are not altered here; the columns added below are probed in a fresh list at the end.
void CheckMessageRegistry(UpgradePass& pass, const std::vector<FieldDef>& first) {
  WidenFileColumns(pass, "X000Base", "DBDFilePath", "DBDFileName");
  // The partner words of the send log ("Sovett") are longer than the four
  // characters older tables gave XMode.
  if (const auto columns = OpenForProbe(pass, "X000Base"); columns && ProbeColumn(*columns, "XMode"))
    WidenIfNarrow(pass, "X000Base", "XMode", kSendLogModeWidth);
  // The quarantine reply approves with "YY".
  if (const auto columns = OpenForProbe(pass, "X000Base"); columns && ProbeColumn(*columns, "Result"))
    WidenIfNarrow(pass, "X000Base", "Result", 2);
  Global.X000BaseHasCustomer = ProbeColumn(first, "Customer", 10);
  Global.X000BaseHasVANID = ProbeColumn(first, "VANID", 1);
  Global.X000BaseHasAPUnit = ProbeColumn(first, "APUnit", 2);
  static const char* const kReaderFiles[] = {"DXReader.FLE", "DXReader0.FLE", "XReader.FLE", "XReader0.FLE"};
  // Opens the table anew on each call. If that fails the answer is false, so no column is added on
  // the strength of a failed probe.
  auto missing = [&](const char* column, int width) {
    const auto columns = OpenForProbe(pass, "X000Base");
    return columns && !ProbeColumn(*columns, column, width);
  };
  if (missing("LastRCVTime", 0) &&
      AddColumn(pass, "X000Base", "LastRCVTime", pass.Shared ? "DateTime" : "TIMESTAMP"))
    for (const char* file : kReaderFiles) DeletePerUserCacheFile(file);
  if (missing("XMLFileName", 64)) AddColumn(pass, "X000Base", "XMLFileName", "varChar(64)");
  if (missing("AddFiles", 0) && AddColumn(pass, "X000Base", "AddFiles", "Integer"))
    DeletePerUserCacheFile("DXReader.FLE");
  if (missing("Attach", 0)) AddColumn(pass, "X000Base", "Attach", pass.Shared ? "Text" : "Blob(1,1)");
  if (missing("IsXMLEDI", 1)) AddColumn(pass, "X000Base", "IsXMLEDI", "Char(1)");
  if (missing("ProcessNo", 18) && AddColumn(pass, "X000Base", "ProcessNo", "Char(18)"))
    for (const char* file : kReaderFiles) DeletePerUserCacheFile(file);
  // These flags are taken from the table as it now stands, so a column whose addition failed is
  // not reported as present. Attachments need both columns: with AddFiles there but Attach
  // missing, the flag is false. If the table cannot be opened, the three flags keep their earlier
  // values.
  if (const auto after = OpenForProbe(pass, "X000Base")) {
    Global.X000BaseHasAttachments = ProbeColumn(*after, "AddFiles") && ProbeColumn(*after, "Attach");
    Global.X000BaseHasIsXMLEDI = ProbeColumn(*after, "IsXMLEDI", 1);
    Global.X000BaseHasProcessNo = ProbeColumn(*after, "ProcessNo", 18);
  }
}

void CheckMessageTables(UpgradePass& pass, const std::string& table) {
  if (SameName(table, "X102Base")) RunAddRules(pass, table, {{"ValidationCode", 8, "Char(8)", "Char(8)"}});
  // Every table that reaches this function gets the two XML columns; the blocks before and after
  // are extras for X102Base and XS02Base.
  RunAddRules(
      pass, table,
      {{"XMLFilePath", 64, "varChar(64)", "varChar(64)"}, {"XMLFileName", 64, "varChar(64)", "varChar(64)"}});
  if (SameName(table, "XS02Base")) {
    RunAddRules(pass, table,
                {{"PDFFileName", 64, "varChar(64)", "varChar(64)"},
                 {"PDFFileName2", 64, "varChar(64)", "varChar(64)"}});
    WidenIfNarrow(pass, table, "PremiumNo", 14);
  }
}

// The ECFA code of the origin rules grew from "PS" to "PSR".
void CheckX101Codes(UpgradePass& pass) {
  const auto columns = OpenForProbe(pass, "X101_12");
  if (!columns || ProbeColumn(*columns, "Code", 3)) return;
  // The widening must succeed before the update, because the new code has three characters and the
  // column was probed as too narrow for them.
  if (!WidenColumn(pass, "X101_12", "Code", 3)) return;
  try {
    // Only the row meant is recoded: a row of type 15 named ECFA with code PS becomes PSR, while
    // PS under another type or name stays.
    auto update = pass.Db->Conn().Prepare(
        "UPDATE `X101_12` SET `Code` = ? WHERE `Type` = ? AND `CName` = ? AND `Code` = ?");
    update->Bind(0, DbValue::Text("PSR"));
    update->Bind(1, DbValue::Text("15"));
    update->Bind(2, DbValue::Text("ECFA"));
    update->Bind(3, DbValue::Text("PS"));
    update->Step();
  } catch (const DbError&) {
  }
}

// Each new column starts as "T" in every row. SetAllRows reports its failure in the copy named
// quiet, so pass.Failed is not touched by it, while AddColumn still works on the real pass.
void CheckVanAccounts(UpgradePass& pass) {
  for (const char* column : {"RX", "TX"}) {
    const auto columns = OpenForProbe(pass, "XFTPID");
    if (!columns) return;
    if (ProbeColumn(*columns, column, 1)) continue;
    if (!AddColumn(pass, "XFTPID", column, "Char(1)")) continue;
    UpgradePass quiet = pass;  // the failure of this update is ignored
    SetAllRows(quiet, "XFTPID", column, "T");
  }
}

// Older single-window account tables lack the later columns; a table that
// gains the permit flag marks its rows for declarations unless they are for
// manifests or express.
void CheckSingleWindowAccounts(UpgradePass& pass) {
  // These columns must be in place before the update below, which reads VYRMF and VYRXP and writes
  // XMLEDI.
  RunAddRules(pass, "DXFTPID",
              {{"BrokerID", 5, "Char(5)", "Char(5)"},
               {"BoxNo", 4, "Char(4)", "Char(4)"},
               {"XMLEDI", 1, "Char(1)", "Char(1)"},
               {"VYRMF", 1, "Char(1)", "Char(1)"},
               {"VYRXP", 1, "Char(1)", "Char(1)"},
               {"ForAir", 1, "Char(1)", "Char(1)"},
               {"ForSea", 1, "Char(1)", "Char(1)"},
               {"TVTXID", 30, "Char(30)", "Char(30)"},
               {"TVRXID", 30, "Char(30)", "Char(30)"}});
  const auto columns = OpenForProbe(pass, "DXFTPID");
  // The eTrade column doubles as the mark that the rows were already converted: once it is there
  // the function ends, and accounts edited later are not overwritten.
  if (!columns || ProbeColumn(*columns, "eTrade", 1)) return;
  if (!AddColumn(pass, "DXFTPID", "eTrade", "Char(1)")) return;
  try {
    // With VYRMF "T" and VYRXP null, XMLEDI becomes "F", VYRMF stays "T" and VYRXP becomes "F".
    // With both null or empty, XMLEDI becomes "T" and both others "F". A comparison with null is
    // not true in SQL, so such rows fall to the ELSE branch.
    pass.Db->Conn().Execute(
        "UPDATE `DXFTPID` SET `eTrade` = 'F', "
        "`XMLEDI` = CASE WHEN `VYRMF` = 'T' OR `VYRXP` = 'T' THEN 'F' ELSE 'T' END, "
        "`VYRMF` = CASE WHEN `VYRMF` IS NULL OR `VYRMF` = '' THEN 'F' ELSE `VYRMF` END, "
        "`VYRXP` = CASE WHEN `VYRXP` IS NULL OR `VYRXP` = '' THEN 'F' ELSE `VYRXP` END");
  } catch (const DbError&) {
    pass.Failed = true;
  }
}

void CheckFirmTable(UpgradePass& pass) {
  WidenIfNarrow(pass, "TWCO", "AppointNo", 16);
  WidenIfNarrow(pass, "TWCO", "BusinessCode", 12);
  RunAddRules(pass, "TWCO",
              {{"AEONo", 20, "Char(20)", "Char(20)"},
               {"BankID", 20, "Char(20)", "Char(20)"},
               {"BankName", 60, "Char(60)", "Char(60)"},
               {"PaymentID", 8, "Char( 8)", "Char( 8)"}});
  // Each date column is a run of its own, so a failed open ends the rule for that column and the
  // loop still goes on to the next.
  for (const char* column : {"NX101EDate", "NX201EDate", "NX301EDate", "NX3DNEDate", "NX3AXEDate",
                             "NX401EDate", "NX501EDate", "NX601EDate", "NX603EDate"})
    RunAddRules(pass, "TWCO", {{column, 0, "Date", "Date"}});
}

void CheckECFAUnits(UpgradePass& pass) {
  const auto columns = OpenForProbe(pass, "ECFAUnit");
  // Three cases: a Note that passes at 255 is finished, one that passes at 80 but not at 255 is
  // widened, and otherwise the column is added at the full width.
  if (!columns || ProbeColumn(*columns, "Note", 255)) return;
  if (ProbeColumn(*columns, "Note", 80))
    WidenColumn(pass, "ECFAUnit", "Note", 255);
  else
    AddColumn(pass, "ECFAUnit", "Note", "Char(255)");
}

// Exchange rates once kept four decimals; six are needed now.
void CheckRatePrecision(UpgradePass& pass) {
  try {
    if (!pass.Db->TableExists("CurrPool")) return;
    for (const ColumnInfo& column : pass.Db->Conn().Columns(pass.Db->Describe("CurrPool").Name)) {
      // One column still declared with "16,4" is enough to convert all three rates. Afterwards
      // their type reads "16,6", so a later start finds nothing to do here.
      if (column.DeclaredType.find("16,4") == std::string::npos) continue;
      for (const char* rate : {"BasicRate", "BuyingRate", "SellingRate"}) {
        // Each rate has its own try, so a refused change to one does not keep the others from
        // being converted.
        try {
          pass.Db->Conn().Execute("ALTER TABLE `CurrPool` MODIFY COLUMN `" + std::string(rate) +
                                  "` DOUBLE(16,6)");
        } catch (const DbError&) {
        }
      }
      // The statements went straight to the connection, past the Database object, so the table
      // structure it remembers has to be dropped. The loop then ends, because all three rates were
      // handled in one go.
      pass.Db->ForgetSchema();
      break;
    }
  } catch (const DbError&) {
    pass.Failed = true;
  }
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  // The length test comes first, so a text shorter than the prefix is refused and not compared as
  // a shortened piece. For "FileBak_2023" the first eight characters are compared with "FileBak_".
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// The result tells whether the table could be looked at, not whether its rules succeeded: a rule
// that fails can set pass.Failed while this still gives true. A caller needs both to know how the
// check went.
bool CheckTableColumns(UpgradePass& pass, const std::string& table) {
  // The ECFA origin table of the local tables is left as it is.
  if (SameName(table, "X101_12") && !pass.Shared) return true;
  bool exists = false;
  try {
    exists = pass.Db->TableExists(table);
  } catch (const DbError&) {
    // Not knowing whether the table exists is a failure, unlike knowing that it does not, which
    // gives true below.
    pass.Failed = true;
    return false;
  }
  // A table this database never had is nothing to upgrade: the subsystem
  // that uses it creates it from the catalogue.
  if (!exists) return true;
  // This list shows the table before any rule ran. Two of the branches receive it; the others open
  // the table themselves.
  const auto columns = OpenForProbe(pass, table);
  if (!columns) return false;
  if (SameName(table, "FileMgr")) {
    CheckFileMgr(pass, *columns);
  } else if (SameName(table, "FileBak") || SameName(table, "FileXRep") || StartsWithName(table, "FileBak_")) {
    // The bare name is matched in full and the yearly tables by their prefix with the underscore,
    // so a name such as "FileBakOld" gets no archive rules.
    CheckArchive(pass, table);
  } else if (SameName(table, "VYRPSW")) {
    CheckUserTable(pass);
  } else if (SameName(table, "Transfer")) {
    // A conversion table's row keeps its clerk's whole name.
    WidenIfNarrow(pass, table, "OPName", CatalogueWidth("Transfer", "OPName"));
  } else if (SameName(table, "EDIBase")) {
    WidenFileColumns(pass, table, "DBDFilePath", "DBDFileName");
  } else if (SameName(table, "CB21") || SameName(table, "CB22")) {
    // Master-form tables kept in the database hold formulas as long as the
    // designer writes them.
    MakeMemo(pass, table, "Formular");
  } else if (SameName(table, "X000Base")) {
    CheckMessageRegistry(pass, *columns);
  } else if (SameName(table, "X102Base") || SameName(table, "X402Base") || SameName(table, "X901Base") ||
             SameName(table, "X902Base") || SameName(table, "XS01Base") || SameName(table, "XS02Base")) {
    CheckMessageTables(pass, table);
  } else if (SameName(table, "X101_12")) {
    CheckX101Codes(pass);
  } else if (SameName(table, "XFTPID")) {
    CheckVanAccounts(pass);
  } else if (SameName(table, "DXFTPID")) {
    CheckSingleWindowAccounts(pass);
  } else if (SameName(table, "ExpMsg")) {
    RunAddRules(pass, table, {{"Kind", 4, "Char(4)", "Char(4)"}});
    for (const char* column : {"FilePath", "DTXName"})
      WidenIfNarrow(pass, table, column, CatalogueWidth("ExpMsg", column));
  } else if (SameName(table, "Recovery")) {
    RunAddRules(pass, table, {{"Goods", 1, "Char(1)", "Char(1)"}});
  } else if (SameName(table, "CCCode2d")) {
    RunAddRules(pass, table, {{"EndDate", 0, "Date", "Date"}, {"Mode", 1, "Char(1)", "Char(1)"}});
  } else if (SameName(table, "FileSpec")) {
    RunAddRules(pass, table,
                {{"Mode", 1, "Char( 1)", "Char( 1)"},
                 {"ExcelName", 40, "Char(40)", "Char(40)"},
                 {"TeamStr", 2, "Char( 2)", "Char( 2)"}});
  } else if (SameName(table, "Company")) {
    RunAddRules(pass, table,
                {{"AEONo", 20, "Char(20)", "Char(20)"},
                 {"ASEQ", 5, "Char( 5)", "Char( 5)"},
                 {"ASEQEnd", 5, "Char( 5)", "Char( 5)"},
                 {"AYear", 0, "Int(11)", "Integer"}});
  } else if (SameName(table, "TWCO")) {
    CheckFirmTable(pass);
  } else if (SameName(table, "X101TWCO")) {
    RunAddRules(pass, table, {{"TypeCode", 3, "Char(3)", "Char(3)"}});
  } else if (SameName(table, "UNCO")) {
    RunAddRules(pass, table, {{"AEONo", 20, "Char(20)", "Char(20)"}});
  } else if (SameName(table, "ECFAUnit")) {
    CheckECFAUnits(pass);
  } else if (SameName(table, "ExpApp")) {
    WidenIfNarrow(pass, table, "FixString", CatalogueWidth("ExpApp", "FixString"));
  } else if (SameName(table, "CurrPool")) {
    // The change is written with MODIFY COLUMN in the MySQL form, so it is sent to the shared
    // database only.
    if (pass.Shared) CheckRatePrecision(pass);
  }
  return true;
}

// The source is read from the main database, while the target may lie in another one. If either
// cannot be opened nothing is changed and the pass is marked as failed. A failed widening marks it
// too, but the remaining columns are still handled.
void AlignTableColumns(UpgradePass& pass, const std::string& source, Database& targetDb,
                       const std::string& target) {
  const auto from = OpenForProbe(pass, source);
  const auto to = OpenForProbe(pass, targetDb, target);
  if (!from || !to) {
    pass.Failed = true;
    return;
  }
  for (const FieldDef& column : *from) {
    const FieldDef* existing = ProbeColumn(*to, column.Name);
    if (existing) {
      // An existing column is touched only when both sides are text and the source is wider: 120
      // against 64 widens the target to 120, while 40 against 64 leaves it alone. Differences of
      // type are not converted.
      if (column.Kind != FieldKind::String || existing->Kind != FieldKind::String || column.Size <= 0 ||
          existing->Size >= column.Size)
        continue;
      try {
        // Starts from the target's own definition, so its name and required setting stay and only
        // the size changes.
        FieldDef wider = *existing;
        wider.Size = column.Size;
        targetDb.ModifyColumn(target, wider);
      } catch (const std::exception&) {
        pass.Failed = true;
      }
      continue;
    }
    switch (column.Kind) {
      case FieldKind::String:
      case FieldKind::Date:
      case FieldKind::Time:
      case FieldKind::DateTime:
      case FieldKind::Memo:
      case FieldKind::Float:
      case FieldKind::Integer: {
        FieldDef added = column;
        // Rows already in the target have no value for the new column, so it is added as optional
        // even where the source requires it.
        added.Required = false;
        AddColumnIfMissing(pass, targetDb, target, added);
        break;
      }
      // Columns of a kind not listed above are left out of the target without marking a failure.
      default: break;
    }
  }
}

std::vector<std::string> YearArchiveTables(Database& db) {
  std::vector<std::string> tables;
  // "FileBak" has seven letters, so substr(7) keeps the rest from the underscore on: a table
  // listed as "filebak_2023" is returned as "FileBak_2023". The cut relies on the mask, which lets
  // through only names at least that long.
  for (const std::string& name : db.TableNames("FileBak_*")) tables.push_back("FileBak" + name.substr(7));
  return tables;
}

}  // namespace vyr
