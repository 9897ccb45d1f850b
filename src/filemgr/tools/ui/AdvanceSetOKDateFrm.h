// TAdvanceSetOKDateFrm, "多檔 設定/清除結案日 或 刪除管理資訊": the closing date
// of many listed registry rows set or cleared, or the rows deleted (all, or
// those whose data file is gone). Data files are never touched.
#pragma once

#include "filemgr/ui/FileManagerBodyFrm.h"

class QRadioButton;

namespace vyr {

class TAdvanceSetOKDateFrm : public TFileManagerBodyFrm {
  Q_OBJECT

 public:
  explicit TAdvanceSetOKDateFrm(QWidget* owner = nullptr);

  void OKSBtnClick() override;
  void OKDateEditExit();

  QLineEdit* OKDateEdit = nullptr;
  QRadioButton *SetOKDateRBox = nullptr, *ClearOKDateRBox = nullptr, *DeleteRBtn = nullptr,
               *NotExistsOnlyRBtn = nullptr;
  QLabel* FileBakLabel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool prepared_ = false;
};

}  // namespace vyr
