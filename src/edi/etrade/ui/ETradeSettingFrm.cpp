/*
 * Edits the e-trade settings on a copy: settings_ is loaded when the window is built, and
 * Settings() lays the present state of the controls over it. Visibility, the purge and the final
 * save all work from that result, and OKBtnClick is where it is stored. The tables of folders and
 * switches drive both the building of the controls and the reading back. Send mode, receive mode
 * and own client exist once per VAN but share one set of boxes, so VANIDRGroupClick swaps their
 * values when the VAN changes.
 */
#include "edi/etrade/ui/ETradeSettingFrm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/ui/AccountsFrm.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "shell/settings/ui/SettingsFormParts.h"

namespace vyr {

using namespace literals;

namespace {

// Name is the object name and also the key in edits_ and folderRows_. OKBtnClick looks up the
// field reported by CheckSettingsFolders under the same name, so a renamed entry would no longer
// get the focus. The member pointer lets the constructor read and Settings() write the same
// setting from one table.
struct FolderEdit {
  const char* Name;
  const char* Button;  // the browse button beside the edit
  const char* Label;
  std::string ETradeSettings::*Value;
};

constexpr FolderEdit kFolders[] = {
    {"eTradeDataPathEdit", "eTradeDataPathSBtn", "貿易便捷化匯出資料夾", &ETradeSettings::DataPath},
    {"eTradeDTXPathEdit", "eTradeDTXPathSBtn", "貿易便捷化 DTX 資料夾", &ETradeSettings::DTXPath},
    {"eTradeASKPathEdit", "eTradeASKSBtn", "貿易便捷化回訊資料夾", &ETradeSettings::ASKPath},
    {"eTradeJUVCPathEdit", "JUVCDirSBtn", "汎宇 JUVC 所在資料夾", &ETradeSettings::JUVCPath},
    {"XSEADataPathEdit", "XSEADataPathSBtn", "電子要保書匯出資料夾", &ETradeSettings::XSEADataPath},
    {"XSEAASKPathEdit", "XSEAASKPathSBtn", "電子要保書回訊資料夾", &ETradeSettings::XSEAASKPath},
};

// One entry is enough for a switch to be shown, read back and saved. Without a Table the box stays
// enabled; without a Hint it has no tool tip.
struct SwitchBox {
  const char* Name;
  const char* Caption;
  bool ETradeSettings::*Value;
  const char* Table = nullptr;  // the partner format is offered when its table exists
  const char* Hint = nullptr;
};

constexpr SwitchBox kSwitches[] = {
    {"eTradeEditBeforeSentCBox", "傳輸前先用 NotePad 修改內容", &ETradeSettings::EditBeforeSent},
    {"SeaCargoCBox", "Dorvel", &ETradeSettings::DoSeaCargo, "XS01Base"},
    {"SVTPolicyCBox", "Sovett", &ETradeSettings::DoSVTPolicy, "si_cpi"},
    {"KOVAPolicyCBox", "Mirtan", &ETradeSettings::DoKOVAPolicy, "KovaGoods"},
    {"HVMRPolicyCBox", "保險", &ETradeSettings::DoHVMRPolicy, "HVGoods"},
    {"SeaCargoByVYRCBox", "VYR", &ETradeSettings::SeaCargoByVYR, nullptr, "電子要保書由 VYR 直接傳送"},
};

// Any one of these being ticked makes ShowAccountButtons offer the partner controls. The names
// must also be in kSwitches, since they are looked up with at().
constexpr const char* kPartnerBoxes[] = {"SeaCargoCBox", "SVTPolicyCBox", "KOVAPolicyCBox", "HVMRPolicyCBox"};

// A database error counts as a missing table, so the window still opens, with the box disabled.
bool PartnerTableExists(const char* table) {
  try {
    return FindDatabase("")->TableExists(table);
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

TeTradeSettingFrm::TeTradeSettingFrm(QWidget* owner) : QDialog(owner), settings_(LoadETradeSettings()) {
  setObjectName("eTradeSettingFrm");
  setWindowTitle(Caption("設定貿易便捷化工作環境"));
  auto* layout = new QVBoxLayout(this);
  auto* vanGroup = new QGroupBox(Caption(" 使用的通關網路業者 "), this);
  vanGroup->setObjectName("VANIDRGroup");
  auto* vans = new QHBoxLayout(vanGroup);
  tvRBtn_ = new QRadioButton(Caption("關貿網路股份有限公司"), this);
  tvRBtn_->setObjectName("TVRBtn");
  uvcRBtn_ = new QRadioButton(Caption("汎宇電商股份有限公司"), this);
  uvcRBtn_->setObjectName("UVCRBtn");
  // A VANID other than "1" or "2" leaves both buttons off; Settings() then returns an empty VANID,
  // and OKBtnClick refuses it.
  tvRBtn_->setChecked(settings_.VANID == "1");
  uvcRBtn_->setChecked(settings_.VANID == "2");
  vans->addWidget(tvRBtn_);
  vans->addWidget(uvcRBtn_);
  layout->addWidget(vanGroup);
  auto* form = new QFormLayout;
  folderForm_ = form;
  for (const FolderEdit& folder : kFolders) {
    auto* edit = new QLineEdit(QtFromBig5(settings_.*folder.Value), this);
    edit->setObjectName(folder.Name);
    auto* browse = new QToolButton(this);
    browse->setObjectName(folder.Button);
    browse->setText("...");
    connect(browse, &QToolButton::clicked, this, [this, edit] { SelectPath(edit); });
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    form->addRow(Caption(folder.Label), row);
    // A folder typed by hand gets its closing separator when the edit is
    // left; the maker's own name stands as it is.
    connect(edit, &QLineEdit::textEdited, this, [edit] { edit->setProperty("typed", true); });
    // textEdited comes from typing and not from setText, so a folder put in by SelectPath or by
    // this handler does not raise the flag. Clearing it at once makes a second editingFinished,
    // such as Enter followed by leaving the edit, do nothing.
    connect(edit, &QLineEdit::editingFinished, this, [edit] {
      if (!edit->property("typed").toBool()) return;
      edit->setProperty("typed", false);
      const std::string text = Big5FromQt(edit->text().trimmed());
      if (!text.empty() && text != "Morvek") edit->setText(QtFromBig5(AddPathBackslash(text)));
    });
    edits_[folder.Name] = edit;
    // The layout is kept because setRowVisible takes it to hide label, edit and browse button
    // together.
    folderRows_[folder.Name] = row;
  }
  layout->addLayout(form);
  // The JUVC client takes its login on its command line only, where every
  // user of the machine can read it while the client runs.
  auto* juvcNote = new QLabel(
      Caption("注意：JUVC 只接受命令列上的帳號及密碼，傳送期間本機的其他使用者可以看到這個密碼。"), this);
  juvcNote->setObjectName("JUVCPasswordNoteLabel");
  juvcNote->setWordWrap(true);
  layout->addWidget(juvcNote);
  // Creates a check box and enters it in boxes_ under its object name, the key by which the other
  // methods find it.
  const auto box = [&](const char* name, const char* caption, bool checked, const char* hint = nullptr) {
    auto* check = new QCheckBox(Caption(caption), this);
    check->setObjectName(name);
    check->setChecked(checked);
    if (hint) check->setToolTip(Caption(hint));
    layout->addWidget(check);
    boxes_[name] = check;
  };
  box("IMSendCBox", "立即傳送", settings_.SendMode(), "按 [傳輸] 鈕後立即送出訊息至簽審單位");
  // "2" selects the UVC value; any other VANID, including none, takes the TV one. VANIDRGroupClick
  // and Settings() follow the same rule, so a value is written back where it was read.
  box("IMReceiveCBox", "立即接收",
      settings_.VANID == "2" ? settings_.UVCReceiveMode : settings_.TVReceiveMode,
      "進入 [讀取貿易便捷化回覆訊息] 視窗時自動讀取回訊");
  try {
    hasAccounts_ = FindDatabase("")->TableExists("XFTPID");
  } catch (const DbError&) {
    // Without the table, or when the database cannot be asked, the own-client box starts unticked
    // and hidden, and Settings() reads it as off.
    hasAccounts_ = false;
  }
  // The own client needs the accounts table to be of any use.
  box("ByVYRCBox", "由 VYR 直接傳送",
      hasAccounts_ && (settings_.VANID == "2" ? settings_.UVCByVYR : settings_.TVByVYR));
  for (const SwitchBox& sw : kSwitches) {
    box(sw.Name, sw.Caption, settings_.*sw.Value, sw.Hint);
    // Disabling leaves the tick as it is, so a saved switch whose table is absent is still read
    // back as on and still counts as a partner.
    if (sw.Table) boxes_[sw.Name]->setEnabled(PartnerTableExists(sw.Table));
  }
  // The Halvar box is named after the proposal variant in use.
  const char* const halvar[][2] = {
      {"保險", "電子要保書"}, {"Quenby", "Quenby(Halvar)電子要保書"}, {"Halvar", "Halvar電子要保書"}};
  // Keeps the index inside the three rows above: 1 and 2 pick their own row, any other mode, say
  // 5, falls back to row 0.
  const int variant = settings_.HVMRMode == 1 || settings_.HVMRMode == 2 ? settings_.HVMRMode : 0;
  boxes_["HVMRPolicyCBox"]->setText(Caption(halvar[variant][0]));
  boxes_["HVMRPolicyCBox"]->setToolTip(Caption(halvar[variant][1]));
  auto* accounts = new QHBoxLayout;
  setUVCIDSBtn_ = new QPushButton(Caption("設定貿易便捷化的帳號及密碼"), this);
  setUVCIDSBtn_->setObjectName("SetUVCIDSBtn");
  setSeaCargoIDSBtn_ = new QPushButton(Caption("設定電子要保書的帳號及密碼"), this);
  setSeaCargoIDSBtn_->setObjectName("SetSeaCargoIDSBtn");
  accounts->addWidget(setUVCIDSBtn_);
  accounts->addWidget(setSeaCargoIDSBtn_);
  layout->addLayout(accounts);
  connect(setUVCIDSBtn_, &QPushButton::clicked, this, [this] { SetUVCIDSBtnClick(); });
  connect(setSeaCargoIDSBtn_, &QPushButton::clicked, this, [this] { SetSeaCargoIDSBtnClick(); });
  // Connected only after all boxes and folder edits exist. ShowAccountButtons calls Settings(),
  // which looks each of them up with at() and would throw if a box changed during the building.
  for (const char* name : {"SeaCargoCBox", "SVTPolicyCBox", "KOVAPolicyCBox", "HVMRPolicyCBox",
                           "SeaCargoByVYRCBox", "ByVYRCBox"})
    connect(boxes_[name], &QCheckBox::toggled, this, [this] { ShowAccountButtons(); });
  // toggled reports changes only, so the first state has to be worked out by this call.
  ShowAccountButtons();
  // The purge of old transfer files is offered on its own panel.
  auto* deletePanel = new QWidget(this);
  deletePanel->setObjectName("DeletePanel");
  auto* deleteLayout = new QVBoxLayout(deletePanel);
  deleteLayout->setContentsMargins(0, 0, 0, 0);
  deleteStartDateEdit_ = new QLineEdit(deletePanel);
  deleteStartDateEdit_->setObjectName("DeleteStartDateEdit");
  // A readable date is shown again in the program's own form.
  connect(deleteStartDateEdit_, &QLineEdit::editingFinished, this, [this] {
    // Text that cannot be read as a date is left as typed, and DoDeleteBtnClick then deletes
    // nothing. The date is shown in ROC years, in which 2024 is 113.
    TDateTime date = 0;
    if (ParseDateText(Big5FromQt(deleteStartDateEdit_->text().trimmed()), date, true))
      deleteStartDateEdit_->setText(QtFromBig5(FormatROCDate("eee/mm/dd", date)));
  });
  deleteStartDateEdit_->setText(QtFromBig5(FormatROCDate("eee/mm/dd", DefaultPurgeDate(Today()))));
  deleteLayout->addWidget(deleteStartDateEdit_);
  fileListBox_ = new QListWidget(deletePanel);
  fileListBox_->setObjectName("FileListBox");
  deleteLayout->addWidget(fileListBox_);
  auto* doDelete = new QPushButton(Caption("刪 除(&D)"), deletePanel);
  doDelete->setObjectName("DoDeleteBtn");
  deleteLayout->addWidget(doDelete, 0, Qt::AlignLeft);
  deletePanel->hide();
  layout->addWidget(deletePanel);
  auto* buttons = new QHBoxLayout;
  auto* deleteBtn = new QPushButton(Caption("刪除過期的傳輸檔 (&D)"), this);
  deleteBtn->setObjectName("DeleteBtn");
  auto* ok = new QPushButton(Caption("確 定 (&O)"), this);
  ok->setObjectName("OKBtn");
  auto* cancel = new QPushButton(Caption("取 消 (&X)"), this);
  cancel->setObjectName("CancelBtn");
  for (QPushButton* button : {deleteBtn, ok, cancel}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(deleteBtn, &QPushButton::clicked, this, [this, deleteBtn, deletePanel] {
    // Set before ShowAccountButtons, which reads it to hide the two hand-over folders. Nothing
    // here clears it again, so they stay hidden and the panel stays open until the window is
    // closed.
    purging_ = true;
    ShowAccountButtons();
    deleteBtn->hide();
    deletePanel->show();
  });
  // clicked comes once, from the button the user pressed. toggled would come from both buttons at
  // each change and run the swap of the modes twice.
  connect(tvRBtn_, &QRadioButton::clicked, this, [this] { VANIDRGroupClick(); });
  connect(uvcRBtn_, &QRadioButton::clicked, this, [this] { VANIDRGroupClick(); });
  connect(doDelete, &QPushButton::clicked, this, [this] { DoDeleteBtnClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Drops all changes, those made to settings_ by VANIDRGroupClick included, since they have been
  // kept in memory only.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Needs the list box and the folder edits, and therefore comes at the end.
  FillPurgeList();
}

// The boxes of the send and receive modes and of the own client belong to
// the VAN: they are kept for the one that was chosen, and show the other's.
void TeTradeSettingFrm::VANIDRGroupClick() {
  const bool uvc = uvcRBtn_->isChecked();
  // The radio buttons already show the new choice; the VAN being left is known only from
  // settings_.VANID. So the boxes are stored before VANID is changed and refilled after it: going
  // from "1" to "2" with the send box ticked sets TVSendMode, then shows UVCSendMode.
  const bool wasUvc = settings_.VANID == "2";
  (wasUvc ? settings_.UVCSendMode : settings_.TVSendMode) = boxes_["IMSendCBox"]->isChecked();
  (wasUvc ? settings_.UVCReceiveMode : settings_.TVReceiveMode) = boxes_["IMReceiveCBox"]->isChecked();
  (wasUvc ? settings_.UVCByVYR : settings_.TVByVYR) = boxes_["ByVYRCBox"]->isChecked();
  settings_.VANID = uvc ? "2" : "1";
  boxes_["IMSendCBox"]->setChecked(uvc ? settings_.UVCSendMode : settings_.TVSendMode);
  boxes_["IMReceiveCBox"]->setChecked(uvc ? settings_.UVCReceiveMode : settings_.TVReceiveMode);
  boxes_["ByVYRCBox"]->setChecked(hasAccounts_ && (uvc ? settings_.UVCByVYR : settings_.TVByVYR));
  // Called outright, because refilling the boxes sends toggled only where a tick really changes,
  // while the rows also depend on the VAN.
  ShowAccountButtons();
  FillPurgeList();
}

// Starts from settings_, so values without a control here, such as HVMRMode, and the modes of the
// VAN not chosen pass through unchanged. It stores nothing, which lets the other methods call it
// at any time to learn what the controls say now.
ETradeSettings TeTradeSettingFrm::Settings() const {
  ETradeSettings settings = settings_;
  settings.VANID = uvcRBtn_->isChecked() ? "2" : tvRBtn_->isChecked() ? "1" : "";
  const bool uvc = settings.VANID == "2";
  (uvc ? settings.UVCSendMode : settings.TVSendMode) = boxes_.at("IMSendCBox")->isChecked();
  (uvc ? settings.UVCReceiveMode : settings.TVReceiveMode) = boxes_.at("IMReceiveCBox")->isChecked();
  (uvc ? settings.UVCByVYR : settings.TVByVYR) = boxes_.at("ByVYRCBox")->isChecked();
  // toStdString gives UTF-8 while the settings hold Big5, hence the conversion. Blanks around the
  // folder are dropped.
  for (const FolderEdit& folder : kFolders)
    settings.*folder.Value = Utf8ToBig5(edits_.at(folder.Name)->text().trimmed().toStdString());
  for (const SwitchBox& sw : kSwitches) settings.*sw.Value = boxes_.at(sw.Name)->isChecked();
  return settings;
}

// The hand-over folders are asked for only when partner files are not
// uploaded by the program, and the JUVC folder only when the UVC client
// sends.
void TeTradeSettingFrm::ShowAccountButtons() {
  // Works from the controls and not from the saved settings, so rows and buttons follow each tick
  // at once.
  const ETradeSettings settings = Settings();
  bool partners = false;
  for (const char* name : kPartnerBoxes) partners = partners || boxes_.at(name)->isChecked();
  setUVCIDSBtn_->setVisible(hasAccounts_);
  // The own client is offered where its libraries or the VAN's client
  // files lie in the transport folder.
  boxes_.at("ByVYRCBox")->setVisible(hasAccounts_ && (OpenSslLibrariesPresent() || VanClientFilesPresent()));
  // The partner accounts serve the direct upload, so the button needs all three: the accounts
  // table, a ticked partner and SeaCargoByVYR. With SeaCargoByVYR off, the two hand-over folders
  // are shown in its place.
  setSeaCargoIDSBtn_->setVisible(hasAccounts_ && partners && settings.SeaCargoByVYR);
  // Hiding does not untick the box: its value is kept and counts again when a partner is ticked.
  boxes_.at("SeaCargoByVYRCBox")->setVisible(partners);
  for (const char* name : {"XSEADataPathEdit", "XSEAASKPathEdit"})
    folderForm_->setRowVisible(folderRows_.at(name), partners && !settings.SeaCargoByVYR && !purging_);
  folderForm_->setRowVisible(folderRows_.at("eTradeJUVCPathEdit"),
                             settings.VANID == "2" && !settings.UVCByVYR);
}

// The client's login file is looked for in the folder of the edit when it
// lies there, else in the saved folder.
void TeTradeSettingFrm::SetUVCIDSBtnClick() {
  // Uses the VAN chosen now, saved or not; with none chosen the accounts of "1" are opened.
  const ETradeSettings settings = Settings();
  std::string folder = settings.JUVCPath;
  // settings_.JUVCPath still holds the folder as loaded, because changes to the edits do not reach
  // settings_.
  if (!LocalFileExists(AddPathBackslash(folder) + "UVC.INI")) folder = settings_.JUVCPath;
  TSetXUVCFTPIDFrm form(this);
  // The form is shown only when it reports that the accounts could be opened.
  if (form.OpenVANAccounts(settings.VANID == "2" ? "2" : "1", folder)) form.exec();
}

void TeTradeSettingFrm::SetSeaCargoIDSBtnClick() {
  TSetXUVCFTPIDFrm form(this);
  if (form.OpenVANAccounts("4")) form.exec();
}

// The folder of the name chosen in the save dialog, starting in the edit's
// folder (the user's files folder when it has none).
void TeTradeSettingFrm::SelectPath(QLineEdit* edit) {
  std::string start = Utf8ToBig5(edit->text().trimmed().toStdString());
  if (start.empty() || !FolderExists(start)) start = UserFilesFolder();
  // The dialog asks for a file name, of which just the folder is used, so the name itself does not
  // matter. Cancelling returns an empty text and leaves the edit as it was.
  const std::string chosen = ChooseThroughSaveDialog("所有檔案 [*.*]|*.*", AddPathBackslash(start));
  if (!chosen.empty()) edit->setText(QtFromBig5(FolderOfPath(chosen)));
}

// The first entry is a heading and the rest are folder and pattern joined. The list is for
// display: DoDeleteBtnClick works out the patterns again and does not read them from here. It is
// filled at the start and again when the VAN changes, since the patterns depend on it.
void TeTradeSettingFrm::FillPurgeList() {
  fileListBox_->clear();
  fileListBox_->addItem(Caption("刪除下列過期的傳輸檔"));
  const ETradeSettings settings = Settings();
  for (const PurgePattern& pattern : PurgePatterns(settings, settings.VANID))
    fileListBox_->addItem(QtFromBig5(pattern.Folder + pattern.Pattern));
}

void TeTradeSettingFrm::OKBtnClick() {
  const ETradeSettings settings = Settings();
  // Both checks come before the save, so a refusal leaves the stored settings alone and the window
  // open.
  if (settings.VANID.empty()) {
    ShowMessageBox("尚未指定 [使用之通關網路業者] !"_b5, mtError, mbOK);
    tvRBtn_->setFocus();
    return;
  }
  std::string field;
  const std::string error = CheckSettingsFolders(settings, field);
  if (!error.empty()) {
    ShowMessageBox(error, mtError, mbOK);
    // The focus moves only if the reported field is one of the folder edits.
    if (auto found = edits_.find(field); found != edits_.end()) found->second->setFocus();
    return;
  }
  // Compared with the value loaded at the start, so the columns are added only when this window
  // switches the policy on, not at every OK.
  const bool kovaWasOff = !settings_.DoKOVAPolicy;
  SaveETradeSettings(settings);
  if (kovaWasOff && settings.DoKOVAPolicy) {
    std::string failure;
    // Runs after the save. Each table is tried on its own: a failure on the first is shown as a
    // warning, the second is still attempted, and the window closes with the settings saved.
    for (const char* table : {"Company", "TWCO"})
      if (!AddOneFieldToTable(table, "KOVACode", 10, failure)) ShowMessageBox(failure, mtWarning, mbOK);
  }
  accept();
}

void TeTradeSettingFrm::DoDeleteBtnClick() {
  TDateTime lastDay = 0;
  // An unreadable date ends the call before any file is touched.
  if (!ParseDateText(Utf8ToBig5(deleteStartDateEdit_->text().trimmed().toStdString()), lastDay, true)) return;
  // The folders and the VAN are taken from the controls as they stand, whether or not they have
  // been saved.
  const ETradeSettings settings = Settings();
  const int deleted = PurgeTransferFiles(PurgePatterns(settings, settings.VANID), lastDay);
  ShowMessageBox(
      deleted == 0 ? "沒有找到須刪除的檔案。"_b5 : "共刪除 "_b5 + std::to_string(deleted) + " 個檔案。"_b5,
      mtInformation, mbOK);
}

// Begins with a line break so that it can be added to the end of a message.
std::string FolderSettingHint() { return "\r\n請在 [設定] 選單的 [設定工作環境] 中設定。"_b5; }

}  // namespace vyr
