// TEditEntryFrm, the header/footer editor: the master forms on the left, the
// entries of the chosen form, the value memo of the current entry and the
// info panel. Every decision is the core editor's; the form shows its state
// and hands it the user's keys.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>

#include <memory>
#include <string>

#include "editors/entry/EntryChoices.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/OneLineEntries.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace vyr {

class TEditEntryFrm;

// The value memo: passes its keys to the editor before typing them.
class TEntryDataMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  TEntryDataMemo(TEditEntryFrm* form, QWidget* parent);
  // The form going away: its keys and focus changes no longer reach it.
  void DetachForm() { form_ = nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TEditEntryFrm* form_;
};

class TEditEntryFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditEntryFrm(QWidget* parent = nullptr);
  ~TEditEntryFrm() override;

  // Set by the caller before the form is shown: the entry to open at (-1
  // none), and whether the line-item editor opened it.
  int StartEntryNo = -1;
  bool CalledFromBodyEditor = false;
  // Read by the line-item editor after the form closed: 1 closes it too.
  int ExitCode() const { return editor_.ExitCode; }

  EntryEditor& Editor() { return editor_; }
  // Opens the tables; false when Entry cannot be opened (reported).
  bool LoadEditorData();
  // The form list's row of the form: its entries shown.
  void ShowForm(int formNo);
  // Shows the editor's current entry in the grid, the memo and the labels.
  void ShowEntry();

  // Commands of the buttons and keys.
  void ExitSBtnClick();
  // The save button saves without the menu entry's "saved" box.
  void SaveSBtnClick();
  void PMSaveDataClick();
  void ToDateFormatClick();
  void DoGetNNWClick();
  void EditBodyDataSBtnClick();
  void PMAbortAllClick();
  void CalculatorSBtnClick();
  void DoSayTotalWizardClick();
  // F10 and the file manager's button: the data file's place kept, the file
  // manager (or, without it, the open dialog), then the editor on the data
  // file open afterwards, at the place the file manager's search found.
  void LoadDataSBtnClick();
  // F11 and the print button: the print dialog on the open data file.
  void PreviewSBtnClick();
  // F5: the data file saved, then the customs data check or the EDI sender.
  void PMLogicCheckAClick();
  // F8: the message sender on the open data file; afterwards the data file
  // and the place its finding names (an item leaves for the line items).
  void eTradeSender1Click();
  // Alt+S: the list mode, a jump or a search of the entries' values.
  void ShowSortAndSearchDialog(EntryChoiceDialog kind = EntryChoiceDialog::SortAndSearch);
  // The small tools of the menus: the editing area's font, the underline
  // options, the case numbers (firm Kestrane) and the check-result viewer
  // (Shift+F8, which may lead to an entry or leave for a line item).
  void SelectFont1MenuItemClick();
  void SetUnderline1MenuItemClick();
  void CustomerProjectNo1MenuItemClick();
  void eTradeLogicalViewer1Click();
  // The form list: the chosen forms combined into form 88888, and the form
  // picker with the forms' descriptions.
  void CombineFormClick();
  void FormNoDBGridDblClick();
  // The memo and the grid's values in the font (the grid at most 12 points).
  void ApplyEditorFont(const std::string& name, int size);
  void PMUndoClick();
  void PMCutClick();
  void PMCopyClick();
  void PMPasteClick();
  // Runs a core command on the memo: the memo's text goes to the editor and
  // comes back with its caret.
  void RunOnMemo(const std::function<void()>& command);
  // Ctrl+A: the caret to the prior tab stop or mask field.
  void JumpToPriorTab();
  // A key of the memo; true when the editor took it.
  bool MemoKey(QKeyEvent* event);
  void MemoLeft();
  // Tab and Shift+Tab: the entry left, the next or prior one shown.
  void JumpToEntryClick(bool next);
  // F2: the exchange-rate tables; a currency picked refreshes the entries.
  void PMRateClick();
  // Ctrl+Shift+A (imports): the duty deposit amounts.
  void ShowDepositMenuItem1Click();
  // Alt+R: the firm's next declaration serial number at the caret.
  void GetAppSEQNoClick();
  // F3: the declaration parameters of an import, export or combined file;
  // after OK the entries are read again and the file counts as changed.
  void PMParameterAClick();
  // F7: the form list shown or hidden; hidden, the caption names the form.
  void PMShowAndHideFormNameClick();
  void CheckMustEntryItemMenuClick();
  void GetCondenseMenuItemClick();
  // Alt+M: the symbol picker opened, or closed when it is open.
  void CharMapSBtnClick();
  // Ctrl+F8: the reply reader; the data file it names becomes the open one.
  void eTradeReader1Click();
  void SGotoEDIClick();
  void OpenCustomerQuerySet1MenuItemClick();
  // Ctrl+F4: the typing in the entry thrown away.
  void MenuAbortEntryClick();
  void GetMFTItemMenu1Click();
  void ExportWQEDIDataClick();
  void StopFormularMenuItemClick();
  // F6: another open work file made current.
  void PMSwitchDBDAClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Alt with an arrow moves the focus between the form list, the entry list
  // and the input, seen before the control that has the focus (a list would
  // take it as a move of its own).
  bool FocusKey(const QKeyEvent& key);
  void FillForms();
  void FillEntries();
  void ShowListedValue(int row);
  void OneLineValueChanged(QTableWidgetItem* item);
  void PullMemo();
  void SaveData(bool fromMenu);
  // One-line mode with the entry list (or its cell being typed) focused.
  bool OneLineGridFocused() const;
  // A tool's text: into the memo at its caret, or in one-line mode with the
  // list focused as the current row's value.
  void InsertAtCaret(const std::string& text);
  // The one-line cell being typed, if any.
  QLineEdit* OpenCellEditor() const;
  // First, Prior, Next, Last, Post or Cancel of the entry navigator.
  void NavigateEntries(const std::string& move);
  void PushMemo();
  void ShowEscState();
  void ShowMemoPosition();
  // The input below the entry list at its first showing: the height the user
  // gave it last, or what the form's height leaves under the list.
  void SizeInputArea();
  // The handle above the input moved: its height is kept for later openings.
  void InputAreaMoved();
  // A key typed on a row of the entry grid; true when it went to the input.
  bool EntryGridKey(QKeyEvent* event);
  void BuildMenu();
  // The rate, deposit and serial-number commands in the tools menu.
  void BuildDeclarationDialogCommands(QMenu* tools);
  void UpdateSerialNoMenuItems();
  // After a dialog wrote the work header: the file changed, the entries
  // read again on the form and entry shown before.
  void RefreshAfterHeaderDialog();
  void AddToolCommands(QMenu* tools);
  // The form list as EntryFormListShown says, toggled first with toggle.
  void ApplyFormList(bool toggle);
  void BuildEditPopupMenu();
  void BuildToolCommands(QMenu* tools);
  // The entry grid's menu SysPMenu: the editor's tools, as in the memo's menu.
  void BuildSysPopupMenu();
  // The form list's pop-up menu and double click; the kept editor font.
  void BuildFormListCommands();
  // The entries shown again from Entry after a tool wrote some.
  void RefreshShownEntries();
  void ApplyEditorColours();
  // The caption with the data file and its read-only mark, and the grid,
  // the memo and the colours by the editor's read-only state.
  void ApplyReadOnlyState();
  // The grid or, in list modes 1 to 3, the list box with its lines.
  void ShowEntryList();
  // The save question before another tool takes over: true when the data
  // file was saved (or needed no save); No abandoned and closed the editor,
  // Cancel stays.
  bool LeaveAndAsk();
  // After a save that did not go through: the work folder read anew under
  // the editor (the user took another workstation's save) is shown.
  void ShowIfReread();
  // The editor back on the current data file after another tool ran;
  // false (the editor closing) when Entry cannot be opened. keepFormNo as
  // the editor's ReopenAfterTool takes it.
  bool ReopenAfterTool(int keepFormNo = 0);
  // The same after a tool that wrote entries of the file being edited: the
  // form and the entry on screen stay, shown as Entry now holds them.
  bool ReopenInPlace();
  // The line items, at a place the file manager found (kind -1: none).
  void OpenLineItems(int jumpKind, int jumpRow, int jumpField);

  EntryEditor editor_;
  std::unique_ptr<OneLineEntries> oneLine_;
  bool firstShow_ = true;
  bool filling_ = false;
  bool pushing_ = false;
  // The entry row last shown, refreshed once it is left.
  int shownRow_ = -1;
  // The print mask above the value line, kept out of the input's sight.
  std::string hiddenMaskLine_;
  std::string formNameTypeAhead_;
  QMenuBar* menu_;
  QWidget* classPanel_;
  QComboBox* classCBox_;
  QTableWidget* formNoDBGrid_;
  QTableWidget* entryDataMKGrid_;
  TEntryDataMemo* dataMemo_;
  QLabel* entryInfoLabel_;
  QLabel* escCmdLabel_;
  QListWidget* entryLBox_;
  QLabel* showPanel_;
  QMenu* editPopupMenu_ = nullptr;
  QMenu* toolsMenu_ = nullptr;
  QToolButton* gLedImg_ = nullptr;
  QSplitter* vSplitter_;
  QSplitter* hSplitter_;
};

// Opens the header/footer editor modally on the open data file at an entry
// (-1: where it was left).
void RunEditEntryForm(int entryNo);
// Button B: the line items, and the header editor after them when they were
// left for it.
void RunEditDataForms();
// The row of a header lookup picked in the search window (pick.Search,
// the whole key at once with pick.ExactMatch) or in the table's picker;
// false when cancelled, else the chosen key and the row's columns.
bool PickLookupRowInWindow(const LookupDefinition& definition, LookupPick& pick);

// Installs the two behind the main window's hooks.
void InstallEditEntryForms();

}  // namespace vyr
