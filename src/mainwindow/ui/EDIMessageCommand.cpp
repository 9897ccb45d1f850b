// N of the main window: the customs flat EDI conversion of the registry's
// declarations.
#include "common/Global.h"
#include "edi/flat/ui/EDIMsgFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::MenuEDIClick() {
  if (!Global.CanEDI || !RequireMasterForm(true) || !Global.EDIProgramFound) return;
  TEDIMsgFrm form(this);
  form.exec();
}

}  // namespace vyr
