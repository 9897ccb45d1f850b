// "國外廠商資料維護": the foreign firm table (setting UNCOFileName) with its
// short list and detailed cards.
#pragma once

#include "refdata/ui/FirmPickFrm.h"

namespace vyr {

class TEditUNCOFrm : public TFirmPickFrm {
  Q_OBJECT

 public:
  explicit TEditUNCOFrm(QWidget* parent = nullptr);

  Table& UNCOTable() { return FirmTable(); }
  // Chooses the firms of the editor's own rows and previews the listing;
  // the editor then stands on its first row.
  void PrintBtnClick() override;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace vyr
