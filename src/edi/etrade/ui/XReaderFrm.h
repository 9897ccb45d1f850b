// The trade-facilitation reply window: its three read buttons fetch the
// replies of the VANs and partners and read them into the reply tables;
// they are off, captioned "沒有帳號", when there is nothing to receive
// through. On first showing it fetches by itself when the VAN's receive
// mode asks for it. On OK the window names a data file to open.
#pragma once

#include <QDialog>

#include <string>

#include "edi/singlewindow/replies/ReplyFetch.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"

class QPushButton;

namespace vyr {

class TXReaderFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TXReaderFrm(QWidget* owner);

  // The state the read buttons would have by the accounts and exchanges.
  bool ReadButtonsWanted() const { return readWanted_; }
  const ReceiveAccountCounts& AccountCounts() const { return counts_; }
  // The data file to open after OK; empty when none.
  std::string ReturnedFile;
  // What the last fetch read.
  ReplyFetchResult LastFetch;
  // Fetches and reads every waiting reply (a read button: bySender).
  void FetchAndRead(bool bySender);
  bool AutoFetch() const { return autoFetch_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool autoFetch_ = false;
  bool firstShown_ = true;
  ReceiveAccountCounts counts_;
  bool readWanted_ = false;
};

}  // namespace vyr
