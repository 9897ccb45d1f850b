// F5 of the main window: the customs logic check of the open data file.
#include "edi/flat/ui/LogicalCheckFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::MenuLogicalCheck1Click() {
  if (!RequireDataFile(true)) return;
  TLogicalCheckFrm form(this);
  form.exec();
}

}  // namespace vyr
