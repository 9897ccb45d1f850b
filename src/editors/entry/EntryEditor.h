// The header/footer editor without its form: the master forms of the loaded
// master form, the entries a form prints, the value of the current entry in
// a memo, leaving an entry (tidy, store and what the change implies), the
// formulas and commands run on the memo, jumps and searches, and the save,
// abandon and exit decisions over the open data files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "common/datafile/DataFileRereads.h"
#include "edi/singlewindow/sender/SenderEntry.h"
#include "editors/entry/EntryMemo.h"
#include "editors/entry/EntryMenuHooks.h"
#include "editors/entry/HeaderFormulas.h"
#include "session/workfiles/WorkFileHooks.h"

namespace vyr {

class DataSet;
class Table;
struct LookupDefinition;

// The header editor's saves name their command in the save logs; leaving
// the editor (and every save that asks first) is this one.
inline constexpr const char* kEntryEditorSaveTag = "EditEry.CloseOneEntryEdit";

struct EntryFormRow {
  int FormNo = 0;
  std::string FormName;
  std::string Class;
};

struct EntryListRow {
  int EntryNo = 0;
  std::string EntryName;
  int RefEntryNo = 0;
  bool IsM = false;
};

class EntryEditor {
 public:
  EntryEditor();
  ~EntryEditor();
  EntryEditor(const EntryEditor&) = delete;
  EntryEditor& operator=(const EntryEditor&) = delete;

  // Points the editor at a data folder (empty: the work folder of the current
  // slot), opens its Entry and lists the master forms; false when Entry
  // cannot be opened.
  bool LoadEditorData(const std::string& dataFolder = {});
  // Leaves the entry and closes the tables; with saveAll first saves every
  // open data file that changed.
  void CloseEditorTables(bool saveAll);
  DataSet* EntryTable();

  // Forms: the master forms, of the class when one is chosen.
  std::string ClassFilter;
  std::vector<EntryFormRow> Forms;
  void ListForms();
  // Lists the forms of the class chosen last in either editor's class box
  // (FormClassFilter, kept for the program run); a class that lists no form
  // is forgotten and all forms are listed.
  void RestoreClassFilter();
  // Lists the entries (header "E" and footer "B") of the form and shows the
  // first; the form's entries in the order CB23 holds them, or by number.
  bool SelectForm(int formNo);
  // The entry order chosen by the list's titles; it holds for the rest of
  // the program run.
  bool& EntriesByNumber = EntryQueryOrder().ByNumber;
  bool& EntriesByName = EntryQueryOrder().ByName;
  // The form list by number rather than by name.
  bool FormsByNumber = false;
  int CurrentFormNo = 0;
  // How the entries are listed: 0 in the grid with their values; 1, 2, 3
  // numbers and names in a list, in the form's order, by number, by name.
  // Entries follows the list's order, so moving on moves down the list.
  int ListMode = 0;
  // The list's lines: the number right-aligned in five characters, a blank
  // and the name.
  std::vector<std::string> ListBoxLines() const;
  // Carries out an answer of the list and search dialogs: 0 to 3 a list
  // mode, 4 a jump to the number or name typed, -1 a search from the start
  // and -2 the next hit of the search. False when nothing was reached.
  bool ApplyEntryChoice(int code, const std::string& text);
  std::string SearchText;

  std::vector<EntryListRow> Entries;
  int CurrentRow = -1;
  // The entry edited: the row's entry after following the reference chain.
  int CurrentEntryNo = 0;
  int PreviousEntryNo = 0;
  // What the entry list shows of a row: the number of value lines (a mask
  // line not counted) and the value, of the entry its reference chain ends at.
  std::pair<int, std::string> ListedValue(const EntryListRow& row);
  // Shows the entry of the row: the one shown before is left first.
  bool ShowEntryAt(int row);
  // What the info label reads, and whether the memo takes input.
  std::string InfoText;
  bool MemoEnabled = false;

  // The current entry's dictionary values.
  std::string EntryFormular, EntryFormularMode, EntryLookupMode, EntryNote;
  int EntryInputWidth = 0;
  int EntryInputHeight = 0;
  std::string LoadedValueLine;
  bool EntryActive = false;
  // True while an entry is being shown (its formula may open a window); the
  // screen's memo then still holds the entry left and is not read.
  bool ShowingEntry = false;
  bool FormulasEnabled = true;
  // The data file may not be changed here (the user's rights, data sent by
  // EDI, another user's lock, the slot's setting, a read-only file); the
  // caption names the file and why, as the load found them.
  bool ReadOnlyMode = false;
  std::string EditorCaption;
  // Whether the edited file is held read-only now: nothing of it is saved.
  bool EditedFileHeld() const;

  EntryMemo Memo;
  // What the input windows read and clear: the automatic-window marker.
  FormulaEditorState WindowState;
  bool JumpNextPending = false;
  bool JumpPriorPending = false;

  // Tidies, checks and stores the memo when it changed, then carries out
  // what the change implies for the declaration.
  void LeaveEntry();
  // Runs the entry's formula at the caret, each ";" statement once.
  void RunEntryDefaultFormula();
  // After the deposit window: a deposit entry on screen shows what the
  // window wrote, so leaving it does not store the text from before.
  void ShowDepositAmount();
  // Runs the "//" commands of the caret's line (Alt+G).
  void ExecuteEditAreaFormula();
  // The commands that run after the entry was stored ("//TO", "//G", "//K{"
  // ...); t2Mode runs only the part after "//T2".
  void RunEntryPostCommands(bool t2Mode);
  bool GoToNextEntry();
  bool GoToPriorEntry();

  // The reference-database lookup of the current entry (and of the entries
  // its pairs chain to): one row fills its entries, none or several go to
  // the picker. onDemand is Alt+D: the picker opens whatever the count.
  void RunEntryLookups(bool onDemand = false);
  // Ctrl+Alt+D: the entries written back into the lookup table.
  bool WriteBackToDBase();

  // Jumps to an entry by number or (a text that is no number) by part of its
  // name, in this form or in another master form. lookupEnding picks the end
  // of the failure message.
  bool JumpToEntry(const std::string& target, bool lookupEnding, bool showMessage);
  bool JumpToEntryNo(int entryNo, bool lookupEnding, bool showMessage);
  // The editor opened at an entry: the form that holds it, the declaration
  // form before the invoice and the packing list, else the first by number.
  bool StartAtEntryNo(int entryNo);
  int FormOfStartEntry(int entryNo) const;
  // The next entry whose value holds the text (case-insensitive), wrapping
  // once to the first entry.
  bool SearchEntryData(const std::string& text, bool fromStart);
  int LastFoundEntryNo = -1;

  // The classic ESC commands: a typed character while the mode is on.
  bool EscCommandMode = false;
  int EscCount = 0;
  enum class EscAction { Stay, Close, Calculator };
  EscAction EscCommandKey(char key);

  // The limits while typing: a memo higher than the entry's height limit, or
  // a caret beyond its width, asks OK / Cancel; Cancel switches that limit
  // off for this data file (InputHeight or InputWidth -1 in its Entry row).
  bool LimitWarningsEnabled = true;
  void CheckTypingLimits();
  // Switches the limit of the column ("InputWidth", "InputHeight") off for
  // the current entry of this data file and clears the limit held.
  void SwitchLimitOff(const char* column, int& limit);

  // Leaving actions.
  int SaveAnswer = 0;
  int ExitCode = 1;
  bool CalledFromBodyEditor = false;
  bool ClosingConfirmed = false;
  void LeaveAndFlushEntry();
  // Saves the open data file when it changed: the line items summed first
  // (switch FI43), the "V" formulas run, the file written. Only a written
  // file clears the changed flag; a failed write is reported and gives false.
  // originTag names the command that saves in the save logs.
  bool SaveOpenDataFile(const std::string& originTag = kEntryEditorSaveTag);
  bool SaveAllChangedFiles();
  // With DBDAdvanceAutoSave, when another form is chosen: the data file is
  // saved as the save question allows (the items summed first while the
  // FI43 parameter is below 100). Only a written file clears the changed
  // flag; true when it was written.
  bool AdvanceAutoSave();
  void RunSumBeforeSave(bool flag);
  // Told true before the line items are summed and false after, so that the
  // form can show that the sum runs.
  std::function<void(bool running)> SumRunning;
  // The jump another tool left for the editor (an entry above 0): the
  // editor goes there and clears it. Answers the item number it carried (-1
  // none); with keepItem an item above 0 and its reference texts stay for
  // the line-item editor, which the main window opens next.
  int TakePendingEntryJump(bool keepItem);
  // Before the file manager or the print dialog takes over: the data file's
  // slot keeps the form and entry, so that the editors come back there.
  void KeepPlaceInSlot();
  // After another tool may have closed Entry or loaded another data file:
  // Entry of the current slot opened again and the form listed, the current
  // entry shown afresh without a leave. The form is keepFormNo when it is
  // still listed, else the one the slot keeps.
  bool ReopenAfterTool(int keepFormNo = 0);
  // The save question of the slot's changed flag: Yes saves (a failed save
  // answers Cancel, so the editor stays), No abandons, Cancel stays.
  int AskAndSave(const std::string& originTag = kEntryEditorSaveTag);
  // Throws away the changes of the open data files: from code one changed
  // file without a question, else each changed file asked about (Cancel ends
  // the command). True when a file was reloaded or the current one is clean,
  // so the editor may close.
  bool AbandonChanges(bool fromMenu);
  // "Y" in the say-total unit entry: amounts in words convert their units.
  bool SayTotalUnitSwitch = false;
  void ReadSayTotalUnitSwitch(const std::string& value);
  // The remarks entry rebuilt from the importer's long-term mandate, and the
  // exporter's case number picked for the broker box.
  void FillMandateRemarks();
  // The save command: leaves the entry, asks (setting OnSaveQuery) and saves
  // as AskAndSave; from the menu a done save is confirmed with the file name.
  int SaveDataCommand(bool fromMenu);
  // After a tool ran: when Entry no longer opens, the work folder is built
  // anew from the data file, or left with empty work tables when the data
  // file cannot be read (the data file then closed).
  void RebuildLostWorkFolder();
  // F5, before the customs data check or the EDI sender: the entry left,
  // the "V" formulas run, then the save question (AskAndSave).
  int PrepareLogicCheck();
  // F8, before the message sender opens: the entry left and the "V"
  // formulas run, without the sum.
  void PrepareMessageSender();
  // After the sender closed with OK naming a data file: the editor's
  // changes are saved, then that file becomes the open data file. False
  // when the save or the load failed (the editor stays on its file).
  bool OpenSenderDataFile(const DXSenderOutcome& outcome);
  // The place the sender's finding names, after Yes or OK: an entry above 0
  // is jumped to; an item above 0 is left for the line-item editor with its
  // field and message kind, and answered (-1 none) so that the form leaves
  // this editor for the line items.
  int FollowSenderJump(const DXSenderOutcome& outcome);
  // Alt+T: the value line (the second under a mask line, else the first)
  // through the date-conversion window; false when it is not installed or
  // was left without a result.
  bool ConvertValueLineDate();
  // Alt+W on the net-net weight entry: below its "N.N.W." line a "N.W."
  // line with each net-net weight plus the number of its companion entry,
  // replacing an earlier net line. False when there is nothing to add.
  bool AddNetWeightLine();
  // The edited data file changed outside the memo (a tool wrote its
  // entries): its slot is marked changed and the program unsaved.
  void MarkChanged();
  // Set when the work folder was read anew from the data file under the
  // editor (changes abandoned, or a save the user answered by reading the
  // file another workstation saved): Entry holds what was read, so the form
  // lists every value afresh, and without Entry (no data file left open)
  // there is nothing to edit. The form clears it.
  bool WorkFolderReread = false;

 private:
  void ShowCurrentEntry();
  void LoadMemo();
  void StoreMemo(bool changed);
  void RunConsequences();
  void RecomputeValues();
  void RecomputeImportValues(const std::string& dateText);
  void RecomputeExportValues(const std::string& dateText);
  // With master-form switch FI64: an empty insurance becomes "0" after a
  // price term that carries none, as the switch's parameter says.
  void ApplyInsuranceDefault(const std::string& firstLine);
  void JoinDeclarationNumber();
  // With FI24 a changed price term, with FI25 a changed currency, of an
  // import goes into the items' field of that role.
  void PassTermAndCurrencyToItems(const std::string& firstLine, bool valueChanged);
  // With the setting GetContainerData the container list's summary goes
  // into the registry row's note.
  void NoteContainersInRegistry();
  // After a row filled entries: a broker box from the row redoes the mandate
  // remarks as FI42 says, and a short name filled from EZ94's lookup goes
  // into the registry row.
  void AfterLookupFill(int lookupEntryNo, const LookupDefinition& definition,
                       const std::vector<int>& written);
  bool RunPostCommand(std::string& text);
  // One entry's lookup; true when a row filled its entries.
  bool LookupEntryValue(int entryNo, const std::string& value, bool onDemand);
  void TakePickedKey(const LookupDefinition& definition, const std::string& key);
  bool LocateRowOfEntry(int entryNo);
  // The current slot's work folder written into its data file, the items
  // summed first with sum; a failure is reported and gives false.
  bool WriteCurrentSlot(bool sum, const std::string& originTag);
  // Opens Entry of the work folder for the editor; false (reported) when
  // it cannot be opened.
  bool OpenEntryTable();
  // Entry opened again on the work folder read anew, the current entry's
  // value read from it; false when Entry cannot be opened.
  bool ReopenOnReadData();
  // After a save: when the user answered it by reading the data file again,
  // Entry follows what was read (none without an open data file).
  void FollowRereadDataFile();
  // Closes Entry; true when it was open.
  bool LetGoOfEntry();

  std::unique_ptr<Table> entry_;
  std::string customerShortName_;
  // Entry let go of before the data file is read again under a save.
  DataFileRereadWatch rereads_{[this] { return LetGoOfEntry(); }};
};

// The small tools of the memo, which come with their own windows. Not
// installed: their buttons stay off and nothing happens.
struct EntryToolHooks {
  // The calculator, offering to hand its value back when returnEnabled;
  // true after OK with its result.
  std::function<bool(double& result, bool returnEnabled)> Calculator;
  // The calendar, shown for looking only.
  std::function<void()> Calendar;
  // The amount-in-words helper; its text, empty when left without one.
  std::function<std::string()> SayTotalWizard;
  // The date-conversion window, given the value line; true after OK with
  // the converted line.
  std::function<bool(std::string& line)> ToDate;
  // The customs data check of the saved data file, or with F5_DoToEDI the
  // EDI sending dialog. Not installed: the command stays off.
  std::function<void()> LogicCheck;
  // The simple print dialog, used instead of the print-forms dialog with
  // the setting UseNormalPrevFrm. Not installed: the print-forms dialog.
  std::function<void()> SimplePrintDialog;
  // The file manager called from this editor, modal; where its content
  // search found something comes back as from the main window's.
  std::function<FileManagerResult()> FileManager;
  // The trade-facilitation sender opened from an editor, modal; hasData: a
  // data file stands behind it. Not installed: F8 shows nothing there.
  std::function<DXSenderOutcome(bool hasData)> TradeSender;
};
template <>
HookSet<EntryToolHooks>& HooksOf<EntryToolHooks>();
const EntryToolHooks& InstalledEntryToolHooks();

// F8 of the editors: the single-window sender when the master form sends
// certificates of origin by it (UseNX101Origin), else the trade-facilitation
// sender; an empty outcome when the one chosen is not installed.
DXSenderOutcome OpenMessageSenderFromEditor(bool hasData);

// The form the print-forms dialog opens on. For the firm Kestrane a
// declaration form of anything but an export becomes the deposit form AF15
// when the deposit amount (header entry 10053) is above 0, else AF00; any
// other form, firm or an export keeps currentFormNo. isDeclarationForm says
// whether the current form counts as a declaration form where the print
// starts: the line-item editor counts the condensed list, the transhipment
// form and 16012 too, the header editor only AF00 and AF15
// (DeclarationOrDepositForm).
int PrintFormOfDeclaration(int currentFormNo, bool isDeclarationForm, const std::string& depositAmount);
// Whether the form is the declaration's own form (AF00) or its deposit form (AF15).
bool DeclarationOrDepositForm(int formNo);
// The firm whose own forms and entries the program carries (the deposit
// print form, the case-number dialog): the own company profile Kestrane.
bool OwnFirmIsKestrane();

// Runs one entry's formulas and lookups of a data folder without a form, as
// the file tools do after they wrote the importer's short name.
void RunEntryHeadless(const std::string& dataFolder, int entryNo);

}  // namespace vyr
