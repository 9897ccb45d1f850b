// TeTradeViwerFrm ("閱讀 eTrade 邏輯檢查結果"): the lines of the latest logic
// check shown again, saved or printed, and a double click on a finding that
// leads to the header entry or line item it names.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "edi/singlewindow/sender/SenderEntry.h"

class QPlainTextEdit;

namespace vyr {

class TeTradeViwerFrm : public QDialog {
 public:
  // jumpMode: who opened it (CheckViewerJumpMode); 0 never jumps.
  TeTradeViwerFrm(int jumpMode, QWidget* parent = nullptr);

  // After the dialog: Yes (6) with the place picked, else no result.
  const DXSenderOutcome& Outcome() const { return outcome_; }

  void SaveBtnClick();
  void PrintBtnClick();
  // A double click on a line (from 0): closes with Yes when it names a place.
  void ResultMemoDblClick(int line);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The memo shows the lines.
  void ShowLines();

  int jumpMode_;
  std::vector<std::string> lines_;
  DXSenderOutcome outcome_;
  QPlainTextEdit* resultMemo_;
};

// Opens the viewer modally; what the editors and the main window follow.
DXSenderOutcome RunTradeCheckViewer(int jumpMode, QWidget* parent = nullptr);

// Installs the viewer behind the line-item editor's Shift+F8.
void InstallTradeCheckViewer();

}  // namespace vyr
