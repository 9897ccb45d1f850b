// Opening, switching and closing the line-item editor's tables.
#include "editors/body/EditorTables.h"

#include <algorithm>

#include "editors/formula/BodyFormula.h"
#include "editors/formula/EntryParameters.h"

#include "common/Global.h"
#include "common/datafile/BodyRoutines.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/db/TableRepair.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/body/BlockMark.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ColumnOrder.h"
#include "editors/body/RefLookup.h"
#include "editors/formula/FieldFormat.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/FormSEQUpgrade.h"

namespace vyr {

using namespace literals;

namespace {

// The mode is set before Open so that the table opens with it. If Open throws, the table object is
// released and the error goes to the caller.
std::unique_ptr<Table> OpenEditorTable(const std::string& name, const std::string& folder, OpenMode mode) {
  auto table = std::make_unique<Table>(name, folder);
  table->SetOpenMode(mode);
  table->Open();
  return table;
}

// A row that the table refuses is cancelled, so its pending edits are lost. In return the callers
// can close the table or move in it without an open edit.
void PostEditorRow(DataSet& set) {
  try {
    if (set.State() == DataSetState::Edit || set.State() == DataSetState::Insert) set.Post();
  } catch (const DbError&) {
    set.Cancel();
  }
}

// A negative CurrentSlot turns into a huge unsigned number, so the one range test also catches it
// and the result is null.
TDBDInfo* CurrentEditorSlot() {
  const auto slot = static_cast<std::size_t>(Global.CurrentSlot);
  return slot < Global.WorkFileSlots.size() ? &Global.WorkFileSlots[slot] : nullptr;
}

}  // namespace

// Every type other than P and S takes the IV00 field, not only I.
std::string RowMarkFieldOf(const std::string& bodyType) {
  if (bodyType == "P") return Global.Roles.BodyField("PK00");
  if (bodyType == "S") return Global.Roles.BodyField("ST20");
  return Global.Roles.BodyField("IV00");
}

// For a kind outside 2 to 4 the result is false and both output arguments keep their values.
bool JumpTarget(int kind, std::string& bodyType, int& formNo) {
  const auto& af = Global.Roles.AF;
  switch (kind) {
    case 2: bodyType = "I", formNo = af[0]; return true;
    case 3: bodyType = "P", formNo = af[3]; return true;
    case 4: bodyType = "S", formNo = af[1]; return true;
    default: return false;
  }
}

// The one string is shared by all EditorTables objects and outlives them. Callers change the
// filter through the returned reference.
std::string& FormClassFilter() {
  static std::string chosen;
  return chosen;
}

void MarkWorkFileChanged() {
  Global.WorkFileSaved = false;
  if (TDBDInfo* slot = CurrentEditorSlot()) slot->Modified = true;
}

EditorTables::EditorTables() = default;

EditorTables::~EditorTables() { Close(); }

// Everything is closed first, so a second call starts afresh. A failure on the way closes what was
// already opened and passes the error on; open_ becomes true only when all steps have succeeded.
// No body table is opened here, that is left to ShowForm.
void EditorTables::Open() {
  Close();
  try {
    entry_ = OpenEditorTable("Entry", Global.WorkDataPath, OpenMode::Shared);
    cb22d_ = OpenEditorTable("CB22D", Global.WorkDataPath, OpenMode::Shared);
    cb20_ = OpenEditorTable("CB20", Global.WorkMainPath, OpenMode::ReadOnly);
    cb22_ = OpenEditorTable("CB22", Global.WorkMainPath, OpenMode::ReadOnly);
    const std::string taxField = Global.Roles.BodyField("IY04");
    // The field number is the part after the first letter, so F119 gives 119. F0 needs its own
    // test because it would parse as 0; a text that is not a number falls back to 119 as well.
    const std::int64_t taxFieldNo = taxField == "F0" ? 119 : TextToIntDef(taxField.substr(1), 119);
    hasField119_ = cb22_->Locate("Type;FieldNo", {Variant(std::string("I")), Variant(taxFieldNo)});
    // The layout adds dummy rows for fields of a user's order that the form lacks.
    cb24_ = OpenEditorTable("CB24", Global.WorkMainPath, OpenMode::Shared);
    if (TableExistsIn("CB25", Global.WorkMainPath))
      cb25_ = OpenEditorTable("CB25", Global.WorkMainPath, OpenMode::ReadOnly);
    switches_.Clear();
    if (TableExistsIn("CB2F0", Global.WorkMainPath)) {
      Table codes("CB2F0", Global.WorkMainPath);
      codes.SetOpenMode(OpenMode::ReadOnly);
      codes.Open();
      // The value switches from the same walk over the table: a second walk
      // would read every row again.
      ValueSwitchRows values(codes);
      // The callback collects the value switches row by row while switches_ reads the table, so
      // Apply must wait until the walk is over.
      switches_.Read(codes, [&values] { values.TakeCurrentRow(); });
      values.Apply();
    } else {
      ReadValueSwitches();
    }
    const std::string seqFolder = FormSEQFolder();
    if (!seqFolder.empty() && TableExistsIn("FormSEQ2", seqFolder))
      formSeq_ = OpenEditorTable("FormSEQ2", seqFolder, OpenMode::Shared);
    // A posted or deleted row of the file's own field definitions counts as a change to the work
    // file, just as a body row does. The handlers capture this object, so the table must not
    // outlive it.
    const DataSetEvent changed = [this](DataSet&) { TableChanged(); };
    cb22d_->Events.AfterPost = changed;
    cb22d_->Events.AfterDelete = changed;
  } catch (...) {
    Close();
    throw;
  }
  open_ = true;
}

// The order matters. The row number and the user's answers are read while the editor and the table
// still exist, then the cell processor goes before the editor it was built on, and the editor
// before its table. What is kept here is handed to the next editor by ShowForm.
void EditorTables::CloseBody() {
  if (editor_ && body_ && body_->Active()) lastRecNo_[editor_->CurBodyType()] = body_->RecNo();
  if (editor_) {
    const RefLookupSession& session = LookupSessionOf(*editor_);
    preferences_.AnsweredForAll = session.AnsweredForAll;
    preferences_.AllUsePreference = session.AllUsePreference;
    preferences_.Choices = editor_->OldPTSelect;
    preferences_.Loaded = true;
    unitTableWarned_ = editor_->UnitTableWarned;
    editor_->UnshareDatasets();
  }
  cells_.reset();
  editor_.reset();
  if (body_) {
    PostEditorRow(*body_);
    body_->Close();
  }
  body_.reset();
}

// The body goes first because its editor holds plain pointers to the tables closed below. The last
// row of each body type and the preference answers are not cleared, so they survive a later Open
// on the same object.
void EditorTables::Close() {
  CloseBody();
  for (auto* table : {&entry_, &cb20_, &cb22_, &cb22d_, &cb24_, &cb25_, &formSeq_, &complex_}) {
    if (*table) {
      PostEditorRow(**table);
      (*table)->Close();
    }
    table->reset();
  }
  form_ = FormListEntry{};
  columns_.clear();
  open_ = false;
}

// The list is built by walking cb20_ itself, which leaves its cursor at the end. Code that needs a
// certain form afterwards has to locate it again, as ShowForm does.
std::vector<FormListEntry> EditorTables::FormList(const std::string& formClass) {
  std::vector<FormListEntry> forms;
  if (!cb20_) return forms;
  // A form table without its name index lists in number order.
  const std::string index = FormListNumberFirst || !formNameIndex_ ? "" : "FormNameKey";
  // After one failure formNameIndex_ stays false, so later calls ask for number order at once and
  // do not try the missing index again.
  if (cb20_->IndexName() != index) try {
      cb20_->SetIndexName(index);
    } catch (const DbError&) {
      formNameIndex_ = false;
      cb20_->SetIndexName("");
    }
  // The declaration-style screens always keep the declaration form listed.
  FilterFormList(*cb20_, formClass, Global.EditBodyFixForm, Global.Roles.AF[0]);
  for (cb20_->First(); !cb20_->Eof(); cb20_->Next()) {
    FormListEntry form;
    form.FormNo = static_cast<int>(cb20_->FieldByName("FormNo").AsInteger());
    form.FormName = TrimRight(cb20_->FieldByName("FormName").AsString());
    form.Class = TrimRight(cb20_->FieldByName("Class").AsString());
    form.BodyType = Trim(cb20_->FieldByName("FormType").AsString());
    forms.push_back(std::move(form));
  }
  return forms;
}

// The search goes from the nearest layout to the widest: the given form, then the full layout
// form, then the first form of this body type that has the field. 0 means that no form has it. A
// formNo of 0 or less skips the first step.
int EditorTables::FormHoldingField(int formNo, const std::string& bodyType, int fieldNo) {
  if (!cb24_) return 0;
  const Variant type(bodyType);
  const Variant field(static_cast<std::int64_t>(fieldNo));
  // The form every master form keeps its full item layout in.
  constexpr int kFullLayoutForm = 11200;
  for (const int form : {formNo, kFullLayoutForm})
    if (form > 0 &&
        cb24_->Locate("FormNo;Type;FieldNo", {Variant(static_cast<std::int64_t>(form)), type, field}))
      return form;
  if (!cb24_->Locate("Type;FieldNo", {type, field})) return 0;
  return static_cast<int>(cb24_->FieldByName("FormNo").AsInteger());
}

// Mode All returns no filter but keeps the stored one for later. A stored class that no longer
// lists a form is forgotten, so the user does not meet an empty list.
std::string EditorTables::RestoreClassFilter(const std::string& mode) {
  if (mode == "All") return {};
  if (!FormClassFilter().empty() && FormList(FormClassFilter()).empty()) FormClassFilter().clear();
  return FormClassFilter();
}

// The form is looked up and its table name settled before anything is closed, so an unknown form
// or a missing table returns false with the present body still open. A form of the same body type
// keeps the table, the editor and its cursor and only rebuilds the columns; another type replaces
// the table and the editor.
bool EditorTables::ShowForm(int formNo) {
  if (!cb20_) return false;
  if (!cb20_->Locate("FormNo", {Variant(static_cast<std::int64_t>(formNo))})) return false;
  FormListEntry form;
  form.FormNo = formNo;
  form.FormName = TrimRight(cb20_->FieldByName("FormName").AsString());
  form.Class = TrimRight(cb20_->FieldByName("Class").AsString());
  form.BodyType = Trim(cb20_->FieldByName("FormType").AsString());
  const std::string tableName =
      TableNameOverride.empty() ? BodyTypeTableName(form.BodyType) : TableNameOverride;
  if (tableName.empty()) return false;
  // TableNameOverride is therefore used for opening only when the body type changes or no editor
  // exists yet.
  if (!editor_ || editor_->CurBodyType() != form.BodyType) {
    if (!TableExistsIn(tableName, Global.WorkDataPath)) return false;
    CloseBody();
    body_ = OpenEditorTable(tableName, Global.WorkDataPath, OpenMode::Shared);
    // The grid stores a new row on Tab even when nobody typed into it; such
    // a row at the end is taken out again at once and changes nothing.
    body_->Events.BeforePost = [this](DataSet&) {
      // The question is asked before the post, while the row is still being inserted; the answer
      // waits in dropPosted_ for AfterPost, which runs when that state is gone.
      dropPosted_ = editor_ && editor_->IsUntouchedAppendedRow();
    };
    body_->Events.AfterPost = [this](DataSet& set) {
      if (!dropPosted_) return TableChanged();
      dropPosted_ = false;
      // The events are detached so that this delete does not reach AfterDelete and mark the work
      // file as changed. They are put back even when the delete fails.
      const DataSetEvents events = set.DetachEvents();
      try {
        set.Delete();
      } catch (const DbError&) {
      }
      set.RestoreEvents(events);
    };
    body_->Events.AfterDelete = [this](DataSet&) { TableChanged(); };
    editor_ = std::make_unique<BodyEditor>(*body_, form.BodyType, RowMarkFieldOf(form.BodyType));
    editor_->EntryTable = entry_.get();
    editor_->FieldDefs = cb22_.get();
    editor_->FileFieldDefs = cb22d_.get();
    // The editor gets its own copy of the switches. A later change has to be made in both places,
    // as SwitchOff does.
    editor_->Switches = switches_;
    // Before the first editor there are no remembered answers, so they start from the settings.
    // Later editors take over what CloseBody saved from the one before.
    if (!preferences_.Loaded) ResetPreferenceAnswers();
    RefLookupSession& session = LookupSessionOf(*editor_);
    session.AnsweredForAll = preferences_.AnsweredForAll;
    session.AllUsePreference = preferences_.AllUsePreference;
    editor_->OldPTSelect = preferences_.Choices;
    editor_->UnitTableWarned = unitTableWarned_;
    editor_->ShareDatasets();
    cells_ = std::make_unique<CellProcessor>(*editor_);
    // This has to follow the creation of cells_, because the loaded parameters are stored in its
    // formula and without it the call returns early.
    ReloadEntryParameters();
    // A body type not shown before has the value 0 here and keeps the cursor where opening left
    // it. The upper check covers a table that has since lost rows.
    const int lastRow = lastRecNo_[form.BodyType];
    if (lastRow > 0 && lastRow <= body_->RecordCount()) body_->SetRecNo(lastRow);
  } else {
    PostEditorRow(*body_);
  }
  editor_->CurrentFormNo = formNo;
  editor_->CurrentFormName = form.FormName;
  LayoutSources sources;
  sources.FormFields = cb24_.get();
  sources.FieldDefs = cb22_.get();
  sources.FileFieldDefs = cb22d_.get();
  sources.ColumnOrders = formSeq_.get();
  sources.IEType = Global.IEType;
  sources.FormNo = formNo;
  sources.BodyType = form.BodyType;
  sources.FixedColumn = FixedColumn;
  sources.HideByForm = HideByForm;
  sources.Blocks = cb25_.get();
  if (form.BodyType == "P") sources.SizeNames = ReadSizeNames(entry_.get(), Global.Roles.EntryField("EY50"));
  columns_ = BuildColumnLayout(sources);
  lastBodyType_ = form.BodyType;
  // form_ and columns_ must both be new before ReadTotalRowFields runs, since it works from the
  // body type of the one and the fields of the other.
  form_ = std::move(form);
  ReadTotalRowFields();
  return true;
}

// Without a separate EditIEType both arguments are the declaration's own type.
std::string EditorTables::FormKind() const {
  return GetBodyFormKind(Global.IEType, EditIEType.empty() ? Global.IEType : EditIEType);
}

// On a declaration-style screen columns_ is left alone, yet the given order is still written under
// this form's number. The result is false when there is no order table or no form is shown.
bool EditorTables::SaveColumnOrder(const std::vector<LayoutColumn>& columns) {
  if (!formSeq_ || form_.FormNo == 0) return false;
  // A declaration-style screen's grid has its own columns; the layout of
  // the plain grid stays as it is.
  const bool plainGrid = !Global.EditBodyFixForm;
  if (plainGrid) columns_ = columns;
  return WriteColumnOrder(*formSeq_, FormKind(), form_.FormNo,
                          ColumnOrderOf(columns, plainGrid, FixedColumn));
}

// Only the stored order is cleared; the columns on screen stay as they are until the layout is
// built again.
void EditorTables::ForgetColumnOrder() {
  if (formSeq_ && form_.FormNo != 0) ClearColumnOrderFields(*formSeq_, FormKind(), form_.FormNo);
}

// With allForms the whole order table is emptied, so every form loses its order, not only the one
// shown. Showing the form again then rebuilds its columns from what is left.
void EditorTables::ResetColumnOrder(bool allForms) {
  if (!formSeq_ || form_.FormNo == 0) return;
  if (body_ && body_->Active()) PostEditorRow(*body_);
  if (allForms)
    formSeq_->EmptyTable();
  else
    ResetFormColumnOrder(*formSeq_, *cb24_, Global.IEType, form_.FormNo);
  const int formNo = form_.FormNo;
  ShowForm(formNo);
}

// The search moves the cursor of cb22d_, which stays on the row that was found.
bool EditorTables::FileFieldDefined(const std::string& bodyType, int fieldNo) {
  return cb22d_ && cb22d_->Active() &&
         cb22d_->Locate("Type;FieldNo", {Variant(bodyType), Variant(static_cast<std::int64_t>(fieldNo))});
}

// The steps build on each other: the definitions are read again, the header parameters follow, and
// the cached attributes are dropped before the fields are reformatted. Reformatting earlier would
// still use the old attributes.
void EditorTables::FieldParametersChanged(const std::vector<std::string>& fields, bool replaceUnits) {
  if (cb22d_ && cb22d_->Active()) cb22d_->Refresh();
  ReloadEntryParameters();
  if (!editor_) return;
  editor_->ClearAttributeCache();
  editor_->ReformatFields(fields, replaceUnits);
}

void EditorTables::ReadTotalRowFields() {
  totalRowFields_.clear();
  if (form_.BodyType != "I" || !cb22d_ || !cb22d_->Active()) return;
  for (const LayoutColumn& column : columns_) {
    const bool defined = cb22d_->Locate(
        "Type;FieldNo", {Variant(std::string("I")), Variant(static_cast<std::int64_t>(column.FieldNo))});
    const Field* sumMode = defined ? cb22d_->FindField("SumMode") : nullptr;
    if (UsesTotalRowDisplay(Global.IEType, column.FieldNo, defined, sumMode ? Trim(sumMode->AsString()) : ""))
      totalRowFields_.insert(column.Field);
  }
}

// The parameter is read first and passed back, so the switch goes off without losing its number.
// It is set in the editor's copy as well, because ShowForm copied the switches by value.
void EditorTables::SwitchOff(const std::string& code) {
  const int parameter = switches_.Parameter(code);
  switches_.Set(code, parameter, false);
  if (editor_) editor_->Switches.Set(code, parameter, false);
}

// The form and row are saved even without an editor, the block and the selected field only with
// one. A row of -1 says that no body was open.
void EditorTables::SaveEditorPosition() {
  TDBDInfo* slot = CurrentEditorSlot();
  if (slot == nullptr || form_.FormNo == 0) return;
  slot->FormNo = form_.FormNo;
  slot->BodyRow = body_ && body_->Active() ? body_->RecNo() : -1;
  if (!editor_) return;
  slot->GridValues = {editor_->BlockStart, editor_->BlockEnd};
  slot->SavedValue = editor_->BlockMode;
  // The slot has room for a fixed number of field names, so a block over more fields is cut to the
  // first ones that fit.
  const std::size_t count = std::min<std::size_t>(editor_->BlockFields.size(), slot->SavedTexts.size());
  slot->TextCount = static_cast<std::int32_t>(count);
  std::copy_n(editor_->BlockFields.begin(), count, slot->SavedTexts.begin());
  slot->SelectedField = editor_->CurFieldName;
}

// The form must already be shown, since a slot saved for another form restores nothing. The
// selected field is returned rather than set, and also when the row or the block could not be
// restored.
std::string EditorTables::RestoreEditorPosition() {
  const TDBDInfo* slot = CurrentEditorSlot();
  if (slot == nullptr || !editor_ || !body_ || !body_->Active() || slot->FormNo != form_.FormNo) return {};
  if (slot->BodyRow >= 1 && slot->BodyRow <= body_->RecordCount()) body_->SetRecNo(slot->BodyRow);
  const auto [start, end] = std::pair{slot->GridValues[0], slot->GridValues[1]};
  // The saved count is forced into the range of the array, so a negative or too large value cannot
  // make the copy below run past it.
  const auto count = static_cast<std::size_t>(
      std::clamp<std::int32_t>(slot->TextCount, 0, static_cast<std::int32_t>(slot->SavedTexts.size())));
  const bool fieldBlock = slot->SavedValue == 1;
  // A start of 0 means no block. A field block also needs at least one field name, otherwise the
  // mark is left as the editor has it.
  if (start >= 1 && start <= end && (!fieldBlock || count > 0)) {
    editor_->BlockStart = start;
    editor_->BlockEnd = end;
    editor_->BlockMode = fieldBlock ? 1 : 0;
    editor_->BlockFields.assign(slot->SavedTexts.begin(),
                                slot->SavedTexts.begin() + static_cast<std::ptrdiff_t>(count));
    // The body may have fewer rows than when the block was saved, so the restored mark is fitted
    // to the present row count.
    ClipBlockToRows(*editor_, body_->RecordCount());
  }
  return slot->SelectedField;
}

int EditorTables::SavedFormNo() const {
  const TDBDInfo* slot = CurrentEditorSlot();
  return slot ? slot->FormNo : 0;
}

int EditorTables::SavedRow() const {
  const TDBDInfo* slot = CurrentEditorSlot();
  return slot ? slot->BodyRow : -1;
}

// The result is the text of a refusal. An empty text means either that the change was made or that
// there was nothing to change, so a caller cannot tell these two apart.
std::string EditorTables::HideFieldColumn(const std::string& field, int mode) {
  // With the item column fixed, only the menu's "show all" (mode 99) goes
  // unchecked; hiding, and showing all by a typed count, meet the refusals.
  if (FixedColumn && mode != 99) {
    std::string refusal = FixedColumnHideRefusal(columns_, field);
    if (!refusal.empty()) return refusal;
  }
  if (!ApplyColumnVisibility(columns_, field, mode, FixedColumn)) return {};
  // The pending row is stored before the cursor goes to the first row; the user's former row is
  // not restored here.
  if (body_) {
    PostEditorRow(*body_);
    body_->First();
  }
  for (const LayoutColumn& column : columns_) {
    if (!cb22d_->Locate("Type;FieldNo",
                        {Variant(form_.BodyType), Variant(static_cast<std::int64_t>(column.FieldNo))}))
      continue;
    // The fixed copy of the item column is hidden, the column itself is not.
    const bool hidden = column.Hidden && !(FixedColumn && &column == &columns_.front() &&
                                           columns_.size() > 1 && columns_[1].Field == column.Field);
    try {
      cb22d_->Edit();
      cb22d_->FieldByName("Hide").SetAsBoolean(hidden);
      // Each post runs the AfterPost handler set in Open, so hiding a column also marks the work
      // file as changed. A row that is refused is cancelled and the remaining columns are still
      // written.
      cb22d_->Post();
    } catch (const DbError&) {
      cb22d_->Cancel();
    }
  }
  // Showing every column from the menu drops a marked field block: its
  // columns need not be the neighbours they were.
  if (mode == 99 && editor_ && editor_->BlockStart > 0 && editor_->BlockMode == 1) ClearBlockMark(*editor_);
  // The user's order keeps the hidden columns too (read with HideByForm).
  SaveColumnOrder(columns_);
  return {};
}

// SumNeeded is set anew on each change and can also go back to false. With FI43 active a parameter
// of 60 asks for the sums, while 2 does not.
void EditorTables::TableChanged() {
  MarkWorkFileChanged();
  const int fi43 = switches_.Parameter("FI43");
  SumNeeded = switches_.Active("FI43") && (fi43 == 0 || fi43 == 1 || fi43 == 60 || fi43 == 61 ||
                                           fi43 == 100 || fi43 == 101 || fi43 == 160 || fi43 == 161);
}

// The copied decimals are marked stale even when there is no cell processor yet. If loading fails,
// the assignment does not take place, so the parameters already in the formula stay, and the
// plural setting below is taken from them.
void EditorTables::ReloadEntryParameters() {
  if (editor_) editor_->DecimalsCopied[0] = editor_->DecimalsCopied[1] = false;
  if (!cells_) return;
  try {
    cells_->Formula().Params = LoadEntryParameters(entry_.get(), Global.IEType, switches_.Parameter("FI01"),
                                                   switches_.Parameter("FI06"), switches_.Active("FI29"));
  } catch (const DbError&) {
    // A header that cannot be read leaves the computations their defaults.
  }
  UsePluralUnits(cells_->Formula().Params.PluralUnits);
}

// The table is opened at the first need and kept until Close; switching off only takes the pointer
// away from the editor. If it is missing or cannot be opened, PluralUnits is still set but
// ComplexTable is null.
void EditorTables::UsePluralUnits(bool on) {
  if (on && !complex_) try {
      // Without the table the units stay as typed.
      if (DbTableExists("Complex")) {
        auto table = std::make_unique<Table>("Complex", MainDatabaseName());
        table->SetOpenMode(OpenMode::ReadOnly);
        table->Open();
        complex_ = std::move(table);
      }
    } catch (const DbError&) {
    }
  if (!editor_) return;
  editor_->PluralUnits = on;
  editor_->ComplexTable = on ? complex_.get() : nullptr;
}

// The header is refreshed first, because both the parameters and the new currency are read from
// it. The result is the number of column titles changed, 0 also when the tables are not open.
int EditorTables::DeclarationParametersChanged(const std::string& oldCurrency) {
  if (!open_) return 0;
  entry_->Refresh();
  if (body_) body_->Refresh();
  TableChanged();
  ReloadEntryParameters();
  return ReplaceCurrencyInTitles(oldCurrency, HeaderText(entry_.get(), "EY00"));
}

// The dialog works on copies of the body tables in WorkSourcePath. They are copied back only after
// OK, so a cancelled dialog leaves the work file's own tables as they were. The copy folder is
// cleared on every way out after the copying has begun, also when an error is passed on.
bool EditorTables::AdvancedTransfer() {
  if (!editor_ || editor_->ReadOnlyData || Global.WorkSourcePath.empty()) return false;
  const int row = body_->RecNo();
  // A table that the source lacks is skipped, and the one of that name in the target stays
  // untouched.
  const auto copyBodies = [](const std::string& from, const std::string& to) {
    std::shared_ptr<Database> source = FindDatabase(from), target = FindDatabase(to);
    for (const char* name : {"Item", "Packing"})
      if (source->TableExists(name)) source->CopyTable(name, *target, name);
  };
  // The tables copied back may have fewer rows than before, so the old row number is used only if
  // it still exists.
  const auto reopen = [this, row] {
    body_->Open();
    if (row > 0 && row <= body_->RecordCount()) body_->SetRecNo(row);
  };
  // The row being edited is stored first so that the copy contains it.
  PostEditorRow(*body_);
  bool done = false;
  try {
    body_->Close();
    copyBodies(Global.WorkDataPath, Global.WorkSourcePath);
    reopen();
    AdvancedTransferDialog dialog;
    dialog.SwitchActive = switches_.Active("FI36");
    dialog.SwitchParameter = switches_.Parameter("FI36");
    dialog.SourceFolder = Global.WorkSourcePath;
    if (ShowAdvancedTransferDialog(dialog) == kDialogOK) {
      // The body is open again while the dialog is shown, so it has to be closed a second time
      // before its table is replaced.
      body_->Close();
      copyBodies(Global.WorkSourcePath, Global.WorkDataPath);
      reopen();
      TableChanged();
      done = true;
    }
  } catch (...) {
    // The error may come while the body is closed for copying. It is reopened before the error
    // goes on, since the editor still works on it.
    if (!body_->Active()) reopen();
    ClearWorkFolder(Global.WorkSourcePath);
    throw;
  }
  ClearWorkFolder(Global.WorkSourcePath);
  return done;
}

// The column is an index into columns_, hidden ones included. If the form has no row for the
// field, the title stays empty.
bool EditorTables::ToggleJumper(int column, int position) {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
  LayoutColumn& shown = columns_[static_cast<std::size_t>(column)];
  std::string title;
  if (cb24_ && cb24_->Locate("FormNo;FieldNo", {Variant(static_cast<std::int64_t>(form_.FormNo)),
                                                Variant(static_cast<std::int64_t>(shown.FieldNo))}))
    title = Trim(cb24_->FieldByName("FieldName").AsString());
  return ToggleJumperAt(form_.BodyType, shown, title, position);
}

// With a fixed item column columns_ holds that column twice, so one is taken off each count that
// is above zero. Of 12 columns with 3 hidden, the text then names 11 fields and 2 hidden ones. The
// hidden part is left out when its count is 0.
std::string EditorTables::FieldCountText() const {
  int count = static_cast<int>(columns_.size());
  int hidden = 0;
  for (const LayoutColumn& column : columns_)
    if (column.Hidden) ++hidden;
  if (FixedColumn && count > 0) --count;
  if (FixedColumn && hidden > 0) --hidden;
  std::string text = " (共有 "_b5 + std::to_string(count) + " 個欄位"_b5;
  if (hidden > 0) text += " / 有 "_b5 + std::to_string(hidden) + " 個被隱藏"_b5;
  return LocalizeWording(text + ")");
}

// The answers go back to the default from the settings, in the stored copy and in the running
// editor's session. Without an editor the stored copy is enough, because ShowForm passes it on.
void EditorTables::ResetPreferenceAnswers() {
  preferences_.AnsweredForAll = false;
  preferences_.AllUsePreference = Global.Settings.On("EDILDCSDefaultTax");
  preferences_.Loaded = true;
  if (!editor_) return;
  RefLookupSession& session = LookupSessionOf(*editor_);
  session.AnsweredForAll = preferences_.AnsweredForAll;
  session.AllUsePreference = preferences_.AllUsePreference;
}

int EditorTables::ReplaceCurrencyInTitles(const std::string& oldCurrency, const std::string& newCurrency) {
  if (oldCurrency.empty() || oldCurrency == newCurrency) return 0;
  std::vector<const char*> roles;
  if (form_.BodyType == "I") roles = {"IV02", "IV04", "IV05", "IV07", "IV32"};
  if (form_.BodyType == "S") roles = {"ST23", "ST32"};
  std::set<std::string> fields;
  for (const char* role : roles) fields.insert(Global.Roles.BodyField(role));
  int changed = 0;
  for (LayoutColumn& column : columns_) {
    if (fields.count(column.Field) == 0) continue;
    // In Big5 the second byte of a Chinese character can equal a Latin letter, so a plain byte
    // search could match inside a character. Only the first match in a title is replaced: with USD
    // changed to EUR, "Price USD" becomes "Price EUR".
    const std::size_t at = Big5Find(column.Title, oldCurrency);
    if (at == std::string::npos) continue;
    column.Title.replace(at, oldCurrency.size(), newCurrency);
    ++changed;
  }
  return changed;
}

}  // namespace vyr
