/*
 * Turns account rows into AccountRecord values for a form and writes them back. Loading, saving
 * and deleting each open the table anew, so no cursor lives between calls and a record finds its
 * row again through StoredName. An empty van selects the GTM table, any other the VAN table, where
 * rows are also filtered by their VAN column. Passwords take a separate way through
 * ReadAccountPassword and WriteAccountPassword, and a DbError comes back as false with a message.
 */
#include "edi/etrade/AccountEditing.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "common/Global.h"
#include "common/system/VanAccounts.h"
#include "edi/etrade/AccountPasswords.h"
#include "edi/etrade/ETradeSettings.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

const char* AccountTableName(const std::string& van) { return van.empty() ? "GTMIDPSW" : "XFTPID"; }

// Moves the table to the row of the VAN (if any) and the name; false when
// there is none.
bool FindAccountRow(Table& table, const std::string& van, const std::string& name) {
  // The cursor stays on the row found, so a caller can call Edit or Delete at once. Names are
  // compared exactly, letter case included.
  for (table.First(); !table.Eof(); table.Next()) {
    if (!van.empty() && table.FieldByName("VAN").AsString() != van) continue;
    if (table.FieldByName("CName").AsString() == name) return true;
  }
  return false;
}

AccountRecord RecordOfRow(Table& table) {
  AccountRecord account;
  for (int i = 0; i < table.FieldCount(); ++i) {
    Field& field = table.Fields(i);
    // The password column stays out of Values, so the password travels in its own member alone.
    // Null columns become empty text.
    if (field.FieldName() == "Password") continue;
    account.Values[field.FieldName()] = field.IsNull() ? std::string() : field.AsString();
  }
  account.Password = ReadAccountPassword(table);
  account.StoredName = table.FieldByName("CName").AsString();
  return account;
}

// The table must already be in edit or append state. Names in the record that the table lacks are
// skipped.
void WriteRecordColumns(Table& table, const AccountRecord& account) {
  for (const auto& [column, value] : account.Values) {
    Field* field = table.FindField(column);
    if (!field || column == "Password") continue;
    if (IsIntegerKind(field->DataType())) {
      std::int64_t number = 0;
      const auto parsed = std::from_chars(value.data(), value.data() + value.size(), number);
      // The whole text must be a number: from_chars would read "21x" as 21 and stop at the x,
      // which the pointer test catches. "6600" is stored as 6600; "21x" and empty text set the
      // column to null.
      if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.data() + value.size())
        field->Clear();
      else
        field->SetAsInteger(number);
    } else {
      field->SetAsString(value);
    }
  }
}

std::string ValueOf(const AccountRecord& account, const std::string& column) {
  const auto found = account.Values.find(column);
  return found == account.Values.end() ? std::string() : found->second;
}

}  // namespace

bool KnownVanCode(const std::string& van) {
  static const char* const kCodes[] = {"1", "2", "3", "4", "M", "G", "O", "L"};
  return std::any_of(std::begin(kCodes), std::end(kCodes), [&](const char* code) { return van == code; });
}

bool LoadAccounts(const std::string& van, const std::string& uvcFolder, std::vector<AccountRecord>& accounts,
                  std::string& error) {
  accounts.clear();
  if (!van.empty() && !KnownVanCode(van)) {
    error = "不明的帳號類別 ["_b5 + van + "] !";
    return false;
  }
  try {
    Table table(AccountTableName(van));
    // The index gives the name order that decides which account counts as the first one below.
    table.SetIndexFieldNames("CName");
    table.Open();
    if (van == kUvcVanCode) {
      // The first account of the VAN (in name order), or a new one, takes
      // the client's login file when it has no log-in yet.
      bool found = false;
      // The break leaves the cursor on the matching row, which the LoginID test and Edit below
      // rely on. When nothing matches, found is false and LoginID is not read.
      for (table.First(); !table.Eof(); table.Next())
        if ((found = table.FieldByName("VAN").AsString() == van)) break;
      if (!found || table.FieldByName("LoginID").AsString().empty()) {
        if (found)
          table.Edit();
        else
          table.Append();
        ImportUvcIni(table, uvcFolder);
        table.Post();
      }
    }
    // Starts again from the first row because the search and import moved the cursor; an account
    // just imported is therefore in the result.
    for (table.First(); !table.Eof(); table.Next()) {
      if (!van.empty() && table.FieldByName("VAN").AsString() != van) continue;
      accounts.push_back(RecordOfRow(table));
    }
    return true;
  } catch (const DbError& failure) {
    error = "開啟 "_b5 + AccountTableName(van) + " 時發生錯誤 !\r\n"_b5 + failure.what();
    return false;
  }
}

// StoredName stays empty, which later makes SaveAccount append a row. A GTM account also starts
// without a name, so the user has to enter one before it can be saved.
AccountRecord NewAccount(const std::string& van) {
  AccountRecord account;
  account.Values["CName"] = van.empty() ? std::string() : Global.OwnCompanyName;
  account.Values["RX"] = "T";
  account.Values["TX"] = "T";
  if (van.empty()) {
    account.Values["FileMode"] = "DBD";
    return account;
  }
  const VanAccountDefaults defaults = NewVanAccountDefaults(van);
  account.Values["VAN"] = van;
  account.Values["XMode"] = defaults.XMode;
  account.Values["Host"] = defaults.Host;
  account.Values["Port"] = defaults.Port;
  return account;
}

bool SaveAccount(const std::string& van, AccountRecord& account, std::string& error) {
  const std::string name = ValueOf(account, "CName");
  if (name.empty()) {
    error = van.empty() ? "帳號說明不可為空白 !"_b5 : "送方(公司)名稱不可為空白 !"_b5;
    return false;
  }
  try {
    Table table(AccountTableName(van));
    table.Open();
    // Duplicates are looked for only when the name differs from the stored one; otherwise the
    // record would collide with its own row. This must come before Append or Edit because the
    // search moves the cursor. Renaming "A" to "B" first looks for "B", then goes back to the row
    // of "A".
    if (name != account.StoredName && FindAccountRow(table, van, name)) {
      error = "送方(公司)名稱重複 !"_b5;
      return false;
    }
    if (account.StoredName.empty()) {
      table.Append();
    } else if (FindAccountRow(table, van, account.StoredName)) {
      table.Edit();
    } else {
      error = "找不到這筆帳號資料 !"_b5;
      return false;
    }
    // The VAN comes from the argument and overrides what the record holds, so a save cannot move
    // an account to another VAN.
    if (!van.empty()) account.Values["VAN"] = van;
    WriteRecordColumns(table, account);
    if (Field* column = table.FindField("Password")) column->Clear();
    table.Post();
    // Set before the password is written: if that fails, the row is already saved under this name,
    // and another try edits it where it would otherwise append a second one or be refused as a
    // duplicate.
    account.StoredName = name;
    // Must follow Post, since the password's key is read from the columns of the current row.
    if (!WriteAccountPassword(table, account.Password)) {
      error = "無法儲存帳號的密碼 !"_b5;
      return false;
    }
    return true;
  } catch (const DbError& failure) {
    error = "儲存 "_b5 + AccountTableName(van) + " 時發生錯誤 !\r\n"_b5 + failure.what();
    return false;
  }
}

bool DeleteAccount(const std::string& van, const AccountRecord& account, std::string& error) {
  // A record never saved has no row, so there is nothing to do. A row that is already gone counts
  // as deleted too.
  if (account.StoredName.empty()) return true;
  try {
    Table table(AccountTableName(van));
    table.Open();
    if (FindAccountRow(table, van, account.StoredName)) table.Delete();
    return true;
  } catch (const DbError& failure) {
    error = "刪除 "_b5 + AccountTableName(van) + " 時發生錯誤 !\r\n"_b5 + failure.what();
    return false;
  }
}

}  // namespace vyr
