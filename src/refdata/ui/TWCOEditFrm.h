// "國內廠商資料維護": the domestic firm table (setting TWCOFileName) with the
// customer kept in step on every save, the registry look-up by business id,
// the firm text file, the county names of the addresses and the listings.
#pragma once

#include "refdata/ui/FirmPickFrm.h"

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace vyr {

class DataSet;

// The column groups older firm tables may lack: the power of attorney being
// filed (PStartDate, PEndDate), the register (CodeNo, ForSea, ForAir with a
// size) and the container-tracking number (Trace).
struct FirmColumnFlags {
  bool PreviousAppoint = false;
  bool Register = false;
  bool Trace = false;
};
FirmColumnFlags FirmColumnFlagsOf(DataSet& firms);

class TEditTWCOFrm : public TFirmPickFrm {
  Q_OBJECT

 public:
  explicit TEditTWCOFrm(QWidget* parent = nullptr);

  // The firm table, on the chosen row after OK with SelectMode 1.
  Table& TWCOTable() { return FirmTable(); }

  // Fetches the current firm's registered data by its business id into the
  // row (left in edit for the user to save).
  void GetTWCOSBtnClick();
  // Opens the registry's own query page in the browser.
  void QueryTWCOSBtnClick();
  void PrintBtnClick() override;
  void ExportTextMeuItemClick();
  void ExportOneMenuItemClick();
  void ChangeCountyNameMenuItemClick();
  void CustomerBtnClick();
  void CreateCustomerSBtnClick();
  void ContactSBtnClick();
  void SetDateSBtnClick();
  void SetCodeSBtnClick();
  // Shows or hides the refund bank's name and account.
  void BankSBtnClick();
  // The large note panel: shown and hidden, raised and lowered.
  void NoteSBtnClick();
  void NoteLabelClick();
  void PlusSBtnClick();
  void MinusSBtnClick();
  void AllPlusSBtnClick();
  void AllMinusSBtnClick();

  QToolButton* GetTWCOSBtn = nullptr;
  QToolButton* QueryTWCOSBtn = nullptr;
  QToolButton* CustomerBtn = nullptr;
  QToolButton* CreateCustomerSBtn = nullptr;
  QToolButton* ContactSBtn = nullptr;
  QToolButton* SetDateSBtn = nullptr;
  QToolButton* SetCodeSBtn = nullptr;
  // The window's pop-up menu: the text file exports (with the separator
  // below them, shown only when a text file is set) and the county names.
  QMenu* PopupMenu = nullptr;
  QAction* ExportTextMeuItem = nullptr;
  QAction* ExportOneMenuItem = nullptr;
  QAction* ExportSeparator = nullptr;
  QAction* ChangeCountyNameMenuItem = nullptr;
  QToolButton* BankSBtn = nullptr;
  // The refund bank's name and account with a second box of the automatic
  // payment account.
  QFrame* BankPanel = nullptr;
  QLineEdit* BankPanelBankBox = nullptr;
  QToolButton* NoteSBtn = nullptr;
  QFrame* NotePanel = nullptr;
  QPlainTextEdit* NotePanelMemo = nullptr;
  QToolButton* PlusSBtn = nullptr;
  QToolButton* MinusSBtn = nullptr;
  QToolButton* AllPlusSBtn = nullptr;
  QToolButton* AllMinusSBtn = nullptr;

 protected:
  void FirmPosted() override;
  void FirmDeleted(const std::string& code) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowOptionalColumns();

  FirmColumnFlags columns_;
  // Shows a power-of-attorney dialog (its print choice 3 or 4) while the
  // firm table is let go.
  template <typename Dialog>
  void RunAppointDialog(int choice);
};

}  // namespace vyr
