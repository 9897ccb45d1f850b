// The library editor's five lists: narrowed to their columns, a click shows
// the list's page, a double click opens the number picker, digits typed move
// the list by type-ahead, F1 on the sub-form list picks a sub-form by its
// description, and rows are drawn grey or in the required-item colour.
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <cstdlib>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/forms/ui/MKGrid.h"
#include "common/text/Wording.h"
#include "design/ListTypeAhead.h"
#include "design/ui/EditLibraryFrm.h"
#include "design/ui/SelectNoFrm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/entry/dialogs/ui/FormDescFrm.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

using namespace literals;

namespace {

// GridName becomes the grid's object name; Columns run from left to right as the list shows them.
struct LibraryListInfo {
  const char* GridName;
  std::vector<std::pair<const char*, const char*>> Columns;  // field, title
};

// The table is indexed by the Sheet value, so its rows must keep the enum's order: FormSheet,
// FormEntrySheet, FormFieldSheet, EntrySheet, FieldSheet. A new sheet needs its row at the same
// place. The table is static, so the reference handed out stays valid after the call.
const LibraryListInfo& LibraryList(TEditLibraryFrm::Sheet sheet) {
  static const LibraryListInfo lists[TEditLibraryFrm::SheetCount] = {
      {"FormNoDBGrid", {{"FormNo", "表單號碼"}, {"FormName", "表單名稱"}}},
      {"FormEntryDBGrid", {{"SEQ", "序"}, {"EntryNo", " 項次 "}, {"EntryName", "項 次 名 稱"}}},
      {"FormBodyDBGrid", {{"SEQ", "序"}, {"FieldNo", "欄位"}, {"FieldName", "欄 位 名 稱"}}},
      {"EntryDBGrid", {{"EntryNo", "號碼"}, {"EntryName", "項 次 總 表  (唯讀)"}}},
      {"BodyDBGrid", {{"Type", "類"}, {"FieldNo", "欄位"}, {"FieldName", "欄 位 總 表  (唯讀)"}}},
  };
  return lists[sheet];
}

// Tells the lists keyed by EntryNo from those keyed by FieldNo. The sub-form list has neither
// column but also gives false, so callers turn FormSheet away before they ask.
bool ListsEntries(TEditLibraryFrm::Sheet sheet) {
  return sheet == TEditLibraryFrm::FormEntrySheet || sheet == TEditLibraryFrm::EntrySheet;
}

// Gives -1 when no field bears the name. The callers hand the result straight on as a column
// index, so they must name a column that their table has.
int ListFieldIndex(DataSet& rows, const char* name) {
  for (int at = 0; at < rows.FieldCount(); ++at)
    if (rows.Fields(at).FieldName() == name) return at;
  return -1;
}

// The text is read as decimal, so "0012" gives 12; blank text, or text that does not start with a
// number, gives 0.
long long ListNumberAt(DataSet& rows, int row, int fieldIndex) {
  return std::strtoll(rows.FieldTextAt(row, fieldIndex).c_str(), nullptr, 10);
}

}  // namespace

void TEditLibraryFrm::BuildListGrids(QVBoxLayout* column) {
  for (int sheet = 0; sheet < SheetCount; ++sheet) {
    const Sheet which = static_cast<Sheet>(sheet);
    const LibraryListInfo& info = LibraryList(which);
    auto* grid = new TMKGrid(this);
    grid->setObjectName(info.GridName);
    grid->SetDataSet(tables_[sheet].get());
    std::vector<TMKGridColumn> columns;
    // Numbers take little room; the name fills the rest of the narrow list.
    for (const auto& [field, title] : info.Columns) {
      const std::string name = field;
      // In the field list this makes 36 + 64 + 150 = 250, which fits under the grid's maximum
      // width of 280 set below.
      const int width = name == "SEQ" || name == "Type" ? 36 : name.ends_with("No") ? 64 : 150;
      columns.push_back({field, LocalizeWording(Utf8ToBig5(title)), width, true, true});
    }
    grid->SetColumns(columns);
    // Rows are edited in the page's boxes; the lists only show them.
    grid->GridModel()->RowReadOnly = [](int) { return true; };
    // The colour is asked for row by row while painting, so a change in what ListRowColour reads
    // shows once the grid is drawn again.
    grid->GridModel()->RowForeground = [this, which](int row, QColor& colour) {
      return ListRowColour(which, row, colour);
    };
    grid->OnMouseDown = [this, which](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ListClick(which); };
    // Gives true for the keys dealt with here and false for the rest, which also end a number
    // being typed.
    grid->OnKeyPreview = [this, which](const QKeyEvent& key) {
      if (which == FormSheet && key.key() == Qt::Key_F1) {
        PickSubFormByDescription();
        return true;
      }
      const QString text = key.text();
      // Arrow keys carry no text and fail the length test, so moving by hand empties the
      // type-ahead too. A digit on the sub-form list goes the same way.
      if (which != FormSheet && text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
        TypeAheadDigit(which, static_cast<char>(text[0].unicode()));
        return true;
      }
      ClearTypeAhead();
      return false;
    };
    if (which != FormSheet)
      connect(grid, &QAbstractItemView::doubleClicked, this, [this, which] { PickListNumber(which); });
    if (which == EntrySheet || which == FieldSheet)
      connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
              [this, which] { ToggleDictionaryOrder(which); });
    grid->setMaximumWidth(280);
    grids_[sheet] = grid;
    // The sub-form list gets half the stretch of each other list.
    column->addWidget(grid, which == FormSheet ? 1 : 2);
  }
}

// A click on a sub-form leaves the item or field page in view, so one can go through the sub-forms
// while staying on that page. Only from a dictionary page does it lead back to the sub-form page.
void TEditLibraryFrm::ListClick(Sheet sheet) {
  typeAhead_[sheet].clear();
  if (sheet == FormSheet && shown_ != EntrySheet && shown_ != FieldSheet) return;
  ShowSheet(sheet);
}

// The picker can move the table to another row, so pending edits are posted first; when one is
// refused, the picker does not open.
void TEditLibraryFrm::PickListNumber(Sheet sheet) {
  if (sheet == FormSheet || !PostAll()) return;
  const bool entries = ListsEntries(sheet);
  PickRowFromList(this, *tables_[sheet], [entries](DataSet& row) {
    const std::int64_t number = row.FieldByName(entries ? "EntryNo" : "FieldNo").AsInteger();
    // Item numbers are padded to five places and field numbers to four: item 12 is listed as
    // "00012" and field 12 as "0012", each followed by its name.
    return PadIntLeft(number, entries ? 5 : 4, "0") + " " +
           Trim(row.FieldByName(entries ? "EntryName" : "FieldName").AsString());
  });
  grids_[sheet]->DataChanged();
  LoadAllPageBoxes();
}

void TEditLibraryFrm::TypeAheadDigit(Sheet sheet, char digit) {
  if (sheet == FormSheet) return;
  Table& rows = *tables_[sheet];
  // While a row is being edited or inserted the digit is only kept in the buffer; moving the list
  // now would leave the row in the middle of its edit.
  if (rows.State() == DataSetState::Edit || rows.State() == DataSetState::Insert) {
    typeAhead_[sheet] += digit;
    return;
  }
  const int column = ListFieldIndex(rows, ListsEntries(sheet) ? "EntryNo" : "FieldNo");
  // The numbers are gathered in the list's present order, so a position in this vector is also the
  // row's position in the table.
  std::vector<long long> numbers;
  const int count = rows.RecordCount();
  for (int row = 0; row < count; ++row) numbers.push_back(ListNumberAt(rows, row, column));
  // The sub-form's own lists look for the very number first.
  TypeAheadRule rule;
  rule.ExactFirst = sheet == FormEntrySheet || sheet == FormFieldSheet;
  const TypeAheadMove move = TypeAheadStep(typeAhead_[sheet], digit, numbers, rule);
  typeAhead_[sheet] = move.Buffer;
  // Row counts from 0 and record numbers from 1, so row 0 is record 1. A negative Row means no
  // move, though the new buffer has been kept.
  if (move.Row >= 0) rows.SetRecNo(move.Row + 1);
  grids_[sheet]->DataChanged();
  LoadAllPageBoxes();
}

void TEditLibraryFrm::ClearTypeAhead() {
  for (std::string& buffer : typeAhead_) buffer.clear();
}

void TEditLibraryFrm::PickSubFormByDescription() {
  // The picker is told a folder and a table name, not given the open table, so pending edits must
  // be posted before it runs.
  if (!PostAll()) return;
  Table& forms = *tables_[FormSheet];
  FormDescRequest request;
  request.FormFolder = Global.WorkLibraryPath;
  request.FormTable = "CB20L.DB";
  request.HelpNo = 1142;
  // Eof and Bof together mean that there is no sub-form; the picker then starts without a current
  // one.
  if (!(forms.Eof() && forms.Bof())) {
    request.FormNo = static_cast<int>(forms.FieldByName("FormNo").AsInteger());
    request.FormName = Trim(forms.FieldByName("FormName").AsString());
  }
  // The request carries the choice back as well: after kDialogOK its FormName and FormNo are those
  // picked, and any other result leaves the list where it was.
  if (RunFormDescriptions(request, this) != kDialogOK) return;
  forms.Locate("FormName;FormNo", {Variant(request.FormName), Variant(request.FormNo)});
  grids_[FormSheet]->DataChanged();
}

bool TEditLibraryFrm::ListRowColour(Sheet sheet, int row, QColor& colour) const {
  DataSet& rows = *tables_[sheet];
  switch (sheet) {
    case FormSheet: {
      // A sub-form that cannot be chosen for printing is listed grey.
      const std::string printForm = rows.FieldTextAt(row, ListFieldIndex(rows, "PrintForm"));
      if (printForm == "True") return false;
      colour = Qt::gray;
      return true;
    }
    case FormEntrySheet:
    case FormFieldSheet: {
      const bool entries = sheet == FormEntrySheet;
      const long long number = ListNumberAt(rows, row, ListFieldIndex(rows, entries ? "EntryNo" : "FieldNo"));
      // These sets hold what ReadRequiredRows last read, so the colours are right only for the
      // sub-form that was current then.
      const std::set<long long>& marked = entries ? required_.EntryNumbers : required_.FieldNumbers;
      if (!marked.contains(number)) return false;
      colour = PlatformColour(Global.EntryIsMColor);
      return true;
    }
    default: return false;
  }
}

// Looks up the master form's form by the current sub-form's number and keeps the result in
// required_, so it has to run again whenever another sub-form becomes current. Without a sub-form
// the sets are emptied and no row is marked.
void TEditLibraryFrm::ReadRequiredRows() {
  Table& forms = *tables_[FormSheet];
  required_ = forms.Eof() && forms.Bof()
                  ? RequiredFormRows{}
                  : ReadRequiredFormRows(Global.WorkMainPath,
                                         static_cast<int>(forms.FieldByName("FormNo").AsInteger()));
}

// Works in a fixed order: remember the current definition, change the link to the sub-form, choose
// the matching index, then go back to the definition. The values are taken first because relinking
// can move the current row.
void TEditLibraryFrm::LinkFieldDefinitions(bool allTypes) {
  Table& definitions = *tables_[FieldSheet];
  const bool hadRow = !(definitions.Eof() && definitions.Bof());
  Variant type, number;
  if (hadRow) {
    type = definitions.FieldByName("Type").Value();
    number = definitions.FieldByName("FieldNo").Value();
  }
  if (allTypes)
    definitions.SetMaster(nullptr, "", "");
  else
    definitions.SetMaster(tables_[FormSheet].get(), "Type", "FormType");
  // Name order within one type keeps the types apart.
  if (fieldsByName_) definitions.SetIndexName(allTypes ? "FieldNameKey" : "TypeNameKey");
  // The definition shown stays current where the list still holds it.
  if (hadRow) definitions.Locate("Type;FieldNo", {type, number});
  // The grid pointers start out null and are filled by BuildListGrids, so the link can also be set
  // before the lists exist.
  if (grids_[FieldSheet]) grids_[FieldSheet]->DataChanged();
}

void TEditLibraryFrm::ToggleDictionaryOrder(Sheet sheet) {
  if (sheet == EntrySheet) entriesByName_ = !entriesByName_;
  if (sheet == FieldSheet) fieldsByName_ = !fieldsByName_;
  OrderDictionary(sheet);
}

// Changing the index can move the current row, so its key is saved before and located again after.
// Sheets other than the two dictionaries are left as they are.
void TEditLibraryFrm::OrderDictionary(Sheet sheet) {
  if (sheet != EntrySheet && sheet != FieldSheet) return;
  Table& rows = *tables_[sheet];
  const bool hadRow = !(rows.Eof() && rows.Bof());
  // A field number is looked up together with its type, as the list can hold several types; the
  // values in current must follow the order of the names here.
  const char* key = sheet == EntrySheet ? "EntryNo" : "Type;FieldNo";
  std::vector<Variant> current;
  if (hadRow) {
    current.push_back(rows.FieldByName(sheet == EntrySheet ? "EntryNo" : "Type").Value());
    if (sheet == FieldSheet) current.push_back(rows.FieldByName("FieldNo").Value());
  }
  std::string index;
  if (sheet == EntrySheet && entriesByName_) index = "EntryNameKey";
  // The choice must agree with LinkFieldDefinitions: with the field dictionary's own page shown
  // the list holds every type and is sorted by name throughout, otherwise it is narrowed to the
  // sub-form's type.
  if (sheet == FieldSheet && fieldsByName_) index = shown_ == FieldSheet ? "FieldNameKey" : "TypeNameKey";
  rows.SetIndexName(index);
  if (hadRow) rows.Locate(key, current);
  grids_[sheet]->DataChanged();
  LoadAllPageBoxes();
}

}  // namespace vyr
