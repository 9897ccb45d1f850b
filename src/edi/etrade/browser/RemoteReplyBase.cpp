#include "edi/etrade/browser/RemoteReplyBase.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool& RemoteReplyFlag() {
  static bool remote = false;
  return remote;
}

}  // namespace

bool RemoteReplyMode() { return RemoteReplyFlag(); }

std::string OfferedRemoteReplyAlias() {
  if (Global.DatabaseMode != 1) return {};
  return Trim(ReadSystemINI("System", "RemoteTradeBase"));
}

bool UseRemoteReplyBase() {
  const std::string alias = Trim(ReadSystemINI("System", "RemoteTradeBase"));
  DatabaseParams params;
  bool connected = false;
  if (!alias.empty() && FindDatabaseAlias(alias, params)) {
    if (!Global.RemoteSQLUserName.empty() && !Global.RemoteSQLPassword.empty()) {
      params.User = Global.RemoteSQLUserName;
      params.Password = Global.RemoteSQLPassword;
    }
    UnregisterDatabase(kRemoteReplyBase);
    RegisterDatabase(kRemoteReplyBase, params);
    try {
      connected = FindDatabase(kRemoteReplyBase) != nullptr;
    } catch (const DbError&) {
      connected = false;
    }
  }
  if (!connected) {
    ShowMessageBox("無法連至 "_b5 + alias + " !", mtError, mbOK);
    UseLocalReplyBase();
    return false;
  }
  RemoteReplyFlag() = true;
  WriteSystemINI("System", "LastRemoteTradeBase", "Yes");
  return true;
}

void UseLocalReplyBase() {
  UnregisterDatabase(kRemoteReplyBase);
  RemoteReplyFlag() = false;
  WriteSystemINI("System", "LastRemoteTradeBase", "No");
}

std::string ReplyBaseName() { return RemoteReplyFlag() ? kRemoteReplyBase : ""; }

}  // namespace vyr
