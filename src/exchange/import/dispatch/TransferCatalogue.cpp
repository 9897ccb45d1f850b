/*
 * Checks, writes and deletes rows of the Transfer table and supplies the wording around them. A
 * save first refuses an empty or taken short name, then appends or finds the record, fills its
 * fields and posts it. A DbError raised while saving or deleting ends here as a false result, and
 * a save also puts the reason in its error text. No state is kept between calls, so the table is
 * opened anew for each save or delete.
 */
#include "exchange/import/dispatch/TransferCatalogue.h"

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/registry/Customers.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Asks the table's own description, so a save works with or without the VANID column; a failed
// lookup counts as no column.
bool TransferKeepsVanId() {
  try {
    return FindDatabase(MainDatabaseName())->Describe("Transfer").FieldIndex("VANID") >= 0;
  } catch (const DbError&) {
    return false;
  }
}

// Short names are unique over the whole catalogue, not per clerk: the import
// form and the settings list conversion tables by that name alone.
bool ShortNameTaken(const std::string& shortName, const std::string& oldOPName,
                    const std::string& oldShortName) {
  Query query(MainDatabaseName());
  query.SetSQL("Select `OPName`, `CName` From `Transfer` Where `CName` = :CName");
  query.ParamByName("CName").SetAsString(shortName);
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    // The row being edited may keep its name, so a hit under the old operator and old short name
    // is passed over. For a new row the old short name is empty and no hit can equal it, so any
    // hit means taken.
    const bool same = Trim(query.FieldByName("OPName").AsString()) == Trim(oldOPName) &&
                      Trim(query.FieldByName("CName").AsString()) == Trim(oldShortName);
    if (!same) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> TransferOperatorChoices() {
  std::vector<std::string> choices = FillOperatorComboBox(Global.OPName).Items;
  const std::string all = LocalizeWording("全部"_b5);
  if (choices.empty() || choices.front() != all) choices.insert(choices.begin(), all);
  return choices;
}

std::string TransferExtensionPattern(const std::string& extension) {
  const std::string trimmed = Trim(extension);
  // A text that already holds "*." passes unchanged, so a list such as "*.txt;*.csv" stays whole.
  if (trimmed.empty() || Big5Find(trimmed, "*.") != std::string::npos) return trimmed;
  // Both "txt" and ".txt" become "*.txt".
  return "*." + (trimmed.front() == '.' ? trimmed.substr(1) : trimmed);
}

bool SaveTransferRow(const TransferEntry& row, const std::string& oldOPName, const std::string& oldShortName,
                     std::string& error) {
  error.clear();
  const std::string shortName = Trim(row.ShortName);
  if (shortName.empty()) {
    error = "必須填入簡稱 !"_b5;
    return false;
  }
  try {
    if (ShortNameTaken(shortName, oldOPName, oldShortName)) {
      error = "簡稱 ["_b5 + shortName + "] 重複 !"_b5;
      return false;
    }
    Table transfer("Transfer", MainDatabaseName());
    transfer.Open();
    // The record must be looked up by its old key, because this save may change both the operator
    // and the short name.
    if (Trim(oldShortName).empty()) {
      transfer.Append();
    } else {
      if (!transfer.FindKey({Variant(oldOPName), Variant(oldShortName)})) {
        error = "簡稱 ["_b5 + oldShortName + "] 已不在轉換表目錄中 !"_b5;
        return false;
      }
      transfer.Edit();
    }
    transfer.FieldByName("OPName").SetAsString(Trim(row.OPName));
    transfer.FieldByName("CName").SetAsString(shortName);
    transfer.FieldByName("FilePath").SetAsString(Trim(row.FilePath));
    transfer.FieldByName("ExtName").SetAsString(TransferExtensionPattern(row.ExtName));
    transfer.FieldByName("DataPath").SetAsString(Trim(row.DataPath));
    if (TransferKeepsVanId()) transfer.FieldByName("VANID").SetAsString(Global.VANID);
    transfer.Post();
    return true;
  } catch (const DbError& e) {
    // The name check runs before Post, so another user can take the name in between; the key
    // violation is then worded like that check.
    error = e.Kind() == DbErrorKind::KeyViolation ? "簡稱 ["_b5 + shortName + "] 重複 !"_b5
                                                  : std::string(e.what());
    return false;
  }
}

bool DeleteTransferRow(const std::string& opName, const std::string& shortName) {
  try {
    Table transfer("Transfer", MainDatabaseName());
    transfer.Open();
    if (!transfer.FindKey({Variant(opName), Variant(shortName)})) return false;
    transfer.Delete();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

std::string NoConversionTableHint() {
  return LocalizeWording(
      "尚未設定匯入資料轉換表。請按 [選擇] 開啟轉換表目錄，按 [新增] 填入簡稱，"
      "再選擇轉換表檔 (*.DTX) 及資料檔的副檔名與資料夾後按 [存檔]；"
      "也可以從 檔案 > 設定匯入資料轉換表 進入。"_b5);
}

}  // namespace vyr
