// Menu entries of the main window that open the settings, account, backup,
// update, help and about forms.
#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/text/Wording.h"
#include "editors/entry/dialogs/ui/SetCurrencyFrm.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/StartupSwitches.h"
#include "session/UserSession.h"
#include "shell/about/ui/AboutFrm.h"
#include "shell/backup/ui/BackupFrm.h"
#include "shell/colors/ui/SetColorDialog.h"
#include "shell/declparams/ui/SetImportExportFrm.h"
#include "shell/help/ui/HelpFrm.h"
#include "shell/settings/ui/SetDefaultFrm.h"
#include "shell/settings/ui/SetEnvironmentFrm.h"
#include "shell/update/ui/UpgradeFromMorvekFrm.h"
#include "shell/users/ui/ChangePSWFrm.h"
#include "shell/users/ui/SetIDFrm.h"

namespace vyr {

namespace {

// The update kind of the settings menu's entry: the program's own update.
constexpr int kProgramUpdate = 4;

}  // namespace

void TVYRFrm::MenuAboutClick() {
  TAboutFrm form(this);
  form.exec();
}

void TVYRFrm::MorvekImageClick() { MenuAboutClick(); }

void TVYRFrm::MenuHelpClick() {
  THelpFrm form(this);
  form.exec();
}

void TVYRFrm::MenuBackupClick() {
  TBackupFrm form(this);
  form.exec();
}

void TVYRFrm::FromMKUpgradeMenuItemClick() {
  TUpgradeFromMorvekFrm form(this);
  form.UpdateType = kProgramUpdate;
  form.exec();
}

void TVYRFrm::MenuMSManagerClick() {
  TSetIDFrm form(nullptr);
  form.exec();
}

void TVYRFrm::MenuChangePSWClick() {
  TChangePSWFrm form(this);
  form.exec();
}

void TVYRFrm::MenuSetRateClick() {
  if (!RequireDataFile(true) || !RunSetCurrencyForm(this)) return;
  QApplication::processEvents();
  SaveWorkFileToDBD();
}

void TVYRFrm::MenuSetParameterClick() {
  if (!RequireDataFile(true) || !OpenDeclarationParameters(this).value_or(false)) return;
  QApplication::processEvents();
  SaveWorkFileToDBD();
}

// After OK the settings may have found or lost the customs EDI sender and
// switched logins on or off: the entries follow.
void TVYRFrm::MenuSetEnviromentClick() {
  TSetEnvironmentFrm form(this);
  if (form.exec() != QDialog::Accepted) return;
  // The code tables are checked whenever the tariff is: the dialog has no
  // switch of their own.
  Global.Settings.Switches["AutoUpdateNewCode"] = Global.Settings.On("AutoUpdateCCCode");
  if (serviceChannel_) serviceChannel_->ReadPendingChecks();
  Run([](MainWindowState& state) {
    Global.EDIProgramFound = FindEDIProgram();
    ApplyUserRights(state);
    FollowLoginSwitch(state);
  });
}

void TVYRFrm::MenuSetColorClick() {
  if (!RequireDataFile(true)) return;
  ShowSetColorDialog(this, MorvekImage->pixmap());
  ApplyMainColours();
  DrawState();
  repaint();
}

}  // namespace vyr
