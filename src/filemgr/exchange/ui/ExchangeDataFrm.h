// "轉入進口資料" / "轉入出口資料": fills the open data file from a registered
// data file of the opposite kind, read through its own master form, by the
// field map of the loaded master form.
#pragma once

#include "filemgr/ui/FileManagerBodyFrm.h"

class QItemSelectionModel;
class QProgressBar;
class QToolButton;

namespace vyr {

class TExchangeDataFrm : public TFileManagerBodyFrm {
  Q_OBJECT

 public:
  explicit TExchangeDataFrm(QWidget* owner = nullptr);

  void OKSBtnClick() override;
  void OpenDataFileSBtnClick();
  void SelectDBTSBtnClick();
  void EditDBTBtnClick();
  // The chosen registry row's data file goes into DataNameEdit when it exists.
  void FileManagerQueryAfterScroll();

  QLineEdit *DataNameEdit = nullptr, *DBTNameEdit = nullptr;
  QToolButton *OpenDataFileSBtn = nullptr, *SelectDBTSBtn = nullptr, *EditDBTBtn = nullptr;
  QCheckBox *ImportECBox = nullptr, *ImportICBox = nullptr, *ImportPCBox = nullptr;
  QCheckBox *EmptyECBox = nullptr, *EmptyICBox = nullptr, *EmptyPCBox = nullptr;
  QProgressBar *EPBar = nullptr, *IPBar = nullptr, *PPBar = nullptr;

 protected:
  void FileManagerQueryAfterOpen() override;

 private:
  QItemSelectionModel* watched_ = nullptr;
};

}  // namespace vyr
