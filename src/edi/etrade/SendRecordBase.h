// The database both senders keep their send records in (X000Base and
// X202Memo): the program's own, or a remote one shared by several offices.
#pragma once

namespace vyr {

// The name the remote database is registered under.
inline constexpr const char* kRemoteSendRecords = "MySQLxSender";
// Connects the remote database of the setting RemoteTradeBase under
// kRemoteSendRecords, with the remote account when both its name and
// password are set; on success the send records go there and the choice is
// remembered (LastRemoteTradeBaseTX). False after the error box otherwise,
// back in local mode.
bool UseRemoteSendRecords();
// Back to the program's database; the remote one is let go.
void UseLocalSendRecords();

}  // namespace vyr
