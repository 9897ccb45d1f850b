// The main window's entries of the line-item tools that work on the open
// data file: the breakdown tables.
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "editors/bodytools/ui/BreakDownFrm.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

void TVYRFrm::MenuBreakDownClick() {
  if (!Global.CanUpdate) {
    ShowMessageBox(CommandUnavailableText(HandlerCaption("MenuBreakDownClick"), true), mtInformation, mbOK);
    return;
  }
  if (Global.MasterFormFile.empty() || Global.OpenDataName.empty()) {
    ShowMessageBox(LocalizeWording("請先載入表單及資料檔 !"_b5), mtInformation, mbOK);
    return;
  }
  TBreakDownFrm form(this);
  form.exec();
}

}  // namespace vyr
