#include "edi/etrade/ui/XReaderFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/singlewindow/replies/ReplyLog.h"

namespace vyr {

TXReaderFrm::TXReaderFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("XReaderFrm");
  setWindowTitle(Caption("讀取貿易便捷化回覆訊息"));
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
    connect(button, &QPushButton::clicked, this, [this] { FetchAndRead(true); });
    buttons->addWidget(button);
  }
  auto* exitBtn = new QPushButton(Caption("離 開 (&X)"), this);
  exitBtn->setObjectName("ExitBtn");
  buttons->addWidget(exitBtn);
  layout->addLayout(buttons);
  BuildSendLogList(layout);
  connect(exitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TXReaderFrm::FetchAndRead(bool bySender) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LastFetch = FetchAndReadReplies(bySender);
  QApplication::restoreOverrideCursor();
}

void TXReaderFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!firstShown_) return;
  firstShown_ = false;
  // The VAN's replies are fetched at once when the settings ask for it; the
  // closing message is left out.
  if (autoFetch_) QTimer::singleShot(0, this, [this] { FetchAndRead(false); });
}

}  // namespace vyr
