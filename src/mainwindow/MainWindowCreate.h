// The main window's creation and first showing, as far as they decide
// something: the database mode and connection, the edition, the settings
// and work folders, the user-table repair, the program-wide switches, the
// command line and the entries hidden or shown by them.
#pragma once

#include <istream>
#include <optional>

#include "platform/db/DbError.h"

#include "session/MainWindowHooks.h"

namespace vyr {

struct MainWindowState;

// Runs the creation steps on Global.ProgramArguments. False when the
// program is to end at once: the database mode could not be set (shown as
// "啟動系統時發生錯誤 !" with the error), the shared database cannot be
// reached and the user chose to end, or the work drive lacks space (shown by
// the folder set-up). StartupSucceeded is false in the first two cases.
bool RunMainWindowCreate(MainWindowState& state, const MainWindowHooks& hooks, std::istream& standardInput);

// In the shared mode: connects the program's alias with the SQL account of
// the settings and, when that fails, once more with the alias's own
// account. SQLConnected is the result; nothing is shown. failure, when
// given, gets the server's last refusal.
bool ConnectSharedDatabase(std::optional<DbError>* failure = nullptr);

// When logins are on and the user table cannot be read: asks whether to
// rebuild it; Yes repairs it and reads the settings again.
void OfferUserTableRepair(const MainWindowHooks& hooks);

// The decisions of the window's first showing: in the shared mode the server
// asked again (one that stopped answering since the start is said as at the
// start, and ending there closes the window), the login entries, the
// operator (the system user until a login), the entries of the settings.
void RunMainWindowShow(MainWindowState& state);

}  // namespace vyr
