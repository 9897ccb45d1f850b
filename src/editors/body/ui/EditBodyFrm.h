// TEditBodyFrm, the line-item editor: the form list of the master form on the
// left, the items of the chosen form in the data grid, the status line and the
// exit button. The tables, the layout and every row operation live in the
// core editor objects; the form shows them and passes the grid's moves on.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/datafile/DataFileRereads.h"
#include "editors/body/AutoSave.h"
#include "editors/body/BlockMark.h"
#include "editors/body/BodySearch.h"
#include "editors/body/EditorClipboard.h"
#include "editors/body/EditorStartup.h"
#include "editors/body/EditorTables.h"

class QAction;
class QBoxLayout;
class QColor;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPoint;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace vyr {

class DataSet;
class TBodyFieldEdit;
class TMKGrid;
struct DeclarationScreenWidgets;
struct DXSenderOutcome;
struct SumPassMode;
struct EscKeyResult;

// A tariff strip: the row's five tariff controls, its recycling marks, its
// inspection mode and its tariff notes, centred in its panel.
struct TariffStripControls {
  QFrame* Panel = nullptr;
  QFrame* Codes = nullptr;
  std::vector<QLineEdit*> Controls;
  QLineEdit* Recovery = nullptr;
  QLineEdit* Mode = nullptr;
  QListWidget* Notes = nullptr;
};

// A screen wider than 800 pixels (or of unknown width) has room for the
// full-size choice, the tariff strip and the navigator's further buttons.
bool RoomyEditorScreen();

class TEditBodyFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditBodyFrm(QWidget* parent = nullptr);
  ~TEditBodyFrm() override;

  // Set by the caller before the form is shown.
  bool WideGridMode = false;
  bool OpenedFromEntryEditor = false;
  // The declaration-style screens are in use: the rule lines of the item
  // body's total block show empty.
  bool DeclarationScreen = false;
  // A place the content search found: kind 2 items, 3 packing list, 4
  // condensed list (-1: none), the row and the field number.
  int JumpBodyKind = -1;
  int JumpRecNo = -1;
  int JumpFieldNo = -1;
  // Read by the caller after the form closed.
  bool ReturnToMainMenu = true;
  int SaveAnswer = 0;

  bool ReadOnlyData = false;
  bool Closing = false;
  // Read when the form is created: the editor's own clipboard (the lines
  // of the clipboard text), its kind and length (-1: no text), and the
  // reference lists of the main database.
  std::vector<std::string> OwnClipboard;
  int ClipboardKind = 0;
  int ClipboardTextLength = -1;
  // The one value or outside text the clipboards hold (kinds 2 and 4).
  std::string ClipboardText;
  EditorReferenceLists ReferenceLists;

  EditorTables& Tables() { return tables_; }
  // The grid's pop-up menu: its commands, grouped in sub-menus; owned by
  // parent.
  QMenu* BuildGridPopupMenu(QWidget* parent) const;
  // Opens the tables and shows the form saved last in the work file's slot
  // (else the first one listed); false when the tables cannot be opened,
  // with the error reported.
  bool LoadLayoutTables();
  // Shows the form's columns in the data grid; false when it cannot be shown.
  bool ShowForm(int formNo);
  // The width of the layout's columns, hidden ones included.
  int ColumnsWidth() const;
  void ShowStatusLine();
  // Insert and overwrite are one mode of the whole editor: every grid takes
  // it, and the status line shows it.
  void SetInsertMode(bool insert);
  void ApplyReadOnlyState();
  // The editor's own progress bar, hidden when total is 0.
  void SetProgress(int done, int total);
  // A long command: the bar replaces the status line, count div step
  // steps, advanced by the caller every step rows; EndProgress gives the
  // status line back.
  void BeginProgress(int count, int step);
  void EndProgress();

  // The ESC prefix command of the keys: the label shows while it is pending.
  bool EscCommandPending = false;
  int EscCount = 0;
  void ShowEscCommandKey(char key = 0);

  // Enter moves across the row (else down the column) while the setting
  // JumpWithEnterKey is on; a click on the status line turns it round.
  bool EnterMovesAcross = true;
  void MessageLabelClick();

  // The font of the grid chosen by the user (empty: the form's own).
  std::string FontName;
  int FontSize = 9;
  void SelectFontBtnClick();
  // "貼上資料不折行": pasted texts keep only their first line; the setting
  // CopyNotWrap is written back.
  void CopyNotWrapMenuItemClick();
  // Toggles the jumper mark of the description column that has the focus
  // at the cursor position (1-based) and shows the ruler in its title; the
  // file is changed.
  void ToggleJumperAtCursor(int position);
  // Hides the column of the field (mode 0) or shows all (mode above 0),
  // telling the user why when the fixed item column forbids it.
  void HideFieldColumn(const std::string& field, int mode);
  // The exit buttons: asks to save; Yes saves every changed work file and
  // closes, No throws the edits away and closes, Cancel or a failed save
  // keeps the editor open.
  void ExitSBtnClick();
  // The symbol and phrase picker (Alt+M): opened beside the editor, closed
  // when it is open; the text it sends is typed into the current cell.
  void SelectPhraseClick();
  void InsertPickedText(const QString& text);
  // The header/footer editor (button "表頭尾"): asks to save and saves the
  // work file first; opened from the header editor the items close back
  // into it, otherwise it opens over the items, which show again after.
  void EditEntrySBtnClick();
  // F8: saves a changed work file without asking (a failed write keeps the
  // editor and opens nothing), then the single-window sender when the
  // master form sends certificates of origin by it (FI69), else the
  // trade-facilitation sender; then follows the place it reports.
  void eTradeSenderClick();
  // A sender's outcome: OK opens the data file it names; OK or Yes go to
  // the item it names here, or leave the editor with the header entry it
  // names as the pending jump.
  void FollowSenderOutcome(const DXSenderOutcome& outcome);
  // Ctrl+F8 the reply reader, whose data file the editor loads; Shift+F8
  // the check-result viewer, whose place the editor follows as the
  // sender's; Alt+F8 the transfer between the item bodies (I, X and T).
  void eTradeReaderClick();
  void eTradeLogicalViwerClick();
  void eTradeCopyItemClick();
  // The file manager ("管理員", "檔案管理員"): asks to save and saves every
  // changed work file as on leaving (a failed write or Cancel stays, No
  // throws the edits away and closes), then shows the file opened there at
  // the place its content search found; with the open work file deleted
  // there and none opened instead the editor closes. Without the setting
  // FileManager an open dialog chooses the file; a new one is written at
  // once. A work folder left without readable field definitions is read
  // again from the data file.
  void LoadDataSBtnClick();
  // "放棄修改並離開" (F4 with F4AbortAndExit, else Shift+F4): each changed
  // work file is asked about (Cancel reloads none), those let go are read
  // again from their data files; the editor leaves when the file it shows
  // was read again or holds no edits. Without a control (a No at the save
  // prompt) a single changed file goes without a question and the caller
  // closes the editor.
  void AbortAndExitClick(bool fromControl);
  // "報單資料參數" (F3): the declaration parameters dialog; afterwards the
  // items are read again, the file is changed (the sum needed by FI43), the
  // computations take the header's values and the price titles follow a
  // changed currency. Nothing changes for a read-only file.
  void DoParameterClick();
  // "操作說明" (F1 but on the form list): the editor's help page. "匯率資料庫"
  // (F2): the exchange-rate window. "匯出 WQ EDI 檔案": asks to save and
  // saves as the check does, then the WQ export window.
  void DoHelpClick();
  void DoRateClick();
  void ExportWQEDIDataClick();
  // The tariff notice panel stays open across the next row move: the lookup
  // that opened it ran as its row was left.
  bool HintKeepOpen = false;
  // "暫時不再提示 (&Z)": FI45 is off until the editor's tables open again,
  // and the notice closes. "關閉(&X)": the notice closes.
  void NoneCCCodeHintBtnClick();
  void CloseCCCodeHintBtnClick();
  void ToMainMenuClick();
  // Alt+Z: "暫時不再提示" while the notice shows, else the import screen's
  // "保稅" (the header editor).
  void NoticeOrBondKeyClick();

  // "顯示進口押款金額" (imports only): the deposit amounts of the header in
  // their dialog; OK changes the file.
  void ShowDepositMenuItemClick();

  // F6: another open work file chosen in its window is shown at the form,
  // row and block it was left at; the file shown is not saved first.
  void SwitchDataFileSlot();

  // "分攤報單淨重" (Alt+G, items only): the apportioning dialog preset by
  // FI47 and FI51, then the weights of the chosen items. "相加裝箱單淨重至報單": after the
  // tool added the packing list's weights, the item net weights in KGM.
  // "傳裝箱單箱號至產證": the certificate body shows what the tool wrote.
  // "設定報單細項稅則" (Ctrl+G, items and condensed list): the tool sets the
  // detail tariff codes in one batch. Nothing runs on a read-only file.
  void DispatchNetWeightMenuItemClick();
  void AddNetWToAppClick();
  void PakgCNo2ECFAClick();
  void DispatchCCCodeMenuItemClick();
  // The moves and column commands. Ctrl+Enter or Shift+Enter (Ctrl+Shift+
  // Enter): the same column of the next (previous) item. Ctrl+Tab: the next
  // visible column, from the row that starts the item; past the last one
  // the next row's first (a row added at the end).
  void MoveToPriorFieldClick();
  void MoveToNextFieldClick();
  void MoveToNextColumn(bool fromItemStart);
  // Shows and selects the field's column; false with a warning when the
  // form has none.
  bool ShowFieldColumn(int fieldNo);
  // The jump-to-field, hidden-field (Ctrl+Alt+H) and dynamic-field
  // (Alt+Shift+H) dialogs; the column order is written after the last two.
  void JumpToFieldMenuItemClick();
  void SetHideFieldClick();
  void AddFormBodyFieldClick();
  // Ctrl+Q (role IV09) and Ctrl+W (IV24): the statistical quantity.
  void ConvertToStatQuantity(const std::string& sourceRole);
  // The field parameter dialog of one column (Ctrl+P, Ctrl+F3, ESC P and
  // a title click): a field the data file does not define is reported.
  void EditFieldParameters(const std::string& field);
  // A title click that ends a column drag opens nothing.
  bool ColumnJustMoved = false;
  void DataMKGridTitleClick(int column);
  void DataMKGridColumnMoved(int from, int to);
  void SaveColumnOrder(const std::vector<LayoutColumn>& columns);
  // The form's own columns again: of the form shown (the fields the user
  // added to it removed) or of every form.
  void ResetCurrentFormSEQClick();
  void ResetAllFormSEQClick();
  // The letters and digits typed into the form list find a form by the
  // start of its name.
  std::string FormListSearchText;
  bool FormNoDBGridKeyDown(const QKeyEvent& key);
  // F11: saves as for the header editor (a failed save opens nothing and
  // keeps the edits), then the print forms over the editor.
  void PreviewSBtnClick();
  // The declaration-style screens (program-wide EditBodyFixForm): the
  // import screen for EditIEType I, the other-types screen for T, the
  // export screen for the rest. Shift+F7 switches between them and the grid
  // screen, keeping the choice in the settings; they show the declaration
  // form (role AF00), and without one the grid screen stays with a warning.
  std::string EditIEType;
  void SwitchEditScreen(bool toggle);
  // F7: from a declaration-style screen to the packing list (role AF03) on
  // the grid screen; on the grid screen the form list hides or shows, the
  // caption naming the form while it is hidden.
  void DoShowAndHideFormClick();
  // Focuses the field's edit on the declaration-style screen, else its
  // column in the screen's grid; false when the screen does not show it or
  // the grid screen is shown.
  bool FocusDeclarationField(const std::string& field);
  // The start of the item before or after the current one (the first or
  // last row when there is none).
  void MoveToPriorItem();
  void MoveToNextItem();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The size the window opens at: the one it was left at in this session,
  // else one that shows every column of the form, within the screen.
  void PlaceWindow();
  void RememberWindow();
  // The grid scrolled to its first column, the current cell still in view.
  void ShowFromFirstColumn();
  // The work file shown is changed.
  static bool EditedFileChanged();
  void FillClassList();
  // Lists the forms of the class chosen; with showChosen the form of the
  // row chosen (the current form's, else the first) is shown, otherwise
  // the layout stays as it is.
  void FillFormList(bool showChosen = true);
  // A click on the form list's titles: number first in number order, or
  // name first in name order.
  void FormNoDBGridTitleClick();
  // The grid's fixed item column and the first column's slack, measured
  // against the grid.
  void FitColumnsToGrid();
  // Another form chosen in the form list: the work file is saved in
  // advance first (setting DBDAdvanceAutoSave), the sum allowed; a failed
  // save keeps the form shown.
  void FormListMoved(int row);
  bool AdvanceAutoSaveOnFormMove();
  void SelectListedForm(int formNo);
  void RowEntered();
  // Saving (Ctrl+S) and the data check after a save (F5).
  void SaveClick(bool fromControl);
  void DoLogicalCheckClick(const std::string& bodyType);
  // Before the check or the WQ export: asks to save and saves the work file
  // shown; No throws the edits away and closes the editor. True when the
  // tool may open (the file saved or unchanged).
  bool SaveForTool(const std::string& originTag);
  // A No to the save question of a save command: the edits go, the editor
  // closes.
  void AbandonAndLeave();
  // "視窗選擇式拷貝": saves, then the advanced data-copy window.
  void CopyBySelectionClick();
  AutoSaveSteps SaveSteps();
  // A move of a grid's current cell (the data grid or a declaration-style
  // screen's grid): the column exit of the cell left, on its own row, then
  // the entry of the new one.
  void CellMoved(TMKGrid* grid, int previousRow, int previousColumn, int column);
  // The column exit of the field on the grid row left: on the row still
  // being typed, or on the row the grid stored when it moved off it. The
  // grid's in-place editor tells whether the cell was typed into.
  void ExitCellLeft(TMKGrid* grid, int previousRow, const std::string& field);
  // The grid cell entered last, with the count of stored rows then and
  // whether it was on a new row; true when the grid has since stored that
  // row and started a new one after it.
  struct EnteredCell {
    int Row = -1;
    int Column = -1;
    int Records = 0;
    bool NewRow = false;
  };
  void RememberEnteredCell(const TMKGrid* grid);
  bool AppendedAfterEnteredRow(const DataSet& body) const;
  void PostData();
  void JumpToPlace();
  void CloseEditorTables();
  // While the editor is open, a save that reads the open data file again
  // (another workstation saved it meanwhile and the user took that save)
  // lets go of the editor's tables first: the work tables are built anew.
  void CloseTablesBeforeReloads();
  // After a save: where it read the open data file again, the editor opens
  // its tables anew on what was read. False when they cannot open and the
  // editor closes.
  bool FollowReloadedWorkFolder();
  void ShowColumns();
  // The colours of the user's scheme for the editor's lists, grid and panels.
  void ApplyEditorColours(QWidget* messagePanel);
  // The user's colours on a tariff strip: the panels take the item-number
  // colour, its edits and notes the edit colour.
  void ColourTariffStrip(const TariffStripControls& strip);
  // The declaration-style screens' grids in the body's data colours, their
  // navigators in the form colour, over what the form's preparation gave.
  void ApplyDeclarationColours();
  // The text a body cell shows: the total-row display of the fields that use it.
  bool TotalRowText(int row, const std::string& fieldName, std::string& text);
  // The background of a body cell by block, row mark and data; the current
  // cell and the fixed columns darker.
  bool CellColour(int row, int column, QColor& colour);
  // The row, block and selected column the slot kept for the form shown.
  void RestorePlace();
  void AddCommandActions();
  // Opens the grid's pop-up menu at the pointer (at in the grid's viewport).
  void ShowGridPopupMenu(const QPoint& at);
  void ReadClipboardAndLists();
  // Runs a command of the core editor with the row posted before and the
  // grid and status line refreshed after; nothing without a body.
  void RunRowCommand(const std::function<void(BodyEditor&)>& command);
  void ApplyEditorFont();
  // Asks to save into SaveAnswer; No drops the edits. False on Cancel.
  bool AskToKeepEdits();
  // Before another file or the header editor: asks to save and saves as on
  // leaving; No drops the edits and closes the editor. True to go on.
  bool SaveBeforeLeaving();
  // After a No at the save prompt: AbortAndExitClick without a control.
  void AbandonEdits();
  // The sum command on the body shown; the simple sum with its groups.
  void RunSumTotal(BodyEditor& editor);
  void RunSumTotal(BodyEditor& editor, const SumPassMode& mode);
  // The ESC prefix mode (setting KeyUsage 1) over the keys the grid and the
  // form see first: true when the key was taken.
  bool EscPrefixKey(const QKeyEvent& key);
  void RunEscCommand(const EscKeyResult& command);
  void GoToRow(int row);
  void AddTradeFacilitationActions();
  void AddLeavingActions();
  void AddCommandKeys();
  void AddWeightTransferActions();
  void AddColumnCommandActions();
  // The HS 2002 to HS 2007 conversion of the body's tariff codes.
  void AddHsConversionAction();
  void HS2002ToHS2007MenuItemClick();
  // Alt+O on the item bodies: merges the items of one description.
  void SumDescriptionClick();
  void MoveToItemInColumn(int step);
  // The keys every body grid of the editor takes before the grid itself:
  // the ESC prefix, the clipboard keys of an open cell and the column moves.
  bool GridKeyPreview(TMKGrid* grid, const QKeyEvent& key);
  // Enter with JumpWithEnterKey and Right on the grid's last visible column:
  // true when the key moved the cell.
  bool ColumnMoveKey(TMKGrid* grid, const QKeyEvent& key);
  // Posts and takes the next row, appending one at the end of the table.
  void StepToNextRow();
  void ResetColumnOrder(bool allForms);
  // The clipboard, search, replace, sort, four-operation and column-fill
  // commands: their pop-up entries, keys and ESC letters.
  void AddColumnToolActions();
  void RunClipboardCommand(
      const std::function<void(BodyEditor&, EditorClipboard&, const ClipboardPlace&)>& command,
      bool storeRowFirst = true);
  ClipboardPlace CurrentClipboardPlace();
  // Ctrl+C, X, V and E typed while the grid's cell editor is open, which
  // the cell editor would take for its own: true when the editor's command
  // ran.
  bool CellClipboardKey(TMKGrid* grid, const QKeyEvent& key);
  // Ctrl+C, X and V in a declaration-style screen's edit: true when the
  // editor's command took the key.
  bool SpecialEditClipboardKey(TBodyFieldEdit* edit, int key);
  // Alt+S and ESC X: sorts by the field or searches, in one dialog.
  void SortOrSearchField(const std::string& field);
  // Selects the column of the body field a search found.
  void ShowFoundField(int fieldIndex);
  void Field4OperatorClick();
  // The last search's fields, text and "搜尋下一個", kept between commands.
  BodySearchState search_;
  // Items, series, carton numbers and the form list's commands, with
  // their keys (EditBodyItemCommands.cpp).
  void AddItemCommandActions();
  // Ctrl+M and ESC M: the current field copied from the rows above into
  // count new rows, or with CtrlMReplaceMode into count new cells.
  void CopyFieldFromAbove(int count);
  // The grid's new row, still blank, kept as a row of the body so that the
  // copy of the line or item above has a place to go.
  void KeepNewBlankRow();
  void DeleteItemClick();
  void JumpToOneItemMenuItemClick();
  void FillSEQClick();
  void SetCartonNoClick();
  // Alt+O: carton numbers on the packing list, the summing of equal
  // descriptions on the items.
  void AltOSBtnClick();
  // The entries and buttons of the current body type: the same-description
  // sum for items, the carton commands for a packing list.
  void ShowBodyTypeCommands();
  void SMenuCartonNoClick();
  void MakeCondensedList();
  void MakeBreakDown();
  void CombineFormClick();
  void ShowFormDescriptions();
  // The screens' commands on the window and the grid's menu (Shift+F7, F7,
  // Ctrl+F7, the print and header entries).
  void AddDeclarationScreenActions();
  // The screens' header and print buttons, navigators, label clicks,
  // insert or overwrite typing and the net-weight options.
  void AddDeclarationScreenControls();
  // The four row navigators of the screens, two on each, and their buttons
  // that change the body enabled unless the data is read only.
  void AddDeclarationNavigators();
  // The grid screen's navigator: the four moves, Delete, Post and Refresh.
  QWidget* BuildGridNavigator(QWidget* parent);
  // A navigator's command that changes the body: nothing on a read-only
  // file; a database error is shown.
  std::function<void()> NavigatorBodyChange(std::function<void(BodyEditor&, DataSet&)> command);
  void NavigatorDeleteRow(BodyEditor& editor, DataSet& body);
  // The navigators' buttons by the read-only state and the screen's width.
  void RefreshNavigatorButtons();
  // The net-weight options show the header's apportioning switch and total.
  void ShowNetWeightOptions();
  // A changed total net weight goes into the header, made plain.
  void NetWeightEditLeft(QLineEdit* edit);
  // The sum buttons first store a total net weight still being typed.
  void LeaveFocusedNetWeightEdit();
  // The declaration-style screens' controls, made when first asked for:
  // most editors never show them.
  DeclarationScreenWidgets& DeclarationWidgets();
  void BuildDeclarationScreen();
  // The grid and panel of the declaration-style screen of EditIEType.
  TMKGrid* SpecialGrid();
  QWidget* SpecialPanel();
  // The grid of the screen shown: DataMKGrid on the grid screen.
  TMKGrid* ScreenGrid();
  void ShowDeclarationScreen();
  void ShowGridScreen();
  // Titles, widths and shown columns of the screens' grids, the edits of
  // fields the body lacks greyed, required fields' labels coloured.
  void PrepareSpecialScreen();
  // The screens' panels and the tariff strip above them on SpecialMainPanel.
  void PlaceSpecialPanels();
  // The panel full-size or centred, the strip shown where the setting asks
  // for it and the screen is wider than 800 pixels.
  void LayoutSpecialPanels();
  // The screen in use takes the height of the window.
  void ShareWindowHeight();
  void OrderConditionPanel();
  // "全螢幕": the screen's panel fills the window (setting QWXBodyFullSize).
  void AddFullSizeBox(QWidget* panel, QBoxLayout* boxes, const char* name);
  // The export grid's price columns: the FOC ones with DefaultShowFOC.
  void SetPriceColumns();
  // The screen's grid and edits take the body (false: let go of it).
  void BindDeclarationScreen(bool bind);
  void SpecialGridMoved(TMKGrid* grid, const QModelIndex& current, const QModelIndex& previous);
  // The focus left a screen's grid for another control of the form: the
  // exit of the cell it was on.
  void SpecialGridLeft(TMKGrid* grid);
  // The block and row colours in the screen's grid, as in the data grid.
  bool SpecialCellColour(int row, int column, QColor& colour);
  // The screen's grid shows the cursor again.
  void RefreshSpecialGrid();
  // The edits show the current row again.
  void RefreshSpecialEdits();
  // An edit of the screen entered: its field becomes current and gets its
  // entry fill; left: its exit, then the row is stored.
  void SpecialEditEntered(TBodyFieldEdit* edit);
  void SpecialEditLeft(TBodyFieldEdit* edit);
  // The first edit of the screen: F8_11 on the import screen, F15_28E on
  // the export screen; Tab from the grid's last column (byPanelOrder) takes
  // F16_3 instead while the condition panel sits below the grid.
  bool FocusFirstSpecialEdit(bool byPanelOrder);
  void StepToItem(int step);
  // A command button is enabled when its command is there and may run.
  void RefreshSpeedButtons();
  void RunSpeedButton(QPushButton* button);
  // The lookup buttons beside the coded edits, the database button, the
  // car panel and the item-number lock boxes of the screens.
  void AddDeclarationLookupButtons();
  // The cell button's lookup on the screen's edit editName, then the focus
  // on the edit focusName.
  void RunEditLookup(const char* editName, const char* focusName);
  void F9SBtnClick();
  void IDataBaseSBtnClick();
  // The vehicle window for the current item, then the vehicle field.
  void InputCarDataSBtnClick();
  void ICarSBtnClick();
  // The item panels take input only while the current row has an item
  // number, when their box asks for one.
  void UpdateItemNoLock();
  // The calculator of the screens' buttons: its result may go into the
  // current field.
  void SpeedCalculatorClick();
  // The calculator (Alt+8, Shift+F10, the ESC command *).
  void CalculatorClick();
  // Loads another data file into the editor; false when its tables could
  // not be opened, the editor then closing.
  bool ChangeDBDDataFile(const std::string& path);
  // The row of a reported item and the column of its field ("I12"), on
  // another form when the form shown lacks the field; the pending request
  // to go to one is taken when the items show.
  void GoToReportedItem(int itemNo, const std::string& fieldRef, const std::string& messageKind = "XEDI");
  // The form list moved to the form, the only row selected, the class
  // filter cleared when it hides the form.
  void MoveFormListTo(int formNo);
  void TakeReportedItem();

  // The grid screen's speed buttons: save, calculator, calendar and the
  // condensed list or break-down menu.
  QWidget* BuildGridSpeedButtons();

  // The tariff hint strip (TopPanel, shown with the setting ShowCCCodeNote
  // for the items and the condensed list) and the notice panel.
  QWidget* BuildTariffHintPanels();
  // The strip of the declaration-style screens, built into SpecialMainPanel.
  QFrame* BuildDeclarationTariffStrip(QWidget* parent);
  void ShowTariffHintStrip();
  // The strip filled for the current row.
  void DisplayHint();
  // After a cell exit: the notice panel shows the hint of the lookup that
  // just ran, or closes when that lookup found none.
  void FollowTariffNotice();
  // A move to another row: the notice closes unless a lookup just opened
  // it, and the strip shows the new row.
  void TariffHintsOnRowMove();

  EditorTables tables_;
  // Lets go of the tables before a save reads the open data file again.
  std::unique_ptr<DataFileRereadWatch> rereadWatch_;
  BodyCellColours cellColours_;
  bool firstShow_ = true;
  bool filling_ = false;
  int lastRow_ = -1;
  EnteredCell entered_;
  bool inCellExit_ = false;
  bool inSpecialEditExit_ = false;
  QFrame* bodyDBGridPanel_;
  // The form named in the caption while the form list is hidden.
  std::string formInCaption_;
  QFrame* classPanel_;
  QComboBox* classCBox_;
  QTableWidget* formNoDBGrid_;
  TMKGrid* dataMKGrid_;
  QLabel* messageLabel_;
  QLabel* escCmdLabel_;
  QPushButton* selectFontBtn_;
  QAction* copyNotWrapItem_;
  int progressStep_ = 1;
  // When the progress bar was last drawn.
  QElapsedTimer progressDrawn_;
  QProgressBar* progressBar_;
  QPushButton* exitSBtn_;
  QPushButton* editEntrySBtn_;
  QPushButton* loadDataSBtn_;
  // The tariff strip above the data grid (TopPanel) and the one above the
  // declaration-style screens (TopsPanel).
  TariffStripControls topStrip_;
  TariffStripControls topsStrip_;
  QFrame* ccCodeHintPanel_ = nullptr;
  QListWidget* ccCodeHintLBox_ = nullptr;
  int noticeRuns_ = 0;
  // The control that had the focus when the notice showed.
  QPointer<QWidget> noticeFocus_;
  DeclarationScreenWidgets* declaration_ = nullptr;
  std::vector<QLineEdit*> netWeightEdits_;
};

// The width the editor opens at when it was not left at a size before: the
// form's present width grown by what the grid (gridWidth wide, its visible
// columns columnsWidth together) lacks for its columns and a vertical scroll
// bar, at least 800 pixels, at most the screen's width (0: unknown).
int FittedEditorWidth(int formWidth, int gridWidth, int columnsWidth, int scrollBarWidth, int screenWidth);
// Forgets the size the editor was left at: the next one opens fitted.
void ForgetEditorWindowPlace();

// Installs the opening of the editor at a place the content search found,
// the re-arming of its reminders when another data file loads and the memo
// viewer of its long lists.
void InstallEditBodyForms();

// The declaration parameters dialog of the open data file, as the main
// window opens it: kDialogOK, kDialogCancel, or 0 with the user told that
// the declaration has no dialog yet.
int RunDeclarationParameters();

// Installs the editor's customs commands on the saved data file: F5 sends
// through the EDI sending dialog with F5_DoToEDI, else opens the logic-check
// result window.
void InstallBodyEDICommands();

// Installs the trade-facilitation reply reader of Ctrl+F8.
void InstallEditBodyTradeTools();

// Shows the editor modally once its tables opened (false when they did
// not); with the wide-grid setting it uses the grid screen while it is open.
bool ShowEditBodyForm(TEditBodyFrm& form);
// Shows the line-item editor modally for the open data file (the main
// window's I command); the caller refreshes its labels afterwards.
void RunEditBodyForm(int jumpKind = -1, int jumpRow = -1, int jumpField = -1);

}  // namespace vyr
