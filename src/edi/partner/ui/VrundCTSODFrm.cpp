/*
 * Names, titles and sizes a window whose other behaviour comes from its base class.
 */
#include "edi/partner/ui/VrundCTSODFrm.h"

#include "common/forms/ui/WordingCaption.h"

namespace vyr {

TVrundCTSODFrm::TVrundCTSODFrm(QWidget* parent) : TVrundEntryFrm(parent, true) {
  setObjectName("VrundCTSODFrm");
  setWindowTitle(Caption("CTSOD  託運資料"));
  resize(1100, 680);
}

}  // namespace vyr
