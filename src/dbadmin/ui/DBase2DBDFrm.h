// TDBase2DBDFrm, "資料庫匯入至 DBD 檔": an outside table's rows written into
// header fields of existing data files, with the field pairs kept in table
// DBaseDBD.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "dbadmin/fill/TableToHeaderFields.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace vyr {

class GridRowNavigator;
enum class RowPost;

class TDBase2DBDFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBase2DBDFrm(QWidget* owner = nullptr);

  void DBaseSBtnClick();
  void DBDPathSBtnClick();
  void OKBtnClick();
  void CancelBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<HeaderFillPair> GridPairs() const;
  // The check and store of a field pair row when it is posted.
  RowPost PostPair(int row);
  void DeletePair();
  // Stores the grid's pairs; false after telling the user what is wrong.
  bool StorePairs();
  void ListSourceFields();
  HeaderFillSettings Settings() const;
  void SaveSettings();

  QRadioButton* DBDRBtn = nullptr;
  QRadioButton* FileRBtn = nullptr;
  QLineEdit* DBaseNameEdit = nullptr;
  QToolButton* DBaseSBtn = nullptr;
  QComboBox* PathCBox = nullptr;
  QToolButton* DBDPathSBtn = nullptr;
  QComboBox* DBDCBox = nullptr;
  QComboBox* KeyCBox = nullptr;
  QComboBox* FileMgrCBox = nullptr;
  QTableWidget* DBDDBGrid = nullptr;
  GridRowNavigator* DBNavigator = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  std::string enteredSource_;
  // The source table's fields, offered in the grid's field column.
  std::vector<std::string> sourceFields_;
};

}  // namespace vyr
