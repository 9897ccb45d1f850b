// 資料庫救護及重整: the daily rebuild, the rescue, the advanced rebuild and
// the copy back from the weekday copies of the local database; on the
// server the optimise and repair statements.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace vyr {

class TDataRepairFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDataRepairFrm(QWidget* owner = nullptr);

  void OKSBtnClick();
  void C119SBtnClick();
  void AdvanceSBtnClick();
  void RecoverySBtnClick();
  void ExitSBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  // Runs a command with the buttons disabled and the table list showing.
  void RunCommand(const std::function<void()>& command);
  void SelectTable(const std::string& table);
  void ShowStatus(const std::string& text);

  QListWidget* FileLBox = nullptr;
  QWidget* MainPanel = nullptr;
  QLabel* RepairPanel = nullptr;
  QLabel* AdvanceLabel = nullptr;
  QLabel* RecoveryLabel = nullptr;
  QPushButton* OKSBtn = nullptr;
  QPushButton* C119SBtn = nullptr;
  QPushButton* AdvanceSBtn = nullptr;
  QPushButton* RecoverySBtn = nullptr;
  QPushButton* ExitSBtn = nullptr;
};

}  // namespace vyr
