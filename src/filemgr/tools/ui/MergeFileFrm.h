// TMergeFileFrm, "合併多檔的資料至一個新檔": the chosen listed files merged into
// a new data file; and TMergeDBDFrm, "按設定合併 DBD 資料檔", the saved merge
// sets kept and run.
#pragma once

#include "filemgr/ui/FileManagerBodyFrm.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;

namespace vyr {

class TMergeFileFrm : public TFileManagerBodyFrm {
  Q_OBJECT

 public:
  explicit TMergeFileFrm(QWidget* owner = nullptr);

  void OKSBtnClick() override;
  void NewFileEditExit();
  void MergeDBDBtnClick();

  QComboBox* EntryFileCBox = nullptr;
  QLineEdit* NewFileEdit = nullptr;
  QCheckBox *mEntryCBox = nullptr, *mItemCBox = nullptr, *mPackingCBox = nullptr, *mShipmarkCBox = nullptr;
  QPushButton *MergeDBDBtn = nullptr, *NewFileSBtn = nullptr, *OpenDataFileSBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void FileManagerQueryAfterOpen() override;

 private:
  bool prepared_ = false;
  // A header file the user typed or picked keeps its text over listings.
  bool headerChosen_ = false;
};

class TMergeDBDFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TMergeDBDFrm(QWidget* owner = nullptr);

  void ShowSet(int index);
  bool SaveSet();
  void DeleteSet();
  void OkBtnClick();
  void AddItemSBtnClick();

  QListWidget* MergeDBDDBGrid = nullptr;
  QLineEdit *CodeEdit = nullptr, *DescriptionEdit = nullptr, *EntryDBDDBEdit = nullptr,
            *NewFileEdit = nullptr;
  QPlainTextEdit* ItemDBDDBMemo = nullptr;
  QCheckBox *EntryCBox = nullptr, *MarkCBox = nullptr, *ItemCBox = nullptr, *PakgCBox = nullptr;
  QPushButton *OkBtn = nullptr, *ExitBtn = nullptr, *SaveBtn = nullptr, *DeleteBtn = nullptr,
              *AddItemSBtn = nullptr, *EntryDBDSBtn = nullptr, *NewFileSBtn = nullptr;

 private:
  void Reload(const std::string& code);
};

// Asks for the new file's path through the save dialog; a name the path
// limits refuse opens the dialog again. Empty when cancelled.
std::string ChooseMergeTarget(const std::string& current);

}  // namespace vyr
