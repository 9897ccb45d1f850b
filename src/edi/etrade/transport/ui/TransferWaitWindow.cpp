/*
 * Runs a transfer on a worker thread while an application-modal window shows its progress, then
 * gives the transfer code. Run hands the worker only the shared TransferStop: step texts come out
 * of it to a timer on the interface thread, and the user's wish to stop goes in. Stopping is a
 * request, not a kill; the work has to notice it and return, because Run joins the thread before
 * it goes on. Only after that may the window close or wait with a failure text.
 */
#include "edi/etrade/transport/ui/TransferWaitWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/update/ui/UpgradeFromMorvekFrm.h"

namespace vyr {

using namespace literals;

namespace {

QLabel* CentredLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumWidth(500);
  return label;
}

// The window of a request, by the form it names.
std::unique_ptr<TTransferWaitFrm> MakeTransferWaitFrm(const TransferWaitRequest& request, QWidget* parent) {
  if (request.Form == "TSendXMLToUVCFrm") return std::make_unique<TSendXMLToUVCFrm>(request, parent);
  if (request.Form == "TToTVFrm") return std::make_unique<TToTVFrm>(request, parent);
  if (request.Form == "TSendSeaCargoFrm") return std::make_unique<TSendSeaCargoFrm>(request, parent);
  if (request.Form == "TSend2FTPFrm") return std::make_unique<TSend2FTPFrm>(request, parent);
  // An empty or unknown name gets the plain window. With an unknown name the constructor also
  // hides the stop button, though closing the window still asks for a stop.
  return std::make_unique<TTransferWaitFrm>(request, parent);
}

}  // namespace

TTransferWaitFrm::TTransferWaitFrm(const TransferWaitRequest& request, QWidget* parent) : QDialog(parent) {
  setObjectName(QString::fromStdString(request.Form.empty() ? "TTransferWaitFrm" : request.Form));
  setWindowTitle(QtFromBig5(LocalizeWording(request.Caption.empty() ? "Message..." : request.Caption)));
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  // The TradeVan window names its task line after the client's task.
  TitleLabel = CentredLabel(this, request.Form == "TToTVFrm" ? "EDINameLabel" : "XMLNameLabel");
  DoingLabel = CentredLabel(this, "DoingLabel");
  DoingLabel2 = CentredLabel(this, "DoingLabel2");
  DoingLabel2->hide();
  TimerLabel = CentredLabel(this, "TimerLabel");
  StopBBtn = new QPushButton(QtFromBig5(" 中  止"_b5), this);
  StopBBtn->setObjectName("StopBBtn");
  // Only the TradeVan client can be stopped from its window.
  StopBBtn->setVisible(request.Form.empty() || request.Form == "TToTVFrm");
  ExitBBtn = new QPushButton(QtFromBig5(" 離  開"_b5), this);
  ExitBBtn->setObjectName("ExitBBtn");
  ExitBBtn->hide();
  for (QWidget* widget : std::initializer_list<QWidget*>{TitleLabel, DoingLabel, DoingLabel2, TimerLabel})
    layout->addWidget(widget);
  layout->addWidget(StopBBtn, 0, Qt::AlignCenter);
  layout->addWidget(ExitBBtn, 0, Qt::AlignCenter);
  TitleLabel->setText(QtFromBig5(LocalizeWording(request.Title)));
  DoingLabel->setText(QtFromBig5(LocalizeWording(request.Text)));
  connect(StopBBtn, &QPushButton::clicked, this, &TTransferWaitFrm::StopBBtnClick);
  connect(ExitBBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TTransferWaitFrm::StopBBtnClick() {
  // A repeated click or close changes nothing: the first request stands until the work returns.
  if (stop_.Requested()) return;
  StopBBtn->setEnabled(false);
  DoingLabel->setText(QtFromBig5(LocalizeWording("由使用者中止 !"_b5)));
  stop_.Request();
}

// Closing the window while the transfer runs asks it to stop; the window
// goes once the transfer has ended.
void TTransferWaitFrm::closeEvent(QCloseEvent* event) {
  if (running_) {
    StopBBtnClick();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// QDialog calls this for Escape. Hiding the dialog then would leave the user without a window
// while the worker still runs, so it becomes a stop request as in closeEvent.
void TTransferWaitFrm::reject() {
  if (running_) return StopBBtnClick();
  QDialog::reject();
}

int TTransferWaitFrm::Run(const std::function<int(TransferStop& stop)>& work) {
  show();
  QApplication::processEvents();
  running_ = true;
  // The timer reads only this flag while the worker runs. The code itself is a plain int and is
  // read after the join, when the worker can no longer write it.
  std::atomic<bool> done{false};
  int code = kTransferFailed;
  std::thread worker([&] {
    // An exception that left the thread function would end the whole program, so it becomes a
    // failed transfer.
    try {
      code = work(stop_);
    } catch (...) {
      code = kTransferFailed;
    }
    done = true;
  });
  QElapsedTimer elapsed;
  elapsed.start();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done) return loop.quit();
    std::string doing, title;
    // After a stop the window keeps saying so.
    if (stop_.TakeDoing(doing, title) && !stop_.Requested()) {
      DoingLabel->setText(QtFromBig5(LocalizeWording(doing)));
      if (!title.empty()) TitleLabel->setText(QtFromBig5(LocalizeWording(title)));
    }
    // The milliseconds are added to midnight: 65000 shows as (00:01:05), and a wait of 24 hours
    // would start again at zero.
    TimerLabel->setText("(" + QTime(0, 0).addMSecs(static_cast<int>(elapsed.elapsed())).toString("hh:mm:ss") +
                        ")");
  });
  poll.start(100);
  // A work that ended already needs no loop. If it ends just after this test, the running timer
  // sees the flag at its next tick, within about 100 ms, and quits the loop.
  if (!done) loop.exec();
  // The worker holds references to locals of this call, so it must be gone before they are. The
  // join also comes before running_ is cleared, which lets the window close again.
  worker.join();
  running_ = false;
  // A stop ends what the transfer was doing; what it finished counts.
  if (stop_.Requested() && code != kDelivered) code = kStoppedByUser;
  std::string text, second, warning;
  // Only a failure that the user did not cause and that left a text holds the window open. In the
  // other cases it goes at once.
  if (code != kDelivered && !stop_.Requested() && stop_.TakeFinish(text, second, warning)) {
    // The failure stays in the window until the user leaves it.
    DoingLabel->setText(QtFromBig5(LocalizeWording(text)));
    DoingLabel2->setText(QtFromBig5(second));
    DoingLabel2->setVisible(!second.empty());
    StopBBtn->hide();
    ExitBBtn->show();
    if (!warning.empty()) ShowMessageBox(warning, mtWarning, mbOK);
    // A second modal wait, ended by ExitBBtn or by closing the window. Its result is not used,
    // since the transfer's code is already settled.
    exec();
  }
  hide();
  return code;
}

void InstallTransferWaitWindow() {
  InstallHook(&TransferWaitHooks::RunWhileWaiting,
              [](const TransferWaitRequest& request, const std::function<int(TransferStop&)>& work) {
                // The window lives until Run has returned, and so outlasts the worker that uses
                // its stop object.
                const auto window = MakeTransferWaitFrm(request, QApplication::activeWindow());
                return window->Run(work);
              });
  // The transport programs come through the update window's transport kind.
  InstallHook(&VanLinkHooks::DownloadTransportTools, [](const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(folder), error);
    TUpgradeFromMorvekFrm form(QApplication::activeWindow());
    form.UpdateType = 3;
    form.TargetPath = folder;
    form.exec();
  });
}

}  // namespace vyr
