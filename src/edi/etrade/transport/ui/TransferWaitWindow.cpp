#include "edi/etrade/transport/ui/TransferWaitWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <thread>

#include "common/forms/ui/WaitMessageForm.h"
#include "common/text/Wording.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/transport/TransferWait.h"
#include "platform/text/render/QtText.h"

namespace vyr {

void InstallTransferWaitWindow() {
  InstallHook(&TransferWaitHooks::RunWhileWaiting,
              [](const std::string& text, const std::function<int()>& work) {
                TPrtMsgForm window(QApplication::activeWindow());
                window.setWindowTitle(QtFromBig5(LocalizeWording("Message...")));
                window.SetCaptionText(LocalizeWording(text));
                window.ShowWaiting();
                std::atomic<bool> done{false};
                int code = kTransferFailed;
                std::thread worker([&] {
                  try {
                    code = work();
                  } catch (...) {
                    code = kTransferFailed;
                  }
                  done = true;
                });
                // The window thread keeps painting until the worker is through; the
                // transfers end by their own time-outs.
                QEventLoop loop;
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, [&] {
                  if (done) loop.quit();
                });
                poll.start(50);
                if (!done) loop.exec();
                worker.join();
                return code;
              });
}

}  // namespace vyr
