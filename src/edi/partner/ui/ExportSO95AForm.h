// "匯出95A格式": the open data file as a 95A shipping instruction.
#pragma once

#include "edi/partner/ui/ShippingInstructionForm.h"

namespace vyr {

class TExportSO95AForm : public TShippingInstructionForm {
  Q_OBJECT

 public:
  explicit TExportSO95AForm(QWidget* parent = nullptr);

  void ExportBitBtnClick();
  void EditBitBtnClick();
};

}  // namespace vyr
