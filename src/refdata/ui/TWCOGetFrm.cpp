/*
 * Looks up one firm in the registry on a worker thread while the window thread runs a local event
 * loop behind a progress dialog, so the call still returns its result directly to the caller. The
 * worker and the dialog share a stop object and an atomic flag, and the answer is copied into the
 * public fields only after the worker is joined and has succeeded.
 */
#include "refdata/ui/TWCOGetFrm.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>

#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/TextCodec.h"
#include "refdata/FirmRegistry.h"

namespace vyr {

using namespace literals;

TGetTWCOFrm::TGetTWCOFrm(QWidget* owner) : QObject(owner), owner_(owner) { setObjectName("GetTWCOFrm"); }

int TGetTWCOFrm::QueryFirmByWebHelper() {
  const FirmRegistrySettings settings = ReadFirmRegistrySettings();
  CurlPortalFetcher curl(settings.CaFile);
  PortalFetcher& fetcher = fetcher_ ? *fetcher_ : curl;
  PortalStop stop;
  FirmLookupResult answer;
  std::string message;
  int result = 2;
  std::atomic<bool> done{false};
  // The lambda uses the locals above by reference, so the thread must be joined before this method
  // returns. The flag is set last, once the result is written.
  std::thread work([&] {
    result = QueryFirmRegistry(fetcher, stop, settings, BusinessID, answer, message);
    done = true;
  });
  {
    // The range 0 to 0 gives a busy bar without an end. The inner block destroys the dialog before
    // a message box can appear.
    QProgressDialog wait(Caption("正在查詢經貿資訊網，請稍候..."), Caption("停 止"), 0, 0, owner_);
    wait.setObjectName("GetTWCOWait");
    wait.setWindowTitle(Caption("國內廠商資料查詢(從國貿局經貿資訊網)"));
    wait.setWindowModality(Qt::WindowModal);
    wait.setMinimumDuration(0);
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
      if (done || stop.TimedOut()) loop.quit();
    });
    connect(&wait, &QProgressDialog::canceled, &loop, [&] {
      stop.Cancel();
      loop.quit();
    });
    poll.start(50);
    if (!done) loop.exec();
    // A stop or the time limit ends the transfer; its answer is not read.
    if (!done) stop.Cancel();
  }
  work.join();
  // An answer that arrived just as the user stopped or the time ran out counts as stopped, so the
  // fields stay untouched.
  if (stop.Stopped() && result == 1) {
    result = 2;
    message = PortalStopMessage(stop);
  }
  if (result != 1) {
    if (!message.empty()) ShowMessageBox(message, mtWarning, mbOK);
    return 2;
  }
  CName = answer.CName;
  EName = answer.EName;
  Boss = answer.Boss;
  CAddress = answer.CAddress;
  EAddress = answer.EAddress;
  TelNo1 = answer.TelNo;
  TelNo2 = answer.TelNo2;
  FaxNo = answer.FaxNo;
  EMail = answer.EMail;
  return 1;
}

int QueryFirmThroughRegistry(const std::string& businessNo, FirmLookupResult& firm) {
  TGetTWCOFrm query(QApplication::activeWindow());
  query.BusinessID = businessNo;
  if (query.QueryFirmByWebHelper() != 1) return 2;
  firm.CName = query.CName;
  firm.EName = query.EName;
  firm.Boss = query.Boss;
  firm.CAddress = query.CAddress;
  firm.EAddress = query.EAddress;
  firm.TelNo = query.TelNo1;
  firm.TelNo2 = query.TelNo2;
  firm.FaxNo = query.FaxNo;
  firm.EMail = query.EMail;
  return 1;
}

}  // namespace vyr
