// What saving or deleting a domestic firm does besides: the firm's code is
// also a customer short name, so table Customer follows the firm (created
// with all clerks and the default work plan, or renamed), and a customer
// still named by registered data files is never deleted.
#pragma once

#include <string>

#include "refdata/CustomerRules.h"

namespace vyr {

// Whether the setting CloseAutoCustomer turns the customer upkeep off.
bool CloseAutoCustomerOn();

enum class CustomerSync { Unchanged, Created, Renamed };

// After a firm was posted: finds the customer of the firm's VAN id and code
// (the VAN id only where Customer keeps rows per VAN id) and gives it the
// firm's Chinese name, or adds it with User "全部" and the default work plan.
CustomerSync SyncCustomerOfFirm(const std::string& vanId, const std::string& code, const std::string& cName);

enum class CustomerDelete { Kept, InUse, Deleted, NotFound };

// After a firm was deleted: asks whether its customer goes too; refuses with
// the composed warning while registered data files name it.
CustomerDelete DeleteCustomerOfFirm(const std::string& code);

}  // namespace vyr
