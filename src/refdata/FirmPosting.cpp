#include "refdata/FirmPosting.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/SharedTables.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/VanIdRestriction.h"
#include "shell/startup/SettingKeys.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kCustomerTable = "Customer";

// The customer table of the signed-in user: only the current VAN id's rows
// for anyone but a supervisor where the table keeps rows per VAN id.
void OpenCustomers(Table& customers) {
  customers.SetTableName(kCustomerTable);
  SetBoundFilter(customers, VanIdFilterOf(VanIdRestrictionOf(kCustomerTable)));
  customers.Open();
}

bool LocateCustomer(Table& customers, const std::string& vanId, const std::string& code) {
  if (TableHasVanId(kCustomerTable)) return customers.Locate("VANID;Code", {Variant(vanId), Variant(code)});
  return customers.Locate("Code", {Variant(code)});
}

}  // namespace

std::string DefaultWorkPlan() {
  return LocalizeWording("[列印表單]\r\n\r\n[進口表單]\r\n\r\n[出口表單]\r\n\r\n[工作附記]"_b5);
}

bool CloseAutoCustomerOn() {
  const SystemSettingKey* key = FindSettingKey("CloseAutoCustomer");
  return key && SettingSwitch(*key);
}

bool CustomerCodeInUse(const std::string& code) {
  try {
    Query count;
    count.SetSQL("Select Count(*) as CNT From `FileMgr` Where `Customer` = :Customer");
    count.ParamByName("Customer").SetAsString(code);
    count.Open();
    return !count.Eof() && count.FieldByName("CNT").AsInteger() > 0;
  } catch (const DbError&) {
    return false;
  }
}

std::string CustomerInUseText(const std::string& code, bool deleting) {
  return "在檔案管理員中還有資料用到 ["_b5 + code + "] !\r\n"_b5 +
         (deleting ? "現在不能刪除這筆資料。"_b5 : "現在不能更改這筆資料的客戶簡稱。"_b5) +
         "\r\n\r\n您可以在檔案管理員的客戶名稱中\r\n選擇 [全部] 或 ["_b5 + code +
         "] 來查看，\r\n也有可能資料檔是屬於其他經辦人的。"_b5;
}

CustomerSync SyncCustomerOfFirm(const std::string& vanId, const std::string& code, const std::string& cName) {
  Table customers;
  OpenCustomers(customers);
  if (LocateCustomer(customers, vanId, code)) {
    if (customers.FieldByName("CName").AsString() == cName) return CustomerSync::Unchanged;
    customers.Edit();
    customers.FieldByName("CName").SetAsString(cName);
    customers.Post();
    return CustomerSync::Renamed;
  }
  customers.Append();
  if (TableHasVanId(kCustomerTable)) customers.FieldByName("VANID").SetAsString(vanId);
  customers.FieldByName("Code").SetAsString(code);
  customers.FieldByName("CName").SetAsString(cName);
  customers.FieldByName("User").SetAsString(LocalizeWording("全部"_b5));
  customers.FieldByName("ToDoList").SetAsString(DefaultWorkPlan());
  customers.Post();
  return CustomerSync::Created;
}

CustomerDelete DeleteCustomerOfFirm(const std::string& code) {
  if (ShowMessageBox("是否也要刪除客戶資料 ?"_b5, mtInformation, mbYes | mbNo) != mrYes)
    return CustomerDelete::Kept;
  if (CustomerCodeInUse(code)) {
    ShowMessageBox(CustomerInUseText(code, true), mtWarning, mbOK);
    return CustomerDelete::InUse;
  }
  Table customers;
  OpenCustomers(customers);
  if (!LocateCustomer(customers, Global.VANID, code)) return CustomerDelete::NotFound;
  customers.Delete();
  return CustomerDelete::Deleted;
}

}  // namespace vyr
