#include "edi/singlewindow/replies/ui/DXReaderFrm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/browser/SingleWindowSupport.h"
#include "edi/etrade/transport/XmlView.h"
#include "edi/etrade/ui/LogHelperFrms.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "platform/text/TextCodec.h"
#include "print/dialogs/ui/ShowMemoFrm.h"

namespace vyr {

using namespace literals;

TDXReaderFrm::TDXReaderFrm(QWidget* owner) : TXReaderFrm(owner, true) { AddMenuItems(); }

void TDXReaderFrm::AddMenuItems() {
  auto* menu = findChild<QMenu*>("PopupMenu");
  if (!menu) return;
  auto add = [this, menu](const char* name, const char* caption, const QKeySequence& keys, auto handler) {
    auto* action = new QAction(Caption(caption), this);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(action);
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  menu->addSeparator();
  add("ShowXMLFileMenuItem", "顯示申報的原始 XML 檔", QKeySequence(), [this] { ShowDeclaredXMLFile(); });
  add("ReadMenuItem", "讀回覆訊息(Alt+R)", QKeySequence(Qt::CTRL | Qt::Key_R),
      [this] { FetchAndRead(true); });
  QAction* fill = add("FillCustomerMenuItem", "填補客戶名稱或產證簽發單位", QKeySequence(),
                      [this] { FillCustomerMenuItemClick(); });
  // The customer and the issuing unit are filled only into a log that has them.
  fill->setVisible(Global.X000BaseHasCustomer || Global.X000BaseHasAPUnit);
}

const SendLogRow* TDXReaderFrm::CurrentRow() const {
  const int row = sendLogGrid_->currentRow();
  if (row < 0 || row >= static_cast<int>(Listing().Rows.size())) return nullptr;
  return &Listing().Rows[row];
}

void TDXReaderFrm::ShowDeclaredXMLFile() {
  const SendLogRow* message = CurrentRow();
  if (!message) return;
  if (message->XMLFileName.empty()) {
    ShowMessageBox("沒有 XML 檔案名稱 !"_b5, mtInformation, mbOK);
    return;
  }
  const std::string file = DeclaredXmlFile(message->XMLFileName);
  if (!LocalFileExists(file)) {
    ShowMessageBox("找不到檔案："_b5 + message->XMLFileName, mtInformation, mbOK);
    return;
  }
  XmlViewRequest request;
  request.File = file;
  request.ViewOnly = true;
  ShowXMLFile(request);
}

void TDXReaderFrm::ShowAttachedFiles() {
  const SendLogRow* message = CurrentRow();
  if (!message) return;
  ShowMemoLines("檢附文件檔案"_b5, SplitTextLines(message->Attach), this);
}

void TDXReaderFrm::FillCustomerMenuItemClick() {
  TxFillCustomerFrm form(Global.WorkSourcePath, this);
  if (form.exec() != QDialog::Accepted) return;
  const std::string msgId = CurrentMsgID();
  RefreshSendLog(false);
  LocateMessage(msgId);
}

void TDXReaderFrm::OpenCurrentDataFile() {
  // Opened from the single-window sender, the window reads no data file.
  if (OpenMode == 4) return;
  TXReaderFrm::OpenCurrentDataFile();
}

bool TDXReaderFrm::SendLogCellCommand(const std::string& field) {
  if (field == "XMLFileName") {
    ShowDeclaredXMLFile();
    return true;
  }
  if (field == "AddFiles") {
    ShowAttachedFiles();
    return true;
  }
  return false;
}

void TDXReaderFrm::showEvent(QShowEvent* event) {
  if (auto* read = findChild<QAction*>("ReadDBDMenuItem")) {
    read->setVisible(OpenMode != 4);
    read->setEnabled(OpenMode != 4);
  }
  // The window spans the screen's width, centred from top to bottom, when
  // it first shows.
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && !placed_) {
    placed_ = true;
    const QRect area = screen->availableGeometry();
    const int height = std::min(std::max(this->height(), 570), area.height());
    setGeometry(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);
  }
  TXReaderFrm::showEvent(event);
}

void InstallSingleWindowReplyWindow() {
  InstallHook(&SingleWindowReplyHooks::OpenReplyWindow, []() -> std::string {
    TDXReaderFrm form(QApplication::activeWindow());
    form.OpenMode = SingleWindowReplyOpenMode();
    return form.exec() == QDialog::Accepted ? form.ReturnedFile : std::string();
  });
}

}  // namespace vyr
