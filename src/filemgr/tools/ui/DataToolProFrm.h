// TDataToolProFrm, "拷貝屬於不同主表單的 DBD 資料檔": the field mapping from a
// source master form to the loaded one, and the copy of data files of the
// source master form into new data files of the loaded one.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace vyr {

class GridRowNavigator;
enum class RowPost;

class TDataToolProFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDataToolProFrm(QWidget* owner = nullptr);
  ~TDataToolProFrm() override;

  void SrcTableEditExit();
  void SelectSrcTableSBtnClick();
  void AddSBtnClick();
  void DeleteSBtnClick();
  void SelectObjDirSBtnClick();
  void ObjDirEditExit();
  void ReadSrcSBtnClick();
  void ReadEntryNoBtnClick();
  void OKBtnClick();
  // The grid's navigator: a new row, and the current row deleted (asked).
  void InsertRowClick();
  void DeleteRowClick();
  // The grid filled again from the table.
  void ReloadMapping();
  void done(int result) override;

  QLineEdit *SrcTableEdit = nullptr, *ObjTableEdit = nullptr, *ObjDirEdit = nullptr;
  QPushButton *SelectSrcTableSBtn = nullptr, *SelectObjDirSBtn = nullptr;
  QListWidget* DBDDataLBox = nullptr;
  QPushButton *AddSBtn = nullptr, *DeleteSBtn = nullptr;
  QTableWidget* DataToolDBGrid = nullptr;
  GridRowNavigator* DataToolDBNavigator = nullptr;
  QPushButton* RefreshSBtn = nullptr;
  QPushButton *ReadSrcSBtn = nullptr, *ReadEntryNoBtn = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr;

 private:
  void CellChanged(int row, int column);
  // The check and write of a row being posted.
  RowPost PostRow(int row);
  void ShowRowName(int row);

  std::string sourcePath_;  // the source master form as read last
  std::string addFolder_;   // where the add dialog starts
  bool sourceLoaded_ = false;
  bool tableReady_ = false;
  bool filling_ = false;
};

// Opens the window modally.
void ShowDataToolProForm(QWidget* owner);

}  // namespace vyr
