// The wait windows of the network transfers: UVC over HTTPS
// (TSendXMLToUVCFrm), the TradeVan client (TToTVFrm), the partner FTP host
// (TSendSeaCargoFrm) and a customer's FTP host (TSend2FTPFrm). The transfer
// runs on a thread of its own while the window shows the file or task, the
// step and the time gone, and keeps painting; its stop button ends the
// transfer.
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
  // finish.
  int Run(const std::function<int(TransferStop& stop)>& work);
  // What the stop button does.
  void StopBBtnClick();

  QLabel* TitleLabel;  // the file or task
  QLabel* DoingLabel;
  QLabel* TimerLabel;
  QPushButton* StopBBtn;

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

void InstallTransferWaitWindow();

}  // namespace vyr
