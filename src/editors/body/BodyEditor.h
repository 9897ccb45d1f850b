// The line-item editor's state and its row and field access over the body
// table of the current body type, usable without a form: headless callers
// recompute a data file through it, the form drives it from its grid events.
// Re-entrant table events are switched off with the gates below and the
// batch-update counter, never by detaching the form's handlers for good.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/datafile/MasterFormCodes.h"
#include "editors/formula/FieldAttributes.h"
#include "editors/formula/FieldFormat.h"
#include "formats/exchange/ItemBlocks.h"

namespace vyr {

class DataSet;
class Database;
class RefLookupSession;

// The master form's switch pairs of the editor (codes FI.. and FM.. of
// CB2F0): a parameter (FieldNo; -1 when the code is missing) and an on flag
// (DoIt; off when missing), read once when the editor's tables open.
class EditorSwitches {
 public:
  // Reads every FI and FM code of the open code table; a table without the
  // columns leaves every switch missing. The walk hands every row it
  // passes to eachRow as well (the cursor on it).
  void Read(DataSet& codes, const std::function<void()>& eachRow = {});
  FieldDefNo Get(const std::string& code) const;
  int Parameter(const std::string& code) const { return Get(code).FieldNo; }
  // On, and not suspended by the data file (IsFormulaActive).
  bool Active(const std::string& code) const;
  void Set(const std::string& code, int parameter, bool on) { pairs_[code] = FieldDefNo{parameter, on}; }
  void Clear() { pairs_.clear(); }

 private:
  std::map<std::string, FieldDefNo> pairs_;
};

class BodyEditor {
 public:
  BodyEditor(DataSet& body, std::string bodyType, std::string rowMarkField);
  BodyEditor(const BodyEditor&) = delete;
  BodyEditor& operator=(const BodyEditor&) = delete;
  virtual ~BodyEditor();

  DataSet& DataTable() { return *body_; }
  // Switches to another body table (another body type): the attribute cache
  // is emptied.
  void SetBodyTable(DataSet& body, std::string bodyType, std::string rowMarkField);
  const std::string& CurBodyType() const { return bodyType_; }
  const std::string& RowMarkField() const { return rowMarkField_; }

  // The tables the editor reads besides the body; null when absent.
  DataSet* EntryTable = nullptr;     // the header (Entry)
  DataSet* FieldDefs = nullptr;      // the master form's CB22
  DataSet* FileFieldDefs = nullptr;  // the data file's CB22D
  DataSet* ComplexTable = nullptr;   // singular and plural units

  bool ReadOnlyData = false;
  // The warnings of the cell processing and the lookups are shown; callers
  // that recompute a data file without a window clear it.
  bool ShowMessages = true;
  EditorSwitches Switches;
  // The field of the cell being edited.
  std::string CurFieldName;
  // The form shown and whether it uses the declared quantity.
  int CurrentFormNo = 0;
  std::string CurrentFormName;
  bool CurFormUsesDeclQty = false;
  // True for the condensed list (when asked) and for the declaration forms
  // of the item body: the forms of roles AF00 and AF01, for imports also
  // AF07, AF15 and form 16012.
  bool IsDeclarationForm(bool includeCondensed) const;
  // Units of numbers are inherited from the rows above.
  bool InheritUnit = true;
  // The declaration quantity took the invoice quantity's decimals (bodies I
  // and X); cleared whenever the header parameters are read again.
  bool DecimalsCopied[2] = {false, false};
  // The warning that the table Unit cannot be opened was given: the sums,
  // the command and the cell exit each build their own computation, and
  // the editor says it once.
  bool UnitTableWarned = false;
  // Header entry EZ43 or switch FI29: units turn singular or plural.
  bool PluralUnits = false;
  // Event gates: the handlers of the form look at them before they act.
  bool ExitOnPost = true;
  bool EnterOnScroll = true;
  bool ExitOnScroll = true;
  bool ColEnterEnabled = true;
  // The warning that a tariff code lies outside its validity is due: every
  // row move and every formula run sets it, the lookup that has dealt with
  // the warning clears it. The first row entered counts as a move.
  bool AfterScrollFromScroll = true;

  // While the editor is open its body, header and definition tables sit in
  // the shared editor slots, so that loading another data file closes them
  // first. The destructor empties the slots.
  void ShareDatasets();
  void UnshareDatasets();

  // Field attributes.
  const TCellParam& LoadFieldAttributes(const std::string& fieldName);
  const TCellParam& CurAttr() const { return curAttr_; }
  // The attributes of the grid's columns read once with the layout, so that
  // a pass over every row reads no table per cell; ByIndex loads a column's
  // record as the current one (false past the columns).
  void BuildColumnAttributes(const std::vector<std::string>& fieldNames);
  bool LoadFieldAttributesByIndex(int index);
  const std::string& AttrFieldName() const { return curAttr_.FieldName; }
  void ClearAttributeCache();
  // The text formatted by the named field's attributes (empty name: the
  // field loaded last), on the current row.
  std::string FormatFieldText(const std::string& text, const std::string& fieldName = {});

  // Row and field access. "F0" names a role the master form does not map:
  // it reads empty and is never written.
  std::string GetFieldText(const std::string& fieldName);
  void SetFieldText(const std::string& fieldName, const std::string& text);
  // Writes into the current row (empty spec), a row of the current item
  // counted from its first row ("3"), or a row relative to the current one
  // ("+1", "-1"). Moving past the item inserts a row before the next item,
  // or appends one at the end of the table. The position comes back.
  void SetFieldAtRow(const std::string& fieldName, const std::string& text, const std::string& rowSpec);
  // First and last record numbers of the item that holds the current row.
  void GetItemBounds(int& first, int& last);
  // The rows from the nearest one at or above the current row with an
  // invoice item number (IV00) or declared quantity (IV09) down to the row
  // before the next such row; false on a new, unposted row.
  bool GetQuantityRowRange(int& first, int& last);
  // Empties the field in the rows from..to.
  void ClearColumnRange(const std::string& fieldName, int fromRow, int toRow);
  // Writes line i of the list into the field of row start + i; with from
  // above 0 only length bytes of each line from byte from (counted from 1).
  void FillColumnFromList(const std::vector<std::string>& lines, const std::string& fieldName, int startRow,
                          int length = 0, int from = 0);
  // Lengthens the rows first..last to count rows: the missing rows come
  // right after last (appended at the end of the table); last follows.
  void EnsureItemRows(int first, int& last, int count);
  // Deletes the blank rows among from..to, from the bottom.
  void DeleteBlankRowsIn(int fromRow, int toRow);
  // Formats every non-empty value of the fields anew by their attributes;
  // with replaceUnits a number field's values take its default unit in place
  // of their own (ReplacedUnitText). A decimal the user typed is kept;
  // the cursor stays on its row.
  void ReformatFields(const std::vector<std::string>& fieldNames, bool replaceUnits = false);
  // A value of the field rebuilt with the field's default unit: a number
  // field ("R", "m") keeps its number, a prefix "@" or "#" and a lead
  // "+", "'" or "-"; a signed one ("r") its prefix and number. False when
  // the value stays as it is (no number above 0, another prefix); values of
  // other fields and of one character are only formatted.
  bool UnitReplacedText(const std::string& value, const std::string& fieldName, std::string& text);

  // The marked block (record numbers, -1 none); rows inserted above or
  // inside it move it down. A row block (mode 0) covers whole rows, a field
  // block (mode 1) only the fields named, in grid order.
  int BlockStart = -1;
  int BlockEnd = -1;
  int BlockMode = 0;
  std::vector<std::string> BlockFields;
  void ShiftBlockOnInsert(int row);
  // Copies of the n rows above the current one, in their order, inserted
  // before it (blank rows only with copyBlankRows; only F1 and F4 with
  // onlyF1F4); the current row stays current. Returns the rows inserted.
  int CopyLinesAbove(int n, bool copyBlankRows, bool onlyF1F4);
  // A copy of the source row inserted before the target row; the position
  // comes back to the row that was current.
  void CopyRowBefore(int sourceRow, int targetRow);
  // The rows of the item above (from the nearest row above that starts an
  // item: fields IV01, IV09, IV00; PK01, PK00 of a packing list; ST22, ST20
  // otherwise) copied before the current row for the last carton. With an
  // abbreviation on a packing list only the item's first row is copied and
  // its description becomes the abbreviation. Not on the first row, nor
  // for a read-only file.
  void AddTailCartonRow(bool abbreviated = false, const std::string& abbreviation = {});

  // The title of the grid column that shows a field (empty when none shows
  // it); the form installs it, headless callers need none. Messages about a
  // field name it by this title.
  std::function<std::string(const std::string& fieldName)> ColumnTitle;

  // The editor's progress bar (done of total; total 0 hides it); the form
  // installs it, headless callers need none.
  std::function<void(int done, int total)> Progress;
  void ShowProgress(int done, int total) {
    if (Progress) Progress(done, total);
  }

  // A row being edited whose field holds a value and whose row mark is
  // empty becomes a note row "N".
  void MarkNoteRow(const std::string& fieldName);
  // The nearest non-empty value of the field in the rows above; empty when
  // there is none. The position and the gates come back.
  std::string GetValueAbove(const std::string& fieldName);
  // True when the formula names a guard field "#35(n)" and F<n> of the
  // current row is empty: then nothing is copied from above on entry.
  bool Op35GuardIsEmpty(const std::string& formula);

  // The preferential-tariff choices remembered while the editor is open.
  struct PreferenceChoice {
    std::string TariffCode, CountryCode;
    bool Use = false;
  };
  std::vector<PreferenceChoice> OldPTSelect;

  // Values of the current row as it was entered; a value a formula writes
  // is remembered here so that it does not count as the user's change.
  std::vector<std::string> RowEntryValues;
  void RememberRowEntryValues();
  void RememberFieldValue(const std::string& fieldName, const std::string& value);
  std::string RowEntryValue(const std::string& fieldName) const;

  // Bulk changes: the outermost begin posts the row, disables the table's
  // controls, turns the scroll and post gates off and starts a transaction
  // on the body's database (unless one runs already); the matching end
  // commits it and turns the gates on again. Nested pairs only count. An
  // editor destroyed inside a batch ends it.
  void BeginBatchUpdate();
  void EndBatchUpdate();
  // A command inside the batch failed: the outermost end rolls the batch's
  // transaction back and reads the body again instead of committing.
  void FailBatchUpdate() { batchFailed_ = true; }
  int BatchUpdateCount() const { return batchCount_; }

  // While on, the unit inherited from the rows above is remembered per
  // field, so that a walk down the rows reads each row above once instead
  // of all of them for every value without a unit. Each lookup still reads
  // the rows between the remembered row and its own; the memory is dropped
  // when the row count changes or the lookup comes from a row above it.
  void RememberInheritedUnits(bool on);

 protected:
  // The unit of the nearest row above whose value of the field is a number
  // above 0 with a unit and a prefix that is empty, "@" or "#".
  std::string UnitFromRowsAbove(const std::string& fieldName);

 public:
  // The singular (Unit) or plural (CUnit) form of a unit by the units
  // table; the unit itself when the table lacks it.
  std::string PluralUnit(const std::string& unit, bool singular);
  // The status line: row, row count, insert mode, field counts and the
  // changed mark.
  std::string StatusLineText(bool insertMode, const std::string& fieldCountText, bool changed) const;
  // Drops the row the grid appended (Tab past the last column with fixed
  // columns) when nobody typed into it; true when dropped.
  bool DropUntouchedAppendedRow();
  // A new row at the end of the table with every field empty.
  bool IsUntouchedAppendedRow() const;

 private:
  DataSet* body_;
  std::string bodyType_;
  std::string rowMarkField_;
  CellParamCache cellParams_;
  // The inherited unit of each field for the rows 1 to Row, taken while
  // the table had RowCount rows.
  struct InheritedUnitMemo {
    int Row = 0;
    int RowCount = 0;
    std::string Unit;
  };
  bool rememberUnits_ = false;
  std::map<std::string, InheritedUnitMemo> unitMemos_;
  TCellParam curAttr_;
  std::vector<TCellParam> columnAttrs_;
  int batchCount_ = 0;
  bool batchFailed_ = false;
  std::shared_ptr<Database> batchDb_;
  bool shared_ = false;
  std::unique_ptr<RefLookupSession> lookups_;
  friend RefLookupSession& LookupSessionOf(BodyEditor& editor);
};

// Keeps a batch update open for a scope. A scope left by an exception
// undoes the whole batch: a command that fails part-way leaves the body as
// it was.
class BatchUpdate {
 public:
  explicit BatchUpdate(BodyEditor& editor) : editor_(editor), exceptions_(std::uncaught_exceptions()) {
    editor_.BeginBatchUpdate();
  }
  ~BatchUpdate() {
    if (std::uncaught_exceptions() > exceptions_) editor_.FailBatchUpdate();
    editor_.EndBatchUpdate();
  }
  BatchUpdate(const BatchUpdate&) = delete;
  BatchUpdate& operator=(const BatchUpdate&) = delete;

 private:
  BodyEditor& editor_;
  int exceptions_;
};

// Keeps the units inherited from the rows above remembered for a walk down
// the rows, and forgets them when the scope ends.
class InheritedUnitMemory {
 public:
  explicit InheritedUnitMemory(BodyEditor& editor) : editor_(editor) { editor_.RememberInheritedUnits(true); }
  ~InheritedUnitMemory() { editor_.RememberInheritedUnits(false); }
  InheritedUnitMemory(const InheritedUnitMemory&) = delete;
  InheritedUnitMemory& operator=(const InheritedUnitMemory&) = delete;

 private:
  BodyEditor& editor_;
};

// The text of the ESC prefix-command label: "ESC ", the count when above 0,
// a blank, the key when one is given, and a blank.
std::string EscCommandText(int count, char key);

// The direction of the Enter key added to the status line while the setting
// JumpWithEnterKey is on: " [水平]" across the row, " [垂直]" down.
std::string EnterDirectionText(bool jumpWithEnter, bool across);

// Forgets what the editor reminded of once for the data file (the tariff
// notes of the code noted last), so that a new data file reminds again.
void RearmItemEditorReminders();

// The row is being edited or inserted.
bool IsEditing(DataSet& set);

// A whole number above 0: the row mark that starts an item.
using exchange::IsItemNumberMark;

// Filters the master form's form list to the forms of a class ("全部" or
// empty: all); on a declaration-style screen the declaration form stays.
// The class is a bound value of the filter, never part of its text.
void FilterFormList(DataSet& formList, const std::string& formClass, bool declarationScreen,
                    int declarationFormNo);

// A row the data-file writer drops when it saves: trailing rows whose only
// value is their row mark (every row of a one-field body), listed so that
// the save can warn first.
struct LostBodyRow {
  int Row = 0;
  std::string Item;
  std::string BodyType;
};
// The rows of a body table the writer would drop; extras is the number of
// housekeeping columns at the end of the table. The position comes back.
std::vector<LostBodyRow> ListRowsLostOnSave(DataSet& body, const std::string& bodyType, int extras = 0);

}  // namespace vyr
