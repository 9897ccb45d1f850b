// The window that mails files or uploads them to an FTP site
// (TEMailFTPFrm, "將檔案 EMail 或上載至 FTP"): recipients and sites come from
// the address book; mail goes by SMTP ("直接傳送") or through the desktop's
// mail program, uploads are checked by listing and logged.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "edi/etrade/emailftp/MailAddressBook.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace vyr {

class FtpUploadBatch;

class TEMailFTPFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEMailFTPFrm(QWidget* owner = nullptr);
  ~TEMailFTPFrm() override;

  // Adds a file to send; a file that does not exist is left out.
  void AddFile(const std::string& path);
  const std::vector<std::string>& Files() const { return files_; }
  // Support-desk mode: the row of this Code is chosen on the e-mail page and
  // the subject and text are filled in.
  void ForSupportDesk(const std::string& code, const std::string& subject, const std::string& body);

  void ShowPage(bool email, bool writeSetting = true);
  bool EMailPage() const;
  // The current row of the page's address book (empty when none).
  MailBookRow CurrentRow() const;
  void SelectAddressBook(bool keepPosition);
  // Selects the rows of these Codes (the first one current).
  void SelectCodes(const std::vector<std::string>& codes);
  void SelectAllBtnClick();
  void ClearBtnClick();
  void OKBtnClick();
  void StopSBtnClick();
  void SetSMTPSBtnClick();
  void SaveBtnClick();
  void CancelItBtnClick();
  void FTPHistorySBtnClick();
  void FTPSBtnClick();
  // The navigator of the e-mail address book: a new row or the current one
  // in the row window, and the current row removed after a Yes.
  void InsertBtnClick();
  void EditBtnClick();
  void DeleteBtnClick();
  // The summary shown above the current page's grid.
  std::string Summary() const;
  // The outcome of the last upload (the text shown at its end).
  const std::string& LastFtpSummary() const { return lastFtpSummary_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildMailPage();
  QWidget* BuildFtpPage();
  void FillFileBoxes();
  void UpdateSummaries();
  QTableWidget* Grid() const;
  std::vector<int> SelectedRows() const;
  void SendMailBySMTP();
  void SendMailByDesktop();
  void UploadFilesByFTP();
  void ShowFTPStatus(const std::string& text);
  void SetBusy(bool busy);
  void EditAddressRow(const MailBookRow& row, bool insert);

  std::vector<std::string> files_;
  std::vector<MailBookRow> rows_;
  std::string filterText_, findText_;
  bool shown_ = false;
  bool supportDesk_ = false;
  std::string supportDeskCode_;
  bool busy_ = false;
  std::string lastFtpSummary_;
  FtpUploadBatch* running_ = nullptr;

  QRadioButton* emailRBtn_ = nullptr;
  QRadioButton* ftpRBtn_ = nullptr;
  QCheckBox* byVyrCBox_ = nullptr;
  QWidget* mailPage_ = nullptr;
  QWidget* ftpPage_ = nullptr;
  QWidget* subjectPanel_ = nullptr;
  QWidget* smtpPanel_ = nullptr;
  QLabel* emailLabel_ = nullptr;
  QLineEdit* emailEdit_ = nullptr;
  QPlainTextEdit* emailMemo_ = nullptr;
  QComboBox* emailCBox_ = nullptr;
  QCheckBox* ccOwnerCBox_ = nullptr;
  QCheckBox* mailAliasCBox_ = nullptr;
  QTableWidget* mailGrid_ = nullptr;
  QLineEdit* filterEdit_ = nullptr;
  QLineEdit* findEdit_ = nullptr;
  QLineEdit* smtpEdit_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QLineEdit* addressEdit_ = nullptr;
  QLineEdit* smtpPasswordEdit_ = nullptr;
  QLabel* ftpLabel_ = nullptr;
  QComboBox* ftpCBox_ = nullptr;
  QCheckBox* usePassive_ = nullptr;
  QTableWidget* ftpGrid_ = nullptr;
  QLabel* msgPanel_ = nullptr;
  QPushButton* okBtn_ = nullptr;
  QPushButton* cancelBtn_ = nullptr;
  QPushButton* stopSBtn_ = nullptr;
};

// Installs the window as the support desk's mail form and as the mail
// offered after a print or preview output.
void InstallEMailFTPForm();

}  // namespace vyr
