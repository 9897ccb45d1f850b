/*
 * Reads and writes the password belonging to the data set's current row, with the settings store
 * as its home. The row's own columns form the key, so the caller must have the cursor on the right
 * row with its key columns filled in. Reading also moves a password still in the Password column
 * to the store.
 */
#include "edi/etrade/AccountPasswords.h"

#include "common/system/SecretSettings.h"
#include "common/system/VanAccounts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace vyr {

namespace {

constexpr const char* kGtmSection = "GTMPassword";

// The VAN column tells the two account tables apart and so decides which key is used.
bool IsVanAccountRow(DataSet& accounts) { return accounts.FindField("VAN") != nullptr; }

std::string StoredPassword(DataSet& accounts) {
  if (IsVanAccountRow(accounts))
    return ReadVanPassword(accounts.FieldByName("VAN").AsString(),
                           accounts.FieldByName("LoginID").AsString());
  return ReadSecretValue(kGtmSection, accounts.FieldByName("CName").AsString());
}

bool StorePassword(DataSet& accounts, const std::string& password) {
  if (IsVanAccountRow(accounts))
    return WriteVanPassword(accounts.FieldByName("VAN").AsString(),
                            accounts.FieldByName("LoginID").AsString(), password);
  return WriteSecretValue(kGtmSection, accounts.FieldByName("CName").AsString(), password);
}

// Empties the column of the current row; a row that cannot be changed keeps
// it (the store has the password either way).
void ClearPasswordColumn(DataSet& accounts) {
  Field* column = accounts.FindField("Password");
  if (!column || column->AsString().empty()) return;
  try {
    // A row already being edited is left for the caller to post; otherwise the change is opened
    // and posted here.
    const bool editing = accounts.State() != DataSetState::Browse;
    if (!editing) accounts.Edit();
    column->Clear();
    if (!editing) accounts.Post();
  } catch (const DbError&) {
    accounts.Cancel();
  }
}

}  // namespace

std::string ReadAccountPassword(DataSet& accounts) {
  std::string password = StoredPassword(accounts);
  Field* column = accounts.FindField("Password");
  // The store wins: the column counts only when the store gives nothing.
  if (password.empty() && column && !column->AsString().empty()) {
    password = column->AsString();
    // The column is emptied only after the store has taken the password, so a failed write does
    // not lose the only copy.
    if (StorePassword(accounts, password)) ClearPasswordColumn(accounts);
  }
  return password;
}

bool WriteAccountPassword(DataSet& accounts, const std::string& password) {
  if (!StorePassword(accounts, password)) return false;
  ClearPasswordColumn(accounts);
  return true;
}

}  // namespace vyr
