// The check-result window ("通關資料邏輯檢查結果"): checks the open data file
// against the customs rules when it first shows, lists the failed rules,
// prints the list and saves the records as the flat EDI file.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "edi/flat/FlatConversion.h"
#include "platform/report/ReportDocument.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vyr {

class TLogicalCheckFrm : public QDialog {
 public:
  explicit TLogicalCheckFrm(QWidget* owner = nullptr);

  // The check run on first activation (later activations run nothing).
  void FirstActivation();
  void PrintBtnClick();
  void SaveBtnClick();
  const LogicalCheckResult& Result() const { return result_; }
  // The printout of the memo, one line to a band.
  ReportDocument PrintDocument() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::vector<std::string> MemoLines() const;

  QPlainTextEdit* ErrMemo = nullptr;
  QLabel* WaitPanel = nullptr;
  QPushButton* ExitBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* SaveBtn = nullptr;
  bool firstActivation_ = true;
  LogicalCheckResult result_;
};

}  // namespace vyr
