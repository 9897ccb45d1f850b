// "選擇要列印的國外廠商": the foreign firms to print, as a short list or as
// detailed cards.
#pragma once

#include "refdata/ui/TWCOSelForm.h"

namespace vyr {

class TSelUNCOForm : public TFirmSelectForm {
  Q_OBJECT

 public:
  explicit TSelUNCOForm(QWidget* parent = nullptr);

  // Result 1; the caller prints.
  void OKBitBtnClick() { accept(); }
  // The chosen listing over the firms (the caller's open table).
  void PrintChosen(DataSet& firms);
};

}  // namespace vyr
