// The reply window's choice between the program's own database and the
// remote one of another office (setting RemoteTradeBase, shared mode only),
// where the send log and the reply tables are read.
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
// Whether the window reads the remote database. It lasts for the program
// run: the next opening of the window goes back to it.
bool RemoteReplyMode();
// The database the window reads: kRemoteReplyBase in remote mode, "" else.
std::string ReplyBaseName();

}  // namespace vyr
