// 資料庫轉換程式: Paradox and dBASE table files copied into new tables of the
// program's database (TDBaseTransferFrm in the local mode, TMySQLTransferFrm
// on the server); "進  階(A)" opens the advanced transfer.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace vyr {

class TDBaseTransferFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBaseTransferFrm(QWidget* owner = nullptr, bool shared = false);

  // The tables made by the last run, for the hub to register.
  std::vector<std::string> CreatedTables;

  void AddFiles(const std::vector<std::string>& paths);
  void OKBtnClick();
  void CancelBtnClick();
  void AdvanceBBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SelectDBFSBtnClick();

  QListWidget* DBFLBox = nullptr;
  QRadioButton* ToDBRBtn = nullptr;
  QRadioButton* ToGBRBtn = nullptr;
  QRadioButton* ToBIG5RBtn = nullptr;
  // The server's form: a table that cannot be made ends the run.
  bool shared_ = false;
};

class TMySQLTransferFrm : public TDBaseTransferFrm {
  Q_OBJECT

 public:
  explicit TMySQLTransferFrm(QWidget* owner = nullptr) : TDBaseTransferFrm(owner, true) {}
};

}  // namespace vyr
