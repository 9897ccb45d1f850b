// "匯出 EDI304 資料檔": the open data file as an EDI 304 shipping
// instruction in the layout of one of three shipping lines, optionally sent
// to the line's account.
#pragma once

#include "edi/partner/ui/ShippingInstructionForm.h"

class QToolButton;

namespace vyr {

class TExportEDI304Form : public TShippingInstructionForm {
  Q_OBJECT

 public:
  explicit TExportEDI304Form(QWidget* parent = nullptr);

  int Variant() const { return variant_; }
  // Takes the chosen line's options into the check boxes.
  void ShipCORGroupClick();
  void ExportBitBtnClick();
  void EditBitBtnClick();
  void SetSeaCargoIDSBtnClick();

  QGroupBox* ShipCORGroup = nullptr;
  QCheckBox* EnglishOnlyCBox = nullptr;
  QCheckBox* SendToFTPeMailCBox = nullptr;
  QToolButton* SetSeaCargoIDSBtn = nullptr;

 private:
  QButtonGroup* lines_ = nullptr;
  int variant_ = 0;
};

}  // namespace vyr
