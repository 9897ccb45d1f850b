// N of the main window: the customs flat EDI conversion of the registry's
// declarations, with its layout editor. It opens without an EDI sender
// program; only its send button needs one.
#include "common/Global.h"
#include "edi/flat/ui/EDIMsgFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::MenuEDIClick() {
  if (!Global.CanEDI || !RequireMasterForm(true)) return;
  TEDIMsgFrm form(this);
  form.exec();
}

}  // namespace vyr
