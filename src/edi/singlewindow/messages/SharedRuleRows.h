// Rule rows several single-window messages check alike: the attached
// documents of an entry and the office that takes the application. Each
// function returns its rows in the order the messages check them; a message
// joins them with its own rows through JoinRuleRows.
#pragma once

#include <initializer_list>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

// True when any of the fields holds a value: the condition of a group of
// rows that apply once any of its fields is filled.
bool AnyFieldValue(DXWorkSet& run, std::initializer_list<int> fields);

// The parts one after another, in order.
std::vector<CheckRuleRow> JoinRuleRows(std::initializer_list<std::vector<CheckRuleRow>> parts);

// The image columns of the attached-document lines of entry: format, class
// and file name, checked when documents holds.
std::vector<CheckRuleRow> AttachedImageRows(int entry, RuleCondition documents);

// The kind of each attached document (code key key, required when
// kindRequired), its issuing authority and the attached files themselves.
std::vector<CheckRuleRow> AttachedKindRows(int entry, const char* key, RuleCondition documents,
                                           bool kindRequired);

// The receiving office and the payment method, both codes under key.
std::vector<CheckRuleRow> OfficeAndPaymentRows(int officeField, int paymentField, const char* key);

}  // namespace vyr
