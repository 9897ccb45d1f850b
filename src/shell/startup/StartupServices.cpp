#include "shell/startup/StartupServices.h"

#include "common/Global.h"
#include "shell/startup/UserTempSettings.h"
#include "shell/upgrade/UpgradeHooks.h"

namespace vyr {

void InstallStartupServices() {
  // The upgrade asks for the conversion table of the default users; their
  // per-user settings are read without disturbing the current user's.
  InstallUserConversionSettings([](const std::string& user) {
    const std::string table = Global.TXTransfer;
    const std::string folder = Global.TXDataPath;
    LoadUserTempSettings(user, utTextTransfer);
    UserConversionSettings settings{Global.TXTransfer, Global.TXDataPath};
    Global.TXTransfer = table;
    Global.TXDataPath = folder;
    return settings;
  });
}

}  // namespace vyr
