// The main window's entries into the master-form designer.
#include "common/Global.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/MasterFormTransferFrms.h"
#include "formats/masterform/MasterFormWriter.h"
#include "mainwindow/ui/VYRFrm.h"
#include "session/workfiles/MasterForms.h"

namespace vyr {

// Button A stands in for the designer hub, which is not built yet: it opens
// the editor on the loaded master form, and a saved master form is read
// again so that the program works with what was written.
void TVYRFrm::MenuGenTableClick() {
  if (!RequireMasterForm(true)) return;
  if (!EditMasterFormTables(this)) return;
  Run([](MainWindowState& state) { LoadMasterForm(state, Global.MasterFormFile); });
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
