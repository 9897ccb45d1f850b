#include "edi/singlewindow/replies/ui/DXReaderFrm.h"

#include <QApplication>

#include "common/HookSet.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"

namespace vyr {

TDXReaderFrm::TDXReaderFrm(QWidget* owner) : TXReaderFrm(owner, true) {}

void InstallSingleWindowReplyWindow() {
  InstallHook(&SingleWindowReplyHooks::OpenReplyWindow, []() -> std::string {
    TDXReaderFrm form(QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.ReturnedFile : std::string();
  });
}

}  // namespace vyr
