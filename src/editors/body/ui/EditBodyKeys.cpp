// The line-item editor's ESC prefix mode and the trade-facilitation tools
// of F8 with Ctrl, Shift and Alt.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QTableWidget>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/EditorScreenModes.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "edi/singlewindow/sender/SenderEntry.h"
#include "editors/body/AutoSave.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ColumnToolCommands.h"
#include "editors/body/EscCommands.h"
#include "editors/body/RowCommands.h"
#include "editors/body/SlotSwitch.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/ui/CalculatorFrms.h"
#include "editors/entry/ui/CalendarFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "session/datafile/DataFileLoading.h"
#include "session/openfile/OpenFile.h"

namespace vyr {

using namespace literals;

void TEditBodyFrm::keyPressEvent(QKeyEvent* event) {
  if (EscPrefixKey(*event)) return;
  // An Esc the grid left alone does nothing: the editor closes only through
  // its exit commands and the close box, which ask about the changes.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TEditBodyFrm::EscPrefixKey(const QKeyEvent& key) {
  if (Global.Settings.Number("KeyUsage") != 1 || key.type() != QEvent::KeyPress) return false;
  EscPrefixMode mode{EscCommandPending, EscCount};
  const auto keep = [&] {
    EscCommandPending = mode.Pending;
    EscCount = mode.Count;
  };
  if (key.key() == Qt::Key_Escape) {
    // Taken whether the mode starts or ends: Esc never closes the editor.
    mode.Toggle();
    keep();
    ShowEscCommandKey();
    return true;
  }
  if (!EscCommandPending) return false;
  if (key.key() == Qt::Key_Home) {
    mode.Pending = false;
    keep();
    ShowEscCommandKey();
    close();
    return true;
  }
  if (key.key() == Qt::Key_Tab && key.modifiers() == Qt::NoModifier) {
    const TMKGridEditor* cell = ScreenGrid()->InplaceEditor();
    mode.Pending = false;
    keep();
    ShowEscCommandKey();
    ToggleJumperAtCursor(cell != nullptr ? static_cast<int>(cell->State().Caret) + 1 : 1);
    return true;
  }
  // A Shift or another key without a character waits for the character.
  const std::string typed = Big5FromQt(key.text());
  if (typed.size() != 1) return !typed.empty();
  BodyEditor* editor = tables_.Editor();
  const EscKeyResult command =
      mode.Character(typed[0], ReadOnlyData, editor != nullptr ? editor->CurBodyType() : std::string());
  keep();
  ShowEscCommandKey(typed[0]);
  RunEscCommand(command);
  return true;
}

void TEditBodyFrm::RunEscCommand(const EscKeyResult& command) {
  const auto trigger = [this](const char* action) {
    if (auto* item = findChild<QAction*>(action)) item->trigger();
  };
  const int n = command.Count;
  switch (command.Command) {
    case EscCommand::Calculator: CalculatorClick(); break;
    case EscCommand::InsertRows: RunRowCommand([n](BodyEditor& e) { InsertRows(e, n); }); break;
    case EscCommand::DeleteRows: RunRowCommand([n](BodyEditor& e) { DeleteRows(e, n); }); break;
    case EscCommand::InsertFieldCells: trigger("InsertFieldMenuItem"); break;
    case EscCommand::DeleteFieldCells: trigger("DeleteFieldMenuItem"); break;
    case EscCommand::FirstRow: GoToRow(1); break;
    case EscCommand::LastRow: GoToRow(-1); break;
    case EscCommand::GoToRow: GoToRow(n); break;
    case EscCommand::SumTotal: trigger("DoSumTotal"); break;
    case EscCommand::CloseEditor: close(); break;
    case EscCommand::HideColumn:
      if (BodyEditor* editor = tables_.Editor()) HideFieldColumn(editor->CurFieldName, command.TypedCount);
      break;
    case EscCommand::CopyLinesAbove:
      RunRowCommand([n](BodyEditor& e) { e.CopyLinesAbove(n, true, false); });
      break;
    case EscCommand::Save: SaveClick(true); break;
    case EscCommand::Transfer: trigger("pMenuDoIPTransfer"); break;
    case EscCommand::DeclQuantities: trigger("MakeDeclQuantity"); break;
    case EscCommand::Renumber: trigger("RenumberNo"); break;
    case EscCommand::FieldParameters: trigger("EditFieldParameters"); break;
    case EscCommand::FourOperations: trigger("Field4Operator"); break;
    case EscCommand::SortDescription:
      if (BodyEditor* editor = tables_.Editor()) SortOrSearchField(DescriptionFieldOf(editor->CurBodyType()));
      break;
    case EscCommand::InsertCopyField: CopyFieldFromAbove(n); break;
    default: break;
  }
}

// Row 1 the first, -1 the last; a row past the end is the last one.
void TEditBodyFrm::GoToRow(int row) {
  DataSet* body = tables_.Body();
  if (body == nullptr || !body->Active() || body->IsEmpty()) return;
  PostData();
  try {
    if (row < 0 || row >= body->RecordCount())
      body->Last();
    else
      body->SetRecNo(row);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.GoToRow", error);
  }
  if (DeclarationScreen)
    RefreshSpecialGrid();
  else
    dataMKGrid_->DataChanged();
  RowEntered();
}

void TEditBodyFrm::AddTradeFacilitationActions() {
  const auto add = [this](const char* name, const char* caption, const char* keys,
                          void (TEditBodyFrm::*run)()) {
    auto* action = new QAction(QtFromBig5(Utf8ToBig5(caption)), this);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setVisible(Global.XNoMap2Found);
    action->setEnabled(Global.XNoMap2Found);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
  };
  add("eTradeReader", "讀貿易便捷化回覆訊息", "Ctrl+F8", &TEditBodyFrm::eTradeReaderClick);
  add("eTradeLogicalViwer", "閱讀 eTrade 邏輯檢查結果", "Shift+F8", &TEditBodyFrm::eTradeLogicalViwerClick);
  add("eTradeCopyItem", "貿易便捷化表身資料互傳", "Alt+F8", &TEditBodyFrm::eTradeCopyItemClick);
  // The check-result viewer and the item transfer come with their windows.
  const BodyToolHooks& tools = InstalledBodyToolHooks();
  if (Global.XNoMap2Found && !tools.TradeCheckViewer)
    MarkCommandUnbuilt(findChild<QAction*>("eTradeLogicalViwer"));
  if (Global.XNoMap2Found && !tools.TradeItemTransfer)
    MarkCommandUnbuilt(findChild<QAction*>("eTradeCopyItem"));
  auto* workFiles = new QAction(QtFromBig5(Utf8ToBig5("開啟及關閉副檔")), this);
  workFiles->setObjectName("DoSwitchDBD");
  workFiles->setShortcut(QKeySequence(Qt::Key_F6));
  workFiles->setShortcutContext(Qt::WindowShortcut);
  connect(workFiles, &QAction::triggered, this, &TEditBodyFrm::SwitchDataFileSlot);
  addAction(workFiles);
  dataMKGrid_->addAction(workFiles);
  // The window of the work-file slots comes with the secondary data files;
  // until then F6 says so, as it does on the main window.
  if (!InstalledBodyToolHooks().ChooseWorkFileSlot) {
    MarkCommandUnbuilt(workFiles);
    workFiles->setShortcut({});
    auto* explain = new QAction(this);
    explain->setObjectName("DoSwitchDBDKey");
    explain->setShortcut(QKeySequence(Qt::Key_F6));
    explain->setShortcutContext(Qt::WindowShortcut);
    connect(explain, &QAction::triggered, this, [workFiles] { ExplainUnbuiltCommand(workFiles); });
    addAction(explain);
  }
  auto* fileManager = new QAction(QtFromBig5(Utf8ToBig5("檔案管理員")), this);
  fileManager->setObjectName("MenuFileManager");
  connect(fileManager, &QAction::triggered, this, &TEditBodyFrm::LoadDataSBtnClick);
  dataMKGrid_->addAction(fileManager);
}

void TEditBodyFrm::AddCommandKeys() {
  // Further keys of commands on the popup menu that change the file: none
  // runs on a read-only one.
  struct CommandKey {
    const char* name;
    const char* keys;
    const char* command;
  };
  static constexpr CommandKey kKeys[] = {
      {"SaveKeyCtrlS", "Ctrl+S", "SaveMenuItem"},
      {"SaveKeyShiftF6", "Shift+F6", "SaveMenuItem"},
      {"SumKeyAltA", "Alt+A", "DoSumTotal"},
      {"SumKeyCtrlF4", "Ctrl+F4", "DoSumTotal"},
      {"SumKeyCtrlF6", "Ctrl+F6", "DoSumTotal"},
      {"SimpleSumKey", "Ctrl+Alt+A", "DoSubSumTotal"},
      {"BlockSumKey", "Alt+C", "DoSubTotal"},
      {"RenumberKeyAltR", "Alt+R", "RenumberNo"},
      {"RenumberKeyCtrlF2", "Ctrl+F2", "RenumberNo"},
      {"TransferKeyAltT", "Alt+T", "pMenuDoIPTransfer"},
      {"TransferKeyShiftF1", "Shift+F1", "pMenuDoIPTransfer"},
      {"AdvancedTransferKey", "Ctrl+Alt+T", "pMenuAdvanceIPTransfer"},
      {"CopyLineKeyCtrlJ", "Ctrl+J", "CopyOneLine"},
      {"LookupKeyAltShiftD", "Alt+Shift+D", "AllLookUp_Alt_Shift_D"},
      {"LookupKeyCtrlD", "Ctrl+D", "PartLookUp_Ctrl_D"},
      {"LookupKeyCtrlShiftD", "Ctrl+Shift+D", "AllLookUp_Ctrl_Shift_D"},
  };
  for (const CommandKey& key : kKeys) {
    auto* action = new QAction(this);
    action->setObjectName(key.name);
    action->setShortcut(QKeySequence(QString::fromLatin1(key.keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, command = key.command] {
      if (ReadOnlyData) return;
      auto* item = findChild<QAction*>(command);
      if (item != nullptr && !ExplainUnbuiltCommand(item)) item->trigger();
    });
    addAction(action);
  }
  const auto bind = [this](const char* name, const char* keys, auto run) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
  };
  bind("Calculator", "Alt+8; Shift+F10", [this] { CalculatorClick(); });
  bind("Calendar", "Alt+1; Shift+F9", [this] {
    TCalendarFrm calendar(this);
    calendar.exec();
  });
  // Alt+X closes the tariff notice when it shows (its 關閉 button is also
  // Alt+X), else leaves through the exit button, asking to save as it does.
  bind("ToMainMenu", "Alt+X", [this] { ToMainMenuClick(); });
  // Alt+Z is the notice's "暫時不再提示" while it shows, else the import
  // screen's 保稅 button: the two captions keep the letter, the key has one
  // owner.
  bind("NoticeOrBondKey", "Alt+Z", [this] { NoticeOrBondKeyClick(); });
  // On a declaration-style screen Alt+D is the database button's lookup of
  // the focused edit, also on a read-only file; on the grid screen the
  // column lookup that fills empty cells.
  bind("LookupKeyAltD", "Alt+D", [this] {
    if (DeclarationScreen) return IDataBaseSBtnClick();
    auto* item = findChild<QAction*>("PartLookUp_Alt_D");
    if (!ReadOnlyData && item != nullptr && !ExplainUnbuiltCommand(item)) item->trigger();
  });
  bind("EditEntryKey", "F12; Shift+F12; Ctrl+F12", [this] { EditEntrySBtnClick(); });
  bind("ShowAllColumnsKey", "Ctrl+F10", [this] {
    if (tables_.Editor() != nullptr) HideFieldColumn(tables_.Editor()->CurFieldName, 99);
  });
  bind("HideColumnKey", "Ctrl+F9; Ctrl+H", [this] {
    if (tables_.Editor() != nullptr) HideFieldColumn(tables_.Editor()->CurFieldName, 0);
  });
  // The jumper mark at the caret of the cell being typed, else at its start.
  bind("JumperKey", "Alt+6; Alt+^", [this] {
    const TMKGridEditor* cell = ScreenGrid()->InplaceEditor();
    ToggleJumperAtCursor(cell != nullptr ? static_cast<int>(cell->State().Caret) + 1 : 1);
  });
  bind("FormListKey", "Alt+Left", [this] {
    BodyFormListShown() = true;
    bodyDBGridPanel_->show();
    formNoDBGrid_->setFocus();
  });
  bind("DataGridKey", "Alt+Right", [this] { dataMKGrid_->setFocus(); });
}

void TEditBodyFrm::ToMainMenuClick() {
  if (ccCodeHintPanel_->isVisible()) {
    CloseCCCodeHintBtnClick();
    return;
  }
  exitSBtn_->setFocus();
  close();
}

void TEditBodyFrm::NoticeOrBondKeyClick() {
  if (ccCodeHintPanel_->isVisible()) return NoneCCCodeHintBtnClick();
  if (!DeclarationScreen || declaration_ == nullptr) return;
  auto* bond = declaration_->ISpecialEditPanel->findChild<QPushButton*>("IEDISBtn");
  if (bond != nullptr && bond->isVisible() && bond->isEnabled()) RunSpeedButton(bond);
}

void TEditBodyFrm::CalculatorClick() {
  SpeedCalculatorClick();
  dataMKGrid_->DataChanged();
}

void TEditBodyFrm::SwitchDataFileSlot() {
  PostData();
  const TDBDInfo& current = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  const bool readOnlyMark = current.ReadOnlySetting;
  if (tables_.IsOpen()) tables_.SaveEditorPosition();
  const auto& choose = InstalledBodyToolHooks().ChooseWorkFileSlot;
  const int slot = choose ? choose() : -1;
  if (slot < 0 || IsOpenWorkFile(slot, readOnlyMark)) return;
  CloseEditorTables();
  // A slot that holds no work file leaves the editor on the file it showed.
  MakeSlotCurrent(slot);
  if (!LoadLayoutTables()) {
    Closing = true;
    close();
    return;
  }
  CreateDataFileUserLock();
  ShowStatusLine();
}

void TEditBodyFrm::eTradeReaderClick() {
  PostData();
  const auto& reader = InstalledBodyToolHooks().TradeReplyReader;
  const std::string file = reader ? reader() : std::string();
  if (!file.empty()) ChangeDBDDataFile(file);
}

void TEditBodyFrm::eTradeLogicalViwerClick() {
  PostData();
  const auto& viewer = InstalledBodyToolHooks().TradeCheckViewer;
  if (!viewer) return;
  const DXSenderOutcome outcome = viewer();
  dataMKGrid_->DataChanged();
  FollowSenderOutcome(outcome);
}

void TEditBodyFrm::eTradeCopyItemClick() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr) return;
  const std::string& body = editor->CurBodyType();
  // The transfer rewrites this file's bodies: a file held read-only keeps them.
  if (ReadOnlyData || (body != "I" && body != "X" && body != "T")) return;
  PostData();
  const auto& transfer = InstalledBodyToolHooks().TradeItemTransfer;
  if (!transfer || !transfer(tables_.Switches().Active("FI36"), tables_.Switches().Parameter("FI36"), body,
                             tables_.CurrentForm().FormName))
    return;
  tables_.TableChanged();
  try {
    tables_.Body()->Refresh();
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.eTradeCopyItemClick", error);
  }
  dataMKGrid_->DataChanged();
  ShowStatusLine();
}

bool TEditBodyFrm::ChangeDBDDataFile(const std::string& path) {
  PostData();
  // The file already open keeps its edits: the editor only goes to its
  // first row.
  if (IsSlotDataFile(FolderOfPath(path), NameOfPath(path), Global.CurrentSlot)) {
    if (DataSet* body = tables_.Body(); body != nullptr && !body->IsEmpty()) body->First();
    dataMKGrid_->DataChanged();
    RowEntered();
    return true;
  }
  // The changed file is written before another takes its work folder; a
  // write that fails or is called off keeps it open with its edits.
  if (!SaveWithoutAsking(Global.CurrentSlot, ReadOnlyData, "EditBody.ChangeDBDDataFile")) {
    ShowStatusLine();
    return false;
  }
  CloseEditorTables();
  OpenDataFile(path, dfkDataFile, false, "", false, false);
  if (LoadLayoutTables()) return true;
  Closing = true;
  close();
  return false;
}

void InstallEditBodyTradeTools() {
  InstallHook(&BodyToolHooks::TradeReplyReader, []() -> std::string {
    // With the single-window origin the single-window reply window answers.
    if (Global.UseNX101Origin) return OpenSingleWindowReplies();
    TXReaderFrm reader(QApplication::activeWindow());
    if (reader.exec() != QDialog::Accepted) return {};
    return reader.ReturnedFile;
  });
}

}  // namespace vyr
