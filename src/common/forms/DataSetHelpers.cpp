/*
 * Wraps the forms' table access so that a DbError ends as a message box, an empty text, false or a
 * closed query instead of reaching the caller. ReportPostError passes a failed post through
 * HandleKeyViolationError, and the action that comes back decides whether the error's own text is
 * still shown. OpenLiveTableQuery reads the table's description first, because that settles which
 * conditions and order go into the SQL text; binding and opening follow. The company names and the
 * XNoMap2 row use short-lived queries of their own.
 */
#include "common/forms/DataSetHelpers.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

void HandleKeyViolationError(DataSet&, const DbError& error, DataAction& action, const std::string& message) {
  if (!error.IsEngineError()) return;
  // The engines report a duplicate key with their own codes (9729 on the
  // local engine, 13059 on the server); the layer types both alike, and a
  // work-folder table stays on the local engine in the shared mode too.
  if (error.Kind() != DbErrorKind::KeyViolation) {
    action = DataAction::Fail;
    return;
  }
  ShowMessageBox(message.empty() ? "主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。"_b5 : message, mtError,
                 mbOK);
  action = DataAction::Abort;
}

void ReportPostError(DataSet& dataSet, const DbError& error, const std::string& duplicateMessage) {
  // Starting from Fail matters: the handler leaves the action alone for an error that is not the
  // engine's, and such an error must still show its text. Abort means the duplicate-key box was
  // already shown, so no second one follows.
  DataAction action = DataAction::Fail;
  HandleKeyViolationError(dataSet, error, action, duplicateMessage);
  if (action == DataAction::Fail) ShowMessageBox(error.what(), mtError, mbOK);
}

std::string GoodsItemPrefix(const std::string& tableName, const std::string& itemCode) {
  // The table name is compared in upper case, so its spelling in the caller does not matter. An
  // empty result makes OpenLiveTableQuery leave out the ItemCode condition.
  if (!Global.IsWelmarTaiwan || Big5UpperCase(tableName) != "GOODS_FAXTON") return {};
  return std::string(Big5SafeHead(itemCode, 5));
}

void OpenLiveTableQuery(Query& query, const std::string& tableName, const std::string& vanId,
                        const std::string& keyField, const std::string& keyValue) {
  const std::string table = BaseTableName(tableName);
  query.Close();
  // The name is joined into the SQL text and cannot be bound as a parameter, so it has to be a
  // valid identifier. The query is closed beforehand, so this early return leaves no earlier
  // result open.
  if (!IsValidIdentifier(table)) return;
  bool hasVanId = false;
  bool knowsFields = false;
  bool hasKeyField = false;
  std::string order;
  try {
    const TableInfo& info = query.Db()->Describe(table);
    knowsFields = true;
    hasVanId = info.FieldIndex("VANID") >= 0;
    hasKeyField = !keyField.empty() && info.FieldIndex(keyField) >= 0;
    for (const std::string& key : info.KeyFields)
      if (key.find(' ') == std::string::npos) AppendListItem(order, "`" + key + "`", ",");
  } catch (const DbError&) {
    // No order and no account condition.
  }
  // A key field the table does not have would never name a column.
  if (!keyField.empty() && (knowsFields ? !hasKeyField : !IsValidIdentifier(keyField))) return;
  query.SetSQL("Select * From `" + table + "`");
  // The first condition that is used takes "Where" and later ones "and". With no VANID condition
  // the key condition starts the clause, and with neither the item-code condition does.
  std::string joinWord = "Where";
  const bool byVan = !vanId.empty() && hasVanId;
  if (byVan) {
    query.AddSQL("Where (`VANID` = :VANID)");
    joinWord = "and";
  }
  if (!keyField.empty()) {
    query.AddSQL(joinWord + " (`" + keyField + "` = :KeyValue)");
    joinWord = "and";
  }
  const std::string itemPrefix = GoodsItemPrefix(table, Global.GoodsItemCodeFilter);
  const bool byItemCode = !itemPrefix.empty();
  if (byItemCode) query.AddSQL(" " + joinWord + " (`ItemCode` Like :ItemCodePrefix)");
  if (!order.empty()) query.AddSQL("Order By " + order);
  // Each value is bound under the same test that put its parameter into the text above; change the
  // two places together.
  if (byVan) query.ParamByName("VANID").SetAsString(vanId);
  if (!keyField.empty()) query.ParamByName("KeyValue").SetAsString(keyValue);
  // An item code filter of AB12345 becomes the prefix AB123 and is bound as AB123%.
  if (byItemCode) query.ParamByName("ItemCodePrefix").SetAsString(itemPrefix + "%");
  // An editable result is tried first, then a read-only one. Neither failure is reported, so a
  // caller has to check whether the query is open.
  for (bool live : {true, false}) {
    query.SetRequestLive(live);
    try {
      query.Open();
      return;
    } catch (const DbError&) {
      query.Close();
    }
  }
}

namespace {

// The first non-empty value of a column of Company, of the current VAN
// account's row where the table keeps one row per account.
std::string CompanyValue(const std::string& column) {
  // Asked beforehand so that a Company table without VANID gets a query that does not name the
  // column.
  const bool byVan = TableHasField("Company", "VANID");
  try {
    Query query;
    query.SetSQL("Select `" + column + "` From `Company`");
    query.AddSQL("Where (`" + column + "` Is not Null)");
    query.AddSQL(" and  (`" + column + "` <> \"\")");
    if (byVan) {
      query.AddSQL(" and  (`VANID` = :VANID)");
      query.ParamByName("VANID").SetAsString(Global.VANID);
    }
    query.Open();
    // Null and empty values are already filtered out, so the first row is usable. There is no
    // Order By, so which of several rows comes first is left to the engine.
    return query.IsEmpty() ? std::string() : query.Fields(0).AsString();
  } catch (const DbError&) {
    return {};
  }
}

}  // namespace

std::string GetCompanyShortName() { return CompanyValue("ShortName"); }

std::string GetCompanyName() { return CompanyValue("Name"); }

bool TableHasField(const std::string& tableName, const std::string& fieldName) {
  try {
    return FindDatabase("")->Describe(BaseTableName(tableName)).FieldIndex(fieldName) >= 0;
  } catch (const DbError&) {
    return false;
  }
}

bool AddXNoMap2DeclItemRow() {
  try {
    // This test has its own try block because its failure means false, whereas a failure while
    // adding the row below still returns true.
    if (!FindDatabase("")->TableExists("XNoMap2")) return false;
  } catch (const DbError&) {
    return false;
  }
  try {
    Query count;
    count.SetSQL("Select Count(*) as CNT From `XNoMap2`");
    count.AddSQL("Where `Mode` = :Mode");
    count.AddSQL(" and  `VYRNo` = :VYRNo");
    count.ParamByName("Mode").SetAsString("X101");
    count.ParamByName("VYRNo").SetAsInteger(272);
    count.Open();
    // Counting first makes repeated calls harmless: once the row exists, CNT is 1 and nothing is
    // inserted.
    if (count.FieldByName("CNT").AsInteger() == 0) {
      Query insert;
      insert.SetSQL(
          "Insert Into `XNoMap2`(`Mode`, `VYRNo`, `CName`, `LogicalCheck`, `FNo`, `DType`, `MutiLine`, "
          "`IsM`)");
      // The three Boolean parameters are not named like their columns; the loop that binds them
      // has to use iCheck, iMutiLine and iIsM.
      insert.AddSQL("Values (:Mode, :VYRNo, :CName, :iCheck, :FNo, :DType, :iMutiLine, :iIsM)");
      insert.ParamByName("Mode").SetAsString("X101");
      insert.ParamByName("VYRNo").SetAsInteger(272);
      insert.ParamByName("CName").SetAsString("報單項次"_b5);
      insert.ParamByName("FNo").SetAsString("X1");
      insert.ParamByName("DType").SetAsString("A");
      // Booleans are "T"/"F" on both engines.
      for (const char* name : {"iCheck", "iMutiLine", "iIsM"}) insert.ParamByName(name).SetAsBoolean(true);
      insert.ExecSQL();
    }
  } catch (const DbError&) {
    // The row is only a convenience for the message editor.
  }
  return true;
}

}  // namespace vyr
