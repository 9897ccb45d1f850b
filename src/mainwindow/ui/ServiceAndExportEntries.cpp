// The main window's entries that lock and export the open data file, open
// the writing pad, the calculator and the calendar, and talk to the service
// host, with the timer that drives the host's periodic questions.
#include <QTimer>

#include "common/Global.h"
#include "editors/entry/ui/CalculatorFrms.h"
#include "editors/entry/ui/CalendarFrm.h"
#include "exchange/export/ui/ExportDataFrm.h"
#include "mainwindow/MainToolCommands.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/net/ui/QtTcpExchange.h"
#include "session/MainWindowState.h"
#include "shell/settings/EnvironmentSettings.h"
#include "shell/update/ServiceChannel.h"
#include "shell/update/ui/GetIPAddressFrm.h"
#include "shell/update/ui/UpgradeFromMorvekFrm.h"

namespace vyr {

namespace {

constexpr int kMailTimerInterval = 2500;

}  // namespace

void TVYRFrm::ConnectServiceEntries() {
  Connect("MenuLockFile", &TVYRFrm::MenuLockFileClick);
  Connect("MenuLockEDI", &TVYRFrm::MenuLockEDIClick);
  Connect("MenuMSNote", &TVYRFrm::MenuMSNoteClick);
  Connect("ExportVYRText", &TVYRFrm::ExportVYRTextClick);
  Connect("ExportVYRXML", &TVYRFrm::ExportVYRXMLClick);
  Connect("N1717MenuItem", &TVYRFrm::N1717MenuItemClick);
  Connect("ExportVYRText_A", &TVYRFrm::ExportVYRTextClick);
  Connect("ExportVYRXML_A", &TVYRFrm::ExportVYRXMLClick);
  Connect("N1717MenuItem_A", &TVYRFrm::N1717MenuItemClick);
  Connect("GetIPAddressMenuItem", &TVYRFrm::GetIPAddressMenuItemClick);
  Connect("GetStdTime", &TVYRFrm::GetStdTimeClick);
  Connect("MenuNewCode", &TVYRFrm::MenuNewCodeClick);
  Connect("MenuCalculator", &TVYRFrm::MenuCalculatorClick);
  Connect("MenuLunarCalendar", &TVYRFrm::MenuLunarCalendarClick);
  Connect("MenuQty2NetWeight", &TVYRFrm::MenuQty2NetWeightClick);
  Connect("MenuSayTotalUnits", &TVYRFrm::MenuSayTotalUnitsClick);
  Connect("MenuComplexTable", &TVYRFrm::MenuComplexTableClick);
  Connect("MenuCCCRatio", &TVYRFrm::MenuCCCRatioClick);
  Connect("MenuAppUnit", &TVYRFrm::MenuAppUnitClick);
  Connect("MenuLoginSNo", &TVYRFrm::MenuLoginSNoClick);

  // The host is asked without holding up the window: its connect and reply
  // come through the message loop.
  InstallTcpExchangeStarter(QtTcpExchangeStarter());
  ServiceChannelView view;
  view.OpenUpdate = [this](int updateType) {
    TUpgradeFromMorvekFrm form(this);
    form.UpdateType = updateType;
    form.exec();
  };
  serviceChannel_ = std::make_unique<ServiceChannel>(MakeSettingsServiceTransport(), view,
                                                     ReadServiceChannelSettings().SiteCode);
  serviceChannel_->Start();
  // The environment dialog clears the time-correction mark when the time
  // switch is on: the next cycles ask the host's time again.
  InstallTimeCorrectionMarkHook([this](bool mark) {
    if (!mark && serviceChannel_) serviceChannel_->RequestTimeAgain();
  });
  MailTimer = new QTimer(this);
  MailTimer->setObjectName("MailTimer");
  MailTimer->setInterval(kMailTimerInterval);
  connect(MailTimer, &QTimer::timeout, this, &TVYRFrm::MailTimerTimer);
  MailTimer->start();
}

// A login starts the address and time requests anew, and asks the host's
// time once without showing it.
void TVYRFrm::MailTimerTimer() {
  // The update form talks to the service itself while it is open; the
  // login's requests wait until it closes.
  if (Global.ServiceChannelBusy) return;
  if (Global.LoggedIn && !channelLoggedIn_) {
    channelLoggedIn_ = true;
    serviceChannel_->ResetForLogin();
    serviceChannel_->RequestTime(false);
    return;
  }
  channelLoggedIn_ = Global.LoggedIn;
  serviceChannel_->Tick();
}

void TVYRFrm::MenuLockFileClick() {
  Run([](MainWindowState& state) { ToggleDataFileLock(state, false); });
}

void TVYRFrm::MenuLockEDIClick() {
  Run([](MainWindowState& state) { ToggleDataFileLock(state, true); });
}

void TVYRFrm::MenuMSNoteClick() { OpenWritingPad(); }

// O: the data export needs the right to export and a data file to export.
void TVYRFrm::MenuExportDataClick() {
  if (!Global.CanExport || !RequireDataFile(true)) return;
  TExportDataFrm form(this);
  form.exec();
}

void TVYRFrm::ExportVYRTextClick() {
  Run([](MainWindowState& state) { RunSavedDataFileExport(state, false); });
}

void TVYRFrm::ExportVYRXMLClick() {
  Run([](MainWindowState& state) { RunSavedDataFileExport(state, true); });
}

void TVYRFrm::N1717MenuItemClick() {
  Run([](MainWindowState& state) { RunItemTextExport(state); });
}

void TVYRFrm::GetIPAddressMenuItemClick() {
  TGetIPAddressFrm form(this);
  form.exec();
}

void TVYRFrm::GetStdTimeClick() { serviceChannel_->RequestTime(true); }

void TVYRFrm::MenuNewCodeClick() { serviceChannel_->RequestCodeUpdate(); }

void TVYRFrm::MenuCalculatorClick() {
  TSCalculatorFrm form(this);
  form.exec();
}

void TVYRFrm::MenuLunarCalendarClick() {
  TCalendarFrm form(this);
  form.exec();
}

}  // namespace vyr
