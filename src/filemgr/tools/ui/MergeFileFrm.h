// TMergeFileFrm, "合併多檔的資料至一個新檔": the chosen listed files merged into
// a new data file; and TMergeDBDFrm, "按設定合併 DBD 資料檔", the saved merge
// sets kept and run.
#pragma once

#include "filemgr/ui/FileManagerBodyFrm.h"

class QComboBox;
class QPlainTextEdit;
class QTableWidget;

namespace vyr {

class GridRowNavigator;
struct MergeSet;
enum class RowPost;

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
  // listRows: the caller's list, where the rows to copy are looked up.
  explicit TMergeDBDFrm(QWidget* owner = nullptr, std::vector<FileMgrRowKey> listRows = {});

  // The header file and file list of the current set into their boxes.
  void ShowSet();
  // The navigator's delete: asks, then removes the current set.
  void DeleteSet();
  void OkBtnClick();
  void AddItemSBtnClick();

  // The sets, one a row: code, description and the four "Y"/"N" choices.
  QTableWidget* MergeDBDDBGrid = nullptr;
  GridRowNavigator* MergeDBDDBNavigator = nullptr;
  QLineEdit *EntryDBDDBEdit = nullptr, *NewFileEdit = nullptr;
  QPlainTextEdit* ItemDBDDBMemo = nullptr;
  QPushButton *OkBtn = nullptr, *ExitBtn = nullptr, *AddItemSBtn = nullptr, *EntryDBDSBtn = nullptr,
              *NewFileSBtn = nullptr;

 private:
  void LoadSets();
  QString Cell(int row, int column) const;
  MergeSet RowSet(int row) const;
  void SetHiddenCell(int column, const QString& text);
  RowPost PostSet(int row);

  bool showing_ = false;
  std::vector<FileMgrRowKey> listRows_;
};

// Asks for the new file's path through the save dialog; a name the path
// limits refuse opens the dialog again. Empty when cancelled.
std::string ChooseMergeTarget(const std::string& current);

}  // namespace vyr
