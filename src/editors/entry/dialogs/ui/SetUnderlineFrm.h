// TSetUnderlineFrm ("修改底線列印選擇"): the open data file's three underline
// print options.
#pragma once

#include <QDialog>

class QCheckBox;

namespace vyr {

class TSetUnderlineFrm : public QDialog {
 public:
  explicit TSetUnderlineFrm(QWidget* parent = nullptr);

  // OK: the options stored and their entries written; the caller marks the
  // data file changed.
  void OKBtnClick();

 private:
  QCheckBox* bigBPrintUnderlineCBox_;
  QCheckBox* printUnderLineCBox_;
  QCheckBox* underLineKeepPosCBox_;
};

}  // namespace vyr
