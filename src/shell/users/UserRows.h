// Finding and reading rows of the user table VYRPSW.
#pragma once

#include <array>
#include <string>

#include "common/Global.h"
#include "platform/db/Table.h"

namespace vyr {

// The sixteen rights of an account: the column, the caption of the accounts
// dialog (UTF-8), the value a new account starts with, and the flag of the
// logged-in user.
struct UserRight {
  const char* Column;
  const char* Caption;
  bool NewAccount;
  bool GlobalState::*Flag;
};
extern const std::array<UserRight, 16> kUserRights;

// Moves the open table to the first row whose ID is the id exactly; with a
// VAN id given, also whose VANID is it (an empty one matches an empty or Null
// VANID). False when there is none.
bool LocateUserRow(Table& users, const std::string& id, const std::string* vanId = nullptr);

// The row of the id as the password dialogs find it: in per-VAN-id mode by
// the current VAN id and the id first, then by the id alone.
bool LocateUserRowAnyVan(Table& users, const std::string& id);

// The stored Password value of the current row; empty when it cannot be read.
std::string StoredPassword(DataSet& users);

// The number of rows of VYRPSW with this id; 0 on a database error.
int CountUserRows(const std::string& id);

}  // namespace vyr
