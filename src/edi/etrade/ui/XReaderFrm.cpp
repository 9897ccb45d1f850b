#include "edi/etrade/ui/XReaderFrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/WordingCaption.h"
#include "edi/etrade/TransportHooks.h"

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
    // Nothing can be read before the readers of the reply kinds exist.
    button->setEnabled(false);
    if (readWanted_) button->setToolTip(Caption("貿易便捷化回覆訊息的讀取尚未建置。"));
    buttons->addWidget(button);
  }
  auto* exitBtn = new QPushButton(Caption("離 開 (&X)"), this);
  exitBtn->setObjectName("ExitBtn");
  buttons->addWidget(exitBtn);
  layout->addLayout(buttons);
  connect(exitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace vyr
