// The main window's entries into the master-form designer.
#include "common/Global.h"
#include "design/ui/GenTableFrm.h"
#include "design/ui/MasterFormTransferFrms.h"
#include "formats/masterform/MasterFormWriter.h"
#include "mainwindow/ui/VYRFrm.h"
#include "session/workfiles/MasterForms.h"

namespace vyr {

// Button A: the designer hub. It restores the master form it found and
// rebuilds the data file's work tables itself; a master form or data file
// it had to forget leaves the band empty.
void TVYRFrm::MenuGenTableClick() {
  if (!RequireMasterForm(true)) return;
  {
    TGenTableFrm hub(State(), this);
    hub.exec();
  }
  Run([](MainWindowState& state) {
    if (Global.MasterFormFolder.empty() || Global.MasterFormName.empty()) {
      state.TableNameLabel.clear();
      state.DataNameLabel.clear();
    }
  });
}

// Forms taken from another master form are written into the loaded one at
// once, and the program reads it again.
void TVYRFrm::ImportMasterFormClick() {
  if (!RequireMasterForm(true)) return;
  TImportTableFrm form(this);
  form.FromEditor = 0;
  if (form.exec() != QDialog::Accepted) return;
  if (!SaveDBTFile(Global.WorkMainPath, Global.MasterFormFile, true)) return;
  Run([](MainWindowState& state) { LoadMasterForm(state, Global.MasterFormFile); });
}

// The dialog writes the receiving file itself.
void TVYRFrm::ExportMasterFormClick() {
  if (!RequireMasterForm(true)) return;
  TExportTableFrm form(this);
  form.FromEditor = 0;
  form.exec();
}

}  // namespace vyr
