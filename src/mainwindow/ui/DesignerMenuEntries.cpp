// The main window's entries into the master-form designer.
#include "common/Global.h"
#include "design/ui/EditTableFrm.h"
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

}  // namespace vyr
