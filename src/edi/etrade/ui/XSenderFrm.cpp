/*
 * Builds the send dialog and runs the checks and sends of the chosen message kinds. The table
 * kKinds drives it all: its box names are the keys of boxes_, and its order is the order of
 * processing. A check or a send replaces run_ through NewRun, gathers its lines in run_.Memo, then
 * copies them to the list and to Global. The main panel and the check list take turns in view.
 * Account lists must be filled before their boxes are shown or hidden and before the send button
 * is judged.
 */
#include "edi/etrade/ui/XSenderFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cstdlib>
#include <initializer_list>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/messages/BadCharScan.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/etrade/SendReadiness.h"
#include "edi/etrade/SendRecordBase.h"
#include "edi/etrade/SenderChoices.h"
#include "edi/etrade/SenderOperations.h"
#include "edi/etrade/ui/AccountsFrm.h"
#include "edi/etrade/ui/ETradeFieldFrm.h"
#include "edi/etrade/ui/ETradeSettingFrm.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include "platform/system/Clock.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Ties one check box to the codes its check and its send use. Box identifies a row, Message does
// not: A101CBox and X2A7CBox both send X201, and A301CBox and A302CBox both send X401.
struct KindRow {
  const char* Box;
  const char* Caption;
  const char* KindCode;
  const char* Message;
  // The code the check runs by when it differs from the kind code.
  const char* CheckCode = nullptr;
  // For X2A7CBox this gives "X2A7", while A101CBox has no code of its own and falls back to
  // "A101", so two rows with the same kind code are checked differently.
  const char* CheckCodeOrKind() const { return CheckCode ? CheckCode : KindCode; }
};

// The kinds in the order the check and the send process them.
constexpr KindRow kKinds[] = {
    {"A101CBox", "貿易局同意文件申辦作業 (X201)", "A101", "X201"},
    {"X2A7CBox", "貿易局同意文件申辦註銷或展期訊息 (X201)", "A101", "X201", "X2A7"},
    {"A201CBox", "標檢局進口報關報驗申辦作業 (X301)", "A201", "X301"},
    {"A203CBox", "標檢局進口報關檢驗案件之免驗申辦作業 (X303)", "A203", "X303"},
    {"A204CBox", "標檢局驗證登錄授權申辦作業 (X304)", "A204", "X304"},
    {"A301CBox", "防檢局進口檢疫申辦報驗作業 (X401)", "A301", "X401"},
    {"A302CBox", "防檢局出口檢疫申辦報驗作業 (X401)", "A302", "X401"},
    {"A401CBox", "貿易局產證申辦作業 (X101)", "A401", "X101"},
    {"A501CBox", "工業局進口貨品減免稅捐用途證明申辦作業 (X501)", "A501-ID", "X501"},
    {"A601CBox", "食品藥物管理局輸入食品查驗簽審作業 (X601)", "A601", "X601"},
    {"GTMCBox", "GTM 資料檔傳送 (XGTM)", "GTM", "XGTM"},
    {"SeaCargoCBox", "Dorvel要保書", "Cargo", "XSEA"},
    {"SVTPolicyCBox", "Sovett裝貨單", "SVT", "XSVT"},
    {"KOVAPolicyCBox", "Mirtan要保書", "KOVA", "KOVA"},
    {"HVMRPolicyCBox", "Halvar要保書", "HVMR", "HVMR"},
};

// The Halvar box is named after the proposal variant in use.
const char* HVMRBoxCaption(int mode) {
  if (mode == 1) return "Quenby要保書";
  if (mode == 2) return "Halvar要保書";
  return "電子要保書";
}

// A database error is taken as a missing table, so the dialog still opens, with the kinds that
// depend on the table judged as if it were not there.
bool MainTableExists(const char* table) {
  try {
    return FindDatabase("")->TableExists(table);
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

// The order of construction is binding. AddPolicyLabel and FillAccountBoxes look up entries of
// boxes_, which must exist by then; FollowAccountBoxes reads the filled lists; ShowErrorPanel
// touches both panels and all four buttons; RefreshSendButton needs the send button and the
// accounts.
TXSenderFrm::TXSenderFrm(QWidget* owner, int mode, bool hasData)
    : QDialog(owner), mode_(mode), hasData_(hasData) {
  setObjectName("XSenderFrm");
  setWindowTitle(Caption("貿易便捷化 XML 訊息"));
  auto* outer = new QVBoxLayout(this);
  // The choices of the send stand on the main panel; a check or a send puts
  // the check list in their place.
  mainPanel_ = new QWidget(this);
  mainPanel_->setObjectName("MainPanel");
  auto* layout = new QVBoxLayout(mainPanel_);
  layout->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(mainPanel_);
  KindBoxInputs inputs;
  // The type stored with the data wins; the program's current type stands in only when the data
  // carries none.
  inputs.IEType = Global.DataIEType.empty() ? Global.IEType : Global.DataIEType;
  inputs.Settings = LoadETradeSettings();
  inputs.HasX502Base = MainTableExists("X502Base");
  inputs.HasX602Base = MainTableExists("X602Base") || MainTableExists("DX6021st");
  inputs.HasGTMIDPSW = MainTableExists("GTMIDPSW");
  auto states = ComputeKindBoxes(inputs);
  for (const KindRow& kind : kKinds) {
    auto* box = new QCheckBox(
        Caption(kind.Box == std::string("HVMRPolicyCBox") ? HVMRBoxCaption(inputs.Settings.HVMRMode)
                                                          : kind.Caption),
        this);
    box->setObjectName(kind.Box);
    box->setEnabled(states[kind.Box].Enabled);
    box->setVisible(states[kind.Box].Visible);
    // Adding a box to this layout makes it a child of mainPanel_, so hiding the panel takes all
    // the choices away at once while each box keeps its own hidden state.
    layout->addWidget(box);
    boxes_[kind.Box] = box;
    const std::string name = kind.Box;
    // Only switching a box on can clash with another choice, so switching off is ignored. The
    // handler keeps its own copy of the name because it outlives the loop.
    connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
      if (on) MakeChoiceExclusive(name);
    });
  }
  pureSumCBox_ = new QCheckBox(Caption("傳輸產證前先加總"), this);
  pureSumCBox_->setObjectName("PureSumCBox");
  // Case and surrounding blanks do not matter, so " yes " switches the option on; any other value,
  // also a missing one, leaves it off.
  pureSumCBox_->setChecked(
      QString::fromStdString(ReadSystemINI("System", "eTradeX101PureSum")).trimmed().toUpper() == "YES");
  layout->addWidget(pureSumCBox_);
  const auto accountBox = [&](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
  };
  fileNameLabel_ = new QLabel(this);
  fileNameLabel_->setObjectName("FileNameLabel");
  fileNameLabel_->hide();
  // The label sits in the outer layout, not on the main panel, so once shown it stays in view
  // while the check list replaces the choices.
  outer->addWidget(fileNameLabel_);
  userIDCBox_ = accountBox("UserIDCBox");
  seaCargoUserCBox_ = accountBox("SeaCargoUserCBox");
  gtmUserCBox_ = accountBox("GTMUserCBox");
  AddPolicyLabel(layout);
  // The summing option is offered only while the certificate box is checked. Hiding it does not
  // change its check mark, so the choice is still there when the certificate is chosen again.
  const auto followCertificate = [this] {
    QCheckBox* certificate = boxes_["A401CBox"];
    pureSumCBox_->setEnabled(certificate->isEnabled());
    pureSumCBox_->setVisible(certificate->isChecked());
  };
  connect(boxes_["A401CBox"], &QCheckBox::toggled, this, followCertificate);
  FillAccountBoxes(inputs.HasGTMIDPSW);
  // These are the boxes whose state FollowAccountBoxes reads. The three other policy boxes have no
  // account list that depends on them.
  for (const char* box : {"A101CBox", "X2A7CBox", "A201CBox", "A203CBox", "A204CBox", "A301CBox", "A302CBox",
                          "A401CBox", "A501CBox", "A601CBox", "SeaCargoCBox", "GTMCBox"})
    connect(boxes_[box], &QCheckBox::toggled, this, [this] { FollowAccountBoxes(); });
  // atoi turns a missing or non-numeric entry into 0. The number is kept so that RecordSelection
  // can tell whether the choice has changed.
  defaultKind_ = std::atoi(ReadSystemINI("System", "eTradeDefaultXMode").c_str());
  const std::string defaultBox = DefaultKindBox(defaultKind_, inputs, states);
  // Checking the default box fires its toggled handlers, so the exclusive choice and the account
  // boxes are already worked out here by the rule for a chosen kind.
  if (!defaultBox.empty()) boxes_[defaultBox]->setChecked(true);
  // Called by hand because no signal arrives when the certificate box keeps its initial state.
  followCertificate();
  // Must come after the default box is checked, as it replaces what that signal did. With A101CBox
  // as default and two accounts, the signal shows the account list and this call hides it again,
  // because on opening only the certificate counts.
  FollowAccountBoxes(true);
  auto* menus = new QMenuBar(this);
  menus->setObjectName("SenderMenu");
  QMenu* setup = menus->addMenu(Caption("設定"));
  setup->setObjectName("SettingMenu");
  setup->setEnabled(Global.Supervisor);
  QAction* settingItem = setup->addAction(Caption("設定工作環境"));
  settingItem->setObjectName("SettingMenuItem");
  connect(settingItem, &QAction::triggered, this, [this] { SetDirMenuItemClick(); });
  // The GTM settings are not offered from the sender's menu.
  QAction* gtmItem = setup->addAction(Caption("設定 GTM 環境"));
  gtmItem->setObjectName("SetGTMMenuItem");
  gtmItem->setVisible(false);
  connect(gtmItem, &QAction::triggered, this, [this] {
    TGTMSettingFrm form(this);
    if (form.exec() == QDialog::Accepted) ReloadAccounts();
  });
  QAction* fieldItem = setup->addAction(Caption("設定傳送欄位"));
  fieldItem->setObjectName("SetFieldMenuItem");
  connect(fieldItem, &QAction::triggered, this, [this] {
    TeTradeFieldFrm form(this);
    form.exec();
  });
  AddRecordMenus(menus);
  AddKOVAMenu(menus);
  outer->setMenuBar(menus);
  errorPanel_ = new QWidget(this);
  errorPanel_->setObjectName("ErrorPanel");
  auto* errorLayout = new QVBoxLayout(errorPanel_);
  errorLayout->setContentsMargins(0, 0, 0, 0);
  errorMemo_ = new QPlainTextEdit(errorPanel_);
  errorMemo_->setObjectName("ErrorMemo");
  errorMemo_->setReadOnly(true);
  // Mouse events of a scrolling edit arrive at its viewport, so the filter is installed there;
  // eventFilter compares against the same object.
  errorMemo_->viewport()->installEventFilter(this);
  errorLayout->addWidget(errorMemo_);
  auto* listButtons = new QHBoxLayout;
  AddCheckListButtons(listButtons);
  errorLayout->addLayout(listButtons);
  outer->addWidget(errorPanel_, 1);
  auto* buttons = new QHBoxLayout;
  logicalCheckBtn_ = new QPushButton(Caption("邏輯檢查(&L)"), this);
  logicalCheckBtn_->setObjectName("LogicalCheckBtn");
  logicalCheckBtn_->setEnabled(hasData_);
  // RefreshSendButton returns early without data, so the caption and the disabled state given here
  // remain for the life of the dialog in that case.
  senderBtn_ = new QPushButton(hasData_ ? Caption("傳 輸 (&O)") : Caption("沒有資料"), this);
  senderBtn_->setObjectName("SenderBtn");
  senderBtn_->setEnabled(hasData_);
  exitBtn_ = new QPushButton(Caption("離 開 (&X)"), this);
  exitBtn_->setObjectName("ExitBtn");
  readMsgBtn_ = new QPushButton(Caption("讀取回覆訊息"), this);
  readMsgBtn_->setObjectName("ReadMsgBtn");
  for (QPushButton* button : {logicalCheckBtn_, senderBtn_, readMsgBtn_, exitBtn_})
    buttons->addWidget(button);
  outer->addLayout(buttons);
  ShowErrorPanel(false);
  connect(logicalCheckBtn_, &QPushButton::clicked, this, [this] { LogicalCheckBtnClick(); });
  connect(senderBtn_, &QPushButton::clicked, this, [this] { SenderBtnClick(true); });
  RefreshSendButton();
  connect(readMsgBtn_, &QPushButton::clicked, this, [this] { ReadMsgBtnClick(); });
  connect(exitBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns the box names in table order. A box that is checked but disabled or hidden does not
// count. isHidden() looks at the box's own state; isVisible() would also be false whenever the
// main panel is hidden or the dialog is not yet shown, and every kind would drop out.
std::vector<std::string> TXSenderFrm::CheckedKinds() const {
  std::vector<std::string> kinds;
  for (const KindRow& kind : kKinds) {
    const QCheckBox* box = boxes_.at(kind.Box);
    if (box->isChecked() && box->isEnabled() && !box->isHidden()) kinds.push_back(kind.Box);
  }
  return kinds;
}

// Reads the settings afresh, so changes made in the settings form apply from the next run. The
// returned run starts with an empty memo, which drops the lines of the run before.
SendRun TXSenderFrm::NewRun() const {
  SendRun run;
  run.Settings = LoadETradeSettings();
  run.Context.WorkFolder = Global.WorkDataPath;
  run.Context.DataFilePath = Global.OpenDataPath;
  run.Context.VANID = run.Settings.VANID;
  run.Context.HVMRMode = run.Settings.HVMRMode;
  // The index is taken straight into sendAccounts_, so the box must list the names in the order of
  // that vector. An empty box gives -1 and the run keeps a default account.
  const int chosen = userIDCBox_->currentIndex();
  if (chosen >= 0 && chosen < static_cast<int>(sendAccounts_.size())) run.Account = sendAccounts_[chosen];
  const int partner = seaCargoUserCBox_->currentIndex();
  // In insurance mode this box lists GTM account names, so its index would point at an unrelated
  // partner account; SendGtmInsurance looks the account up by name instead.
  if (!gtmInsurance_ && partner >= 0 && partner < static_cast<int>(partnerAccounts_.size()))
    run.PartnerAccount = partnerAccounts_[partner];
  return run;
}

// The trade body and the header are scanned for bytes a message cannot
// carry; false when the user chose to stop there. A work folder that cannot
// be read has nothing to scan.
bool TXSenderFrm::ScanForBadChars() const {
  try {
    return ScanTableForBadChars(Global.WorkDataPath, bcETrade);
  } catch (const DbError&) {
    return true;
  }
}

// Checks all chosen kinds without sending. Unlike the send it does not stop at a kind with errors:
// findings, check gaps and template problems of all kinds pile up in one memo, and the closing
// lines are added after the last one.
void TXSenderFrm::LogicalCheckBtnClick() {
  if (!ScanForBadChars()) return;
  const auto kinds = CheckedKinds();
  if (kinds.empty()) {
    ShowMessageBox("請先選擇要傳輸的訊息 !"_b5, mtWarning, mbOK);
    return;
  }
  RecordSelection(kinds);
  ShowErrorPanel(true);
  run_ = NewRun();
  std::vector<std::string> unchecked;
  for (const KindRow& kind : kKinds) {
    if (std::find(kinds.begin(), kinds.end(), kind.Box) == kinds.end()) continue;
    // Each kind starts with fresh parameters so that nothing the previous check filled in, such as
    // an agency, carries over. The program flag is lost with the reset and has to be set again.
    run_.Kind = KindParameters();
    run_.Kind.StartedByProgram = sendByProgram_;
    CheckMessageKind(kind.CheckCodeOrKind(), run_.Memo, run_.Kind);
    // The GTM hand-over has no check of its own.
    if ((!KindChecksProvided() || run_.Kind.Unchecked) && kind.Message != std::string("XGTM"))
      unchecked.push_back(Utf8ToBig5(kind.Caption));
    // The template the send would stop on is named here already.
    AddTemplateProblem(
        run_.Memo, FindTemplateProblem(run_, kind.Message, TemplateModeOf(kind.Message, run_.Kind, Today())));
  }
  AddCheckClosing(run_.Memo, unchecked);
  ShowResults();
  PublishResults();
}

// Takes each chosen kind through a row of gates: check, template, warnings and, for XSEA, the
// folder. A kind that fails one is skipped with continue and the next is still tried. Only bad
// characters, an empty choice or a missing export folder end the whole send, and they do so before
// anything goes out.
void TXSenderFrm::SenderBtnClick(bool byUser) {
  if (!ScanForBadChars()) return;
  sendByProgram_ = !byUser;
  const auto kinds = CheckedKinds();
  if (kinds.empty()) {
    ShowMessageBox("請先選擇要傳輸的訊息 !"_b5, mtWarning, mbOK);
    return;
  }
  // Recorded before the folder test, so the choice is remembered even when the send stops there.
  RecordSelection(kinds);
  run_ = NewRun();
  // Without the export folder the choices stay in view for the settings.
  if (run_.Settings.DataPath.empty()) {
    ShowMessageBox("尚未設定貿易便捷化匯出資料夾 !"_b5 + FolderSettingHint(), mtInformation, mbOK);
    return;
  }
  ShowErrorPanel(true);
  for (const KindRow& kind : kKinds) {
    if (std::find(kinds.begin(), kinds.end(), kind.Box) == kinds.end()) continue;
    // ErrorFound is tested for each kind below; without this reset an error in one kind would also
    // hold back the kinds after it.
    run_.Memo.ClearFlags();
    // The GTM file takes a path of its own: the account is looked up by the name shown in the box,
    // and neither the check nor the template test applies. If the account cannot be loaded, the
    // reason is told and the next kind follows.
    if (kind.Message == std::string("XGTM")) {
      GtmAccount account;
      std::string error;
      if (!LoadGtmAccount(Big5FromQt(gtmUserCBox_->currentText()), account, error)) {
        ShowMessageBox(error, mtWarning, mbOK);
        continue;
      }
      SendGTMFile(run_, account);
      continue;
    }
    // Without partner accounts the insurance goes out as a GTM file, so this branch must come
    // before the check and template steps of the XSEA message.
    if (kind.Message == std::string("XSEA") && gtmInsurance_) {
      SendGtmInsurance();
      continue;
    }
    run_.Kind = KindParameters();
    run_.Kind.StartedByProgram = sendByProgram_;
    // Either sign is enough to skip the kind: a false result or an error noted in the memo. No box
    // appears here; the findings are read in the list afterwards.
    if (!CheckMessageKind(kind.CheckCodeOrKind(), run_.Memo, run_.Kind) || run_.Memo.ErrorFound) continue;
    // A missing template stops the message before any question of its send.
    const TemplateProblem missing =
        FindTemplateProblem(run_, kind.Message, TemplateModeOf(kind.Message, run_.Kind, Today()));
    if (!missing.Problem.empty()) {
      AddTemplateProblem(run_.Memo, missing);
      ShowMessageBox(missing.Problem + "\r\n\r\n" + missing.Remedy, mtWarning, mbOK);
      continue;
    }
    // Asked only once the check and the template have passed, so the user is not questioned about
    // a message that could not be sent anyway.
    if (!ConfirmWarnings(run_.Memo, WarningTitleOf(run_, kind.Message))) continue;
    if (kind.Message == std::string("XSEA")) {
      const std::string problem = XSEAFolderProblem(run_.Settings);
      if (!problem.empty()) {
        ShowMessageBox(problem, mtWarning, mbOK);
        continue;
      }
    }
    // The sum is run only for X101 and only when the option is checked. If it fails, a line is
    // noted and the message is still sent.
    if (kind.Message == std::string("X101") && pureSumCBox_->isChecked() && !SumX101Body())
      run_.Memo.AddLine(LocalizeWording("    傳輸產證前的加總沒有完成 !"_b5));
    // A permit goes to the agency its document kind names.
    const std::string agency = run_.Kind.Agency.empty() ? std::string(kind.KindCode) : run_.Kind.Agency;
    // The table's code is used unless run_.Kind.Agency is filled: A501CBox sends under "A501-ID"
    // when the agency is empty.
    XSendMessage(run_, agency, kind.Message, TemplateModeOf(kind.Message, run_.Kind, Today()));
    // run_ lives through the whole loop, so the differences are cleared after being shown;
    // otherwise the same comparison would open again after each later kind.
    if (!run_.X101Differences[0].empty()) {
      TShow2MemoFrm differences(this);
      differences.Show(run_.Kind.X101BackupFile, run_.X101Differences[0], run_.LastFile,
                       run_.X101Differences[1]);
      differences.exec();
      run_.X101Differences = {};
    }
  }
  // Runs once after the loop, even when all kinds were skipped, and before the memo is shown and
  // published.
  CloseSendRun(run_);
  ShowResults();
  PublishResults();
}

// Serves both the opening and a reload, so each box is cleared before it is filled. Without the
// GTM table it stops after the VAN and partner lists, leaving the GTM box and the insurance mode
// untouched.
void TXSenderFrm::FillAccountBoxes(bool gtm) {
  const auto fill = [](QComboBox* box, const AccountChoice& choice) {
    box->clear();
    for (const std::string& name : choice.Names) box->addItem(QtFromBig5(name));
    box->setCurrentIndex(choice.Index);
  };
  sendAccounts_ = ReadVANAccounts(LoadETradeSettings().VANID, "T");
  fill(userIDCBox_,
       ChooseSendAccount(sendAccounts_, std::atoi(ReadSystemINI("System", "eTradeUsageIDPSW").c_str())));
  partnerAccounts_ = ReadVANAccounts("4", "T");
  fill(seaCargoUserCBox_, ChooseSendAccount(partnerAccounts_, 0));
  if (!gtm) return;
  fill(gtmUserCBox_, ChooseGtmAccount(GtmAccountNames(false), ReadSystemINI("System", "GTMDefaultID")));
  // With no GTM account there is nothing to send with, so the kind cannot be chosen.
  boxes_.at("GTMCBox")->setEnabled(gtmUserCBox_->count() > 0);
  // With the GTM table present but no partner account, the partner box is filled a second time,
  // now with GTM insurance accounts. gtmInsurance_ tells the other methods how to read that box.
  if (partnerAccounts_.empty()) {
    gtmInsurance_ = true;
    fill(seaCargoUserCBox_,
         ChooseGtmAccount(GtmAccountNames(true), ReadSystemINI("System", "GTMDefaultINS")));
  }
}

// An account box appears only when its kind is in use and there is something to choose. With a
// single VAN account the box stays hidden, yet its index 0 is still what NewRun reads. In
// insurance mode one name is enough to show the partner box.
void TXSenderFrm::FollowAccountBoxes(bool opening) {
  const auto usable = [this](const char* name) {
    const QCheckBox* box = boxes_.at(name);
    return box->isEnabled() && !box->isHidden() && box->isChecked();
  };
  // On opening only the certificate offers the VAN's accounts; once a kind
  // is chosen, any message sent through the VAN does.
  bool vanKind = usable("A401CBox");
  if (!opening)
    for (const char* name : {"A101CBox", "X2A7CBox", "A201CBox", "A203CBox", "A204CBox", "A301CBox",
                             "A302CBox", "A501CBox", "A601CBox"})
      vanKind = vanKind || usable(name);
  userIDCBox_->setVisible(userIDCBox_->count() > 1 && vanKind);
  seaCargoUserCBox_->setVisible(usable("SeaCargoCBox") && (gtmInsurance_ ? seaCargoUserCBox_->count() > 0
                                                                         : seaCargoUserCBox_->count() > 1));
  gtmUserCBox_->setVisible(gtmUserCBox_->count() > 1 && usable("GTMCBox"));
}

// Needs boxes_ to be filled. The label shows while at least one of the four partner boxes is not
// hidden, whether checked or not; its text depends on SVTPolicyCBox alone. The closing call sets
// the first state, since no signal has come yet.
void TXSenderFrm::AddPolicyLabel(QVBoxLayout* layout) {
  policyLabel_ = new QLabel(this);
  policyLabel_->setObjectName("PolicyLabel");
  layout->addWidget(policyLabel_);
  const auto follow = [this] {
    const QCheckBox* loadingOrder = boxes_.at("SVTPolicyCBox");
    policyLabel_->setText(loadingOrder->isChecked() ? Caption("(裝貨單)") : Caption("(保單)"));
    bool anyPartner = false;
    for (const char* name : {"SeaCargoCBox", "SVTPolicyCBox", "KOVAPolicyCBox", "HVMRPolicyCBox"})
      anyPartner = anyPartner || !boxes_.at(name)->isHidden();
    policyLabel_->setVisible(anyPartner);
  };
  for (const char* name : {"SeaCargoCBox", "SVTPolicyCBox", "KOVAPolicyCBox", "HVMRPolicyCBox"})
    connect(boxes_.at(name), &QCheckBox::toggled, this, follow);
  follow();
}

// Works on the run_ that SenderBtnClick has prepared. The name comes from the partner box, which
// holds GTM names in this mode. An account whose FileMode is not "INS" is refused with a message
// and nothing is sent.
void TXSenderFrm::SendGtmInsurance() {
  GtmAccount account;
  std::string error;
  if (!LoadGtmAccount(Big5FromQt(seaCargoUserCBox_->currentText()), account, error, true)) {
    ShowMessageBox(error, mtWarning, mbOK);
    return;
  }
  if (account.FileMode != "INS") {
    ShowMessageBox(account.CName + "\r\n" + "此帳號不是傳送保單的帳號 !"_b5, mtWarning, mbOK);
    return;
  }
  SendGTMFile(run_, account);
}

// Writes an entry only when it differs from what is stored. defaultKind_ follows only after a
// successful write, so a failed one is tried again at the next check or send.
void TXSenderFrm::RecordSelection(const std::vector<std::string>& kinds) {
  const int number = DefaultKindNumber(kinds);
  if (number != defaultKind_ && WriteSystemINIInt("System", "eTradeDefaultXMode", number))
    defaultKind_ = number;
  const bool sum = pureSumCBox_->isChecked();
  if (sum != (AsciiUpper(Trim(ReadSystemINI("System", "eTradeX101PureSum"))) == "YES"))
    WriteSystemINI("System", "eTradeX101PureSum", sum ? "Yes" : "No");
  // A hidden list was not offered to the user, so its index must not replace the stored one. An
  // index of -1 from an empty box is stored as 0.
  if (!userIDCBox_->isHidden())
    WriteSystemINIInt("System", "eTradeUsageIDPSW", std::max(0, userIDCBox_->currentIndex()));
}

// Rebuilds the list from the memo. Each memo line becomes one text block, provided it holds no
// line break itself, and ErrorMemoDblClick relies on this to turn a block number into a memo
// index. An empty memo blanks the list without bringing the panel up.
void TXSenderFrm::ShowResults() {
  QString text;
  for (const std::string& line : run_.Memo.Lines()) text += QtFromBig5(line) + "\n";
  errorMemo_->setPlainText(text);
  if (!run_.Memo.Lines().empty()) ShowErrorPanel(true);
}

// The lines of a finished check or send are what the result viewer of the
// declaration editors shows next; the list opens at its start.
void TXSenderFrm::PublishResults() {
  Global.LastETradeCheckLines = run_.Memo.Lines();
  Global.LastETradeCheckLineNo = 1;
  // Has to follow ShowResults, because setting the text anew would undo a cursor placed earlier.
  errorMemo_->moveCursor(QTextCursor::Start);
  errorMemo_->setFocus();
}

// User input is left out of the event run, so a click made meanwhile waits and cannot start a
// second run inside the first. During construction the dialog is not yet visible and no events are
// processed.
void TXSenderFrm::ShowErrorPanel(bool show) {
  errorPanel_->setVisible(show);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{mainPanel_, readMsgBtn_, logicalCheckBtn_, senderBtn_, exitBtn_})
    widget->setVisible(!show);
  // The list is drawn at once, before the checks go on.
  if (isVisible()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Called after the box has changed, so the sender is itself in the checked list. choiceGuard_ is
// true when idle; while boxes are being unchecked it is false and a nested call returns at once.
// The unchecked boxes still fire toggled, so the account boxes and labels follow.
void TXSenderFrm::MakeChoiceExclusive(const std::string& sender) {
  if (!choiceGuard_) return;
  choiceGuard_ = false;
  std::vector<std::string> checked;
  for (const auto& [name, box] : boxes_)
    if (box->isChecked()) checked.push_back(name);
  for (const std::string& name : BoxesToUncheck(sender, checked)) boxes_.at(name)->setChecked(false);
  choiceGuard_ = true;
}

// The two entries show only when a remote base is named and DatabaseMode is 1. They act as a pair
// of which one is checked, and start from Global.RemoteSendMode, so the choice carries over from
// an earlier dialog.
void TXSenderFrm::AddRecordMenus(QMenuBar* menus) {
  const std::string alias = Trim(ReadSystemINI("System", "RemoteTradeBase"));
  const bool remoteOffered = !alias.empty() && Global.DatabaseMode == 1;
  localMenu_ = menus->addAction(Caption("本地的 VYR"));
  localMenu_->setObjectName("LocalMenu");
  localMenu_->setCheckable(true);
  remoteMenu_ = menus->addAction(Caption("遠端的") + " " + QtDataCaption(alias));
  remoteMenu_->setObjectName("RemoteMenu");
  remoteMenu_->setCheckable(true);
  localMenu_->setVisible(remoteOffered);
  remoteMenu_->setVisible(remoteOffered);
  localMenu_->setChecked(!Global.RemoteSendMode);
  remoteMenu_->setChecked(Global.RemoteSendMode);
  connect(localMenu_, &QAction::triggered, this, [this] { LocalMenuClick(); });
  connect(remoteMenu_, &QAction::triggered, this, [this] { RemoteMenuClick(); });
  if (Global.RemoteSendMode && Global.SendRecordBase != kRemoteSendRecords) RemoteMenuClick();
  ShowCaption();
}

void TXSenderFrm::LocalMenuClick() {
  UseLocalSendRecords();
  // Clicking a checkable action flips it by itself, so choosing the entry that is already checked
  // would clear it; the mark is set explicitly to prevent that.
  localMenu_->setChecked(true);
  remoteMenu_->setChecked(false);
  ShowCaption();
}

// The marks follow the result, not the click: if the remote records cannot be used, the mark goes
// back to the local entry. The note added to run_.Memo lasts until the next check or send replaces
// the run.
void TXSenderFrm::RemoteMenuClick() {
  if (UseRemoteSendRecords()) {
    localMenu_->setChecked(false);
    remoteMenu_->setChecked(true);
  } else {
    // The box has told it once; the check list keeps it in view.
    localMenu_->setChecked(true);
    remoteMenu_->setChecked(false);
    run_.Memo.AddLine(LocalizeWording("無法連至 "_b5 + Trim(ReadSystemINI("System", "RemoteTradeBase")) +
                                      " !，傳送記錄仍存於本地的 VYR。"_b5));
    ShowResults();
  }
  ShowCaption();
}

void TXSenderFrm::ShowCaption() {
  std::string caption = "貿易便捷化 XML 訊息"_b5;
  if (Global.RemoteSendMode) caption += " (遠端)"_b5;
  setWindowTitle(QtFromBig5(LocalizeWording(caption)));
}

void TXSenderFrm::AddCheckListButtons(QHBoxLayout* buttons) {
  auto* closeBtn = new QPushButton(Caption("清 除"), this);
  closeBtn->setObjectName("CloseBtn");
  auto* printBtn = new QPushButton(Caption("列 印"), this);
  printBtn->setObjectName("PrintBtn");
  auto* saveBtn = new QPushButton(Caption("存 檔"), this);
  saveBtn->setObjectName("SaveBtn");
  buttons->addWidget(closeBtn);
  buttons->addWidget(printBtn);
  buttons->addWidget(saveBtn);
  connect(printBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(closeBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
  connect(saveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
}

// The memo is emptied first, so ShowResults clears the text without calling for the panel; then
// the choices return. The lines already published in Global remain.
void TXSenderFrm::CloseBtnClick() {
  run_.Memo.Clear();
  ShowResults();
  ShowErrorPanel(false);
}

void TXSenderFrm::SaveBtnClick() {
  SaveDialogRequest request;
  request.Filter = "Text files (*.TXT)|*.TXT";
  request.InitialFolder = Global.OpenDataFolder;
  std::string name = Global.OpenDataName;
  // Drops a ".DBD" ending in either case, so "abc.dbd" becomes "abc". A name of just ".DBD" is
  // kept, since more than four characters are required and cutting it would leave nothing.
  if (name.size() > 4 && AsciiUpper(name.substr(name.size() - 4)) == ".DBD") name.resize(name.size() - 4);
  request.FileName = CheckListFileName(name, Today());
  const std::string path = ShowSaveDialog(request);
  if (path.empty()) return;
  std::vector<std::string> lines = run_.Memo.Lines();
  std::string error;
  const bool saved = SaveCheckList(path, lines, error);
  // The memo takes back the lines as they stand after SaveCheckList, also when saving failed, so
  // the list shows the same lines that were handed to the file. Clearing first keeps them from
  // appearing twice.
  run_.Memo.Clear();
  for (const std::string& line : lines) run_.Memo.AddLine(line);
  ShowResults();
  if (!saved) {
    ShowMessageBox(error, mtError, mbOK);
    return;
  }
  ShowMessageBox("已存至 ..."_b5 + "\r\n" + path, mtInformation, mbOK);
}

// Sets up the comparison empty. Show only fills in the names and lines; the caller then opens the
// dialog with exec, and the exit button ends it.
TShow2MemoFrm::TShow2MemoFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("Show2MemoFrm");
  setWindowTitle(Caption("不相同的 X101 資料"));
  resize(700, 540);
  auto* layout = new QVBoxLayout(this);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const auto memo = [&](const char* name) {
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFont(fixed);
    // Long lines scroll sideways so that the marks stay in line.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
  };
  oldLabel_ = new QLabel(this);
  oldLabel_->setObjectName("OldLabel");
  oldMemo_ = memo("OldMemo");
  newLabel_ = new QLabel(this);
  newLabel_->setObjectName("NewLabel");
  newMemo_ = memo("NewMemo");
  auto* note = new QLabel(Caption("資料前有 [*] 註記者為不同之處"), this);
  note->setObjectName("Label1");
  auto* rule = new QLabel(Caption("產證的[遺失補發]必須與原申請的資料相同"), this);
  rule->setObjectName("Label2");
  QFont larger = rule->font();
  // The families are tried in order, with the label's own font last, so the text still displays
  // where neither of the named fonts is installed. The size grows by 1.4, for example from 10 to
  // 14 points.
  larger.setFamilies({QString::fromUtf8("標楷體"), QStringLiteral("AR PL UKai TW"), larger.family()});
  larger.setPointSizeF(larger.pointSizeF() * 1.4);
  rule->setFont(larger);
  auto* exit = new QPushButton(Caption("離開 (&X)"), this);
  exit->setObjectName("ExitBtn");
  // The first application and the new one stand side by side, each under
  // its own label, so that the marked lines can be read across.
  auto* sides = new QHBoxLayout;
  for (auto [label, edit] :
       {std::pair<QLabel*, QPlainTextEdit*>{oldLabel_, oldMemo_}, {newLabel_, newMemo_}}) {
    auto* side = new QVBoxLayout;
    side->addWidget(label);
    side->addWidget(edit);
    sides->addLayout(side);
  }
  layout->addLayout(sides, 1);
  for (QWidget* widget : std::initializer_list<QWidget*>{note, rule, exit}) layout->addWidget(widget);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

// Two encodings meet here: the file names are converted from Big5, the lines are read as UTF-8.
// Swapping the conversions would garble the Chinese text. Both edits are cleared first, so a
// second call replaces the first comparison.
void TShow2MemoFrm::Show(const std::string& oldFile, const std::vector<std::string>& oldLines,
                         const std::string& newFile, const std::vector<std::string>& newLines) {
  oldLabel_->setText(Caption("原始資料：") + QtFromBig5(oldFile));
  newLabel_->setText(Caption("新申請資料：") + QtFromBig5(newFile));
  // The message files are UTF-8.
  const auto fill = [](QPlainTextEdit* edit, const std::vector<std::string>& lines) {
    edit->clear();
    for (const std::string& line : lines) edit->appendPlainText(QString::fromStdString(line));
  };
  fill(oldMemo_, oldLines);
  fill(newMemo_, newLines);
}

}  // namespace vyr
