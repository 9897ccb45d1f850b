/*
 * Runs the dialog in which the user picks a kind of message by radio button, checks or sends it,
 * and reads the result lines, which take the place of the choice until closed. NewRequest turns
 * the widgets and the program-wide settings into one request, the check or send fills lines_ from
 * it, and ShowResults prints them. A double click on a line is parsed into a jump target, which
 * Outcome hands to the opener once exec returns. The combo boxes are tied to the account lists by
 * index alone, so list and box must keep the same order. InstallDXSenderWindow must have run
 * before the hook can open the window.
 */
#include "edi/singlewindow/sender/ui/DXSenderFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "common/Global.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/ResultTexts.h"
#include "edi/singlewindow/sender/PlugInTools.h"
#include "edi/singlewindow/sender/SenderOptions.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The radio buttons' captions, in the order of the kind table.
const char* KindCaption(const std::string& button, bool nx401, int hvmrMode) {
  static const std::map<std::string, const char*> kCaptions = {
      {"NX101RBtn", "國貿局產證申辦作業 (NX101)"},
      {"NX201_1RBtn", "貿易局輸出入許可證申辦作業 (NX201_01)"},
      {"NX201_7RBtn", "貿易局許可證註銷或展延作業 (NX201_07)"},
      {"NX301RBtn", "標檢局進口報驗申辦作業 (NX301)"},
      {"NX301AXRBtn", "飼料輸入查驗申辦作業 (NX301_AX)"},
      {"NX301DNRBtn", "酒品輸入查驗申辦作業 (NX301_DN)"},
      {"NX401RBtn", "防檢局進口檢疫申辦報驗作業 (NX401)"},
      {"NX601RBtn", "食品藥物管理署輸入食品查驗申辦作業 (NX601)"},
      {"NX603RBtn", "食品藥物管理署醫療器材查驗申辦作業 (NX603)"},
      {"X401RBtn", "防檢局出口檢疫申辦報驗作業 (X401)"},
      {"X101RBtn", "貿易局產證申辦作業 (X101)"},
      {"SeaCargoRBtn", "Dorvel要保書"},
      {"SVTPolicyRBtn", "Sovett裝貨單"},
      {"KOVAPolicyRBtn", "Mirtan要保書"},
  };
  // One button serves both forms of the export quarantine message, so this caption has to be
  // chosen before the table is asked.
  if (button == "X401RBtn" && nx401) return "防檢局出口檢疫申辦報驗作業 (NX401)";
  if (button == "HVMRPolicyRBtn") {
    static const char* const kHVMR[] = {"電子要保書", "Quenby要保書", "Halvar要保書"};
    // A mode outside 0 to 2 takes the first caption: 2 gives the third, 3 or -1 the first.
    return kHVMR[hvmrMode >= 0 && hvmrMode < 3 ? hvmrMode : 0];
  }
  // at() throws for a name that is not in the table, so a new kind of button needs its caption
  // here before DXSenderKindStates may return it.
  return kCaptions.at(button);
}

// Stands in front of the installed port while a check or send runs: its
// progress goes into the window's label, everything else to the port behind.
class LabelProgressPort : public UiPort {
 public:
  // The label is borrowed, not owned, and must outlive this port; the port behind is shared and
  // stays alive with it.
  LabelProgressPort(std::shared_ptr<UiPort> behind, QLabel* label)
      : behind_(std::move(behind)), label_(label) {}
  int ShowMessage(const MessageRequest& request) override { return behind_->ShowMessage(request); }
  // The counts are dropped and just the text is shown. Events are processed so that the label
  // repaints during a long run, but user input is held back, or a click could start a second run
  // inside the first. The answer true is fixed.
  bool Progress(std::int64_t, std::int64_t, const std::string& text) override {
    label_->setText(QString::fromStdString(text));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
  }
  // Nothing to do here, because ProgressIntoLabel clears the label when the whole run ends.
  void ProgressDone() override {}

 private:
  std::shared_ptr<UiPort> behind_;
  QLabel* label_;
};

// The flag decides what an empty or unknown value means. With yesKind just YES turns the setting
// on, so "" is off; without it just NO turns it off, so "" is on. Case and surrounding blanks do
// not matter.
bool SettingOn(const char* key, bool yesKind) {
  const QString value = QString::fromStdString(ReadSystemINI("System", key)).trimmed().toUpper();
  return yesKind ? value == "YES" : value != "NO";
}

}  // namespace

// The port in place is kept first, since the wrapper forwards messages to it and the destructor
// puts it back.
ProgressIntoLabel::ProgressIntoLabel(QLabel* label) : behind_(InstalledUiPort()), label_(label) {
  InstallUiPort(std::make_shared<LabelProgressPort>(behind_, label_));
}

// Restoring in the destructor covers every way out of a run, exceptions included. Nested objects
// must end in reverse order, as each one puts back the port it found.
ProgressIntoLabel::~ProgressIntoLabel() {
  InstallUiPort(behind_);
  label_->clear();
}

// The order of the steps matters: the buttons and account lists must exist before FollowAccountBox
// and ShowPartnerAccountBox read them, and the signals are connected after the first fill, so
// setting up the buttons does not call the handlers.
TDXSenderFrm::TDXSenderFrm(QWidget* owner, int mode, bool hasData)
    : QDialog(owner), mode_(mode), hasData_(hasData) {
  setObjectName("DXSenderFrm");
  setWindowTitle(Caption("關港貿單一窗口簽審訊息傳送視窗"));
  auto* layout = new QVBoxLayout(this);
  BuildMenus(layout);
  DXSenderSetup setup;
  // The type of the opened data goes before the program's own; the latter counts only when the
  // data has none.
  const std::string ieType = Global.DataIEType.empty() ? Global.IEType : Global.DataIEType;
  setup.ExportFile = ieType == "E";
  setup.DataPresent = hasData_;
  // FI69 was read when the master form was loaded.
  setup.FI69 = Global.UseNX101Origin;
  setup.FI70 = GetFieldDefNo("FI70").DoIt;
  setup.PlugInVersion = PlugInVersion();
  // atoi gives 0 for an empty or non-numeric setting. The value is kept so that RememberChoice can
  // tell whether the choice has changed.
  defaultKind_ = std::atoi(ReadSystemINI("System", "eTradeDefaultXMode").c_str());
  setup.DefaultXMode = defaultKind_;
  setup.DoSeaCargo = SettingOn("DoSeaCargo", false);
  setup.DoSVTPolicy = SettingOn("DoSVTPolicy", true);
  setup.DoKOVAPolicy = SettingOn("DoKOVAPolicy", true);
  setup.DoHVMRPolicy = SettingOn("DoHVMRPolicy", true);
  const int hvmrMode = std::atoi(ReadSystemINI("System", "HVMRMode").c_str());
  // Decided once and kept, because the caption, the account box, the request and the jump after a
  // double click must agree on the form of the export message.
  nx401_ = ExportQuarantineAsNX401(setup);
  const bool nx401 = nx401_;
  // The kinds and the account box; the result list takes their place while
  // a check or send runs and until it is closed.
  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  auto* main = new QVBoxLayout(MainPanel);
  main->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(MainPanel);
  for (const DXKindState& state : DXSenderKindStates(setup)) {
    // All the radio buttons share MainPanel as parent, which is what makes Qt treat them as one
    // group with a single checked button.
    auto* button = new QRadioButton(Caption(KindCaption(state.Button, nx401, hvmrMode)), MainPanel);
    button->setObjectName(QString::fromStdString(state.Button));
    button->setVisible(state.Shown);
    button->setEnabled(state.Enabled);
    button->setChecked(state.Checked);
    main->addWidget(button);
    buttons_[state.Button] = button;
  }
  // The sum before a certificate of origin concerns export files only.
  pureSumCBox_ = new QCheckBox(Caption("傳輸產證前先加總"), MainPanel);
  pureSumCBox_->setObjectName("PureSumCBox");
  pureSumCBox_->setChecked(SettingOn("eTradeX101PureSum", true));
  // Both names must come from the kind table: operator[] would add a null pointer for a missing
  // one, and the call on it would crash.
  pureSumCBox_->setEnabled(buttons_["X101RBtn"]->isEnabled() || buttons_["NX101RBtn"]->isEnabled());
  pureSumCBox_->setVisible(setup.ExportFile &&
                           (buttons_["X101RBtn"]->isChecked() || buttons_["NX101RBtn"]->isEnabled()));
  main->addWidget(pureSumCBox_);
  // The single-window accounts that may send; the box is shown when there
  // is a choice.
  const AccountListing accounts = ListDXFTPIDAccounts("T", 0);
  accountEntries_ = accounts.Entries;
  rememberedAccount_ = accounts.Current;
  // Just the names are kept, for the box; NewRequest reads the full account lines again when it
  // needs them.
  for (const VanAccountLine& account : ReadVANAccounts(Global.VANID, "T"))
    vanAccounts_.push_back(account.Name);
  fileNameLabel_ = new QLabel(MainPanel);
  fileNameLabel_->setObjectName("FileNameLabel");
  fileNameLabel_->hide();
  main->addWidget(fileNameLabel_);
  userIDCBox_ = new QComboBox(MainPanel);
  userIDCBox_->setObjectName("UserIDCBox");
  main->addWidget(userIDCBox_);
  seaCargoUserCBox_ = new QComboBox(MainPanel);
  seaCargoUserCBox_->setObjectName("SeaCargoUserCBox");
  main->addWidget(seaCargoUserCBox_);
  policyLabel_ = new QLabel(Caption("(裝貨單)"), MainPanel);
  policyLabel_->setObjectName("PolicyLabel");
  bool partnerShown = false;
  // isHidden looks at the button's own flag. isVisible would be false for each of them here, since
  // the dialog is not on screen yet.
  for (const char* name : {"SeaCargoRBtn", "SVTPolicyRBtn", "KOVAPolicyRBtn", "HVMRPolicyRBtn"})
    partnerShown = partnerShown || !buttons_[name]->isHidden();
  policyLabel_->setVisible(partnerShown);
  main->addWidget(policyLabel_);
  FollowAccountBox();
  ShowPartnerAccountBox();
  // A change of kind fires toggled twice, for the button going off and for the one going on; the
  // boxes are adjusted for the latter alone.
  for (const auto& [name, button] : buttons_)
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      FollowAccountBox();
      SeaCargoRBtnClick();
    });
  // activated fires on a user's choice and not on setCurrentIndex, so filling the box in
  // FollowAccountBox writes no setting.
  connect(userIDCBox_, &QComboBox::activated, this, [this](int index) {
    // The VAN account's place is remembered; a single-window account is
    // the one this run of the program sends with.
    if (accountBoxTag_ == 1) {
      WriteSystemINIInt("System", "eTradeUsageIDPSW", index);
    } else if (accountBoxTag_ == 2 && index >= 0 && index < static_cast<int>(accountEntries_.size())) {
      rememberedAccount_ = AccountCodeOfEntry(accountEntries_[index]);
      ShowCaption();
    }
  });
  ErrorPanel = new QWidget(this);
  ErrorPanel->setObjectName("ErrorPanel");
  auto* results = new QVBoxLayout(ErrorPanel);
  results->setContentsMargins(0, 0, 0, 0);
  errorMemo_ = new QPlainTextEdit(ErrorPanel);
  errorMemo_->setObjectName("ErrorMemo");
  errorMemo_->setReadOnly(true);
  errorMemo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  errorMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Wide enough for a separator line and its indent.
  errorMemo_->setMinimumSize(errorMemo_->fontMetrics().horizontalAdvance(QString(66, QLatin1Char('-'))), 300);
  results->addWidget(errorMemo_, 1);
  auto* closeBtn = new QPushButton(Caption("關  閉"), ErrorPanel);
  closeBtn->setObjectName("CloseBtn");
  auto* resultButtons = new QHBoxLayout;
  resultButtons->addStretch(1);
  AddResultButtons(resultButtons);
  resultButtons->addWidget(closeBtn);
  results->addLayout(resultButtons);
  layout->addWidget(ErrorPanel, 1);
  ErrorPanel->hide();
  // Routines that report progress write into this label while a check or
  // send runs.
  RecordLabel = new QLabel(this);
  RecordLabel->setObjectName("RecordLabel");
  layout->addWidget(RecordLabel);
  auto* row = new QHBoxLayout;
  logicalCheckBtn_ = new QPushButton(Caption("邏輯檢查"), this);
  logicalCheckBtn_->setObjectName("LogicalCheckBtn");
  // Without data both the check and the send are disabled, but reading replies stays possible.
  logicalCheckBtn_->setEnabled(hasData_);
  senderBtn_ = new QPushButton(hasData_ ? Caption("傳 輸 (&O)") : Caption("沒有資料"), this);
  senderBtn_->setObjectName("SenderBtn");
  senderBtn_->setEnabled(hasData_);
  exitBtn_ = new QPushButton(Caption("離 開 (&X)"), this);
  exitBtn_->setObjectName("ExitBtn");
  readMsgBtn_ = new QPushButton(Caption("讀回覆訊息(&R)"), this);
  readMsgBtn_->setObjectName("ReadMsgBtn");
  for (QPushButton* button : {readMsgBtn_, logicalCheckBtn_, senderBtn_, exitBtn_}) row->addWidget(button);
  layout->addLayout(row);
  connect(readMsgBtn_, &QPushButton::clicked, this, [this] { ReadMsgBtnClick(); });
  connect(closeBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
  // Mouse events of a text edit arrive at its viewport, so a filter on the memo itself would miss
  // the double click.
  errorMemo_->viewport()->installEventFilter(this);
  // BuildMenus may have set the title through RemoteMenuClick before the accounts were loaded, so
  // it is set again now that they are known.
  ShowCaption();
  connect(logicalCheckBtn_, &QPushButton::clicked, this, [this] { LogicalCheckBtnClick(); });
  connect(senderBtn_, &QPushButton::clicked, this, [this] { SenderBtnClick(); });
  // Leaving closes the window with the answer No.
  connect(exitBtn_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// Gives the name of the chosen kind, or an empty string when the checked button is disabled or
// hidden. isHidden is used because ErrorMemoDblClick asks while MainPanel is hidden, when
// isVisible would be false for each button.
std::string TDXSenderFrm::CheckedButton() const {
  for (const auto& [name, button] : buttons_)
    if (button->isChecked() && button->isEnabled() && !button->isHidden()) return name;
  return {};
}

// Stores the kind and the sum option as defaults for the next opening, writing just what differs
// from the stored value. Without a usable kind neither is touched.
void TDXSenderFrm::RememberChoice() {
  const std::string button = CheckedButton();
  const DXKindInfo* info = FindDXSenderKind(button);
  if (!info) return;
  // defaultKind_ follows only after a successful write, so a failed one is tried again at the next
  // check or send.
  if (info->Number != defaultKind_ && WriteSystemINIInt("System", "eTradeDefaultXMode", info->Number))
    defaultKind_ = info->Number;
  if (pureSumCBox_->isChecked() != SettingOn("eTradeX101PureSum", true))
    WriteSystemINI("System", "eTradeX101PureSum", pureSumCBox_->isChecked() ? "Yes" : "No");
}

// Collects the state of the window at the moment of the click. It has to be called before the run,
// and what finds no valid choice keeps the default of DXSendRequest.
DXSendRequest TDXSenderFrm::NewRequest() const {
  DXSendRequest request;
  request.Button = CheckedButton();
  request.Context.WorkFolder = Global.WorkDataPath;
  request.Context.DataFilePath = Global.OpenDataPath;
  // With a choice the account of the box sends; it is remembered for this run
  // of the program only.
  const int chosen = userIDCBox_->currentIndex();
  // The single-window account is taken from the box when it offers a choice, else from the
  // remembered code, else from the first entry. With two entries and index 1 the second one sends;
  // with one entry the box is passed over and the remembered code goes first.
  if (accountBoxTag_ == 2 && accountEntries_.size() > 1 && chosen >= 0 &&
      chosen < static_cast<int>(accountEntries_.size()))
    request.AccountCode = AccountCodeOfEntry(accountEntries_[chosen]);
  else if (!rememberedAccount_.empty())
    request.AccountCode = rememberedAccount_;
  else if (!accountEntries_.empty())
    request.AccountCode = AccountCodeOfEntry(accountEntries_.front());
  // The accounts are read afresh for each request, so the index from the box is tested against the
  // present size and not that of the list shown.
  const std::vector<VanAccountLine> van =
      vanAccounts_.empty() ? std::vector<VanAccountLine>() : ReadVANAccounts(Global.VANID, "T");
  // A single VAN account needs no choice. With several, the index counts only while the box holds
  // the VAN list, as under tag 2 it would point into the other list.
  if (van.size() == 1)
    request.VanAccount = van.front();
  else if (accountBoxTag_ == 1 && chosen >= 0 && chosen < static_cast<int>(van.size()))
    request.VanAccount = van[static_cast<std::size_t>(chosen)];
  const int partner = seaCargoUserCBox_->currentIndex();
  // Index -1, nothing chosen, leaves the partner account unset.
  if (partner >= 0 && partner < static_cast<int>(partnerAccounts_.size()))
    request.PartnerAccount = partnerAccounts_[partner];
  request.Context.LogDatabase = Global.SendRecordBase;
  request.ForceSend = DXSenderOptionOn("ForceSendXML");
  request.PlugInValidate = DXSenderOptionOn("PlugInValidateXML");
  request.NX401Export = nx401_;
  request.PureSum = pureSumCBox_->isChecked();
  request.HVMRMode = std::atoi(ReadSystemINI("System", "HVMRMode").c_str());
  return request;
}

// Saves the choice, builds the request, runs the check and prints lines_. The panels change when
// the check calls Started, not at the click. progress must live until the end of the run, since it
// redirects the port and clears the label on leaving.
void TDXSenderFrm::LogicalCheckBtnClick() {
  RememberChoice();
  const ProgressIntoLabel progress(RecordLabel);
  DXSendRequest request = NewRequest();
  request.Started = [this] { ShowErrorPanel(true); };
  CheckDXMessage(request, lines_);
  ShowResults();
}

// Takes the same path as LogicalCheckBtnClick, but hands the request to SendDXMessage.
void TDXSenderFrm::SenderBtnClick() {
  RememberChoice();
  const ProgressIntoLabel progress(RecordLabel);
  DXSendRequest request = NewRequest();
  request.Started = [this] { ShowErrorPanel(true); };
  SendDXMessage(request, lines_);
  ShowResults();
}

// Swaps the choice and its four buttons for the result list or back, so no second run can be
// started from the window while the list is up.
void TDXSenderFrm::ShowErrorPanel(bool show) {
  ErrorPanel->setVisible(show);
  MainPanel->setVisible(!show);
  for (QPushButton* button : {readMsgBtn_, logicalCheckBtn_, senderBtn_, exitBtn_}) button->setVisible(!show);
  // The list is drawn before the run goes on.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TDXSenderFrm::CloseBtnClick() {
  // The lines go together with the text, because a double click uses the line number in the memo
  // to look into lines_.
  lines_.clear();
  errorMemo_->clear();
  ShowErrorPanel(false);
}

void TDXSenderFrm::BuildMenus(QVBoxLayout* layout) {
  auto* menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);
  QMenu* settings = menuBar->addMenu(Caption("設定"));
  settings->setObjectName("SettingMenu");
  for (const DXSenderOption& option : DXSenderOptions()) {
    QAction* item = settings->addAction(QtFromBig5(option.Caption));
    item->setObjectName(option.MenuItem);
    item->setCheckable(true);
    item->setChecked(DXSenderOptionOn(option.Key));
    const std::string key = option.Key;
    // Qt has already flipped the mark when triggered arrives; it is set again to what
    // ToggleDXSenderOption returns. setChecked does not fire triggered, so this does not loop.
    connect(item, &QAction::triggered, this, [item, key] { item->setChecked(ToggleDXSenderOption(key)); });
  }
  settings->addSeparator();
  AddSettingItems(settings);
  settings->addSeparator();
  // The send records go to the program's database or, for a user with
  // supervisor rights and a remote database set in the shared mode, to that.
  const std::string remote = Trim(ReadSystemINI("System", "RemoteTradeBase"));
  localMenu_ = settings->addAction(Caption("本地的 VYR"));
  localMenu_->setObjectName("LocalMenu");
  remoteMenu_ = settings->addAction(Caption("遠端的") + " " + QtDataCaption(remote));
  remoteMenu_->setObjectName("RemoteMenu");
  const bool remoteOffered = !remote.empty() && Global.DatabaseMode == 1;
  for (QAction* item : {localMenu_, remoteMenu_}) {
    // Both items are checkable but not grouped, so LocalMenuClick and RemoteMenuClick keep the two
    // marks opposite by hand.
    item->setCheckable(true);
    item->setVisible(remoteOffered);
    item->setEnabled(Global.Supervisor);
  }
  localMenu_->setChecked(true);
  connect(localMenu_, &QAction::triggered, this, [this] { LocalMenuClick(); });
  connect(remoteMenu_, &QAction::triggered, this, [this] { RemoteMenuClick(); });
  if (remoteOffered && Global.RemoteSendMode) {
    // With the mark off, the early return in RemoteMenuClick cannot apply, so the connection is
    // set up again for this window.
    remoteMenu_->setChecked(false);
    RemoteMenuClick();
  } else if (!remoteOffered) {
    // A remote mode left on from before is ended here, since the user would have no menu item to
    // leave it.
    Global.RemoteSendMode = false;
    Global.SendRecordBase.clear();
  }
  QMenu* kova = menuBar->addMenu(Caption("Mirtan保單"));
  kova->setObjectName("KOVAMenuItem");
  // The Mirtan runs are reached from the trade-facilitation sender; here the
  // menu stays hidden.
  kova->menuAction()->setVisible(false);
  const struct {
    const char* Name;
    const char* Text;
    int Mode;
    bool Send;
  } kovaItems[] = {
      {"CheckBrokerMenuItem", "檢查報關行資料", 1, false},
      {"SendBrokerMenuItem", "傳送報關行資料", 1, true},
      {"CheckCustomerMenuItem", "檢查客戶資料", 2, false},
      {"SendCustomerMenuItem", "傳送客戶資料", 2, true},
  };
  for (const auto& entry : kovaItems) {
    QAction* item = kova->addAction(Caption(entry.Text));
    item->setObjectName(entry.Name);
    // Mode and flag are copied for the lambda, because the table is local and gone when the item
    // is clicked.
    const int mode = entry.Mode;
    const bool send = entry.Send;
    connect(item, &QAction::triggered, this, [this, mode, send] { RunKOVA(mode, send); });
  }
}

// The data mode is a global that holds for this one run. Both click methods return after the run
// is over, so a later plain check or send finds 0 again.
void TDXSenderFrm::RunKOVA(int dataMode, bool send) {
  Global.KOVADataMode = dataMode;
  if (send)
    SenderBtnClick();
  else
    LogicalCheckBtnClick();
  Global.KOVADataMode = 0;
}

void TDXSenderFrm::LocalMenuClick() {
  // The click has already flipped the mark. If local records were in use, it took the mark off, so
  // the mark is put back and nothing else changes.
  if (!localMenu_->isChecked() && !Global.RemoteSendMode) {
    localMenu_->setChecked(true);
    return;
  }
  UseLocalSendRecords();
  localMenu_->setChecked(true);
  remoteMenu_->setChecked(false);
  ShowCaption();
}

void TDXSenderFrm::RemoteMenuClick() {
  // Returns early only when mode, database and mark all say remote. A click on the marked item has
  // unmarked it first, so that click connects again.
  if (Global.RemoteSendMode && Global.SendRecordBase == kRemoteSendRecords && remoteMenu_->isChecked())
    return;
  // When the connection fails, the marks go back to local.
  const bool connected = UseRemoteSendRecords();
  localMenu_->setChecked(!connected);
  remoteMenu_->setChecked(connected);
  ShowCaption();
}

// The title is put together in Big5 and converted once at the end. The fixed parts are localized
// one by one, so the account code passes unchanged.
void TDXSenderFrm::ShowCaption() {
  std::string caption = "關港貿單一窗口簽審訊息傳送視窗"_b5;
  if (Global.RemoteSendMode) caption += " (遠端)"_b5;
  caption = LocalizeWording(caption);
  // The account chosen in the box is the one this window sends with.
  const std::string account = accountBoxTag_ == 2 && !rememberedAccount_.empty()
                                  ? rememberedAccount_
                                  : Trim(ReadSystemINI("System", "XMLEDIAccount"));
  caption += LocalizeWording("(目前使用帳號："_b5) +
             (account.empty() ? LocalizeWording("尚未設定"_b5) : account) + ")";
  setWindowTitle(QtFromBig5(caption));
}

// Fills and shows the account box to suit the checked kind. ChooseDXAccountBox decides which list
// and whether it is seen; this method carries it out and notes the list in accountBoxTag_.
void TDXSenderFrm::FollowAccountBox() {
  DXAccountBoxInput input;
  for (const auto& [name, button] : buttons_)
    if (button->isChecked()) input.Button = name;
  const std::string ieType = Global.DataIEType.empty() ? Global.IEType : Global.DataIEType;
  input.ExportFile = ieType == "E";
  input.NX401Export = nx401_;
  input.ETradeSite = Trim(ReadSystemINI("System", "XMLEDIeTradeSite"));
  input.VANAccounts = static_cast<int>(vanAccounts_.size());
  input.DXAccounts = static_cast<int>(accountEntries_.size());
  const DXAccountBox box = ChooseDXAccountBox(input);
  // Tag 1 stands for VAN accounts, 2 for single-window accounts and 0 for no list. The handler of
  // the box, NewRequest and ShowCaption read the tag to know what an index means.
  const int tag = box.List == DXAccountList::VAN ? 1 : box.List == DXAccountList::SingleWindow ? 2 : 0;
  // The box is refilled only when the list changes, so the user's choice survives a switch between
  // kinds that share a list. Tag 0 keeps the old content and tag.
  if (tag != 0 && tag != accountBoxTag_) {
    userIDCBox_->clear();
    if (tag == 1) {
      for (const std::string& name : vanAccounts_) userIDCBox_->addItem(QtFromBig5(name));
      int remembered = std::atoi(ReadSystemINI("System", "eTradeUsageIDPSW").c_str());
      // A stored place beyond the present list falls back to the first: 3 with two names gives 0.
      if (remembered < 0 || remembered >= userIDCBox_->count()) remembered = 0;
      userIDCBox_->setCurrentIndex(remembered);
    } else {
      for (const std::string& entry : accountEntries_) {
        userIDCBox_->addItem(QtFromBig5(entry));
        // The entry just added is the last, hence count - 1. If none matches, the box stays on its
        // first entry, which Qt selects when an empty box gets an item.
        if (!rememberedAccount_.empty() && AccountCodeOfEntry(entry) == rememberedAccount_)
          userIDCBox_->setCurrentIndex(userIDCBox_->count() - 1);
      }
    }
    accountBoxTag_ = tag;
  }
  userIDCBox_->setVisible(box.Visible);
  // The sum belongs to the certificate of origin: the box goes with its kind.
  pureSumCBox_->setVisible(input.Button == "X101RBtn");
}

// Sets the partner account box and its label. It runs after each change of kind, not just for the
// button in its name, since leaving a partner kind changes them too.
void TDXSenderFrm::SeaCargoRBtnClick() {
  DXPartnerBoxInput input;
  const QRadioButton* seaCargo = buttons_.at("SeaCargoRBtn");
  input.SeaCargoShown = !seaCargo->isHidden();
  input.SeaCargoChecked = seaCargo->isChecked();
  input.LoadingOrderChecked = buttons_.at("SVTPolicyRBtn")->isChecked();
  input.PartnerAccounts = static_cast<int>(partnerAccounts_.size());
  const DXPartnerBox box = ChooseDXPartnerBox(input);
  seaCargoUserCBox_->setVisible(box.Visible);
  // The first account is taken only when nothing is chosen, so an earlier choice is kept when the
  // user comes back to the kind.
  if (box.SelectFirst && seaCargoUserCBox_->currentIndex() < 0) seaCargoUserCBox_->setCurrentIndex(0);
  policyLabel_->setText(QtFromBig5(LocalizeWording(box.Label)));
}

void TDXSenderFrm::ShowPartnerAccountBox() {
  partnerAccounts_.clear();
  seaCargoUserCBox_->clear();
  if (SettingOn("DoSeaCargo", false)) partnerAccounts_ = ReadVANAccounts("4", "T");
  for (const VanAccountLine& account : partnerAccounts_) seaCargoUserCBox_->addItem(QtFromBig5(account.Name));
  // Adding the first item selected it; the choice is taken back, so that SeaCargoRBtnClick decides
  // whether one is preset.
  seaCargoUserCBox_->setCurrentIndex(-1);
  SeaCargoRBtnClick();
}

// Turns a double-clicked result line into a jump target and closes the window. With a mode below 1
// the click has no effect.
void TDXSenderFrm::ErrorMemoDblClick(int line) {
  if (mode_ < 1) return;
  const std::string button = CheckedButton();
  // Kinds outside this chain leave GotoMessage as it was, and so does the X401 button when it
  // stands for NX401.
  if (button == "X101RBtn")
    GotoMessage = "X101";
  else if (button == "SeaCargoRBtn")
    GotoMessage = "XSEA";
  else if (button == "SVTPolicyRBtn")
    GotoMessage = "XSVT";
  else if (button == "KOVAPolicyRBtn")
    GotoMessage = "KOVA";
  else if (button == "HVMRPolicyRBtn")
    GotoMessage = "HVMR";
  else if (button == "X401RBtn" && !nx401_)
    GotoMessage = "X401";
  DXCheckJump jump;
  const int result = ParseDXCheckLineAtCaret(lines_, line, jump);
  // With 0 the line gives no target and the window stays open. Any other result is kept in
  // jumpResult_ for Outcome, as the dialog itself ends with a plain Accepted; the data file is
  // taken over for result 1 alone.
  if (result == 0) return;
  // Negative numbers become 0: an entry of -1 is handed on as 0.
  EntryTarget = std::max(jump.EntryNo, 0);
  ItemTarget = std::max(jump.ItemNo, 0);
  GotoTarget = jump.FieldRef;
  JumpBodyType = jump.BodyType;
  if (result == 1) ReturnedFile = jump.DataFile;
  jumpResult_ = result;
  done(QDialog::Accepted);
}

bool TDXSenderFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == errorMemo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* click = static_cast<QMouseEvent*>(event);
    // The click position is relative to the viewport, as cursorForPosition expects. The block
    // number serves as index into lines_, because ShowResults writes one block for each line.
    ErrorMemoDblClick(errorMemo_->cursorForPosition(click->position().toPoint()).blockNumber());
    // Reporting the event as handled keeps the editor from also selecting the word under the
    // mouse.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Any end other than Accepted gives an untouched default outcome, so an opener sees no jump after
// a plain exit.
DXSenderOutcome TDXSenderFrm::Outcome(int result) const {
  DXSenderOutcome outcome;
  if (result != QDialog::Accepted) return outcome;
  outcome.ModalResult = jumpResult_;
  outcome.FileToOpen = ReturnedFile;
  outcome.JumpEntryNo = EntryTarget;
  outcome.JumpItemNo = ItemTarget;
  outcome.JumpFieldRef = GotoTarget;
  outcome.JumpMode = GotoMessage;
  outcome.JumpBodyType = JumpBodyType;
  return outcome;
}

namespace {

// The borderless note that stands on top while Java starts for a plug-in
// tool.
QPointer<QDialog>& JavaWaitWindow() {
  // The QPointer turns null by itself when the note is deleted, so a later Close finds either a
  // living window or nothing.
  static QPointer<QDialog> window;
  return window;
}

void ShowJavaWait() {
  auto* wait = new QDialog(QApplication::activeWindow(), Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  wait->setObjectName("WaitJAVAFrm");
  wait->setWindowTitle(Caption("啟動 Java 中"));
  // Closing also deletes the note; no one else has to free it.
  wait->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(wait);
  for (const char* text : {"...啟動 Java 中...", "(如果是開機後的第一次啟動，時間會稍久一點)", "請稍待"}) {
    auto* label = new QLabel(Caption(text), wait);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  // The size must be settled before the next step, which centers the note by its own rectangle.
  wait->adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    wait->move(screen->availableGeometry().center() - wait->rect().center());
  wait->show();
  // The note is shown without waiting for it, so it has to be painted now, before the caller goes
  // on to start Java.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  JavaWaitWindow() = wait;
}

}  // namespace

void InstallDXSenderWindow() {
  InstallHook(&JavaWaitHooks::Show, [] { ShowJavaWait(); });
  InstallHook(&JavaWaitHooks::Close, [] {
    if (JavaWaitWindow()) JavaWaitWindow()->close();
  });
  InstallHook(&DXSenderEntryHooks::OpenSender, [](int openedFrom, bool hasData) {
    TDXSenderFrm form(QApplication::activeWindow(), openedFrom, hasData);
    // The outcome is read while the form on the stack still exists; it is returned by value and
    // does not depend on the window.
    return form.Outcome(form.exec());
  });
}

void TDXSenderFrm::ShowResults() {
  QString text;
  // Each entry ends in one line break, which keeps the block numbers of the memo equal to the
  // indexes of lines_. An entry with a break inside would shift the lines after it.
  for (const std::string& line : lines_) text += QtFromBig5(line) + "\n";
  errorMemo_->setPlainText(text);
  errorMemo_->moveCursor(QTextCursor::Start);
}

}  // namespace vyr
