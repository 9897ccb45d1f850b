// The FTP tool (TFTPToolsFrm, "至 FTP 上 / 下載資料"): connects to a site of
// the address book, browses its folders, uploads, downloads and deletes with
// a protocol trace and the transfer rate, and shows the transfer history.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <memory>
#include <string>
#include <vector>

#include "edi/etrade/ftptools/FtpToolSession.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace vyr {

class TFTPToolsFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TFTPToolsFrm(QWidget* owner = nullptr);
  ~TFTPToolsFrm() override;

  // Set before showing: the site selected first, the files offered for
  // upload, a path whose folder the download dialog starts in.
  std::string StartSite;
  std::vector<std::string> UploadFiles;
  std::string DownloadFolder;
  // The local path of the last download.
  const std::string& DownloadedFile() const { return downloadedFile_; }

  void FillSiteList();
  void ConnectButtonClick();
  void UploadButtonClick();
  // Opens the selected folder or downloads the selected file.
  void DirectoryListBoxDblClick();
  void DeleteButtonClick();
  void BackButtonClick();
  void ChDirButtonClick();
  void CreateDirButtonClick();
  void AbortBtnClick();
  void FTPHistorySBtnClick();
  void EditFTPSiteSBtnClick();
  bool Connected() const { return tool_ && tool_->Connected(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void EnableCommands(bool on);
  void ChangeDirAndList(const std::string& path);
  void ShowListing();
  void AddTraceLine(const std::string& line);
  void SetStatus(const QString& text);
  void BeginTransfer(std::int64_t expected);
  void TransferProgress(std::int64_t done, std::int64_t total);
  void EndTransfer();
  void Disconnect();
  const FtpListEntry* SelectedEntry() const;
  void ShowSelectionHint();

  std::unique_ptr<FtpToolSession> tool_;
  std::vector<FtpBookEntry> sites_;
  std::string downloadedFile_;
  bool shown_ = false;
  bool busy_ = false;
  QElapsedTimer transferClock_;
  std::int64_t expectedSize_ = 0;
  double rate_ = 0;

  QComboBox* siteBox_ = nullptr;
  QPushButton* connectButton_ = nullptr;
  QLineEdit* folderEdit_ = nullptr;
  QTreeWidget* listBox_ = nullptr;
  QListWidget* traceList_ = nullptr;
  QCheckBox* traceBox_ = nullptr;
  QCheckBox* passiveBox_ = nullptr;
  QPushButton* abortButton_ = nullptr;
  QPushButton* downloadButton_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  std::vector<QWidget*> commands_;
};

// Installs the tool as the import form's fetch by FTP.
void InstallFtpToolsForm();

}  // namespace vyr
