// The header/footer editor's menu commands that hand over to other windows:
// the declaration parameters, the form list, the required-fields check, the
// condensed number, the symbol picker, the reply reader, the EDI window, the
// clearance-service page and the windows that come with other work.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "edi/flat/ui/EDIMsgFrm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/SlotSwitch.h"
#include "editors/entry/EntryMenuHooks.h"
#include "editors/entry/EntryToolCommands.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "refdata/ui/CharMapFrm.h"
#include "shell/declparams/ui/SetImportExportFrm.h"

namespace vyr {

using namespace vyr::literals;

// Each row of the table becomes one action whose handler is a method of this form.
// BuildEditPopupMenu and BuildSysPopupMenu copy the actions of toolsMenu_ as they stand at that
// moment, so a command added to that menu after them would be missing from both popups.
void TEditEntryFrm::AddToolCommands(QMenu* tools) {
  struct Command {
    const char* Name;
    const char* Caption;
    const char* Keys;
    void (TEditEntryFrm::*Run)();
    // Worked out once, while the menu is built. A hook installed later does not change the mark,
    // which is why the handlers that need a hook test it again when they run.
    bool Built;
  };
  const BodyToolHooks& body = InstalledBodyToolHooks();
  const EntryMenuHooks& later = InstalledEntryMenuHooks();
  const Command commands[] = {
      {"PMParameterA", "報單資料參數", "F3", &TEditEntryFrm::PMParameterAClick, true},
      {"PMSwitchDBDA", "開啟及關閉副檔", "F6", &TEditEntryFrm::PMSwitchDBDAClick,
       bool(body.ChooseWorkFileSlot)},
      {"PMShowAndHideFormName", "顯示及隱藏表單名稱", "F7", &TEditEntryFrm::PMShowAndHideFormNameClick, true},
      {"CheckMustEntryItemMenu", "檢查必要欄位", "Alt+K", &TEditEntryFrm::CheckMustEntryItemMenuClick, true},
      {"StopFormularMenuItem", "暫停公式", "", &TEditEntryFrm::StopFormularMenuItemClick,
       bool(later.StopFormulas)},
      {"GetCondenseMenuItem", "取得濃縮申報書編號", "Ctrl+E", &TEditEntryFrm::GetCondenseMenuItemClick, true},
      {"MenuSelectSpecialCode", "選取特殊符號及辭彙", "Alt+M", &TEditEntryFrm::CharMapSBtnClick, true},
      {"eTradeReader1", "讀貿易便捷化回覆訊息", "Ctrl+F8", &TEditEntryFrm::eTradeReader1Click,
       bool(body.TradeReplyReader)},
      {"GotoEDI", "EDI 通關系統", "Alt+N", &TEditEntryFrm::SGotoEDIClick, Global.CanEDI},
      {"GetMFTItemMenu1", "取得艙單資料", "Ctrl+Shift+M", &TEditEntryFrm::GetMFTItemMenu1Click,
       bool(later.ManifestQuery)},
      {"ExportWQEDIData", "匯出 WQ EDI 檔案", "Ctrl+Shift+Z", &TEditEntryFrm::ExportWQEDIDataClick,
       bool(body.OpenWQEDIExport)},
      {"OpenCustomerQuerySet1MenuItem", Global.AirMode ? "空運通關資料庫查詢" : "單一窗口通關服務(使用IE)",
       "Ctrl+Shift+V", &TEditEntryFrm::OpenCustomerQuerySet1MenuItemClick, true},
      {"MenuAbortEntry", "放棄本項次的修改", "Ctrl+F4", &TEditEntryFrm::MenuAbortEntryClick, true},
  };
  for (const Command& command : commands) {
    QAction* action = tools->addAction(Caption(command.Caption), this, command.Run);
    action->setObjectName(command.Name);
    // An empty key string, as StopFormularMenuItem has, leaves the command without a shortcut.
    if (*command.Keys) action->setShortcut(QKeySequence(QString::fromLatin1(command.Keys)));
    if (!command.Built) MarkCommandUnbuilt(action);
  }
  // Commands that belong to a setup the workstation lacks are not offered.
  if (QAction* reader = findChild<QAction*>("eTradeReader1")) reader->setVisible(Global.XNoMap2Found);
  // The lookup goes by object name through the form's children, so it has to follow the loop that
  // sets the names. Hiding an action in Qt also switches off its shortcut.
  if (QAction* edi = findChild<QAction*>("GotoEDI"))
    edi->setVisible(Global.Settings.On("DataEditFileMgr") && Global.CanEDI && Global.EDIProgramFound);
  if (QAction* wq = findChild<QAction*>("ExportWQEDIData"))
    wq->setVisible(Global.HasEDI310 && Global.Settings.On("Export_EDI310"));
}

void TEditEntryFrm::PMParameterAClick() {
  if (editor_.EntryTable() == nullptr) return;
  // PullMemo goes before LeaveEntry here and in the other handlers: what the user typed must be in
  // editor_.Memo before the entry is left, or the last keystrokes would be missed.
  PullMemo();
  editor_.LeaveEntry();
  // An empty result counts as a cancelled dialog.
  const bool ok = OpenDeclarationParameters(this).value_or(false);
  // The dialog's sum and option boxes write the header even when it is
  // cancelled: the entries are read again either way, on the form and entry
  // the user was at.
  if (!ReopenInPlace()) return;
  // A false ReopenInPlace has already closed the editor, so the mark is set only while there is
  // still an open file to carry it.
  if (ok) Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Modified = true;
}

// With toggle false the kept choice is applied as it stands; with true it is flipped first and
// then applied.
void TEditEntryFrm::ApplyFormList(bool toggle) {
  // The line-item editor's fixed form layout keeps the form list as it is.
  if (Global.EditBodyFixForm) return;
  if (toggle) EntryFormListShown() = !EntryFormListShown();
  const bool shown = EntryFormListShown();
  formNoDBGrid_->parentWidget()->setVisible(shown);
  // A pane dragged shut has width 0 and would stay unseen even when made visible. It then gets 156
  // pixels and the rest goes to the other side: 156 and 644 in a form 800 wide. Any other width
  // the user gave it is kept.
  if (shown && vSplitter_->sizes().value(0) == 0) vSplitter_->setSizes({156, width() - 156});
  std::string formName;
  // The name stays empty when the current form is not in the list.
  for (const EntryFormRow& form : editor_.Forms)
    if (form.FormNo == editor_.CurrentFormNo) formName = form.FormName;
  setWindowTitle(
      QtFromBig5(FormListCaption(Big5FromQt(windowTitle()), shown, editor_.CurrentFormNo, formName)));
}

void TEditEntryFrm::PMShowAndHideFormNameClick() { ApplyFormList(true); }

void TEditEntryFrm::CheckMustEntryItemMenuClick() {
  PullMemo();
  editor_.LeaveEntry();
  const std::vector<std::string> problems = RequiredEntryProblems(editor_.CurrentFormNo);
  // No problem gives a plain confirmation, one to ten fit into a message box, and from eleven on
  // the lines go to a viewer window of their own.
  if (problems.empty()) {
    ShowMessageBox(LocalizeWording("檢查完畢，必要欄位沒有問題。"_b5), mtInformation, mbOK);
  } else if (problems.size() <= 10) {
    std::string text;
    for (const std::string& line : problems) text += (text.empty() ? "" : "\r\n") + line;
    ShowMessageBox(text, mtInformation, mbOK);
  } else {
    TShowMemoFrm viewer(this);
    viewer.setWindowTitle(Caption("有問題的必要欄位"));
    viewer.SetLines(problems);
    viewer.resize(440, 540);
    viewer.exec();
  }
  ShowEntry();
}

void TEditEntryFrm::GetCondenseMenuItemClick() {
  PullMemo();
  const std::string line = CondensedNumberLine(ReadWorkEntryField(Global.Roles.EntryField("EY93")));
  if (line.empty()) return;
  // The line goes straight into Memo.Lines, so Changed has to be set by hand. The lambda holds the
  // local string by reference and must therefore run before this method returns.
  RunOnMemo([this, &line] {
    editor_.Memo.Lines.push_back(line);
    editor_.Memo.Changed = true;
  });
}

void TEditEntryFrm::CharMapSBtnClick() {
  // The command is a switch: chosen while the picker is open, it closes it.
  if (FindOpenForm<TCharMapFrm>()) {
    CloseFormOfClass<TCharMapFrm>();
    return;
  }
  TCharMapFrm* picker = nullptr;
  ShowSingletonForm(picker, this);
  // Naming this form as the receiver ends the connection with the form, so a picker still open
  // cannot call into a destroyed editor.
  connect(picker, &TCharMapFrm::TextPicked, this, [this](const QString& text) {
    // Tested at each pick and not when the picker opens, since the mode may change while it stays
    // open.
    if (editor_.ReadOnlyMode || text.isEmpty()) return;
    RunOnMemo([this, &text] { InsertTextAtCaret(editor_.Memo, Big5FromQt(text), false); });
  });
}

void TEditEntryFrm::eTradeReader1Click() {
  const auto& reader = InstalledBodyToolHooks().TradeReplyReader;
  if (!reader) return;
  PullMemo();
  editor_.LeaveAndFlushEntry();
  const std::string file = reader();
  if (file.empty()) return;
  // The file is wrapped as a sender's outcome so that it opens by the same path as a file handed
  // back by the sender.
  DXSenderOutcome outcome;
  outcome.ModalResult = 1;
  outcome.FileToOpen = file;
  // A failed save keeps the editor on its own file, still marked changed.
  editor_.OpenSenderDataFile(outcome);
  ReopenAfterTool();
}

void TEditEntryFrm::SGotoEDIClick() {
  // LeaveAndAsk is true only for the answer mrYes; on mrNo it has already closed this editor.
  if (!Global.CanEDI || !LeaveAndAsk()) return;
  editor_.KeepPlaceInSlot();
  // The picker types into this editor's memo, so it must not stay open while another window has
  // the work file.
  CloseFormOfClass<TCharMapFrm>();
  {
    // The block destroys the EDI window before the editor opens its tables again.
    TEDIMsgFrm form(this);
    form.exec();
  }
  ReopenAfterTool();
}

void TEditEntryFrm::OpenCustomerQuerySet1MenuItemClick() {
  PullMemo();
  editor_.LeaveAndFlushEntry();
  ShowEntry();
  const std::string address = ClearanceServiceAddress();
  if (!address.empty()) OpenInBrowser(address);
}

void TEditEntryFrm::MenuAbortEntryClick() {
  // Needed although the text is to be dropped: without it Memo.Changed could miss the latest
  // typing and the command would do nothing.
  PullMemo();
  if (!editor_.Memo.Changed) return;
  // The entry shown again as Entry holds it: nothing typed is stored.
  editor_.Memo.Changed = false;
  editor_.ShowEntryAt(editor_.CurrentRow);
  ShowEntry();
}

void TEditEntryFrm::GetMFTItemMenu1Click() {
  const auto& query = InstalledEntryMenuHooks().ManifestQuery;
  if (!query) return;
  PullMemo();
  editor_.LeaveAndFlushEntry();
  // Both fields are read after the flush, so the query gets values typed just before.
  query(Global.OpenDataPath, ReadWorkEntryField(16005), ReadWorkEntryField(16009));
  ReopenInPlace();
}

void TEditEntryFrm::ExportWQEDIDataClick() {
  const auto& exporter = InstalledBodyToolHooks().OpenWQEDIExport;
  // The hook is tested first, so that without it nobody is asked to save for nothing.
  if (!exporter || !LeaveAndAsk()) return;
  editor_.KeepPlaceInSlot();
  exporter();
  ReopenAfterTool();
}

void TEditEntryFrm::StopFormularMenuItemClick() {
  const auto& stop = InstalledEntryMenuHooks().StopFormulas;
  if (!stop) return;
  PullMemo();
  editor_.LeaveEntry();
  if (stop()) Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Modified = true;
}

void TEditEntryFrm::PMSwitchDBDAClick() {
  const auto& choose = InstalledBodyToolHooks().ChooseWorkFileSlot;
  if (!choose) return;
  PullMemo();
  editor_.LeaveAndFlushEntry();
  editor_.KeepPlaceInSlot();
  // The entry number and the read-only mark are taken before the choice, because both describe the
  // file the editor has open now.
  const int entryNo = editor_.CurrentEntryNo;
  const bool readOnlyMark =
      Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].ReadOnlySetting;
  const int slot = choose();
  // A negative slot means that nothing was chosen.
  if (slot < 0) return;
  // The tables belong to the old slot and are closed before another becomes current. When the
  // choice is the file already open, both steps are skipped.
  if (!IsOpenWorkFile(slot, readOnlyMark)) {
    editor_.CloseEditorTables(false);
    MakeSlotCurrent(slot);
  }
  if (!ReopenAfterTool()) return;
  // The user lands on the same entry number in the chosen file: from entry 12 of one file to entry
  // 12 of the other.
  editor_.JumpToEntryNo(entryNo, false, true);
  ShowEntry();
  // Reached only after a successful reopen, so a file that failed to open gets no lock from here.
  CreateDataFileUserLock();
}

}  // namespace vyr
