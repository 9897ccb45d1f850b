// The reply lists' choice between the program's own database and the remote
// one of another office (shared mode only): the trade-facilitation reply
// window's (setting RemoteTradeBase), where the send log and the reply
// tables are read, and the duty-notice list's (setting Remote5110Report).
#pragma once

#include <string>

namespace vyr {

// The name the remote database is registered under while in use.
inline constexpr const char* kRemoteReplyBase = "MySQLxReader";

// The alias of the remote database the window offers; empty when none is
// offered (not in shared mode, or no RemoteTradeBase).
std::string OfferedRemoteReplyAlias();

// Connects the remote database under kRemoteReplyBase, with the remote
// account when both its name and password are set; on success the window
// reads there (RemoteReplyMode) and LastRemoteTradeBase says "Yes".
// Otherwise "無法連至 <alias> !" (an error box) and the local database.
bool UseRemoteReplyBase();
// Back to the program's database; the remote one is let go.
void UseLocalReplyBase();
// The choice a newly opened single-window reply window starts with: the
// remote database when it is offered and was in use when a reply window
// last switched (LastRemoteTradeBase), else the program's own; a remote
// database that cannot be reached leaves the local one with its message.
void ChooseReplyBaseAtOpening();
// Whether the window reads the remote database. It lasts for the program
// run: the next opening of the window goes back to it.
bool RemoteReplyMode();
// The database the window reads: kRemoteReplyBase in remote mode, "" else.
std::string ReplyBaseName();

// The duty-notice list's remote database, registered under kRemoteDutyBase
// while in use; the offered alias is empty outside the shared mode.
inline constexpr const char* kRemoteDutyBase = "MySQLVYR";
std::string OfferedRemoteDutyAlias();
// False after "無法連至 <alias> !" (an error box); the name is then let go.
bool ConnectRemoteDutyBase();
void DisconnectRemoteDutyBase();

}  // namespace vyr
