// The tools menu's restoring of data files to the master form's defaults and
// the settings menu's editor of the stored report layouts.
#include "mainwindow/ui/VYRFrm.h"
#include "shell/defaultvalues/ui/SetDefaultValueFrm.h"
#include "shell/reportspec/ui/UpdateReportSpecFrm.h"

namespace vyr {

// The defaults come from the loaded master form.
void TVYRFrm::MenuResetDefaultValueClick() {
  if (!RequireMasterForm(true)) return;
  TSetDefaultValueFrm form(this);
  form.exec();
}

void TVYRFrm::GenReportSpecMenuItemClick() {
  TUpdateReportSpecFrm form(this);
  form.exec();
}

}  // namespace vyr
