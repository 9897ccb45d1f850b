// The wait windows of the network transfers: UVC over HTTPS
// (TSendXMLToUVCFrm), the TradeVan client (TToTVFrm), the partner FTP host
// (TSendSeaCargoFrm) and a customer's FTP host (TSend2FTPFrm). The transfer
// runs on a thread of its own while the window shows the file or task, the
// step and the time gone, and keeps painting; the TradeVan window's stop
// button ends the transfer. A transfer that fails with its text leaves the
// window open with that text and the leave button.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "edi/etrade/transport/TransferWait.h"

class QLabel;
class QPushButton;

namespace vyr {

class TTransferWaitFrm : public QDialog {
  Q_OBJECT

 public:
  TTransferWaitFrm(const TransferWaitRequest& request, QWidget* parent = nullptr);

  // Runs the work on its own thread while the window shows; the work's
  // code, 10 when it threw, 8 when the user stopped a work that did not
  // finish. A failure the work finished with its text waits for ExitBBtn.
  int Run(const std::function<int(TransferStop& stop)>& work);
  // What the stop button does.
  void StopBBtnClick();

  QLabel* TitleLabel;  // the file or task
  QLabel* DoingLabel;
  QLabel* DoingLabel2;  // the second status line of a failure, when it has one
  QLabel* TimerLabel;
  QPushButton* StopBBtn;
  QPushButton* ExitBBtn;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  TransferStop stop_;
  bool running_ = false;
};

// The four windows by their names; each is the same window under its own
// name and captions.
class TSendXMLToUVCFrm : public TTransferWaitFrm {
 public:
  using TTransferWaitFrm::TTransferWaitFrm;
};
class TToTVFrm : public TTransferWaitFrm {
 public:
  using TTransferWaitFrm::TTransferWaitFrm;
};
class TSendSeaCargoFrm : public TTransferWaitFrm {
 public:
  using TTransferWaitFrm::TTransferWaitFrm;
};
class TSend2FTPFrm : public TTransferWaitFrm {
 public:
  using TTransferWaitFrm::TTransferWaitFrm;
};

// Installs the wait window and the download of the transport programs.
void InstallTransferWaitWindow();

}  // namespace vyr
