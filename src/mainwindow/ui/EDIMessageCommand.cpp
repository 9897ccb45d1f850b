// N of the main window: the customs flat EDI conversion of the registry's
// declarations, with its layout editor, on a workstation where a customs
// EDI sender program was found.
#include "common/Global.h"
#include "edi/flat/ui/EDIMsgFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::MenuEDIClick() {
  if (!Global.CanEDI || !Global.EDIProgramFound || !RequireMasterForm(true)) return;
  TEDIMsgFrm form(this);
  form.exec();
}

}  // namespace vyr
