// The user's session in the main window: the logged-out state, the login,
// the preparation of the user's work (caption, entries by the user's
// rights, e-Trade folders, per-user settings, default work, login count)
// and the login entries of the menus.
#pragma once

#include "session/MainWindowHooks.h"

namespace vyr {

struct MainWindowState;

// The five working menus, shown only while a user is in.
inline constexpr const char* kWorkingMenus[] = {"MMenuFile", "MMenuEdit", "MMenuTools", "MMenuSet",
                                                "MMenuHelp"};

// The logged-out state: only the Start menu; the previous user's id and
// rights are forgotten and the operator is the system user again.
void ResetMainMenus(MainWindowState& state);

// Empties the file band: no master form, data file or import/export label.
void ClearFileBand(MainWindowState& state);

// The air-manifest menu stays hidden wherever the menus are enabled.
void HideManifestMenu(MainWindowState& state);

// The login entries are shown exactly when logins are used and the user
// table exists (nothing changes while the shared database is unreachable).
void SetLoginMenuVisibility(MainWindowState& state);

// After the environment settings: logins switched on show the user-account
// entry to a supervisor and the password, login and logout entries to
// everyone (when the user table exists); logins switched off hide the four.
void FollowLoginSwitch(MainWindowState& state);

// Logs a user in: with an id on the command line its password is checked
// without showing the dialog; otherwise, or when that check fails, the
// login dialog is shown. Success shows the working menus, failure resets
// them. Without logins the user is simply in. Answers whether a user is in.
bool ShowLoginDialog(MainWindowState& state, const MainWindowHooks& hooks);

// Prepares the user's work after login; askLogin: the login dialog may be
// shown here.
void PrepareUserSession(MainWindowState& state, const MainWindowHooks& hooks, bool askLogin);

// The buttons and entries by the logged-in user's rights.
void ApplyUserRights(MainWindowState& state);

// The window caption: the title, the shared-mode mark and the operator.
void SetMainCaption(MainWindowState& state);

// Counts the operator's login of today in LoginSNo; errors are ignored.
void CountLogin();

// The login entries: "登入", "重新登入" and "登出".
void LoginStartClick(MainWindowState& state, const MainWindowHooks& hooks);
void MenuLoginClick(MainWindowState& state, const MainWindowHooks& hooks);
void MenuLogoutClick(MainWindowState& state);

}  // namespace vyr
