/*
 * Keeps table Customer in step with a domestic firm, whose code doubles as the customer's short
 * name. Saving a firm renames or adds its customer row; deleting a firm may delete that row, once
 * the user agrees and no registered data file names the code. Both paths open the table through
 * the same filtered helper and locate the row the same way. Database errors are not caught here
 * and reach the caller.
 */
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

// Where rows are kept per VAN id, two VAN ids may hold the same code, so the code alone could hit
// another id's customer. The search only sees rows that the filter set in OpenCustomers lets
// through.
bool LocateCustomer(Table& customers, const std::string& vanId, const std::string& code) {
  if (TableHasVanId(kCustomerTable)) return customers.Locate("VANID;Code", {Variant(vanId), Variant(code)});
  return customers.Locate("Code", {Variant(code)});
}

}  // namespace

// A missing key counts as switched off. Neither function below consults this setting, so the
// caller has to ask before calling them.
bool CloseAutoCustomerOn() {
  const SystemSettingKey* key = FindSettingKey("CloseAutoCustomer");
  return key && SettingSwitch(*key);
}

CustomerSync SyncCustomerOfFirm(const std::string& vanId, const std::string& code, const std::string& cName) {
  Table customers;
  OpenCustomers(customers);
  if (LocateCustomer(customers, vanId, code)) {
    // An equal name returns before Edit, so saving a firm without a name change writes nothing to
    // Customer.
    if (customers.FieldByName("CName").AsString() == cName) return CustomerSync::Unchanged;
    customers.Edit();
    customers.FieldByName("CName").SetAsString(cName);
    customers.Post();
    return CustomerSync::Renamed;
  }
  customers.Append();
  // VANID is set under the same test that LocateCustomer uses, so the next save finds this row
  // again.
  if (TableHasVanId(kCustomerTable)) customers.FieldByName("VANID").SetAsString(vanId);
  customers.FieldByName("Code").SetAsString(code);
  customers.FieldByName("CName").SetAsString(cName);
  customers.FieldByName("User").SetAsString(CustomerAllClerks());
  customers.FieldByName("ToDoList").SetAsString(DefaultWorkPlan());
  customers.Post();
  return CustomerSync::Created;
}

CustomerDelete DeleteCustomerOfFirm(const std::string& code) {
  if (ShowMessageBox("是否也要刪除客戶資料 ?"_b5, mtInformation, mbYes | mbNo) != mrYes)
    return CustomerDelete::Kept;
  // Checked only after the user said yes, and before the table is opened, so a refused delete
  // never touches Customer.
  if (CustomerCodeInUse(code)) {
    ShowMessageBox(CustomerInUseMessage(code, true), mtWarning, mbOK);
    return CustomerDelete::InUse;
  }
  Table customers;
  OpenCustomers(customers);
  // Only the code is passed in, so the VAN id here is the signed-in user's, unlike the firm's own
  // id used in SyncCustomerOfFirm.
  if (!LocateCustomer(customers, Global.VANID, code)) return CustomerDelete::NotFound;
  customers.Delete();
  return CustomerDelete::Deleted;
}

}  // namespace vyr
