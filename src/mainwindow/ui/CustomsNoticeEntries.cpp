// The main window's entries of the customs notice lists: the release
// notices and the duty notices the EDI programs' reply folders hold.
#include "edi/flat/ui/Report5110Frm.h"
#include "edi/flat/ui/Report5204Frm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::Report5204MenuItemClick() {
  TReport5204Frm form(this);
  form.exec();
}

void TVYRFrm::Report5110MenuItemClick() {
  TReport5110Frm form(this);
  form.exec();
}

}  // namespace vyr
