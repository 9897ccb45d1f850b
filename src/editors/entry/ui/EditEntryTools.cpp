// The header editor's hand-over to other tools (the file manager, the print
// dialog), its list modes and choice dialogs, the memo's edit menu, its
// colours, the height of its input and the keys typed on the entry grid.
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableWidget>

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/EntryChoiceFrms.h"
#include "platform/db/DataSet.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/PrintForm.h"
#include "refdata/MemoText.h"
#include "refdata/ui/CharMapFrm.h"
#include "session/MainWindowState.h"
#include "session/workfiles/DataFileCommands.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

namespace {

// The input's height as the user last dragged it; 0 until then. It lasts
// until the program ends, as the editor's other choices do.
int& GivenEntryInputHeight() {
  static int height = 0;
  return height;
}

// A colour of the user's scheme on one role of a control; a panel fills its
// background with it.
void SetEntryColour(QWidget* widget, QPalette::ColorRole role, std::int32_t colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, PlatformColour(colour));
  widget->setPalette(palette);
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

}  // namespace

void TEditEntryFrm::ApplyEditorColours() {
  SetEntryColour(formNoDBGrid_, QPalette::Base, Global.EntryFormGridColor);
  SetEntryColour(formNoDBGrid_->horizontalHeader(), QPalette::Button, Global.EntryFormTitleColor);
  SetEntryColour(classCBox_, QPalette::Base, Global.EntryFormGridColor);
  SetEntryColour(entryDataMKGrid_, QPalette::Base, Global.EntryDataGridColor);
  // The row being edited, in one-line mode the row whose value is typed.
  SetEntryColour(entryDataMKGrid_, QPalette::Highlight, Global.EntryIndicatorColor);
  SetEntryColour(entryDataMKGrid_, QPalette::HighlightedText, 0);
  SetEntryColour(entryDataMKGrid_->horizontalHeader(), QPalette::Button,
                 editor_.ReadOnlyMode ? Global.EntryReadOnlyColor : Global.EntryDataTitleColor);
  SetEntryColour(entryLBox_, QPalette::Base, Global.EntryDataGridColor);
  SetEntryColour(dataMemo_, QPalette::Base, Global.EntryDataMemoColor);
  for (const char* panel : {"EntryDBGridPanel", "RightTopPanel", "RightDownPanel"})
    if (auto* widget = findChild<QWidget*>(panel))
      SetEntryColour(widget, QPalette::Window, Global.EntryBaseColor);
  SetEntryColour(showPanel_, QPalette::Window, Global.EntryBoxColor);
  for (const char* button : {"LoadDataSBtn", "PreviewSBtn", "EditBodySBtn", "ExitSBtn"})
    if (auto* widget = findChild<QPushButton*>(button))
      SetEntryColour(widget, QPalette::Button, Global.EntryButtonColor);
}

void TEditEntryFrm::ShowEntryList() {
  const bool listBox = editor_.ListMode != 0;
  entryDataMKGrid_->setVisible(!listBox);
  entryLBox_->setVisible(listBox);
  if (!listBox) return;
  const bool filling = filling_;
  filling_ = true;
  const std::vector<std::string> lines = editor_.ListBoxLines();
  if (entryLBox_->count() != static_cast<int>(lines.size()) ||
      (entryLBox_->count() > 0 && Big5FromQt(entryLBox_->item(0)->text()) != lines.front())) {
    entryLBox_->clear();
    for (const std::string& line : lines) entryLBox_->addItem(QtFromBig5(line));
  }
  entryLBox_->setCurrentRow(editor_.CurrentRow);
  filling_ = filling;
}

void TEditEntryFrm::BuildEditPopupMenu() {
  editPopupMenu_ = new QMenu(this);
  editPopupMenu_->setObjectName("EditPopupMenu");
  struct Item {
    const char* Name;
    const char* Caption;
    const char* Keys;
    std::function<void()> Run;
  };
  const Item items[] = {
      {"PMUndo", "復原", "Ctrl+Z", [this] { PMUndoClick(); }},
      {"PMCut", "剪下", "Ctrl+X", [this] { PMCutClick(); }},
      {"PMCopy", "拷貝", "Ctrl+C", [this] { PMCopyClick(); }},
      {"PMPaste", "貼上", "Ctrl+V", [this] { PMPasteClick(); }},
      {"PMDelete", "刪除(Del)", "",
       [this] {
         // Without a selection the character at the caret goes, both bytes
         // of a Chinese character with it.
         QTextCursor cursor = dataMemo_->textCursor();
         if (!cursor.hasSelection()) cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
         if (!cursor.hasSelection() || dataMemo_->isReadOnly()) return;
         cursor.removeSelectedText();
         dataMemo_->setTextCursor(cursor);
       }},
      {"PMSelectAll", "全選", "Ctrl+L", [this] { dataMemo_->selectAll(); }},
      {nullptr, nullptr, nullptr, {}},
      {"PMSplitLine", "折行", "Ctrl+B", [this] { RunOnMemo([this] { SplitMemoLine(editor_.Memo); }); }},
      {"PMEraseAfterCursor", "刪除游標後字元", "Ctrl+T",
       [this] { RunOnMemo([this] { EraseAfterCursor(editor_.Memo); }); }},
      {"PMAddOneLine", "增加一行", "Ctrl+N",
       [this] { RunOnMemo([this] { InsertBlankLines(editor_.Memo, 1); }); }},
      {"PMDeleteOneLine", "刪除一行", "Ctrl+Y",
       [this] { RunOnMemo([this] { DeleteLines(editor_.Memo, 1); }); }},
      {"JumpToPriorTab", "跳至上個定位點", "Ctrl+A", [this] { JumpToPriorTab(); }},
      {"JumpToNextTab", "跳至下個定位點", "Ctrl+F",
       [this] { RunOnMemo([this] { CaretToNextMaskField(editor_.Memo); }); }},
      {nullptr, nullptr, nullptr, {}},
      {"ExecuteDefaultFormular", "執行預設公式", "Alt+F",
       [this] { RunOnMemo([this] { editor_.RunEntryDefaultFormula(); }); }},
      {"ExecuteEditAreaFormular", "執行編輯區公式", "Alt+G",
       [this] { RunOnMemo([this] { editor_.ExecuteEditAreaFormula(); }); }},
      {"DoLookupTable", "參考資料庫", "Alt+D",
       [this] {
         if (Global.CanDBase) RunOnMemo([this] { editor_.RunEntryLookups(true); });
       }},
      {"WriteBackToDBase", "表頭尾資料回寫至資料庫", "Ctrl+Alt+D",
       [this] {
         PullMemo();
         editor_.WriteBackToDBase();
         ShowEntry();
       }},
      {"DoSayTotalWizard", "Say Total 小幫手(Alt+$)", "Alt+4", [this] { DoSayTotalWizardClick(); }},
      {nullptr, nullptr, nullptr, {}},
      {"PMHelp", "操作說明", "F1", [] { ShowHelpPage(2011); }},
      {nullptr, nullptr, nullptr, {}},
      {"JumpToNextEntry", "跳至下一個欄位", "Tab", [this] { JumpToEntryClick(true); }},
      {"JumpToPriorEntry", "跳至上一個欄位", "Shift+Tab", [this] { JumpToEntryClick(false); }},
  };
  for (const Item& item : items) {
    if (item.Name == nullptr) {
      editPopupMenu_->addSeparator();
      continue;
    }
    QAction* action = editPopupMenu_->addAction(Caption(item.Caption));
    action->setObjectName(item.Name);
    // The keys are the memo's own; the menu only names them.
    if (*item.Keys) {
      action->setShortcut(QKeySequence(QString::fromLatin1(item.Keys)));
      action->setShortcutContext(Qt::WidgetShortcut);
    }
    connect(action, &QAction::triggered, this, item.Run);
  }
  // The editor's tools follow the memo's own commands, the same entries as
  // the entry grid's menu holds.
  editPopupMenu_->addSeparator();
  editPopupMenu_->addActions(toolsMenu_->actions());
  dataMemo_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dataMemo_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const bool lookup = Global.CanDBase && editor_.MemoEnabled;
    findChild<QAction*>("DoLookupTable")->setEnabled(lookup);
    findChild<QAction*>("WriteBackToDBase")->setEnabled(lookup);
    findChild<QAction*>("DoSayTotalWizard")->setEnabled(bool(InstalledEntryToolHooks().SayTotalWizard));
    editPopupMenu_->popup(dataMemo_->mapToGlobal(at));
  });
  // The menu bar's copy of the clipboard commands works on the memo
  // whatever has the focus.
  QMenu* edit = menu_->addMenu(Caption("編輯"));
  edit->setObjectName("MenuEditMemo");
  for (const char* name : {"PMUndo", "PMCut", "PMCopy", "PMPaste"}) {
    QAction* source = editPopupMenu_->findChild<QAction*>(name);
    QAction* action = edit->addAction(source->text());
    action->setObjectName(QString::fromLatin1(name) + "Menu");
    connect(action, &QAction::triggered, source, &QAction::trigger);
  }
}

void TEditEntryFrm::BuildSysPopupMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName("SysPMenu");
  menu->addActions(toolsMenu_->actions());
  entryDataMKGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(entryDataMKGrid_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(entryDataMKGrid_->viewport()->mapToGlobal(at)); });
}

void TEditEntryFrm::PMUndoClick() { dataMemo_->undo(); }

void TEditEntryFrm::PMCutClick() { dataMemo_->cut(); }

void TEditEntryFrm::PMCopyClick() { dataMemo_->copy(); }

void TEditEntryFrm::PMPasteClick() {
  if (QGuiApplication::clipboard() == nullptr) {
    ShowClipboardError();
    return;
  }
  dataMemo_->paste();
}

void TEditEntryFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  showPanel_->setGeometry((width() - 300) / 2, (height() - 60) / 2, 300, 60);
}

void TEditEntryFrm::SizeInputArea() {
  // The splitter has its true height only once the form's layout has run.
  layout()->activate();
  const int total = hSplitter_->height() - hSplitter_->handleWidth();
  if (total <= 0) return;
  const int least = std::min(hSplitter_->widget(1)->minimumHeight(), total / 2);
  int input = GivenEntryInputHeight();
  if (input <= 0) input = total - RightTopPanelHeight(height());
  input = std::clamp(input, least, total - least);
  hSplitter_->setSizes({total - input, input});
}

void TEditEntryFrm::InputAreaMoved() { GivenEntryInputHeight() = hSplitter_->sizes().value(1); }

bool TEditEntryFrm::EntryGridKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_Insert) {
    GridInsertMode() = !GridInsertMode();
    dataMemo_->setOverwriteMode(!GridInsertMode());
    ShowMemoPosition();
    return true;
  }
  // A move down or up the list counts as a move on from the entry: an input
  // window that the next entry opens hands on to the entry after it.
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    const int row = entryDataMKGrid_->currentRow();
    if (event->key() == Qt::Key_Down && row + 1 < entryDataMKGrid_->rowCount())
      editor_.JumpNextPending = true;
    if (event->key() == Qt::Key_Up && row > 0) editor_.JumpPriorPending = true;
  }
  // In one-line mode the grid's data cell takes the typing itself.
  if (oneLine_ || !dataMemo_->isEnabled()) return false;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    dataMemo_->setFocus();
    return true;
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  const QString typed = event->text();
  if (modifiers != Qt::NoModifier || typed.isEmpty() || !typed.at(0).isPrint()) return false;
  // What is typed on a row goes on at the end of its value.
  dataMemo_->setFocus();
  dataMemo_->moveCursor(QTextCursor::End);
  QCoreApplication::sendEvent(dataMemo_, event);
  return true;
}

bool TEditEntryFrm::LeaveAndAsk() {
  PullMemo();
  const int answer = editor_.AskAndSave();
  if (answer == mrNo) close();
  if (answer == mrCancel) ShowIfReread();
  return answer == mrYes;
}

void TEditEntryFrm::ShowIfReread() {
  if (editor_.WorkFolderReread) ShowEntry();
}

bool TEditEntryFrm::ReopenAfterTool(int keepFormNo) {
  if (!editor_.ReopenAfterTool(keepFormNo)) {
    // Entry could not be opened again (reported): nothing is left to edit.
    editor_.ClosingConfirmed = true;
    close();
    return false;
  }
  FillForms();
  ApplyReadOnlyState();
  ShowEntry();
  return true;
}

bool TEditEntryFrm::ReopenInPlace() {
  const int formNo = editor_.CurrentFormNo;
  const int row = editor_.CurrentRow;
  const int entryNo = row >= 0 && row < static_cast<int>(editor_.Entries.size())
                          ? editor_.Entries[static_cast<std::size_t>(row)].EntryNo
                          : 0;
  if (!ReopenAfterTool(formNo)) return false;
  if (editor_.CurrentFormNo != formNo || entryNo <= 0) return true;
  for (std::size_t at = 0; at < editor_.Entries.size(); ++at) {
    if (editor_.Entries[at].EntryNo != entryNo) continue;
    if (static_cast<int>(at) != editor_.CurrentRow) editor_.ShowEntryAt(static_cast<int>(at));
    ShowEntry();
    break;
  }
  return true;
}

void TEditEntryFrm::LoadDataSBtnClick() {
  if (!LeaveAndAsk()) return;
  editor_.KeepPlaceInSlot();
  CloseFormOfClass<TCharMapFrm>();
  FileManagerResult found;
  const std::string openedPath = Global.OpenDataPath;
  if (Global.FileManager) {
    Global.EditorSwitchToEntry = Global.EditorSwitchToBody = -1;
    Global.ReportedFieldRef.clear();
    Global.ReportedMessageKind.clear();
    if (const auto& show = InstalledEntryToolHooks().FileManager) found = show();
  } else {
    MainWindowState state;
    // A new file named in the dialog is written at once, so that it exists.
    if (ChooseDataFile(state) && !LocalFileExists(Global.OpenDataPath) &&
        SaveWorkFileToDBD("EditEry.LoadDataSBtnClick"))
      Global.WorkFileSaved = true;
  }
  if (!ReopenAfterTool()) return;
  if (Global.OpenDataPath != openedPath) ForgetAskedRegistryCustomer();
  if (found.Ok && found.Kind == 1) {
    editor_.JumpToEntryNo(found.Row, false, true);
    ShowEntry();
  } else if (found.Ok && found.Kind >= 2 && found.Kind <= 4) {
    OpenLineItems(found.Kind, found.Row, found.Field);
    if (editor_.ClosingConfirmed) return;
  }
  if (!Global.FileManager) return;
  // A window the file manager opened may point at a line item: the main
  // window opens the line items once this editor is left.
  const int itemNo = editor_.TakePendingEntryJump(true);
  ShowEntry();
  if (itemNo > 0) ExitSBtnClick();
}

void TEditEntryFrm::PreviewSBtnClick() {
  if (!LeaveAndAsk()) return;
  const FieldDefNo fm02 = GetFieldDefNo("FM02");
  if (IsFormulaActive(fm02.DoIt, "FM02") && editor_.EntryTable() != nullptr &&
      CheckCurrencyAndFOBEntered(*editor_.EntryTable()) == mrOk)
    return;
  editor_.KeepPlaceInSlot();
  CloseFormOfClass<TCharMapFrm>();
  const auto& simple = InstalledEntryToolHooks().SimplePrintDialog;
  if (Global.UseNormalPrevFrm && simple) {
    simple();
  } else {
    const std::int32_t kept = Global.WorkFormNo;
    DataSet* entry = editor_.EntryTable();
    Global.WorkFormNo = PrintFormOfDeclaration(kept, DeclarationOrDepositForm(kept),
                                               entry ? ReadEntryField(*entry, 10053) : std::string());
    {
      TPrintForm form(this);
      form.OpenMode = 1;
      form.exec();
    }
    Global.WorkFormNo = kept;
  }
  if (editor_.EntryTable() == nullptr || !editor_.EntryTable()->Active()) {
    ReopenAfterTool();
    return;
  }
  ShowEntry();
}

void TEditEntryFrm::ShowSortAndSearchDialog(EntryChoiceDialog kind) {
  PullMemo();
  EntryChoice choice;
  if (!RunEntryChoiceDialog(kind, this, editor_.SearchText, choice)) return;
  const bool reached = editor_.ApplyEntryChoice(choice.Code, choice.Text);
  FillEntries();
  ShowEntry();
  // An entry reached by a jump or a search hit is typed in at once.
  if (reached && (choice.Code == 4 || choice.Code == -1 || choice.Code == -2) && dataMemo_->isEnabled())
    dataMemo_->setFocus();
}

}  // namespace vyr
