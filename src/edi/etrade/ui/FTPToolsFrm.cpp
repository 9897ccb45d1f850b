/*
 * Runs a modal window over one FTP session: pick a site, connect, browse, then upload, download or
 * delete. Calls to the session block, but its Waiting callback pumps the event queue, so clicks
 * can arrive in the middle of an operation. The busy_ flag turns most of them away, while the
 * abort button gets through to the session. A server operation sets busy_, disables the command
 * widgets, calls the session and then releases the window again. The list is rebuilt from the
 * session's entries, so a row number is also an index into those entries. Session texts are Big5
 * and are converted at the widgets.
 */
#include "edi/etrade/ui/FTPToolsFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/ftptools/FtpSiteBook.h"
#include "edi/etrade/ui/FtpSitesFrm.h"
#include "edi/etrade/ui/ShowEMailFTPLogFrm.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Handed to the session when it is made: 20000 ms, that is 20 seconds.
constexpr long kFtpToolTimeoutMs = 20000;

}  // namespace

TFTPToolsFrm::TFTPToolsFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("FTPToolsFrm");
  setWindowTitle(Caption("至 FTP 上 / 下載資料"));
  setModal(true);
  BuildControls();
  EnableCommands(false);
  // This fires the toggled handler if the saved value is on. As shown_ is still false, the handler
  // updates the switch in memory but does not write the INI file.
  passiveBox_->setChecked(Global.Settings.On("FTPUsePassive"));
}

TFTPToolsFrm::~TFTPToolsFrm() = default;

// Creates the widgets line by line and connects them last. The commands_ list must be filled
// before the constructor calls EnableCommands.
void TFTPToolsFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto button = [this](const char* name, const char* caption, QBoxLayout* line) {
    auto* made = new QPushButton(Caption(caption), this);
    made->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the folder
    // edit could then press whichever came next. With this off, Enter has a target only where
    // setDefault names one.
    made->setAutoDefault(false);
    line->addWidget(made);
    return made;
  };
  auto* siteLine = new QHBoxLayout;
  siteBox_ = new QComboBox(this);
  siteBox_->setObjectName("FTPSiteCBox");
  siteBox_->setMinimumWidth(320);
  siteLine->addWidget(new QLabel(Caption("FTP 站台"), this));
  siteLine->addWidget(siteBox_, 1);
  connectButton_ = button("ConnectButton", "連  線", siteLine);
  connectButton_->setDefault(true);
  auto* editSites = button("EditFTPSiteSBtn", "站台設定", siteLine);
  editSites->setVisible(Global.Supervisor);
  auto* history = button("FTPHistorySBtn", "收送歷史", siteLine);
  layout->addLayout(siteLine);

  auto* commandLine = new QHBoxLayout;
  auto* upload = button("UploadButton", "上載", commandLine);
  downloadButton_ = button("DownloadButton", "下載", commandLine);
  auto* remove = button("DeleteButton", "刪除", commandLine);
  auto* back = button("BackButton", "上一層", commandLine);
  traceBox_ = new QCheckBox(Caption("追蹤"), this);
  traceBox_->setObjectName("TraceCheckBox");
  passiveBox_ = new QCheckBox(Caption("被動模式"), this);
  passiveBox_->setObjectName("UsePassive");
  commandLine->addWidget(traceBox_);
  commandLine->addWidget(passiveBox_);
  commandLine->addStretch(1);
  abortButton_ = button("AbortBtn", "停  止", commandLine);
  abortButton_->setVisible(false);
  auto* exit = button("ExitBtn", "結  束", commandLine);
  layout->addLayout(commandLine);

  auto* folderLine = new QHBoxLayout;
  folderEdit_ = new QLineEdit(QStringLiteral("/"), this);
  folderEdit_->setObjectName("DirectoryEdit");
  folderLine->addWidget(folderEdit_, 1);
  auto* chdir = button("ChDirButton", "更改資料夾", folderLine);
  auto* mkdir = button("CreateDirButton", "建立資料夾", folderLine);
  mkdir->setVisible(false);
  layout->addLayout(folderLine);

  listBox_ = new QTreeWidget(this);
  listBox_->setObjectName("DirectoryListBox");
  listBox_->setRootIsDecorated(false);
  listBox_->setHeaderLabels({Caption("名    稱"), Caption("大  小"), Caption("型 態"), Caption("更 改 日 期"),
                             Caption("群  組"), Caption("使用者"), Caption("權 限")});
  layout->addWidget(listBox_, 3);
  traceList_ = new QListWidget(this);
  traceList_->setObjectName("TraceListBox");
  traceList_->setVisible(false);
  layout->addWidget(traceList_, 1);

  auto* statusLine = new QHBoxLayout;
  statusLabel_ = new QLabel(this);
  statusLabel_->setObjectName("StatusLabel");
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName("ProgressBar");
  progressBar_->setMaximumWidth(200);
  progressBar_->setValue(0);
  statusLine->addWidget(statusLabel_, 1);
  statusLine->addWidget(progressBar_);
  layout->addLayout(statusLine);
  resize(760, 520);

  // The widgets that need a connection and an idle session. The connect, abort and exit buttons
  // and the two check boxes stay out of the list, because they must work without a connection or
  // during an operation.
  commands_ = {upload, downloadButton_, remove,   back,    chdir,
               mkdir,  folderEdit_,     listBox_, history, editSites};
  connect(connectButton_, &QPushButton::clicked, this, [this] { ConnectButtonClick(); });
  connect(upload, &QPushButton::clicked, this, [this] { UploadButtonClick(); });
  connect(downloadButton_, &QPushButton::clicked, this, [this] { DirectoryListBoxDblClick(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
  connect(back, &QPushButton::clicked, this, [this] { BackButtonClick(); });
  connect(chdir, &QPushButton::clicked, this, [this] { ChDirButtonClick(); });
  connect(mkdir, &QPushButton::clicked, this, [this] { CreateDirButtonClick(); });
  connect(abortButton_, &QPushButton::clicked, this, [this] { AbortBtnClick(); });
  // Leaving by this button gives the dialog the Accepted result, which InstallFtpToolsForm needs
  // before it passes on the downloaded path.
  connect(exit, &QPushButton::clicked, this, [this] {
    if (!busy_) accept();
  });
  connect(history, &QPushButton::clicked, this, [this] { FTPHistorySBtnClick(); });
  connect(editSites, &QPushButton::clicked, this, [this] { EditFTPSiteSBtnClick(); });
  connect(listBox_, &QTreeWidget::itemDoubleClicked, this, [this] { DirectoryListBoxDblClick(); });
  connect(listBox_, &QTreeWidget::currentItemChanged, this, [this] { ShowSelectionHint(); });
  // Trace lines are added whether or not the list is visible, so ticking the box late still shows
  // what went before.
  connect(traceBox_, &QCheckBox::toggled, traceList_, &QWidget::setVisible);
  connect(passiveBox_, &QCheckBox::toggled, this, [this](bool on) {
    Global.Settings.Switches["FTPUsePassive"] = on;
    if (shown_) WriteSystemINIBool("System", "FTPUsePassive", on);
  });
}

// The sites are read on the first show and not in the constructor, which gives the caller time to
// set StartSite. From then on shown_ also lets the passive box write to the INI file.
void TFTPToolsFrm::showEvent(QShowEvent* event) {
  if (!shown_) FillSiteList();
  shown_ = true;
  QDialog::showEvent(event);
}

// During an operation the session's calls are still on the stack below this event, so the window
// must not go yet. The close is refused after asking the session to abort, and the user closes
// again once the operation has returned.
void TFTPToolsFrm::closeEvent(QCloseEvent* event) {
  if (tool_) tool_->Session().Abort();
  if (busy_) {
    event->ignore();
    return;
  }
  Disconnect();
  QDialog::closeEvent(event);
}

// Reads the site book again and selects the site whose code equals StartSite, or the first one if
// none matches. A database error leaves the box empty with the message in the status line, and
// ConnectButtonClick then does nothing.
void TFTPToolsFrm::FillSiteList() {
  siteBox_->clear();
  try {
    sites_ = ReadFtpSites();
  } catch (const DbError& error) {
    sites_.clear();
    SetStatus(QtFromBig5(error.what()));
  }
  int selected = 0;
  for (std::size_t index = 0; index < sites_.size(); ++index) {
    siteBox_->addItem(QtFromBig5(FtpSiteListText(sites_[index])));
    if (sites_[index].Code == StartSite) selected = static_cast<int>(index);
  }
  if (!sites_.empty()) siteBox_->setCurrentIndex(selected);
}

void TFTPToolsFrm::EnableCommands(bool on) {
  for (QWidget* widget : commands_) widget->setEnabled(on);
}

void TFTPToolsFrm::SetStatus(const QString& text) { statusLabel_->setText(text); }

void TFTPToolsFrm::AddTraceLine(const std::string& line) {
  // Server answers begin with their three-digit code; the rest are commands.
  const bool received = !line.empty() && line[0] >= '0' && line[0] <= '9';
  auto* item = new QListWidgetItem(QtFromBig5((received ? "<<- " : "->> ") + line), traceList_);
  item->setForeground(received ? Qt::blue : Qt::red);
  // Making the newest line current scrolls the list to it.
  traceList_->setCurrentItem(item);
}

// Drops the session first and then clears the list. Clearing can signal a change of the current
// item, and SelectedEntry then finds no tool_ and returns null instead of reading entries that are
// gone.
void TFTPToolsFrm::Disconnect() {
  tool_.reset();
  folderEdit_->setText(QStringLiteral("/"));
  listBox_->clear();
  EnableCommands(false);
  connectButton_->setText(Caption("連  線"));
  connectButton_->setDefault(true);
}

// One button for both directions: with a live connection it disconnects, otherwise it builds a new
// session for the chosen site.
void TFTPToolsFrm::ConnectButtonClick() {
  if (busy_ || siteBox_->currentIndex() < 0 || sites_.empty()) return;
  if (Connected()) {
    Disconnect();
    SetStatus(Caption("已斷線。"));
    return;
  }
  // The code is taken back out of the displayed text, so FtpSiteListText and FtpSiteCodeOfListText
  // must agree on the format. The first site stands in if no code matches, which keeps the pointer
  // valid; the empty list was turned away above.
  const std::string code = FtpSiteCodeOfListText(Big5FromQt(siteBox_->currentText()));
  const FtpBookEntry* site = &sites_.front();
  for (const auto& entry : sites_)
    if (entry.Code == code) site = &entry;
  // The passive box is read here, so changing it while connected does not reach this session but
  // the next one.
  tool_ = std::make_unique<FtpToolSession>(*site, passiveBox_->isChecked(), kFtpToolTimeoutMs);
  FtpSession& session = tool_->Session();
  // The callbacks must be in place before Connect, or the login would go untraced and the abort
  // button would get no events while it waits. They hold this, which is sound because the form
  // owns the session.
  session.Trace = [this](const std::string& line) { AddTraceLine(line); };
  session.Progress = [this](std::int64_t done, std::int64_t total) { TransferProgress(done, total); };
  session.Waiting = [] { QCoreApplication::processEvents(); };
  busy_ = true;
  connectButton_->setEnabled(false);
  abortButton_->setVisible(true);
  SetStatus(Caption("連線中 ..."));
  const bool connected = tool_->Connect();
  abortButton_->setVisible(false);
  connectButton_->setEnabled(true);
  busy_ = false;
  if (!connected) {
    // The error text belongs to the session, so it is shown before the session is dropped.
    SetStatus(QtFromBig5(tool_->Error()));
    tool_.reset();
    return;
  }
  ShowListing();
  EnableCommands(true);
  connectButton_->setText(Caption("斷  線"));
  // Enter in the folder edit would otherwise press this button, which now disconnects.
  connectButton_->setDefault(false);
  SetStatus(Caption("已連線。"));
}

// Rebuilds the list from the session's entries in their own order. SelectedEntry relies on that
// order, so the list must not be sorted or filtered on its own.
void TFTPToolsFrm::ShowListing() {
  folderEdit_->setText(QtFromBig5(tool_->Folder()));
  listBox_->clear();
  for (const auto& entry : tool_->Entries()) {
    QStringList texts;
    for (const auto& text : FtpEntryTexts(entry)) texts << QtFromBig5(text);
    auto* item = new QTreeWidgetItem(listBox_, texts);
    item->setTextAlignment(1, Qt::AlignRight);
  }
}

void TFTPToolsFrm::ChangeDirAndList(const std::string& path) {
  if (!Connected() || busy_) return;
  busy_ = true;
  EnableCommands(false);
  if (!tool_->ChangeDirAndList(path)) SetStatus(QtFromBig5(tool_->Error()));
  // Runs after a failure too: the folder edit goes back to the folder the session reports,
  // replacing a path that could not be opened.
  ShowListing();
  EnableCommands(true);
  busy_ = false;
}

void TFTPToolsFrm::BackButtonClick() { ChangeDirAndList(".."); }

void TFTPToolsFrm::ChDirButtonClick() { ChangeDirAndList(Big5FromQt(folderEdit_->text().trimmed())); }

// Maps the current row to the session's entry, or null without a session or a selection. The
// pointer leads into the session's list, so callers copy the entry before work that may replace
// that list.
const FtpListEntry* TFTPToolsFrm::SelectedEntry() const {
  const int row = listBox_->indexOfTopLevelItem(listBox_->currentItem());
  if (!tool_ || row < 0 || row >= static_cast<int>(tool_->Entries().size())) return nullptr;
  return &tool_->Entries()[static_cast<std::size_t>(row)];
}

// The download button opens a folder when one is selected, so its tool tip follows the kind of
// entry.
void TFTPToolsFrm::ShowSelectionHint() {
  const FtpListEntry* entry = SelectedEntry();
  downloadButton_->setToolTip(Caption(entry && entry->Kind == FtpEntryKind::Folder ? "更改資料夾" : "下載"));
}

// Pairs with EndTransfer around one upload or download. The expected size is used when the session
// reports no total, and 0 means unknown.
void TFTPToolsFrm::BeginTransfer(std::int64_t expected) {
  busy_ = true;
  EnableCommands(false);
  abortButton_->setVisible(true);
  expectedSize_ = expected;
  rate_ = 0;
  transferClock_.start();
  progressBar_->setValue(0);
}

// Called by the session during a transfer. The session's total wins over the expected size if it
// is above zero.
void TFTPToolsFrm::TransferProgress(std::int64_t done, std::int64_t total) {
  const std::int64_t maximum = total > 0 ? total : expectedSize_;
  const double seconds = static_cast<double>(transferClock_.elapsed()) / 1000.0;
  SetStatus(QtFromBig5(FtpRateStatus(done, maximum, seconds, rate_)));
  // The bar counts in kilobytes so that large files stay within its range.
  progressBar_->setMaximum(static_cast<int>(std::max<std::int64_t>(1, maximum / 1024)));
  // A file of 5242880 bytes gives a maximum of 5120, and 1048576 bytes done give 1024. The lower
  // limit of 1 on the maximum matters because Qt shows a busy animation when the range is 0 to 0.
  progressBar_->setValue(static_cast<int>(std::min<std::int64_t>(done, maximum) / 1024));
}

// Clears the size and rate so that the next transfer does not start from them, and releases busy_
// last.
void TFTPToolsFrm::EndTransfer() {
  abortButton_->setVisible(false);
  progressBar_->setValue(0);
  expectedSize_ = 0;
  rate_ = 0;
  EnableCommands(true);
  busy_ = false;
}

void TFTPToolsFrm::UploadButtonClick() {
  if (!Connected() || busy_) return;
  OpenDialogRequest request;
  request.Title = "上載檔案 ...."_b5;
  request.Filter = "文字檔(*.TXT)|*.TXT|所有檔案(*.*)|*.*"_b5;
  // Only the first of the offered files is used, to preset the folder and name in the dialog.
  if (!UploadFiles.empty()) {
    request.InitialFolder = FolderOfPath(UploadFiles.front());
    request.FileName = NameOfPath(UploadFiles.front());
  }
  request.FileMustExist = true;
  const std::string path = ShowOpenDialog(request).Path;
  if (path.empty()) return;
  BeginTransfer(0);
  const bool ok = tool_->Upload(path);
  EndTransfer();
  // Redraws the list after the upload and sets the status last, so the result is what remains
  // after the progress texts.
  ShowListing();
  SetStatus(ok ? Caption("傳輸完成.") : QtFromBig5(tool_->Error()));
}

void TFTPToolsFrm::DirectoryListBoxDblClick() {
  if (!Connected() || busy_) return;
  const FtpListEntry* entry = SelectedEntry();
  if (!entry) {
    ShowMessageBox("要先選擇下載的檔案。"_b5, mtInformation, mbOK);
    return;
  }
  if (entry->Kind == FtpEntryKind::Folder) {
    ChangeDirAndList(entry->Name);
    return;
  }
  // A copy, because the entry lies in the session's list while the dialog and the transfer run.
  const FtpListEntry chosen = *entry;
  SaveDialogRequest request;
  request.Title = "下載檔案..."_b5;
  request.Filter = "文字檔 [*.TXT]|*.TXT|所有檔案 [*.*]|*.*"_b5;
  request.InitialFolder = FolderOfPath(DownloadFolder);
  request.FileName = chosen.Name;
  const std::string path = ShowSaveDialog(request);
  if (path.empty()) return;
  BeginTransfer(chosen.Size);
  const bool ok = tool_->Download(chosen.Name, path);
  EndTransfer();
  // A failed or cancelled download keeps the path of the last good one.
  if (ok) downloadedFile_ = path;
  SetStatus(ok ? Caption("傳輸完成.") : QtFromBig5(tool_->Error()));
}

void TFTPToolsFrm::DeleteButtonClick() {
  if (!Connected() || busy_) return;
  const FtpListEntry* entry = SelectedEntry();
  if (!entry) return;
  const FtpListEntry chosen = *entry;
  busy_ = true;
  EnableCommands(false);
  // A false result without an error text leaves the status line as it was.
  if (!tool_->Delete(chosen) && !tool_->Error().empty()) SetStatus(QtFromBig5(tool_->Error()));
  ShowListing();
  EnableCommands(true);
  busy_ = false;
}

void TFTPToolsFrm::CreateDirButtonClick() {
  if (!Connected() || busy_) return;
  bool ok = false;
  const QString name = QInputDialog::getText(this, Caption("建立新資料夾"), Caption("名稱　"),
                                             QLineEdit::Normal, QString(), &ok)
                           .trimmed();
  // Cancel and a name of nothing but blanks both end here, before the window is locked.
  if (!ok || name.isEmpty()) return;
  busy_ = true;
  EnableCommands(false);
  if (!tool_->MakeFolder(Big5FromQt(name))) SetStatus(QtFromBig5(tool_->Error()));
  ShowListing();
  EnableCommands(true);
  busy_ = false;
}

// Arrives through the events pumped by Waiting while the operation is still running. The buttons
// and busy_ are put back by that operation when it returns, not here.
void TFTPToolsFrm::AbortBtnClick() {
  if (tool_) tool_->Session().Abort();
}

void TFTPToolsFrm::FTPHistorySBtnClick() {
  TShowEMailFTPLogFrm history("F", this);
  history.exec();
}

void TFTPToolsFrm::EditFTPSiteSBtnClick() {
  if (!Global.Supervisor || busy_) return;
  const std::string current = FtpSiteCodeOfListText(Big5FromQt(siteBox_->currentText()));
  TFtpSitesFrm sites(this);
  sites.exec();
  // Refilling selects by StartSite, so the present choice is stored there first. If its code was
  // renamed or deleted, the first site is selected.
  StartSite = current;
  FillSiteList();
}

void InstallFtpToolsForm() {
  InstallHook(&ImportReaderHooks::FetchByFtp, [](const std::string& current) {
    TFTPToolsFrm form(QApplication::activeWindow());
    form.DownloadFolder = current;
    // Closing the window any other way than by the exit button returns an empty path, even after a
    // download. So does the exit button when nothing was downloaded.
    if (form.exec() != QDialog::Accepted) return std::string();
    return form.DownloadedFile();
  });
}

}  // namespace vyr
