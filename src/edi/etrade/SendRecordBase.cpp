/*
 * Switches the send records between the program's database and a remote one by registering or
 * dropping a single database name. The mode flag, the record base and the saved choice in Global
 * and the system settings change together. A blank, unknown or unreachable alias ends in
 * UseLocalSendRecords.
 */
#include "edi/etrade/SendRecordBase.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

bool UseRemoteSendRecords() {
  const std::string alias = Trim(ReadSystemINI("System", "RemoteTradeBase"));
  DatabaseParams params;
  bool connected = false;
  if (!alias.empty() && FindDatabaseAlias(alias, params)) {
    // With only one of the two set, the account stored with the alias stays in use.
    if (!Global.RemoteSQLUserName.empty() && !Global.RemoteSQLPassword.empty()) {
      params.User = Global.RemoteSQLUserName;
      params.Password = Global.RemoteSQLPassword;
    }
    // Drops an earlier registration, so that a repeated call connects with the parameters just
    // read.
    UnregisterDatabase(kRemoteSendRecords);
    RegisterDatabase(kRemoteSendRecords, params);
    try {
      // A null result and a DbError both leave connected false and lead to the same error box.
      connected = FindDatabase(kRemoteSendRecords) != nullptr;
    } catch (const DbError&) {
    }
  }
  if (!connected) {
    ShowMessageBox("無法連至 "_b5 + alias + " !", mtError, mbOK);
    UseLocalSendRecords();
    return false;
  }
  Global.RemoteSendMode = true;
  Global.SendRecordBase = kRemoteSendRecords;
  WriteSystemINI("System", "LastRemoteTradeBaseTX", "Yes");
  return true;
}

void UseLocalSendRecords() {
  UnregisterDatabase(kRemoteSendRecords);
  Global.RemoteSendMode = false;
  // An empty name stands for the main database.
  Global.SendRecordBase.clear();
  WriteSystemINI("System", "LastRemoteTradeBaseTX", "No");
}

}  // namespace vyr
