#include "edi/singlewindow/sender/ui/DXSenderFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "common/Global.h"
#include "common/MasterFormCodes.h"
#include "common/SettingsFiles.h"
#include "common/ui/WordingCaption.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"
#include "platform/text/render/QtText.h"

namespace vyr {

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
  if (button == "X401RBtn" && nx401) return "防檢局出口檢疫申辦報驗作業 (NX401)";
  if (button == "HVMRPolicyRBtn") {
    static const char* const kHVMR[] = {"電子要保書", "Quenby要保書", "Halvar要保書"};
    return kHVMR[hvmrMode >= 0 && hvmrMode < 3 ? hvmrMode : 0];
  }
  return kCaptions.at(button);
}

bool SettingOn(const char* key, bool yesKind) {
  const QString value = QString::fromStdString(ReadSystemINI("System", key)).trimmed().toUpper();
  return yesKind ? value == "YES" : value != "NO";
}

}  // namespace

TDXSenderFrm::TDXSenderFrm(QWidget* owner, int mode, bool hasData)
    : QDialog(owner), mode_(mode), hasData_(hasData) {
  setObjectName("DXSenderFrm");
  setWindowTitle(Caption("關港貿單一窗口簽審訊息傳送視窗"));
  auto* layout = new QVBoxLayout(this);
  DXSenderSetup setup;
  const std::string ieType = Global.DataIEType.empty() ? Global.IEType : Global.DataIEType;
  setup.ExportFile = ieType == "E";
  setup.DataPresent = hasData_;
  // FI69 was read when the master form was loaded.
  setup.FI69 = Global.UseNX101Origin;
  setup.FI70 = GetFieldDefNo("FI70").DoIt;
  setup.PlugInVersion = PlugInVersion();
  defaultKind_ = std::atoi(ReadSystemINI("System", "eTradeDefaultXMode").c_str());
  setup.DefaultXMode = defaultKind_;
  setup.DoSeaCargo = SettingOn("DoSeaCargo", false);
  setup.DoSVTPolicy = SettingOn("DoSVTPolicy", true);
  setup.DoKOVAPolicy = SettingOn("DoKOVAPolicy", true);
  setup.DoHVMRPolicy = SettingOn("DoHVMRPolicy", true);
  const int hvmrMode = std::atoi(ReadSystemINI("System", "HVMRMode").c_str());
  nx401_ = ExportQuarantineAsNX401(setup);
  const bool nx401 = nx401_;
  for (const DXKindState& state : DXSenderKindStates(setup)) {
    auto* button = new QRadioButton(Caption(KindCaption(state.Button, nx401, hvmrMode)), this);
    button->setObjectName(QString::fromStdString(state.Button));
    button->setVisible(state.Shown);
    button->setEnabled(state.Enabled);
    button->setChecked(state.Checked);
    layout->addWidget(button);
    buttons_[state.Button] = button;
  }
  // The sum before a certificate of origin concerns export files only.
  pureSumCBox_ = new QCheckBox(Caption("傳輸產證前先加總"), this);
  pureSumCBox_->setObjectName("PureSumCBox");
  pureSumCBox_->setChecked(SettingOn("eTradeX101PureSum", true));
  pureSumCBox_->setEnabled(buttons_["X101RBtn"]->isEnabled() || buttons_["NX101RBtn"]->isEnabled());
  pureSumCBox_->setVisible(setup.ExportFile &&
                           (buttons_["X101RBtn"]->isChecked() || buttons_["NX101RBtn"]->isEnabled()));
  layout->addWidget(pureSumCBox_);
  // The single-window accounts that may send; the box is shown when there
  // is a choice.
  const AccountListing accounts = ListDXFTPIDAccounts("T", 0);
  accountEntries_ = accounts.Entries;
  rememberedAccount_ = accounts.Current;
  userIDCBox_ = new QComboBox(this);
  userIDCBox_->setObjectName("UserIDCBox");
  for (const std::string& entry : accountEntries_) {
    userIDCBox_->addItem(QtFromBig5(entry));
    if (!rememberedAccount_.empty() && AccountCodeOfEntry(entry) == rememberedAccount_)
      userIDCBox_->setCurrentIndex(userIDCBox_->count() - 1);
  }
  userIDCBox_->setVisible(accountEntries_.size() > 1);
  layout->addWidget(userIDCBox_);
  errorMemo_ = new QPlainTextEdit(this);
  errorMemo_->setObjectName("ErrorMemo");
  errorMemo_->setReadOnly(true);
  errorMemo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  errorMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(errorMemo_);
  auto* row = new QHBoxLayout;
  logicalCheckBtn_ = new QPushButton(Caption("邏輯檢查"), this);
  logicalCheckBtn_->setObjectName("LogicalCheckBtn");
  logicalCheckBtn_->setEnabled(hasData_);
  senderBtn_ = new QPushButton(hasData_ ? Caption("傳 輸 (&O)") : Caption("沒有資料"), this);
  senderBtn_->setObjectName("SenderBtn");
  senderBtn_->setEnabled(hasData_);
  auto* exitBtn = new QPushButton(Caption("離 開 (&X)"), this);
  exitBtn->setObjectName("ExitBtn");
  for (QPushButton* button : {logicalCheckBtn_, senderBtn_, exitBtn}) row->addWidget(button);
  layout->addLayout(row);
  connect(logicalCheckBtn_, &QPushButton::clicked, this, [this] { LogicalCheckBtnClick(); });
  connect(senderBtn_, &QPushButton::clicked, this, [this] { SenderBtnClick(); });
  // Leaving closes the window with the answer No.
  connect(exitBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

std::string TDXSenderFrm::CheckedButton() const {
  for (const auto& [name, button] : buttons_)
    if (button->isChecked() && button->isEnabled() && !button->isHidden()) return name;
  return {};
}

void TDXSenderFrm::RememberChoice() {
  const std::string button = CheckedButton();
  const DXKindInfo* info = FindDXSenderKind(button);
  if (!info) return;
  if (info->Number != defaultKind_ && WriteSystemINIInt("System", "eTradeDefaultXMode", info->Number))
    defaultKind_ = info->Number;
  if (pureSumCBox_->isChecked() != SettingOn("eTradeX101PureSum", true))
    WriteSystemINI("System", "eTradeX101PureSum", pureSumCBox_->isChecked() ? "YES" : "NO");
}

DXSendRequest TDXSenderFrm::NewRequest() const {
  DXSendRequest request;
  request.Button = CheckedButton();
  request.Context.WorkFolder = Global.WorkDataPath;
  request.Context.DataFilePath = Global.OpenDataPath;
  // With a choice the account of the box sends; it is remembered for this run
  // of the program only.
  const int chosen = userIDCBox_->currentIndex();
  if (accountEntries_.size() > 1 && chosen >= 0 && chosen < static_cast<int>(accountEntries_.size()))
    request.AccountCode = AccountCodeOfEntry(accountEntries_[chosen]);
  else if (!rememberedAccount_.empty())
    request.AccountCode = rememberedAccount_;
  else if (!accountEntries_.empty())
    request.AccountCode = AccountCodeOfEntry(accountEntries_.front());
  request.ForceSend = SettingOn("ForceSendXML", true);
  request.PlugInValidate = SettingOn("PlugInValidateXML", true);
  request.NX401Export = nx401_;
  return request;
}

void TDXSenderFrm::LogicalCheckBtnClick() {
  RememberChoice();
  CheckDXMessage(NewRequest(), lines_);
  ShowResults();
}

void TDXSenderFrm::SenderBtnClick() {
  RememberChoice();
  SendDXMessage(NewRequest(), lines_);
  ShowResults();
}

void TDXSenderFrm::ShowResults() {
  QString text;
  for (const std::string& line : lines_) text += QtFromBig5(line) + "\n";
  errorMemo_->setPlainText(text);
  errorMemo_->moveCursor(QTextCursor::Start);
}

}  // namespace vyr
