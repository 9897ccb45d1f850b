/*
 * Runs a modal window that sends a list of files by mail or by FTP, to targets picked from an
 * address book. The checked radio button decides the page, and with it which grid, which part of
 * the book and which way of sending apply. Both grids are filled from one shared row list, where
 * grid row i is list element i, so the book is read again at every page switch. Callers add the
 * files before they run the window, because the first show fills the file boxes and restores the
 * remembered switches. Mail leaves through SMTP on a worker thread or through the desktop's mail
 * program, while an FTP upload runs on the window's own thread and pumps events. The last function
 * registers the window for support mail and for printed output files.
 */
#include "edi/etrade/ui/EMailFTPFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "common/system/SupportMail.h"
#include "common/text/Wording.h"
#include "edi/etrade/emailftp/FtpUploadBatch.h"
#include "edi/etrade/emailftp/MailAddressBook.h"
#include "edi/etrade/ftptools/FtpSiteEditing.h"
#include "edi/etrade/ui/FTPToolsFrm.h"
#include "edi/etrade/ui/ShowEMailFTPLogFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/printing/PrintingHooks.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kEMailFTPHelpNo = 1121;

// The multi-row mode lets a plain click switch a row on or off without Ctrl, so a set of
// recipients can be built up. Cells are read-only because changes go through EditAddressRow, which
// posts them to the book.
QTableWidget* NewBookGrid(QWidget* parent, const char* name, bool manyRows) {
  auto* grid = new QTableWidget(0, 3, parent);
  grid->setObjectName(name);
  grid->setHorizontalHeaderLabels({Caption("客戶簡稱"), Caption("位置"), Caption("備註")});
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(manyRows ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

}  // namespace

TEMailFTPFrm::TEMailFTPFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("EMailFTPFrm");
  setWindowTitle(Caption("將檔案 EMail 或上載至 FTP"));
  setModal(true);
  BuildControls();
  // Needs BuildControls first, which creates the box. Setting it fires the toggled handler, which
  // at this point updates the switch in memory but writes no setting, since the window has not
  // been shown yet.
  usePassive_->setChecked(Global.Settings.On("FTPUsePassive"));
}

TEMailFTPFrm::~TEMailFTPFrm() = default;

void TEMailFTPFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  emailRBtn_ = new QRadioButton(Caption("傳送電子郵件(E-Mail)"), this);
  emailRBtn_->setObjectName("EMailRBtn");
  ftpRBtn_ = new QRadioButton(Caption("傳送檔案至 FTP 主機"), this);
  ftpRBtn_->setObjectName("FTPRBtn");
  byVyrCBox_ = new QCheckBox(Caption("直接傳送"), this);
  byVyrCBox_->setObjectName("ByVYRCBox");
  byVyrCBox_->setToolTip(Caption("由系統直接傳送，不透過目前的 Windows 郵件軟體"));
  auto* smtpButton = new QPushButton(Caption("SMTP"), this);
  smtpButton->setObjectName("SetSMTPSBtn");
  smtpButton->setToolTip(Caption("設定SMTP及寄件人資料"));
  auto* ftpTool = new QPushButton(Caption("FTP"), this);
  ftpTool->setObjectName("FTPSBtn");
  ftpTool->setToolTip(Caption("至 FTP 上 / 下 載資料"));
  for (QWidget* widget :
       std::initializer_list<QWidget*>{emailRBtn_, ftpRBtn_, byVyrCBox_, smtpButton, ftpTool})
    top->addWidget(widget);
  layout->addLayout(top);
  // Both pages must exist before the connections below: their builders create the boxes for the
  // owner's copy, the short names and PASV that are connected there.
  mailPage_ = BuildMailPage();
  ftpPage_ = BuildFtpPage();
  layout->addWidget(mailPage_);
  layout->addWidget(ftpPage_);
  auto* bottom = new QHBoxLayout;
  okBtn_ = new QPushButton(Caption("傳 送(O)"), this);
  okBtn_->setObjectName("OKBtn");
  cancelBtn_ = new QPushButton(Caption("取 消(X)"), this);
  cancelBtn_->setObjectName("CancelBtn");
  stopSBtn_ = new QPushButton(Caption("中  止"), this);
  stopSBtn_->setObjectName("StopSBtn");
  stopSBtn_->hide();
  bottom->addWidget(stopSBtn_);
  bottom->addStretch();
  bottom->addWidget(okBtn_);
  bottom->addWidget(cancelBtn_);
  layout->addLayout(bottom);

  connect(emailRBtn_, &QRadioButton::clicked, this, [this] { ShowPage(true); });
  connect(ftpRBtn_, &QRadioButton::clicked, this, [this] { ShowPage(false); });
  connect(smtpButton, &QPushButton::clicked, this, [this] { SetSMTPSBtnClick(); });
  connect(ftpTool, &QPushButton::clicked, this, [this] { FTPSBtnClick(); });
  connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancelBtn_, &QPushButton::clicked, this, [this] { close(); });
  connect(stopSBtn_, &QPushButton::clicked, this, [this] { StopSBtnClick(); });
  // Ties a box to its switch, to an optional global and to the settings file. Nothing happens
  // before the first show is complete, so restoring the boxes in showEvent does not write the
  // values straight back. The global may be null, as for the short-name box, which lives in the
  // switches alone.
  auto remember = [this](QCheckBox* box, const char* key, bool* global) {
    connect(box, &QCheckBox::toggled, this, [this, key, global](bool on) {
      if (!shown_) return;
      Global.Settings.Switches[key] = on;
      if (global) *global = on;
      WriteSystemINIBool("System", key, on);
    });
  };
  remember(byVyrCBox_, "eMailByVYR", &Global.eMailByVYR);
  remember(ccOwnerCBox_, "eMailCCOwner", &Global.eMailCCOwner);
  remember(mailAliasCBox_, "UsageMailAlias", nullptr);
  // Unlike the boxes above, this one updates the switch in memory even before the window is shown;
  // just the write to the settings file waits for that.
  connect(usePassive_, &QCheckBox::toggled, this, [this](bool on) {
    Global.Settings.Switches["FTPUsePassive"] = on;
    if (shown_) WriteSystemINIBool("System", "FTPUsePassive", on);
  });
}

QWidget* TEMailFTPFrm::BuildMailPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  subjectPanel_ = new QWidget(page);
  auto* subject = new QGridLayout(subjectPanel_);
  emailLabel_ = new QLabel(subjectPanel_);
  emailLabel_->setObjectName("EMailLabel");
  emailEdit_ = new QLineEdit(subjectPanel_);
  emailEdit_->setObjectName("EMailEdit");
  emailMemo_ = new QPlainTextEdit(subjectPanel_);
  emailMemo_->setObjectName("EMailMemo");
  emailCBox_ = new QComboBox(subjectPanel_);
  emailCBox_->setObjectName("EMailCBox");
  subject->addWidget(new QLabel(Caption("收件人"), subjectPanel_), 0, 0);
  subject->addWidget(emailLabel_, 0, 1);
  subject->addWidget(new QLabel(Caption("主旨"), subjectPanel_), 1, 0);
  subject->addWidget(emailEdit_, 1, 1);
  subject->addWidget(emailMemo_, 2, 0, 1, 2);
  subject->addWidget(new QLabel(Caption("附件"), subjectPanel_), 3, 0);
  subject->addWidget(emailCBox_, 3, 1);
  layout->addWidget(subjectPanel_);

  // Takes the place of the subject panel while the sender's SMTP data are edited. SetSMTPSBtnClick
  // and CancelItBtnClick swap the two, so one of them is hidden at a time.
  smtpPanel_ = new QWidget(page);
  auto* smtp = new QGridLayout(smtpPanel_);
  auto field = [this, smtp](const char* name, const char* caption, int row) {
    auto* edit = new QLineEdit(smtpPanel_);
    edit->setObjectName(name);
    smtp->addWidget(new QLabel(Caption(caption), smtpPanel_), row, 0);
    smtp->addWidget(edit, row, 1);
    return edit;
  };
  smtpEdit_ = field("eMailSMTPEdit", "外寄郵件伺服器(SMTP)", 0);
  nameEdit_ = field("eMailNameEdit", "寄件人名稱", 1);
  addressEdit_ = field("eMailAddressEdit", "寄件人 eMail", 2);
  smtpPasswordEdit_ = field("eMailSMTPPasswordEdit", "伺服器密碼", 3);
  smtpPasswordEdit_->setEchoMode(QLineEdit::Password);
  auto* save = new QPushButton(Caption("儲存並關閉"), smtpPanel_);
  save->setObjectName("SaveBtn");
  auto* cancel = new QPushButton(Caption("取  消"), smtpPanel_);
  cancel->setObjectName("CancelItBtn");
  smtp->addWidget(save, 4, 0);
  smtp->addWidget(cancel, 4, 1);
  connect(save, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelItBtnClick(); });
  smtpPanel_->hide();
  layout->addWidget(smtpPanel_);

  auto* options = new QHBoxLayout;
  ccOwnerCBox_ = new QCheckBox(Caption("也寄給自已"), page);
  ccOwnerCBox_->setObjectName("eMailCCOwnerCBox");
  mailAliasCBox_ = new QCheckBox(Caption("使用客戶簡稱"), page);
  mailAliasCBox_->setObjectName("MailAliasCBox");
  options->addWidget(ccOwnerCBox_);
  options->addWidget(mailAliasCBox_);
  layout->addLayout(options);

  mailGrid_ = NewBookGrid(page, "EMailDBGrid", true);
  layout->addWidget(mailGrid_);
  auto* tools = new QHBoxLayout;
  auto* all = new QPushButton(Caption("全 選"), page);
  all->setObjectName("SelectAllBtn");
  auto* none = new QPushButton(Caption("全不選"), page);
  none->setObjectName("ClearBtn");
  filterEdit_ = new QLineEdit(page);
  filterEdit_->setObjectName("FilterEdit");
  filterEdit_->setToolTip(Caption("以客戶簡稱篩選的字串"));
  findEdit_ = new QLineEdit(page);
  findEdit_->setObjectName("FindEdit");
  findEdit_->setToolTip(Caption("以客戶簡稱搜尋的字串"));
  for (QWidget* widget : std::initializer_list<QWidget*>{all, none, filterEdit_, findEdit_})
    tools->addWidget(widget);
  layout->addLayout(tools);
  auto* navigator = new QHBoxLayout;
  // Pairs each button with the method it calls. The table is gone when this function returns, so
  // the connection below copies the member pointer instead of referring to the entry.
  const struct {
    const char* Name;
    const char* Text;
    void (TEMailFTPFrm::*Click)();
  } kNavigator[] = {{"InsertBtn", "新 增", &TEMailFTPFrm::InsertBtnClick},
                    {"EditBtn", "修 改", &TEMailFTPFrm::EditBtnClick},
                    {"DeleteBtn", "刪 除", &TEMailFTPFrm::DeleteBtnClick}};
  for (const auto& entry : kNavigator) {
    auto* button = new QPushButton(Caption(entry.Text), page);
    button->setObjectName(entry.Name);
    navigator->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, click = entry.Click] { (this->*click)(); });
  }
  navigator->addStretch();
  layout->addLayout(navigator);
  connect(all, &QPushButton::clicked, this, [this] { SelectAllBtnClick(); });
  connect(none, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
  connect(mailGrid_, &QTableWidget::itemSelectionChanged, this, [this] { UpdateSummaries(); });
  // Compares the trimmed text with the filter last used, so typing a blank at the end does not
  // read the book again. SelectAddressBook stores the new filter itself.
  connect(filterEdit_, &QLineEdit::textChanged, this, [this] {
    if (Trim(Big5FromQt(filterEdit_->text())) != filterText_) SelectAddressBook(true);
  });
  connect(findEdit_, &QLineEdit::textChanged, this, [this] {
    const std::string text = Trim(Big5FromQt(findEdit_->text()));
    if (text == findText_ || !EMailPage()) return;
    findText_ = text;
    // The nearest Code in key order.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      // Relies on the rows being in ascending byte order of Code. With rows A01, B02 and C03,
      // typing "B" stops at B02, "B03" goes on to C03, and "D" finds nothing and leaves the cursor
      // where it was. An emptied field goes back to the first row.
      if (rows_[row].Code >= text) {
        // NoUpdate moves the cursor without touching the selection. The selected rows are the
        // recipients, so a search must not add or drop one.
        mailGrid_->setCurrentCell(static_cast<int>(row), 0, QItemSelectionModel::NoUpdate);
        break;
      }
    }
  });
  return page;
}

QWidget* TEMailFTPFrm::BuildFtpPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  ftpLabel_ = new QLabel(page);
  ftpLabel_->setObjectName("FTPLabel");
  ftpCBox_ = new QComboBox(page);
  ftpCBox_->setObjectName("FTPCBox");
  usePassive_ = new QCheckBox(Caption("使用 PASV"), page);
  usePassive_->setObjectName("UsePassive");
  ftpGrid_ = NewBookGrid(page, "FTPDBGrid", false);
  auto* history = new QPushButton(Caption("歷史"), page);
  history->setObjectName("FTPHistorySBtn");
  history->setToolTip(Caption("顯示歷史資料"));
  msgPanel_ = new QLabel(page);
  msgPanel_->setObjectName("MsgPanel");
  msgPanel_->setStyleSheet("background: yellow");
  msgPanel_->hide();
  layout->addWidget(ftpLabel_);
  layout->addWidget(ftpCBox_);
  auto* line = new QHBoxLayout;
  line->addWidget(usePassive_);
  line->addWidget(history);
  layout->addLayout(line);
  layout->addWidget(ftpGrid_);
  layout->addWidget(msgPanel_);
  connect(history, &QPushButton::clicked, this, [this] { FTPHistorySBtnClick(); });
  connect(ftpGrid_, &QTableWidget::itemSelectionChanged, this, [this] { UpdateSummaries(); });
  return page;
}

// A path that does not exist is dropped without a message. Call this before the window is first
// shown: a later file would still be sent but would not appear in the file boxes.
void TEMailFTPFrm::AddFile(const std::string& path) {
  if (LocalFileExists(path)) files_.push_back(path);
}

// Prepares a mail to the support desk before the window is shown. ShowPage has to come before
// SelectCodes, because it loads the rows that are searched, and it is told not to store the mail
// page as the user's preferred start page.
void TEMailFTPFrm::ForSupportDesk(const std::string& code, const std::string& subject,
                                  const std::string& body) {
  supportDesk_ = true;
  supportDeskCode_ = code;
  ShowPage(true, false);
  emailEdit_->setText(QtFromBig5(subject));
  emailMemo_->setPlainText(QtFromBig5(body));
  SelectCodes({code});
}

// Does its work at the first show and skips later ones, so hiding and showing the window again
// keeps what the user has chosen. The flag is set last; until then the toggled handlers treat
// changes to the boxes as restoring, not as user input.
void TEMailFTPFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  FillFileBoxes();
  ShowPage(supportDesk_ || Global.Settings.On("SelectEMailFirst"), false);
  // ShowPage has just read the book again and cleared the selection made by ForSupportDesk, so the
  // row is selected a second time.
  if (supportDesk_) SelectCodes({supportDeskCode_});
  byVyrCBox_->setChecked(Global.eMailByVYR);
  // Without an address of the sender there is nowhere to send a copy, so the box is unchecked and
  // disabled whatever the stored switch says.
  const bool owner = !Trim(Global.eMailAddress).empty();
  ccOwnerCBox_->setChecked(owner && Global.eMailCCOwner);
  ccOwnerCBox_->setEnabled(owner);
  mailAliasCBox_->setChecked(Global.Settings.On("UsageMailAlias"));
  shown_ = true;
}

// The boxes just display the list. Sending takes files_ and not the chosen entry, so all files go
// out and the "no files" text shown for an empty list is never taken for a path.
void TEMailFTPFrm::FillFileBoxes() {
  for (QComboBox* box : {emailCBox_, ftpCBox_}) {
    box->clear();
    for (const std::string& file : files_) box->addItem(QtFromBig5(file));
    if (files_.empty()) box->addItem(QtFromBig5(LocalizeWording("沒有可外傳的檔案"_b5)));
    box->setCurrentIndex(0);
  }
}

bool TEMailFTPFrm::EMailPage() const { return emailRBtn_->isChecked(); }

// Setting the radio buttons in code does not emit clicked, so this does not call itself again.
// They must be set before the book is read, because EMailPage() decides which rows are loaded and
// which grid receives them. writeSetting is false when the program, not the user, picks the page.
void TEMailFTPFrm::ShowPage(bool email, bool writeSetting) {
  emailRBtn_->setChecked(email);
  ftpRBtn_->setChecked(!email);
  mailPage_->setVisible(email);
  ftpPage_->setVisible(!email);
  mailAliasCBox_->setVisible(email);
  SelectAddressBook(false);
  if (writeSetting) {
    Global.Settings.Switches["SelectEMailFirst"] = email;
    WriteSystemINIBool("System", "SelectEMailFirst", email);
  }
}

QTableWidget* TEMailFTPFrm::Grid() const { return EMailPage() ? mailGrid_ : ftpGrid_; }

// Reads the book for the visible page and refills its grid. The selection is always lost, since it
// consists of row numbers that may now mean other entries; keepPosition brings back the cursor
// alone, by Code, and on the mail page alone. The filter does not apply to the FTP page.
void TEMailFTPFrm::SelectAddressBook(bool keepPosition) {
  // Must be read before rows_ is replaced; afterwards the grid's cursor would point into the new
  // list.
  const std::string kept = CurrentRow().Code;
  const bool email = EMailPage();
  filterText_ = email ? Trim(Big5FromQt(filterEdit_->text())) : std::string();
  rows_ = ReadMailAddressBook(email ? "E" : "F", filterText_);
  QTableWidget* grid = Grid();
  // Clearing and filling would otherwise run UpdateSummaries through the selection signal while
  // the grid and rows_ do not match yet. The summary is therefore refreshed by hand at the end.
  const QSignalBlocker quiet(grid);
  grid->clearSelection();
  grid->setRowCount(static_cast<int>(rows_.size()));
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const MailBookRow& entry = rows_[row];
    int column = 0;
    // The order must match the column titles set in NewBookGrid.
    for (const std::string* text : {&entry.Code, &entry.Address, &entry.Note})
      grid->setItem(static_cast<int>(row), column++, new QTableWidgetItem(QtFromBig5(*text)));
  }
  // An upload needs one target, so the first site is preselected. The mail page starts without
  // recipients, so that nobody is written to unless chosen.
  if (!email && !rows_.empty()) grid->selectRow(0);
  if (email && keepPosition && !kept.empty()) {
    for (std::size_t row = 0; row < rows_.size(); ++row)
      if (rows_[row].Code == kept)
        grid->setCurrentCell(static_cast<int>(row), 0, QItemSelectionModel::NoUpdate);
  }
  UpdateSummaries();
}

// Replaces the selection with the rows of the given codes and puts the cursor on the first match.
// With rows A, C, B and codes {B, A}, rows 2 and 0 are selected and the cursor stands on row 2.
// Codes that are not loaded, for example because the filter hides them, are skipped without a
// message.
void TEMailFTPFrm::SelectCodes(const std::vector<std::string>& codes) {
  QTableWidget* grid = Grid();
  grid->clearSelection();
  bool first = true;
  for (const std::string& code : codes) {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (rows_[row].Code != code) continue;
      // The Rows flag extends the selection over all columns. SelectedRows() counts just fully
      // selected rows, so a single selected cell would not make a recipient.
      grid->selectionModel()->select(grid->model()->index(static_cast<int>(row), 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
      if (first) grid->setCurrentCell(static_cast<int>(row), 0, QItemSelectionModel::NoUpdate);
      first = false;
    }
  }
  UpdateSummaries();
}

// Gives an empty row when the grid has no cursor or the cursor lies outside the list, so callers
// can read its fields without a check. The cursor row need not be among the selected ones.
MailBookRow TEMailFTPFrm::CurrentRow() const {
  const int row = Grid()->currentRow();
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row] : MailBookRow{};
}

std::vector<int> TEMailFTPFrm::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : Grid()->selectionModel()->selectedRows()) rows.push_back(index.row());
  return rows;
}

void TEMailFTPFrm::UpdateSummaries() {
  if (EMailPage())
    emailLabel_->setText(QtFromBig5(Summary()));
  else
    ftpLabel_->setText(QtFromBig5(Summary()));
}

std::string TEMailFTPFrm::Summary() const {
  if (!EMailPage()) return rows_.empty() ? std::string() : FtpTargetSummary(CurrentRow());
  return MailSelectionSummary(static_cast<int>(SelectedRows().size()), static_cast<int>(rows_.size()),
                              CurrentRow());
}

// Selects the rows the filter has left, not the whole book.
void TEMailFTPFrm::SelectAllBtnClick() {
  mailGrid_->selectAll();
  UpdateSummaries();
}

void TEMailFTPFrm::ClearBtnClick() {
  mailGrid_->clearSelection();
  UpdateSummaries();
}

void TEMailFTPFrm::OKBtnClick() {
  // The OK button is disabled during an upload, but Ctrl+O calls this method directly, and the
  // upload keeps processing events. This test stops a second upload from starting inside the
  // first.
  if (busy_) return;
  if (!EMailPage()) {
    // Direct sending needs a selected recipient. The desktop way accepts an empty selection and
    // passes on an empty recipient list.
    UploadFilesByFTP();
  } else if (byVyrCBox_->isChecked() && SelectedRows().empty()) {
    ShowMessageBox("請選擇收件人 !"_b5, mtWarning, mbOK);
    return;
  } else {
    // Set before sending, because both mail methods read the copy switch from Global rather than
    // from the box.
    Global.eMailByVYR = byVyrCBox_->isChecked();
    Global.eMailCCOwner = ccOwnerCBox_->isChecked();
    Global.Settings.Switches["UsageMailAlias"] = mailAliasCBox_->isChecked();
    if (Global.eMailByVYR)
      SendMailBySMTP();
    else
      SendMailByDesktop();
    WriteSystemINIBool("System", "eMailByVYR", Global.eMailByVYR);
    WriteSystemINIBool("System", "eMailCCOwner", Global.eMailCCOwner);
    WriteSystemINIBool("System", "UsageMailAlias", mailAliasCBox_->isChecked());
  }
  cancelBtn_->setText(Caption("離 開(X)"));
}

void TEMailFTPFrm::SendMailBySMTP() {
  std::vector<std::string> selected;
  for (int row : SelectedRows()) selected.push_back(rows_[row].Address);
  const MailBookRow current = CurrentRow();
  // OKBtnClick lets no empty selection through, so one selected row gives its own address here.
  // With several rows this is the address under the cursor, which may be blank; the check below
  // then gets a fixed "x", so that blank plays no part in it.
  const std::string target = selected.size() == 1 ? selected.front() : current.Address;
  bool settingsMissing = false;
  const std::string missing =
      MissingSmtpSetting(Global.Settings.Text("eMailSMTP"), Global.Settings.Text("eMailName"),
                         Global.eMailAddress, selected.size() > 1 ? "x" : target, settingsMissing);
  if (!missing.empty()) {
    ShowMessageBox(missing, mtWarning, mbOK);
    // A gap in the sender's own data opens the settings panel at once. The mail is not resumed
    // after saving; the user presses send again.
    if (settingsMissing) SetSMTPSBtnClick();
    return;
  }
  const std::string recipients =
      SmtpRecipientList(selected, target, Global.eMailCCOwner, Global.eMailAddress);
  // Everything is taken from the widgets before the thread starts, since Qt widgets may be used
  // from the GUI thread only.
  const SmtpMail mail = SmtpMailFromSettings(recipients, Big5FromQt(emailEdit_->text()),
                                             Big5FromQt(emailMemo_->toPlainText()), files_);
  // The conversation with the server runs beside the window, which keeps
  // painting meanwhile.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool sent = false;
  std::string error;
  QEventLoop wait;
  std::thread sender([&] {
    sent = SendSmtpMail(mail, error);
    // Posted to the window's thread instead of called directly. Should the mail finish before the
    // loop below has started, the posted quit still waits in the queue, whereas a direct call
    // would be lost and the loop would not end.
    QMetaObject::invokeMethod(&wait, "quit", Qt::QueuedConnection);
  });
  // Clicks and keys are held back while the loop runs, so the window cannot be closed or a second
  // mail started under the running thread. The join comes before the results are read, as the
  // thread writes them by reference.
  wait.exec(QEventLoop::ExcludeUserInputEvents);
  sender.join();
  QApplication::restoreOverrideCursor();
  if (!sent) {
    ShowMessageBox("傳送 eMail 時失敗。"_b5 + "\r\n" + error, mtError, mbOK);
    return;
  }
  // A mail to several rows belongs to no single short name, so its log rows get an empty code.
  AppendMailLogRows(selected.size() > 1 ? std::string() : current.Code, recipients, files_);
  ShowMessageBox("eMail 已成功送出"_b5, mtInformation, mbOK);
}

void TEMailFTPFrm::SendMailByDesktop() {
  // The desktop's mail program takes bare addresses, so no alias is given.
  const int limit = DesktopMailRecipientLimit(Global.eMailCCOwner, Global.eMailAddress);
  std::vector<std::string> recipients;
  for (int row : SelectedRows()) {
    // Tested before adding: with a limit of 10, ten rows pass and the eleventh ends the attempt.
    // Nothing has been handed over by then, so no partial list goes out.
    if (static_cast<int>(recipients.size()) >= limit) {
      ShowMessageBox("收件人超過 "_b5 + std::to_string(limit) + " 個 !"_b5, mtWarning, mbOK);
      return;
    }
    recipients.push_back(Trim(rows_[row].Address));
  }
  if (static_cast<int>(files_.size()) > kDesktopMailAttachmentLimit) {
    ShowMessageBox("附件超過 "_b5 + std::to_string(kDesktopMailAttachmentLimit) + " 個 !"_b5, mtWarning,
                   mbOK);
    return;
  }
  // The copy goes along with chosen recipients. An empty list stays empty, so the sender does not
  // become the sole recipient.
  if (!recipients.empty() && Global.eMailCCOwner && !Trim(Global.eMailAddress).empty())
    recipients.push_back(Trim(Global.eMailAddress));
  const int code = MailByDesktopProgram(Big5FromQt(emailEdit_->text()), Big5FromQt(emailMemo_->toPlainText()),
                                        recipients, files_);
  if (code != 0) {
    ShowMapiError(code);
    return;
  }
  accept();
}

// Switches between the resting state and a running upload. It must be called in pairs around the
// upload: while busy_ is set, OKBtnClick does nothing and closeEvent refuses to close.
void TEMailFTPFrm::SetBusy(bool busy) {
  busy_ = busy;
  msgPanel_->setVisible(busy);
  stopSBtn_->setVisible(busy);
  okBtn_->setEnabled(!busy);
  cancelBtn_->setEnabled(!busy);
}

void TEMailFTPFrm::ShowFTPStatus(const std::string& text) {
  msgPanel_->setText(QtFromBig5(LocalizeWording(text)));
  // The upload occupies the GUI thread, so the text is painted and a click on the stop button
  // noticed just when events are processed here or in the batch's Waiting callback.
  QCoreApplication::processEvents();
}

void TEMailFTPFrm::UploadFilesByFTP() {
  if (rows_.empty() || ftpGrid_->currentRow() < 0) return;
  // A copy, because events handled during the upload can switch the page and replace rows_.
  const MailBookRow target = CurrentRow();
  FtpUploadBatch batch({target.Code, target.Address, target.UserID, target.Note}, usePassive_->isChecked());
  batch.Status = [this](const std::string& text) { ShowFTPStatus(text); };
  batch.Waiting = [] { QCoreApplication::processEvents(); };
  SetBusy(true);
  // Lets StopSBtnClick reach the batch, which lives on this function's stack. The pointer is
  // cleared as soon as Run returns, so it never outlives the batch.
  running_ = &batch;
  const FtpUploadReport report = batch.Run(files_, Global.Settings.On("IgnoreFTPPutError"));
  running_ = nullptr;
  SetBusy(false);
  lastFtpSummary_ = FtpUploadSummary(report);
  // A complete upload closes the window. Otherwise it stays open with the same files and target,
  // so the user can try again.
  if (FtpUploadComplete(report)) {
    ShowMessageBox(lastFtpSummary_, mtInformation, mbOK);
    accept();
    return;
  }
  ShowMessageBox(lastFtpSummary_, mtError, mbOK);
}

void TEMailFTPFrm::StopSBtnClick() {
  if (running_) running_->Stop();
}

// Fills the fields from the current settings and puts the panel in place of the subject. The send
// and cancel buttons are hidden so that the panel's own two buttons decide; CancelItBtnClick
// brings them back.
void TEMailFTPFrm::SetSMTPSBtnClick() {
  smtpEdit_->setText(QtFromBig5(Global.Settings.Text("eMailSMTP")));
  nameEdit_->setText(QtFromBig5(Global.Settings.Text("eMailName")));
  addressEdit_->setText(QtFromBig5(Global.eMailAddress));
  smtpPasswordEdit_->setText(QtFromBig5(ReadSecretSetting(kSmtpPasswordKey)));
  subjectPanel_->hide();
  smtpPanel_->show();
  okBtn_->hide();
  cancelBtn_->hide();
}

// The address is kept in three places, all updated here: the settings texts, Global.eMailAddress,
// which sending reads, and the settings file. The password is stored untrimmed, since blanks may
// belong to it, and through the secret settings instead of the plain ones.
void TEMailFTPFrm::SaveBtnClick() {
  const std::string server = Trim(Big5FromQt(smtpEdit_->text()));
  const std::string name = Trim(Big5FromQt(nameEdit_->text()));
  const std::string address = Trim(Big5FromQt(addressEdit_->text()));
  Global.Settings.Texts["eMailSMTP"] = server;
  Global.Settings.Texts["eMailName"] = name;
  Global.Settings.Texts["eMailAddress"] = address;
  Global.eMailAddress = address;
  WriteSystemINI("System", "eMailSMTP", server);
  WriteSystemINI("System", "eMailName", name);
  WriteSystemINI("System", "eMailAddress", address);
  WriteSecretSetting(kSmtpPasswordKey, Big5FromQt(smtpPasswordEdit_->text()));
  ccOwnerCBox_->setEnabled(!address.empty());
  // Unchecking fires the box's toggled handler, which also turns the stored copy switch off.
  if (address.empty()) ccOwnerCBox_->setChecked(false);
  CancelItBtnClick();
}

// Serves both buttons of the panel, so SaveBtnClick must have read the password before calling it.
// The field is emptied so the password does not stay in a hidden widget.
void TEMailFTPFrm::CancelItBtnClick() {
  smtpPasswordEdit_->clear();
  smtpPanel_->hide();
  subjectPanel_->show();
  okBtn_->show();
  cancelBtn_->show();
}

void TEMailFTPFrm::FTPHistorySBtnClick() {
  TShowEMailFTPLogFrm history("F", this);
  history.exec();
}

void TEMailFTPFrm::FTPSBtnClick() {
  TFTPToolsFrm tool(this);
  // Empty when no row is current, for instance with an empty book.
  tool.StartSite = CurrentRow().Code;
  tool.UploadFiles = files_;
  tool.exec();
}

void TEMailFTPFrm::InsertBtnClick() {
  if (MayEditMailAddressBook()) EditAddressRow({}, true);
}

void TEMailFTPFrm::EditBtnClick() {
  // Works on the cursor row, not on the selected recipients, of which there may be several.
  if (rows_.empty() || mailGrid_->currentRow() < 0) return;
  if (MayEditMailAddressBook()) EditAddressRow(CurrentRow(), false);
}

void TEMailFTPFrm::DeleteBtnClick() {
  // The right to edit is checked before the question, so a user without it is not asked to
  // confirm. The row deleted is the one under the cursor, whatever rows are selected.
  if (rows_.empty() || mailGrid_->currentRow() < 0 || !MayEditMailAddressBook()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  DeleteAddressBookRow("E", CurrentRow().Code);
  SelectAddressBook(false);
}

// The row window of the address book: the short name, the address and the
// note; a change is written only by OK.
void TEMailFTPFrm::EditAddressRow(const MailBookRow& row, bool insert) {
  QDialog window(this);
  window.setObjectName("MailBookRowFrm");
  window.setWindowTitle(Caption(insert ? "新增" : "修改"));
  auto* form = new QFormLayout(&window);
  const auto field = [&](const char* name, const char* caption, const std::string& text, int width) {
    auto* edit = new QLineEdit(QtFromBig5(text), &window);
    edit->setObjectName(name);
    edit->setMaxLength(width);
    form->addRow(Caption(caption), edit);
    return edit;
  };
  QLineEdit* code = field("CodeEdit", "客戶簡稱", row.Code, 8);
  // The field takes at least 40 characters: a width of 0 gives 40, a width of 60 gives 60.
  QLineEdit* address = field("AddressEdit", "位置", row.Address, std::max(Global.EMailFTPAddressWidth, 40));
  QLineEdit* note = field("NoteEdit", "備註", row.Note, 30);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
  if (window.exec() != QDialog::Accepted) return;
  // The window has no field for UserID, so the old value is carried over; otherwise an edit would
  // post it empty.
  FtpSiteRecord record{
      Big5FromQt(code->text()), Trim(Big5FromQt(address->text())), row.UserID, {}, Big5FromQt(note->text())};
  // The old short name identifies the row being changed, so the name itself can be edited; an
  // empty one marks a new row. When the row is not posted, the grid and the chosen recipients stay
  // as they were.
  if (PostAddressBookRow("E", "O", insert ? std::string() : row.Code, record) != FtpSitePost::Posted) return;
  SelectAddressBook(false);
  // Reading the book again has cleared the selection, so the saved row becomes the sole selected
  // recipient. If the filter excludes it, nothing is selected.
  SelectCodes({Trim(record.Code)});
}

// The modifiers must be exactly Ctrl, so Ctrl+Shift+O is not taken. Keys come here after the
// focused control has passed them on; a text field may use Ctrl+X for cutting first.
void TEMailFTPFrm::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_O) {
    OKBtnClick();
    return;
  }
  if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_X) {
    close();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    THelpFrm help(this);
    help.HelpNo = kEMailFTPHelpNo;
    help.exec();
    return;
  }
  QDialog::keyPressEvent(event);
}

// While an upload runs, its loop is still on the stack and uses this window. Closing therefore
// just asks the batch to stop and is refused; the user can close once the upload has ended.
void TEMailFTPFrm::closeEvent(QCloseEvent* event) {
  if (busy_) {
    StopSBtnClick();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void InstallEMailFTPForm() {
  InstallSupportMailForm([](const SupportMailForm& mail) {
    // Must come before ForSupportDesk, which selects the recipient by this code and would find no
    // row if the book lacked it.
    EnsureSupportDeskMailRow(mail.AddressBookCode, mail.Address);
    TEMailFTPFrm form(QApplication::activeWindow());
    for (const std::string& file : mail.Attachments) form.AddFile(file);
    form.ForSupportDesk(mail.AddressBookCode, mail.Subject, mail.Body);
    form.exec();
  });
  // Printed output files open the window with its usual start page and no preset recipient.
  InstallHook(&PrintingHooks::MailOutputFiles, [](const std::vector<std::string>& files) {
    TEMailFTPFrm form(QApplication::activeWindow());
    for (const std::string& file : files) form.AddFile(file);
    form.exec();
  });
}

}  // namespace vyr
