// The tables the line-item editor works on, opened over the current work
// folders: the body of the form shown, the header, the master form's form
// list and field definitions and the users' column orders. The form and the
// headless callers share it, so that opening, switching forms and closing
// behave the same with or without a window.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editors/body/BodyEditor.h"
#include "editors/body/FieldExit.h"
#include "editors/body/FormLayout.h"

namespace vyr {

class Table;

// A form of the master form's form list.
struct FormListEntry {
  int FormNo = 0;
  std::string FormName;
  std::string Class;
  std::string BodyType;
};

class EditorTables {
 public:
  EditorTables();
  ~EditorTables();
  EditorTables(const EditorTables&) = delete;
  EditorTables& operator=(const EditorTables&) = delete;

  // Opens the header, the field definitions, the form list and the column
  // orders (when the table is there) of Global.WorkMainPath and
  // Global.WorkDataPath. Errors of the database layer reach the caller, with
  // every table closed again.
  void Open();
  // Posts the body (a failing post is cancelled) and closes every table;
  // the shared editor slots are emptied.
  void Close();
  bool IsOpen() const { return open_; }

  // The forms listed for a class ("全部" or empty: all), in number order
  // with FormListNumberFirst, else by name (index FormNameKey). On the
  // declaration-style screens the declaration form (role AF00) is listed
  // whatever the class.
  std::vector<FormListEntry> FormList(const std::string& formClass);
  bool FormListNumberFirst = false;
  // The form a jump to a field of a body goes to: the given form when it
  // holds the field, else form 11200 when it does, else the first form that
  // does; 0 when none holds it.
  int FormHoldingField(int formNo, const std::string& bodyType, int fieldNo);
  // The class the form list is filtered by when the layout loads: none for
  // mode "All", else the class chosen last (FormClassFilter), which
  // is forgotten when it lists no form.
  std::string RestoreClassFilter(const std::string& mode);
  // The form's columns; opens the body table of the form's body type first
  // when another one is open. False when the form is not listed or has a
  // body type the data file does not have.
  bool ShowForm(int formNo);
  const FormListEntry& CurrentForm() const { return form_; }
  // The body type shown last; kept while the tables are reloaded, so that a
  // form no longer listed gives way to the first listed form of that type.
  const std::string& LastBodyType() const { return lastBodyType_; }
  const std::vector<LayoutColumn>& Columns() const { return columns_; }
  // Whether a field of the item body shows the rule lines of the total
  // block empty on the declaration-style screens (read with the form).
  bool ShowsTotalRowDisplay(const std::string& field) const { return totalRowFields_.count(field) > 0; }
  // " (共有 n 個欄位 / 有 m 個被隱藏)": the form's columns and the hidden
  // ones among them, the duplicated item column of the fixed column not
  // counted.
  std::string FieldCountText() const;

  // Hides the column of the field (mode 0) or shows every form column
  // (mode above 0; 99 is the menu command, the one mode the fixed item
  // column never refuses); the body is posted and goes to its first row,
  // and the Hide flag of each form column's CB22D row follows. Returns why
  // the fixed item column forbids it, empty when done.
  std::string HideFieldColumn(const std::string& field, int mode);
  // The advanced transfer between invoice and packing list: the tool of
  // its dialog works on copies of the two body tables in the work source
  // folder; on OK they come back into the work data folder and the file is
  // changed. The source folder is emptied in any case. True on OK.
  bool AdvancedTransfer();
  // Whether the sum must run before saving: switch FI43 active with a
  // parameter of 0, 1, 60, 61, 100, 101, 160 or 161. Set by every change of
  // the body or of the file's field definitions.
  bool SumNeeded = false;
  // A post or delete of the body or the definitions: the file is changed
  // and not saved, and the sum is needed by FI43.
  void TableChanged();

  // The kind of the user's column orders: the data file's IE type on the
  // plain grid; on the declaration-style screens the screen's IE type
  // (EditIEType) in lower case, or "f" while the FOC prices show.
  std::string FormKind() const;
  std::string EditIEType;
  // The columns in the grid's order, with their hidden state, kept as the
  // user's column order (FormSEQ2 row of FormKind and the form). On the
  // plain grid they are the form's columns and become its layout; on a
  // declaration-style screen they are that screen's grid's. False when the
  // order could not be written.
  bool SaveColumnOrder(const std::vector<LayoutColumn>& columns);
  // The order texts of the form shown (FormKind) emptied, its hidden
  // columns kept, so that the next layout is the form's own.
  void ForgetColumnOrder();
  // The column order of the form shown (and the fields the user added to
  // it), or of every form and kind, back to the forms' own; the form's
  // layout is built again. Errors of the database layer reach the caller.
  void ResetColumnOrder(bool allForms);
  // Whether the data file's field definitions hold the field.
  bool FileFieldDefined(const std::string& bodyType, int fieldNo);
  // The master form's item body defines the field of the special goods and
  // services tax question (role IY04, else field 119); read when the tables
  // open. Its edit on the import screen shows only then.
  bool HasField119() const { return hasField119_; }
  // After the field parameter dialog wrote the data file's definitions:
  // they are read again, the computations take the header's values and
  // the values of the fields are formatted anew. Errors of the database
  // layer reach the caller.
  void FieldParametersChanged(const std::vector<std::string>& fields, bool replaceUnits = false);

  // Toggles the jumper mark at the position of the description column.
  bool ToggleJumper(int column, int position);

  // The switch pairs read when the tables opened.
  const EditorSwitches& Switches() const { return switches_; }
  // The switch is off for every body until the tables open again ("暫時不再提示" of FI45).
  void SwitchOff(const std::string& code);

  // The form, row, marked block and selected field of the current work
  // file the editor last showed, kept in its slot so that the next opening
  // starts there.
  void SaveEditorPosition();
  // Back to the slot's row and block when the form shown is the slot's
  // form; a block the body no longer holds is cut to its rows. Returns the
  // slot's selected field (empty: none or another form).
  std::string RestoreEditorPosition();
  int SavedFormNo() const;
  int SavedRow() const;

  // The answers for all tariffs of the preferential-rate question and the
  // choices remembered per tariff and country hold while the editor is
  // open, across its body types and its tables closed for another tool.
  // Reset forgets the answers for all: the use-for-all switch goes back to
  // the setting EDILDCSDefaultTax; the remembered choices stay.
  void ResetPreferenceAnswers();
  // The first occurrence of the old currency in the titles of the price
  // columns (roles IV02, IV04, IV05, IV07, IV32 of the items, ST23, ST32 of
  // the condensed list) becomes the new one. Returns the titles changed.
  int ReplaceCurrencyInTitles(const std::string& oldCurrency, const std::string& newCurrency);

  // The header's values of the computations (currency, rates, the FI01
  // and FI06 methods) read again into the cell processing; the declaration
  // quantity takes the invoice quantity's decimals again at its next fill.
  void ReloadEntryParameters();
  // After the declaration parameters dialog, which writes the header and
  // may sum the items: header and body are read again, the file is changed
  // with the sum needed by FI43, the computations take the header's values
  // and the price titles follow a currency changed from oldCurrency.
  // Returns the titles changed. Errors of the database layer reach the
  // caller.
  int DeclarationParametersChanged(const std::string& oldCurrency);

  // The editor over the body shown; null before a form was shown.
  BodyEditor* Editor() { return editor_.get(); }
  // The cell entry and exit processing of that editor, with its formulas.
  CellProcessor* Cells() { return cells_.get(); }
  Table* Body() { return body_.get(); }
  Table* Entry() { return entry_.get(); }

  // The body table opened for every form in place of its body type's own,
  // set by a caller that computes another table of the work folder ("PrevFrmTempDB.DB"); empty: none.
  std::string TableNameOverride;

  // Setting SetFixedColumn: the item column stays at the left.
  bool FixedColumn = false;
  bool HideByForm = false;

 private:
  void CloseBody();
  void ReadTotalRowFields();
  // Opens the table Complex the first time units turn singular or plural
  // and hands the switch and the table to the editor.
  void UsePluralUnits(bool on);

  struct PreferenceMemory {
    bool Loaded = false;
    bool AnsweredForAll = false, AllUsePreference = false;
    std::vector<BodyEditor::PreferenceChoice> Choices;
  };
  PreferenceMemory preferences_;
  // The warning that the table Unit is missing is given once, whichever
  // body the editor shows.
  bool unitTableWarned_ = false;

  bool formNameIndex_ = true;
  std::unique_ptr<Table> body_, entry_, cb20_, cb22_, cb22d_, cb24_, cb25_, formSeq_;
  // The shared database's singular and plural units, open while the header
  // or FI29 turns units singular or plural (and the table is there).
  std::unique_ptr<Table> complex_;
  EditorSwitches switches_;
  // The row last shown of each body type, restored when its form shows
  // again; kept across reloads of the tables for as long as the editor lives.
  std::map<std::string, int> lastRecNo_;
  std::string lastBodyType_;
  std::unique_ptr<BodyEditor> editor_;
  std::unique_ptr<CellProcessor> cells_;
  FormListEntry form_;
  std::vector<LayoutColumn> columns_;
  std::set<std::string> totalRowFields_;
  bool open_ = false;
  bool hasField119_ = false;
  bool dropPosted_ = false;
};

// The field of the row mark of a body type: role IV00 for the items, the
// trade-facilitation body and the other forms, PK00 for the packing list,
// ST20 for the condensed list.
std::string RowMarkFieldOf(const std::string& bodyType);

// The body type and form of a jump to a place the content search found:
// kind 2 the items at the declaration form (role AF00), 3 the packing list
// (AF03), 4 the condensed list (AF01); false for any other kind.
bool JumpTarget(int kind, std::string& bodyType, int& formNo);

// The class of forms last chosen in the editor's form list, kept while the
// program runs (empty: all).
std::string& FormClassFilter();

// Marks the current work file changed and not saved: the editor's tables
// call it after every post and delete.
void MarkWorkFileChanged();

}  // namespace vyr
