#include "edi/etrade/ui/XReaderFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/browser/RemoteReplyBase.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/SingleWindowReplyList.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TXReaderFrm::TXReaderFrm(QWidget* owner) : TXReaderFrm(owner, false) {}

TXReaderFrm::TXReaderFrm(QWidget* owner, bool singleWindow) : QDialog(owner), singleWindow_(singleWindow) {
  setObjectName(singleWindow ? "DXReaderFrm" : "XReaderFrm");
  setWindowTitle(Caption(singleWindow ? "關港貿單一窗口簽審回覆訊息" : "讀取貿易便捷化回覆訊息"));
  const ETradeSettings settings = LoadETradeSettings();
  // The VAN's accounts are read before the partners'.
  const std::size_t vanAccounts = ReadVANAccounts(settings.VANID, "R").size();
  const std::size_t partnerAccounts = ReadVANAccounts("4", "R").size();
  counts_ = CountReceiveAccounts(settings, vanAccounts, partnerAccounts);
  readWanted_ = ReplyReadButtonsOn(settings, counts_);
  autoFetch_ = counts_.Van > 0 && ((settings.VANID == "1" && settings.TVReceiveMode) ||
                                   (settings.VANID == "2" && settings.UVCReceiveMode));
  ResetReplySNoCounter();

  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  if (singleWindow)
    BuildSingleWindowReadButton(buttons);
  else
    BuildReadButtons(buttons);
  auto* exitBtn = new QPushButton(Caption("離 開 (&X)"), this);
  exitBtn->setObjectName("ExitBtn");
  buttons->addWidget(exitBtn);
  layout->addLayout(buttons);
  BuildSendLogList(layout);
  connect(exitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// Why the read buttons are greyed: no account of the VAN or the single
// window receives replies on this workstation.
QString NoAccountHint() {
  return Caption("沒有設定接收回訊的帳號，所以不能讀取回訊：請先在 VAN 或單一窗口的帳號設定中加入收訊帳號。");
}

}  // namespace

void TXReaderFrm::BuildReadButtons(QHBoxLayout* buttons) {
  struct ReadButton {
    const char* Name;
    const char* Text;
  };
  constexpr ReadButton kReadButtons[] = {
      {"ReadASKBtn", "讀取回訊(&R)"},
      {"ReaderASBtn", "讀一般簽證回訊"},
      {"ReaderBSBtn", "讀園區簽證回訊"},
  };
  for (const ReadButton& read : kReadButtons) {
    auto* button = new QPushButton(readWanted_ ? Caption(read.Text) : Caption("沒有帳號"), this);
    button->setObjectName(read.Name);
    button->setEnabled(readWanted_);
    if (!readWanted_) button->setToolTip(NoAccountHint());
    connect(button, &QPushButton::clicked, this, [this] { FetchAndRead(true); });
    buttons->addWidget(button);
  }
}

void TXReaderFrm::BuildSingleWindowReadButton(QHBoxLayout* buttons) {
  const ETradeSettings trade = LoadETradeSettings();
  readWanted_ = SingleWindowReadWanted(
      ReadSystemINI("System", "XMLEDIAccount"), ReadSystemINI("System", "XMLEDIeTradeSite"), Global.IEType,
      {trade.DoSeaCargo, trade.DoSVTPolicy, trade.DoKOVAPolicy, trade.DoHVMRPolicy});
  auto* button = new QPushButton(readWanted_ ? Caption("讀取回訊(&R)") : Caption("沒有帳號"), this);
  button->setObjectName("ReadASKBtn");
  button->setEnabled(readWanted_);
  if (!readWanted_) button->setToolTip(NoAccountHint());
  connect(button, &QPushButton::clicked, this, [this] { FetchAndRead(true); });
  buttons->addWidget(button);
  accounts_ = FillReplyAccountBox(0);
  accountBox_ = new QComboBox(this);
  accountBox_->setObjectName("BrokerBoxCBox");
  for (const std::string& item : accounts_.Items) accountBox_->addItem(QtFromBig5(item));
  accountBox_->setCurrentIndex(accounts_.Index);
  accountBox_->setVisible(accounts_.Visible);
  buttons->addWidget(accountBox_);
}

SendLogLayoutFiles TXReaderFrm::LayoutFiles() const {
  return singleWindow_ ? kSingleWindowReplyLayouts : kTradeReplyLayouts;
}

void TXReaderFrm::FetchAndRead(bool bySender) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The replies go where the window lists them: while it shows the remote
  // database, the readers write there, as the list's queries do.
  const std::string database = ReplyBaseName();
  if (singleWindow_) {
    // The busy panel names the account being connected while the plug-in
    // receives for it.
    const std::vector<std::string> codes = AccountsToReceive(accounts_, accountBox_->currentIndex());
    if (!codes.empty()) ShowDeleteProgress(true);
    LastFetch = ReceiveAndReadSingleWindowReplies(
        codes, bySender, database, [this](const std::string& text) { ShowDeleteStep(text, {}); });
    if (!codes.empty()) ShowDeleteProgress(false);
  } else
    LastFetch = FetchAndReadReplies(bySender, database);
  QApplication::restoreOverrideCursor();
  // What was read is listed, the newest reply first.
  if (singleWindow_ || LastFetch.Read > 0) RefreshSendLog(true);
}

void TXReaderFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!firstShown_) return;
  firstShown_ = false;
  // The trade-facilitation window fetches the VAN's replies at once when the
  // settings ask for it; the single-window window reads whatever waits on
  // its first showing. The closing message is left out.
  if (autoFetch_ || singleWindow_) QTimer::singleShot(0, this, [this] { FetchAndRead(false); });
}

}  // namespace vyr
