/*
 * Registers two callbacks after InstallUserServices; each builds its dialog over the active
 * window, hands it the user id or page number and blocks in exec until it closes.
 */
#include "shell/users/ui/UserForms.h"

#include <QApplication>

#include "common/search/SearchResults.h"
#include "shell/help/ui/HelpFrm.h"
#include "shell/users/LoginCheck.h"
#include "shell/users/UserPasswords.h"
#include "shell/users/ui/ChangePSWFrm.h"

namespace vyr {

void InstallUserForms() {
  InstallUserServices();
  InstallChangePasswordDialog([](const std::string& userId) {
    TChangePSWFrm form(QApplication::activeWindow());
    form.UserID = userId;
    form.exec();
  });
  InstallHelpPageHook([](int helpNo) {
    THelpFrm form(QApplication::activeWindow());
    form.HelpNo = helpNo;
    form.exec();
  });
}

}  // namespace vyr
