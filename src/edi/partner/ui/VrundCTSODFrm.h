// "CTSOD  託運資料": the shipping orders with their flight legs, dimension
// lines and customs information.
#pragma once

#include "edi/partner/ui/VrundEntryFrm.h"

namespace vyr {

class TVrundCTSODFrm : public TVrundEntryFrm {
  Q_OBJECT

 public:
  explicit TVrundCTSODFrm(QWidget* parent = nullptr);
};

}  // namespace vyr
