/*
 * Gives a JUVC run its wait window through three hooks that share one window, held in a function
 * static. Opening makes and shows it, each poll reports whether the user stopped the wait, and
 * closing destroys it.
 */
#include "edi/etrade/transport/ui/JuvcWaitWindow.h"

#include <QApplication>
#include <QPushButton>
#include <memory>

#include "common/forms/ui/WaitMessageForm.h"
#include "common/text/Wording.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// The client may take a while to log in; a stop is offered only after this.
constexpr double kStopOfferedAfterSeconds = 15;

std::unique_ptr<TPrtMsgForm>& JuvcWaitForm() {
  static std::unique_ptr<TPrtMsgForm> window;
  return window;
}

}  // namespace

void InstallJuvcWaitWindow() {
  InstallHook(&VanLinkHooks::OpenWaitWindow, [](const std::string& text) {
    auto& window = JuvcWaitForm();
    window = std::make_unique<TPrtMsgForm>(QApplication::activeWindow());
    window->setWindowTitle(QtFromBig5(LocalizeWording("Message...")));
    window->SetCaptionText(LocalizeWording(text));
    window->ShowWaiting();
  });
  InstallHook(&VanLinkHooks::WaitClosed, [](double seconds) {
    auto& window = JuvcWaitForm();
    if (!window) return false;
    // Lets the window paint and take clicks between polls; a stop confirmed here is seen by the
    // Stopped() call below in the same poll.
    QApplication::processEvents();
    if (seconds > kStopOfferedAfterSeconds && !window->StopBtn->isVisible() && !window->Stopped())
      window->ShowStopButton();
    return window->Stopped();
  });
  InstallHook(&VanLinkHooks::CloseWaitWindow, [] { JuvcWaitForm().reset(); });
}

}  // namespace vyr
