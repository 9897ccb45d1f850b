// The login check: a typed id and password against the user table VYRPSW or
// the service account, the password ageing of the AEO password rules, and on
// success the logged-in user's name, rights and team filters in the
// program-wide state.
#pragma once

#include <functional>
#include <string>

#include "platform/db/Table.h"
#include "shell/users/UserAccountSettings.h"

namespace vyr {

// Opens the password-change dialog for the id and returns when it closed.
// Installed by the forms; the default shows nothing.
using ChangePasswordDialogHook = std::function<void(const std::string& userId)>;
void InstallChangePasswordDialog(ChangePasswordDialogHook hook);
void ShowChangePasswordDialog(const std::string& userId);

// What the login dialog does after a check.
enum class LoginResult {
  Accepted,         // close with OK
  RetryId,          // the focus goes to the id box
  RetryPassword,    // the password box is emptied and focused
  Cancelled,        // close with Cancel
  PasswordChanged,  // the password was changed at the ageing prompt: stay open,
                    // empty the password box, refresh the day labels, focus the id box
};

class LoginCheck {
 public:
  // commandLine: the id and password came from the command line; every
  // failure then gives Cancelled without a question.
  explicit LoginCheck(bool commandLine = false);

  // Opens VYRPSW of the main database (writable only under the AEO password
  // rules, which record the login days). A failure is shown once as a warning.
  void OpenUserTable();

  // Checks the id (blanks around it ignored) and the password. The caller
  // wipes its copy of the password afterwards.
  LoginResult Check(const std::string& typedId, const std::string& typedPassword);

  // The ageing prompt: the text and the offer to change the password now.
  // True when the dialog was opened (the login then stays open for the new
  // password).
  bool OfferPasswordChange(const std::string& text, const std::string& typedId);

 private:
  enum class Lookup { Found, NotFound, Failed };
  Lookup FindUser(const std::string& id);
  // The ageing check of an ordinary account; false when the login is refused
  // (changed is set when the password was changed at the prompt).
  bool CheckPasswordAge(const std::string& typedId, bool& changed);
  void ReadRights();
  void GrantServiceRights();
  void ReplaceOldCredential(const std::string& id, const std::string& stored, const std::string& password);

  Table users_;
  bool commandLine_ = false;
  ServiceAccountSettings service_;
};

}  // namespace vyr
