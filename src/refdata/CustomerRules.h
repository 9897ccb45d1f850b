// Customers (table Customer): the texts new rows start with, the refusal to
// rename or delete a short name that registered data files still use, the
// clerk lists of the User memo, and renaming a customer together with the
// firms that name it.
#pragma once

#include <string>
#include <vector>

#include "refdata/VanIdRestriction.h"

namespace vyr {

class DataSet;

// "全部": every clerk handles the customer.
std::string CustomerAllClerks();
// The four section heads of a new work plan, separated by empty lines.
std::string DefaultWorkPlan();

// Who may change customers (UserCanDBase or UserSupervisor), and who may
// change the clerks of every customer at once (UserSupervisor).
bool CustomerEditAllowed();
bool CustomerClerkBatchAllowed();

// The warning that refuses renaming (deleting false) or deleting a customer
// whose short name is still used in the file registry.
std::string CustomerInUseMessage(const std::string& code, bool deleting);
// True when a registered data file (FileMgr) names the customer code; false
// when there is no file registry yet.
bool CustomerCodeInUse(const std::string& code);

// The User memo after adding the chosen clerks: empty lines and "全部" go,
// each clerk not yet listed (exact comparison) is appended.
std::string MergeClerks(const std::string& users, const std::vector<std::string>& chosen);
// Removes the first line equal to each chosen clerk; true when any went.
bool RemoveClerks(std::string& users, const std::vector<std::string>& chosen);

// The rights of a VYRPSW row, one letter per right or "-": S U Z A D B T L
// P E X I.
std::string AccessRightText(DataSet& user);

// Gives the current row an empty work plan the default one and posts it; a
// failing post is cancelled. Nothing happens without a row or without the
// right to edit.
void FillEmptyWorkPlan(DataSet& rows, bool canEdit);
// The fields a new customer row starts with.
void StartNewCustomerRow(DataSet& rows, const VanIdRestriction& rule);

// Posting a customer row being edited or inserted. An empty code is
// refused without a message. A row whose code changed from oldCode is
// refused with the warning while the file registry uses oldCode; otherwise
// the firms naming oldCode as their customer take the new code, and that
// change and the post run in one transaction. Database errors propagate,
// with nothing changed.
enum class CustomerPostResult { Posted, Refused };
CustomerPostResult PostCustomerRow(DataSet& rows, const std::string& oldCode);

// Deleting the current customer: refused with the warning while the file
// registry uses its code (a code wider than the registry's column cannot be
// in it), else after the user confirms. True when deleted; database errors
// propagate.
bool DeleteCustomerRow(DataSet& rows);

// The first length bytes of a firm's code or name as its customer short
// name, cut before a Chinese character that would not fit; empty for 0 or
// less.
std::string CustomerShortNameOf(const std::string& source, int length);

// The short-name dialog's byte count: empty message and length when the
// trimmed text is a whole number of at most 10, else the message.
std::string CheckShortNameLength(const std::string& text, int& length);

}  // namespace vyr
