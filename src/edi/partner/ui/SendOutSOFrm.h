// "傳送 SO 相關檔案": a forwarder's waiting SO files, produced from the
// open data file, listed, pruned and uploaded to the forwarder's account.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vyr {

struct SOForwarder;

class TSendOutSOFrm : public QDialog {
  Q_OBJECT

 public:
  // forwarder: "Quenmar" or "Velkor".
  explicit TSendOutSOFrm(const std::string& forwarder, QWidget* parent = nullptr);

  void FormShow();
  void ListFiles();
  void ExportDataFileBtnClick();
  void OkBtnClick();
  void CancelBtnClick() { reject(); }
  void DeleteOneSBtnClick();
  void SelectAllSBtnClick();

  QLabel* TitleLabel = nullptr;
  QListWidget* FileListBox = nullptr;
  QPushButton* ExportDataFileBtn = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QToolButton* DeleteOneSBtn = nullptr;
  QToolButton* SelectAllSBtn = nullptr;
  QWidget* VOZPanel = nullptr;
  QCheckBox* InvoiceCBox = nullptr;
  QLineEdit* InvoiceEdit = nullptr;
  QCheckBox* PackageCBox = nullptr;
  QLineEdit* PackageEdit = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const SOForwarder* forwarder_;
  bool shown_ = false;
};

// The window of the forwarder, modal.
void OpenSendOutSO(QWidget* parent, const std::string& forwarder);

}  // namespace vyr
