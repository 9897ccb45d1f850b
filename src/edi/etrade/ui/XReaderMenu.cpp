// The reply window's pop-up menu: the deletes and display settings, moving
// through the log, reading the current data file, reading new replies,
// filling the log's customers, and the agencies' query
// pages with their log-ins, the support mail of the current message, and
// the choice between the program's database and the remote one.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QTableWidget>

#include <algorithm>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/browser/AgencySites.h"
#include "edi/etrade/browser/RemoteReplyBase.h"
#include "edi/etrade/browser/SingleWindowSupport.h"
#include "edi/etrade/browser/SupportRequest.h"
#include "edi/etrade/ui/LogHelperFrms.h"
#include "edi/etrade/ui/SetXModeURLFrm.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "edi/etrade/ui/web/ReadHttpFrm.h"
#include "edi/singlewindow/sender/ReplyFolders.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

void TXReaderFrm::BuildPopupMenu() {
  // The menu and its shortcuts are always there; it pops up by a right click
  // only with the agency table, as do its agency commands.
  const bool agencies = DbTableExists("XIDPSW");
  auto* menu = new QMenu(this);
  menu->setObjectName("PopupMenu");
  auto add = [this, menu](const char* name, const char* caption, const QKeySequence& keys, auto handler) {
    QAction* action = menu->addAction(Caption(caption));
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
  };
  add("DeleteMenuItem", "刪除舊的回覆訊息", QKeySequence(Qt::CTRL | Qt::Key_D), [this] { DeleteClicked(); });
  add("SetQueryMenuItem", "設定查詢區間", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { SetQueryBtnClick(); });
  add("RestoreColumnsMenuItem", "回復為預設的顯示欄位及順序", QKeySequence(),
      [this] { RestoreDefaultColumns(); });
  menu->addSeparator();
  add("FirstMenuItem", "最前一筆", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { MoveToRow(0); });
  add("PriorMenuItem", "上一筆", QKeySequence(Qt::CTRL | Qt::Key_S),
      [this] { MoveToRow(sendLogGrid_->currentRow() - 1); });
  add("NextMenuItem", "下一筆", QKeySequence(Qt::CTRL | Qt::Key_X),
      [this] { MoveToRow(sendLogGrid_->currentRow() + 1); });
  add("LastMenuItem", "最後一筆", QKeySequence(Qt::CTRL | Qt::Key_Z),
      [this] { MoveToRow(sendLogGrid_->rowCount() - 1); });
  menu->addSeparator();
  add("ReadDBDMenuItem", "讀入資料檔", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
      [this] { ReadDBDMenuItemClick(); });
  add("ReadMenuItem", "讀回覆訊息(Alt+R)", QKeySequence(Qt::CTRL | Qt::Key_R),
      [this] { FetchAndRead(true); });
  // Alt+R, the key the item's caption names, reads too: the read button owns
  // it while it can read, and this hidden twin while the button is greyed.
  auto* readByAltR = new QAction(this);
  readByAltR->setObjectName("ReadMenuItemAltR");
  readByAltR->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
  readByAltR->setShortcutContext(Qt::WindowShortcut);
  readByAltR->setEnabled(!readWanted_);
  addAction(readByAltR);
  connect(readByAltR, &QAction::triggered, this, [this] { FetchAndRead(true); });
  add("FillCustomerMenuItem", "填補客戶名稱或產證簽發單位", QKeySequence(),
      [this] { FillCustomerMenuItemClick(); });
  // The customer and the issuing unit are filled only into a log that has them.
  findChild<QAction*>("FillCustomerMenuItem")
      ->setVisible(Global.X000BaseHasCustomer || Global.X000BaseHasAPUnit);
  add("XSetIDMenu", "設定帳號及密碼", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { XSetIDMenuClick(); });
  add("ConnectToGOVMenuItem", "連上各機關查詢網站", QKeySequence(Qt::CTRL | Qt::Key_L),
      [this] { ConnectToGOVMenuItemClick(); });
  const std::string alias = OfferedRemoteReplyAlias();
  add("LocalMenu", "本地的 VYR", QKeySequence(), [this] { LocalMenuClick(); });
  add("RemoteMenu", "遠端的", QKeySequence(), [this] { RemoteMenuClick(); });
  for (const char* name : {"LocalMenu", "RemoteMenu"}) {
    auto* item = findChild<QAction*>(name);
    item->setCheckable(true);
    item->setVisible(!alias.empty());
  }
  findChild<QAction*>("RemoteMenu")->setText(Caption("遠端的") + " " + QtDataCaption(alias));
  add("HelpMeMenuItem", "外寄檔案請求支援", QKeySequence(Qt::ALT | Qt::Key_F1),
      [this] { HelpMeMenuItemClick(); });
  // The single window's XML folders are filed into their dated folders.
  if (singleWindow_)
    add("SplitXMLEDIInput", "分割 XMLEDI 資料夾", QKeySequence(), [] {
      FileXMLEDIInputByDate(0);
      FileXMLEDIOutputByDate(0);
    });
  for (const char* name : {"XSetIDMenu", "ConnectToGOVMenuItem"})
    findChild<QAction*>(name)->setEnabled(agencies);
  if (!agencies) return;
  sendLogGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(sendLogGrid_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(sendLogGrid_->viewport()->mapToGlobal(at)); });
}

void TXReaderFrm::FillCustomerMenuItemClick() {
  TxFillCustomerFrm form(Global.WorkSourcePath, this);
  if (form.exec() != QDialog::Accepted) return;
  const std::string msgId = CurrentMsgID();
  RefreshSendLog(false);
  LocateMessage(msgId);
}

void TXReaderFrm::MoveToRow(int row) {
  if (row < 0 || row >= sendLogGrid_->rowCount()) return;
  sendLogGrid_->clearSelection();
  sendLogGrid_->setCurrentCell(row, std::max(0, sendLogGrid_->currentColumn()));
}

bool TXReaderFrm::OpenAgencyPage() {
  const int row = sendLogGrid_->currentRow();
  if (row < 0 || row >= static_cast<int>(listing_.Rows.size())) return true;
  const AgencySite site = FindAgencySite(listing_.Rows[row].XMode);
  if (!site.Found) return true;
  if (!AgencyPageReady(site)) return false;
  // In the program's own browser the stored log-in is typed into the page;
  // in the desktop's browser the user types it. A page that cannot open has
  // said so: asking for the sites again would not help.
  const QString address = QtFromBig5(site.URL).toLower();
  if (AgencyPagesInOwnBrowser() && (address.startsWith("https://") || address.startsWith("http://"))) {
    TReadHttpForm page(site, this);
    page.exec();
  } else {
    vyr::OpenAgencyPage(site);
  }
  return true;
}

void TXReaderFrm::ConnectToGOVMenuItemClick() {
  if (OpenAgencyPage()) return;
  // A site without its address, or a certificate or permit page without its
  // log-in for the program's own browser: the sites are set and it is tried
  // once more.
  XSetIDMenuClick();
  OpenAgencyPage();
}

void TXReaderFrm::HelpMeMenuItemClick() {
  const int row = sendLogGrid_->currentRow();
  if (row < 0 || row >= static_cast<int>(listing_.Rows.size())) return;
  if (singleWindow_)
    HelpMeWithSingleWindowMessage(ReplyBaseName(), listing_.Rows[row]);
  else
    HelpMeWithMessage(ReplyBaseName(), listing_.Rows[row]);
}

void TXReaderFrm::RemoteMenuClick() {
  if (!RemoteReplyMode()) UseRemoteReplyBase();
  SwitchDatabase();
}

void TXReaderFrm::LocalMenuClick() {
  if (RemoteReplyMode()) UseLocalReplyBase();
  SwitchDatabase();
}

bool TXReaderFrm::SendLogTableExists() const {
  try {
    return FindDatabase(ReplyBaseName())->TableExists("X000Base");
  } catch (const DbError&) {
    return false;
  }
}

void TXReaderFrm::ShowReplyBaseChoice(bool switched) {
  // A switch of database titles either window as the trade-facilitation one.
  const char* title = singleWindow_ && !switched ? "關港貿單一窗口簽審回覆訊息" : "讀取貿易便捷化回覆訊息";
  setWindowTitle(RemoteReplyMode() ? Caption(title) + Caption(" (遠端)") : Caption(title));
  if (auto* local = findChild<QAction*>("LocalMenu")) local->setChecked(!RemoteReplyMode());
  if (auto* remote = findChild<QAction*>("RemoteMenu")) remote->setChecked(RemoteReplyMode());
}

void TXReaderFrm::SwitchDatabase() {
  ShowReplyBaseChoice(true);
  hasSendLog_ = SendLogTableExists();
  RefreshSendLog(false);
}

void TXReaderFrm::XSetIDMenuClick() {
  // Hiding a dialog ends its modal run: the reader stays beneath.
  TSetXModeURLFrm form(parentWidget());
  form.exec();
  raise();
}

}  // namespace vyr
