/*
 * Keeps the rules for customer rows: who may edit them, the list of clerks, the default work plan,
 * and how a row is posted or deleted. Changing a customer's code and deleting a customer both
 * depend on CustomerCodeInUse, which looks for the code in FileMgr; a code in use is reported in a
 * message box and the change is refused. A changed code is also carried to the firms, in one
 * transaction with the row. The clerk functions work on a text with one name per line.
 */
#include "refdata/CustomerRules.h"

#include <algorithm>
#include <cstdint>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/LineFiles.h"
#include "common/forms/DataSetHelpers.h"
#include "common/text/NumberTexts.h"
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

std::string JoinClerkLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\r\n") + lines[i];
  return text;
}

// The firms whose customer short name is oldCode take newCode; only those
// of vanId when the firm table keeps rows per VAN id and vanId is given.
void RenameFirmCustomers(Database& db, const std::string& oldCode, const std::string& newCode,
                         const std::string& vanId) {
  const std::string firms = Global.TWCOFileName.empty() ? "TWCO" : Global.TWCOFileName;
  // A firm table without a Customer column has nothing to rename, and the row change goes on.
  if (!TableHasField(firms, "Customer")) return;
  const bool perVan = !vanId.empty() && TableHasField(firms, "VANID");
  Query update;
  // A table name cannot be bound, so it is taken from the database's own description; the codes
  // are bound.
  update.AddSQL("Update `" + db.Describe(firms).Name +
                "` Set `Customer` = :NewCode Where `Customer` = :OldCode");
  if (perVan) update.AddSQL("and `VANID` = :VanId");
  update.ParamByName("NewCode").SetAsString(newCode);
  update.ParamByName("OldCode").SetAsString(oldCode);
  if (perVan) update.ParamByName("VanId").SetAsString(vanId);
  update.ExecSQL();
}

}  // namespace

std::string CustomerAllClerks() { return LocalizeWording("全部"_b5); }

std::string DefaultWorkPlan() {
  return LocalizeWording("[列印表單]\r\n\r\n[進口表單]\r\n\r\n[出口表單]\r\n\r\n[工作附記]"_b5);
}

bool CustomerEditAllowed() { return Global.CanDBase || Global.Supervisor; }
bool CustomerClerkBatchAllowed() { return Global.Supervisor; }

std::string CustomerInUseMessage(const std::string& code, bool deleting) {
  return "在檔案管理員中還有資料用到 ["_b5 + code + "] !\r\n"_b5 +
         (deleting ? "現在不能刪除這筆資料。"_b5 : "現在不能更改這筆資料的客戶簡稱。"_b5) +
         "\r\n\r\n您可以在檔案管理員的客戶名稱中\r\n選擇 [全部] 或 ["_b5 + code +
         "] 來查看，\r\n也有可能資料檔是屬於其他經辦人的。"_b5;
}

bool CustomerCodeInUse(const std::string& code) {
  std::shared_ptr<Database> db = FindDatabase("");
  // Without the table no data file can refer to the customer, and the query below would fail.
  if (!db->TableExists("FileMgr")) return false;
  Query count;
  count.SetSQL("Select Count(*) as `CNT` From `FileMgr` Where `Customer` = :Code");
  count.ParamByName("Code").SetAsString(code);
  count.Open();
  return count.FieldByName("CNT").AsInteger() > 0;
}

// The entry for all clerks is dropped from the old list, since named clerks replace it. The lines
// 全部, A and B with B and C chosen give A, B and C. With nothing chosen, a list of only 全部 becomes
// empty.
std::string MergeClerks(const std::string& users, const std::vector<std::string>& chosen) {
  const std::string all = CustomerAllClerks();
  std::vector<std::string> lines;
  for (const std::string& line : SplitFileLines(users))
    if (!line.empty() && line != all) lines.push_back(line);
  for (const std::string& clerk : chosen)
    if (std::find(lines.begin(), lines.end(), clerk) == lines.end()) lines.push_back(clerk);
  return JoinClerkLines(lines);
}

bool RemoveClerks(std::string& users, const std::vector<std::string>& chosen) {
  std::vector<std::string> lines = SplitFileLines(users);
  bool removed = false;
  for (const std::string& clerk : chosen) {
    auto at = std::find(lines.begin(), lines.end(), clerk);
    if (at == lines.end()) continue;
    // Takes out the first line equal to the name; a second equal line stays.
    lines.erase(at);
    removed = true;
  }
  // The text is rebuilt only after a removal, so on false the caller's string is untouched, blank
  // lines included.
  if (removed) users = JoinClerkLines(lines);
  return removed;
}

// Each right has a fixed place in the twelve characters, and a missing column counts as not
// granted. A user with only CanUpdate and CanPrint gets "-U------P---".
std::string AccessRightText(DataSet& user) {
  static const struct {
    const char* Field;
    char Letter;
  } kRights[] = {{"Supervisor", 'S'}, {"CanUpdate", 'U'}, {"CanDelete", 'Z'}, {"CanAgent", 'A'},
                 {"CanDBMgr", 'D'},   {"CanDBase", 'B'},  {"CanTable", 'T'},  {"CanLIB", 'L'},
                 {"CanPrint", 'P'},   {"CanEDI", 'E'},    {"CanExport", 'X'}, {"CanImport", 'I'}};
  std::string text;
  for (const auto& right : kRights) {
    Field* field = user.FindField(right.Field);
    text += field != nullptr && field->AsBoolean() ? right.Letter : '-';
  }
  return text;
}

void FillEmptyWorkPlan(DataSet& rows, bool canEdit) {
  // A row already being edited is left alone, because the Post below would store the user's
  // half-finished changes.
  if (!canEdit || rows.IsEmpty() || rows.State() != DataSetState::Browse) return;
  if (!rows.FieldByName("ToDoList").AsString().empty()) return;
  try {
    rows.Edit();
    rows.FieldByName("ToDoList").SetAsString(DefaultWorkPlan());
    rows.Post();
  } catch (const DbError&) {
    // Leaves edit mode after a failure, so that the plan stays empty and the cursor is usable
    // again.
    if (rows.State() != DataSetState::Browse) rows.Cancel();
  }
}

// Sets values only: the caller must have started the new row and must post it.
void StartNewCustomerRow(DataSet& rows, const VanIdRestriction& rule) {
  rows.FieldByName("User").SetAsString(CustomerAllClerks());
  rows.FieldByName("ToDoList").SetAsString(DefaultWorkPlan());
  StampVanId(rows, rule);
}

CustomerPostResult PostCustomerRow(DataSet& rows, const std::string& oldCode) {
  // Nothing is pending, so this counts as posted although nothing is written.
  if (rows.State() == DataSetState::Browse || rows.State() == DataSetState::Inactive)
    return CustomerPostResult::Posted;
  const std::string code = rows.FieldByName("Code").AsString();
  // Refused without a message, unlike a code in use; the caller has to tell the user.
  if (code.empty()) return CustomerPostResult::Refused;
  // A new row, an unknown old code or an unchanged code leaves no references to look after, so a
  // plain post is enough.
  if (rows.State() != DataSetState::Edit || oldCode.empty() || oldCode == code) {
    rows.Post();
    return CustomerPostResult::Posted;
  }
  // The check, the firms and the row change together, so that no data file
  // is registered under the old code half-way and no firm keeps a code
  // that no longer exists.
  const std::string vanId = rows.FindField("VANID") ? rows.FieldByName("VANID").AsString() : std::string();
  bool inUse = false;
  FindDatabase("")->RunInTransaction([&] {
    inUse = CustomerCodeInUse(oldCode);
    // Ends the transaction with nothing changed. The message waits until after it, so that no
    // transaction stays open while the box is on screen.
    if (inUse) return;
    RenameFirmCustomers(*FindDatabase(""), oldCode, code, vanId);
    rows.Post();
  });
  if (!inUse) return CustomerPostResult::Posted;
  ShowMessageBox(CustomerInUseMessage(oldCode, false), mtWarning, mbOK);
  return CustomerPostResult::Refused;
}

bool DeleteCustomerRow(DataSet& rows) {
  if (rows.IsEmpty()) return false;
  const std::string code = rows.FieldByName("Code").AsString();
  std::shared_ptr<Database> db = FindDatabase("");
  const bool registry = TableHasField("FileMgr", "Customer");
  // Zero stands for no registry column here, and the test below treats a size of zero or less as
  // unknown.
  const int width =
      registry ? db->Describe("FileMgr")
                     .Fields[static_cast<std::size_t>(db->Describe("FileMgr").FieldIndex("Customer"))]
                     .Size
               : 0;
  // A code longer than the registry column is taken as unused without a query: with a size of 10,
  // a code of 12 bytes goes straight to the confirmation. An unknown size still runs the query.
  if (registry && (width <= 0 || static_cast<int>(code.size()) <= width) && CustomerCodeInUse(code)) {
    ShowMessageBox(CustomerInUseMessage(code, true), mtWarning, mbOK);
    return false;
  }
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return false;
  rows.Delete();
  return true;
}

std::string CustomerShortNameOf(const std::string& source, int length) {
  // Must precede the cast, which would turn -1 into a huge count. The length is in bytes, so 10
  // has room for five Chinese characters.
  if (length <= 0) return {};
  return std::string(Big5SafeHead(source, static_cast<std::size_t>(length)));
}

// An empty result means the number was accepted; length is set only then and keeps its old value
// after a warning.
std::string CheckShortNameLength(const std::string& text, int& length) {
  std::int64_t value = 0;
  if (!TryTextToInt(Trim(text), value)) return "[字數] 框內不是一個正確的數值。"_b5;
  if (value > 10) return "[字數] 框內的數值不可大於 10。"_b5;
  // The lower bound keeps the narrowing to int from changing the value's sign: -5000000000 becomes
  // -1000, for which CustomerShortNameOf returns an empty name.
  length = static_cast<int>(std::max<std::int64_t>(value, -1000));
  return {};
}

}  // namespace vyr
