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

class TDBase2DBDFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBase2DBDFrm(QWidget* owner = nullptr);

  void DBaseSBtnClick();
  void DBDPathSBtnClick();
  void InsertPairClick();
  void DeletePairClick();
  // Stores the grid's pairs; false after telling the user what is wrong.
  bool PostPairsClick();
  void OKBtnClick();
  void CancelBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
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
  QPushButton* InsertBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* PostBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  std::string enteredSource_;
};

}  // namespace vyr
