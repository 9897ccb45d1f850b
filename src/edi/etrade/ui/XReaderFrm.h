// The trade-facilitation reply window: its three read buttons fetch the
// replies of the VANs and partners and read them into the reply tables.
// The readers of the trade-facilitation reply kinds are not in the program
// yet, so the buttons stay off (with "沒有帳號" when there is nothing to
// receive through). On OK the window names a data file to open.
#pragma once

#include <QDialog>

#include <string>

#include "edi/singlewindow/replies/ReplyFetch.h"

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

 private:
  ReceiveAccountCounts counts_;
  bool readWanted_ = false;
};

}  // namespace vyr
