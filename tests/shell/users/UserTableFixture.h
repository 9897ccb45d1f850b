// A user table VYRPSW in the main database, on either engine, with helpers
// that add accounts; password hashes use the smallest work factors.
#pragma once

#include <functional>
#include <string>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "shell/users/UserPasswords.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

// The "Hex$" text form of stored bytes.
inline std::string HexForm(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = "Hex$";
  for (const char c : bytes) {
    text += kHex[static_cast<unsigned char>(c) >> 4];
    text += kHex[static_cast<unsigned char>(c) & 0x0F];
  }
  return text;
}

class UserTableTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    Global.ProgramPath = Folder();
    Global.WindowsPath = Folder();
    Global.PasswordHashOps = 1;
    Global.PasswordHashMemory = 8192;
    InstallUserServices();
    db->CreateTable(*TableCatalogue().Find("VYRPSW"));
  }

  // VYRPSW as older databases may have it: without a key, so an id can be
  // held by several rows.
  void UseKeylessUserTable() {
    TableDef def = *TableCatalogue().Find("VYRPSW");
    def.Indexes.clear();
    db->CreateTable(def);
  }

  struct Account {
    std::string ID;
    std::string Password;
    std::string OPName;
    std::string TeamStr = {};
    bool Legacy = false;  // the older scrambled form in place of a hash
  };
  void AddUser(const Account& account, const std::function<void(Table&)>& more = {}) {
    Table users("VYRPSW");
    users.Open();
    users.Append();
    users.FieldByName("ID").SetAsString(account.ID);
    users.FieldByName("OPName").SetAsString(account.OPName);
    users.FieldByName("TeamStr").SetAsString(account.TeamStr);
    users.FieldByName("Password")
        .SetAsString(account.Legacy ? HexForm(EncodeUserPassword(account.ID, account.Password))
                                    : HashUserPassword(account.Password));
    if (more) more(users);
    users.Post();
  }
  std::string StoredOf(const std::string& id) {
    Table users("VYRPSW");
    users.Open();
    return users.Locate("ID", {Variant(id)}) ? users.FieldByName("Password").AsString() : "?";
  }
};

}  // namespace vyr::test
