// "CTCOL  提單資料": the air waybills with their dimension lines, house
// waybills, flights, accounting and customs information.
#pragma once

#include "edi/partner/ui/VrundEntryFrm.h"

namespace vyr {

class FieldBoxes;

class TVrundCTCOLFrm : public TVrundEntryFrm {
  Q_OBJECT

 public:
  explicit TVrundCTCOLFrm(QWidget* parent = nullptr);

  FieldBoxes* HeaderBoxes() const { return boxes_; }

 protected:
  void ShowHeaderEdits() override;

 private:
  FieldBoxes* boxes_ = nullptr;
};

}  // namespace vyr
