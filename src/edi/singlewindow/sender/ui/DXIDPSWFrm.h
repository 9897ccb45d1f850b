// The single-window account window "設定單一窗口帳號": the accounts of table
// DXFTPID in a grid of code and name on the left, the columns of the chosen one on the right (the
// passwords masked), the platform of certificates of origin, and the
// buttons to add, delete, save, export, import and choose an account.
#pragma once

#include <QDialog>

#include <map>
#include <string>
#include <vector>

#include "edi/singlewindow/sender/SingleWindowAccounts.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace vyr {

class TDXIDPSWFrm : public QDialog {
  Q_OBJECT

 public:
  // purpose: "eTrade" for the permit and certificate messages.
  explicit TDXIDPSWFrm(QWidget* owner = nullptr, std::string purpose = "eTrade");

  int AccountCount() const;
  void ChooseRow(int row);
  void InsertBtnClick();
  void DeleteBtnClick();
  // Saves the edited account; false (after the message) when refused.
  bool PostBtnClick();
  void ExportBtnClick();
  void ImportBtnClick();
  void SelectBtnClick();
  // Chooses the certificate file in the plug-in's cert folder.
  void OpenFileSBtnClick();
  // Shows the certificate's code and due date, with a warning near or past it.
  void ReadPfxSBtnClick();

 private:
  void LoadAccounts(const std::string& select);
  void ShowAccount();
  AccountValues EditedAccount() const;
  // The grid row of an account code; -1 when the grid lacks it.
  int RowOfCode(const std::string& code) const;
  void SetGridRow(int row);

  std::string purpose_;
  std::string site_;
  AccountValues shown_;
  std::string shownCode_;
  QTableWidget* accountGrid_ = nullptr;
  std::map<std::string, QLineEdit*> edits_;
  std::map<std::string, QCheckBox*> flags_;
  QRadioButton* site1_ = nullptr;
  QRadioButton* site2_ = nullptr;
};

}  // namespace vyr
