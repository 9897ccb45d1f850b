// The main window's entries of the reference-data forms: the tariff
// database and the company profile (both company entries and Ctrl+P).
#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "refdata/ui/CompanyFrm.h"
#include "refdata/ui/SetCCCodeFrm.h"
#include "session/MainWindowState.h"
#include "session/UserSession.h"

namespace vyr {

void TVYRFrm::MenuSetCCCodeClick() {
  TSetCCCodeFrm form(this);
  form.exec();
}

void TVYRFrm::MenuCompanyClick() {
  TCompanyFrm form(this);
  if (form.exec() != QDialog::Accepted) return;
  // A confirmed profile leaves the menus as a login does.
  Run([](MainWindowState& state) {
    state.Entry("MMenuStart").Visible = false;
    for (const char* menu : kWorkingMenus) state.Entry(menu).Visible = true;
    state.TopPanelVisible = true;
    state.MainPanelVisible = true;
    state.Entry("LoginStart").Visible = true;
    state.Entry("MenuCompany1").Visible = true;
    state.Entry("MenuCompany1").Enabled = !Global.SettingsReadOnly;
    vyr::HideManifestMenu(state);
  });
}

}  // namespace vyr
