// The header editor's commands that open the declaration dialogs over the
// work header: the exchange-rate tables, the duty deposit amounts and the
// declaration serial number.
#include <QAction>
#include <QMenu>
#include <QTableWidget>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "editors/body/EditorTables.h"
#include "editors/entry/EntryMemo.h"
#include "editors/entry/dialogs/DeclarationSerialNo.h"
#include "editors/entry/dialogs/ui/SetCurrencyFrm.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/SetDepositFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

void TEditEntryFrm::BuildDeclarationDialogCommands(QMenu* tools) {
  QAction* rate = tools->addAction(Caption("匯率資料庫"), this, &TEditEntryFrm::PMRateClick);
  rate->setObjectName("PMRate");
  rate->setShortcut(QKeySequence(QStringLiteral("F2")));
  QAction* deposit =
      tools->addAction(Caption("顯示進口押款金額"), this, &TEditEntryFrm::ShowDepositMenuItem1Click);
  deposit->setObjectName("ShowDepositMenuItem1");
  deposit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));
  deposit->setVisible(Global.IEType == "I");
  QMenu* fetch = tools->addMenu(Caption("取得資料..."));
  fetch->setObjectName("GetDataMenu");
  QAction* serial = fetch->addAction(Caption("取得報單序號"), this, &TEditEntryFrm::GetAppSEQNoClick);
  serial->setObjectName("GetAppSEQNo");
  // Switching the screen's edit mode brings the serial-number entry back.
  QAction* switchMode =
      tools->addAction(Caption("切換報單畫面編輯模式"), this, &TEditEntryFrm::UpdateSerialNoMenuItems);
  switchMode->setObjectName("MenuSwitchF7A");
  switchMode->setShortcut(QKeySequence(QStringLiteral("Shift+F7")));
  switchMode->setVisible(false);
  UpdateSerialNoMenuItems();
}

void TEditEntryFrm::UpdateSerialNoMenuItems() {
  if (auto* serial = findChild<QAction*>("GetAppSEQNo")) {
    serial->setVisible(true);
    serial->setShortcut(QKeySequence(QStringLiteral("Alt+R")));
    // A number drawn into a file that cannot keep it is lost from the range.
    serial->setEnabled(!editor_.ReadOnlyMode);
  }
}

void TEditEntryFrm::RefreshAfterHeaderDialog() {
  MarkWorkFileChanged();
  ReopenInPlace();
}

void TEditEntryFrm::PMRateClick() {
  PullMemo();
  editor_.LeaveAndFlushEntry();
  if (RunSetCurrencyForm(this)) RefreshAfterHeaderDialog();
}

void TEditEntryFrm::ShowDepositMenuItem1Click() {
  if (Global.IEType != "I") return;
  PullMemo();
  editor_.LeaveAndFlushEntry();
  if (ShowDepositDialog(nullptr, editor_.ReadOnlyMode)) RefreshAfterHeaderDialog();
}

void TEditEntryFrm::GetAppSEQNoClick() {
  if (editor_.ReadOnlyMode) {
    ShowMessageBox("資料檔是唯讀的，不能取得報單序號 !"_b5, mtWarning, mbOK);
    return;
  }
  PullMemo();
  editor_.LeaveAndFlushEntry();
  // In one-line mode with the grid focused the number joins the end of the
  // value; elsewhere it goes in at the caret.
  const bool atEnd = oneLine_ && entryDataMKGrid_->hasFocus();
  std::string number;
  if (!IssueDeclarationSerialNo(true, number)) {
    ShowEntry();
    return;
  }
  if (atEnd) {
    if (editor_.Memo.Lines.empty()) editor_.Memo.Lines.emplace_back();
    editor_.Memo.Caret = {static_cast<int>(editor_.Memo.Lines.size()) - 1,
                          static_cast<int>(editor_.Memo.Lines.back().size())};
  }
  InsertTextAtCaret(editor_.Memo, number, false);
  editor_.Memo.Changed = true;
  const bool active = editor_.EntryActive;
  editor_.EntryActive = true;
  editor_.LeaveEntry();
  editor_.EntryActive = active;
  ShowEntry();
}

}  // namespace vyr
