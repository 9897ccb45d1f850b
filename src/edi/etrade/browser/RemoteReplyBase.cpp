/*
 * Switches the reply lists between the program's own database and a remote one registered under a
 * fixed name. ConnectRemoteAlias does the connecting for both the reply window and the duty-notice
 * list. For the reply window a flag shared by the whole program records the choice, and
 * LastRemoteTradeBase carries it over to later runs; the duty list keeps no such state here.
 */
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

namespace {

// Registers the alias's database under the name, with the remote account
// when both its name and password are set, and connects; false after
// "無法連至 <alias> !" with the name let go.
bool ConnectRemoteAlias(const std::string& alias, const char* name) {
  DatabaseParams params;
  bool connected = false;
  if (!alias.empty() && FindDatabaseAlias(alias, params)) {
    // With either one missing, the account found with the alias stays in use.
    if (!Global.RemoteSQLUserName.empty() && !Global.RemoteSQLPassword.empty()) {
      params.User = Global.RemoteSQLUserName;
      params.Password = Global.RemoteSQLPassword;
    }
    // An earlier registration under this name is dropped first, so the new parameters take its
    // place.
    UnregisterDatabase(name);
    RegisterDatabase(name, params);
    try {
      connected = FindDatabase(name) != nullptr;
    } catch (const DbError&) {
      connected = false;
    }
  }
  if (!connected) {
    // Also reached for an empty or unknown alias, so no older registration stays behind under the
    // name.
    UnregisterDatabase(name);
    ShowMessageBox("無法連至 "_b5 + alias + " !", mtError, mbOK);
  }
  return connected;
}

}  // namespace

bool UseRemoteReplyBase() {
  if (!ConnectRemoteAlias(Trim(ReadSystemINI("System", "RemoteTradeBase")), kRemoteReplyBase)) {
    // Going back to local also stores "No", so the next opening does not try the unreachable
    // database again.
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

void ChooseReplyBaseAtOpening() {
  const bool wanted =
      !OfferedRemoteReplyAlias().empty() && IsYesKeyOn(ReadSystemINI("System", "LastRemoteTradeBase"));
  // Acts only when the wish and the current mode differ; a window opened while already remote does
  // not reconnect.
  if (wanted && !RemoteReplyMode())
    UseRemoteReplyBase();
  else if (!wanted && RemoteReplyMode())
    UseLocalReplyBase();
}

std::string ReplyBaseName() { return RemoteReplyFlag() ? kRemoteReplyBase : ""; }

}  // namespace vyr

namespace vyr {

std::string OfferedRemoteDutyAlias() {
  if (Global.DatabaseMode != 1) return {};
  return Trim(ReadSystemINI("System", "Remote5110Report"));
}

bool ConnectRemoteDutyBase() {
  return ConnectRemoteAlias(Trim(ReadSystemINI("System", "Remote5110Report")), kRemoteDutyBase);
}

void DisconnectRemoteDutyBase() { UnregisterDatabase(kRemoteDutyBase); }

}  // namespace vyr
