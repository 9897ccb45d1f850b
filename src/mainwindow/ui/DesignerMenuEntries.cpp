// The main window's entries into the master-form designer.
#include "common/Global.h"
#include "design/ui/GenTableFrm.h"
#include "design/ui/LibraryTransferFrms.h"
#include "design/ui/MasterFormTransferFrms.h"
#include "formats/masterform/MasterFormWriter.h"
#include "formats/sublibrary/SubLibraryWriter.h"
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

// Sub-forms taken from another library are written into the receiving
// library at once; the dialog made that library the current one.
void TVYRFrm::ImportSubFormClick() {
  if (!RequireMasterForm(true)) return;
  TImportLibraryFrm form(0, this);
  if (form.exec() != QDialog::Accepted) return;
  SaveDBLFile(Global.WorkLibraryPath, Global.LibraryFolder + Global.LibraryFileName);
}

// The dialog writes the receiving file itself.
void TVYRFrm::ExportSubFormClick() {
  if (!RequireMasterForm(true)) return;
  TExportLibraryFrm form(0, this);
  form.exec();
}

}  // namespace vyr
