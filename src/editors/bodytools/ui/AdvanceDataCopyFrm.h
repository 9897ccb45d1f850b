// "進階資料檔拷貝": line-item rows of a source beside the same body of the
// open data file, copied by selection, all at once or by item numbers, and
// the header values of a source data file; OK saves the data file, Cancel
// puts the bodies back as they were.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "editors/body/BodyToolHooks.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vyr {

class Table;

class TAdvanceDataCopyFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TAdvanceDataCopyFrm(AdvanceDataCopyDialog& dialog, QWidget* parent = nullptr);
  ~TAdvanceDataCopyFrm() override;

  // False when the source data file could not be read: the window has
  // nothing to show.
  bool Opened() const { return opened_; }

  void OneSelectionSBtnClick();
  void DoAllSBtnClick();
  void CopyByNoSBtnClick();
  void EntrySBtnClick();
  void OKSBtnClick();
  void CancelSBtnClick();

  void reject() override;  // Esc and the close box cancel

 private:
  void OpenCopyTables(int kind);
  void ShowRows(QTableWidget* grid, Table& table, bool source);
  void ShowTables(int targetRow);

  AdvanceDataCopyDialog& dialog_;
  int kind_ = 0;
  bool opened_ = false;
  bool modified_ = false;
  std::unique_ptr<Table> target_, source_;
  QTableWidget* objGrid_;
  QTableWidget* srcGrid_;
  std::array<QRadioButton*, 4> kindBtns_{};
  QRadioButton* toCurrentBtn_;
  QCheckBox* notSpaceBox_;
  QPushButton* entryBtn_;
  ItemCopyDialog byNumber_;  // kept between uses of the by-number dialog
};

// Shows the window modally: kDialogOK after OK, else kDialogCancel.
int RunAdvanceDataCopyForm(AdvanceDataCopyDialog& dialog);

}  // namespace vyr
