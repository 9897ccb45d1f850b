// The same-description options kept per customer in the main database: a
// line of the customer's to-do list (table Customer, row by Code).
#pragma once

#include <string>

#include "editors/formula/SameDescriptionSum.h"

namespace vyr {

// The customer's saved options; the defaults for an unknown customer or an
// unreadable table.
SumDescriptionOptions LoadCustomerSumDescriptionOptions(const std::string& customerCode);
// Writes the options into the customer's to-do list; false when there is no
// such customer or the row could not be written (the edit is cancelled).
bool SaveCustomerSumDescriptionOptions(const std::string& customerCode, const SumDescriptionOptions& options);

}  // namespace vyr
