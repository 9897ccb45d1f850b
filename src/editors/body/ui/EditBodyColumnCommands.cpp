// The line-item editor's moves and column commands: to the same column of
// the previous or next item, to the next column, to a field chosen by name,
// the hidden-field and dynamic-field dialogs, the statistical quantity,
// the field parameter dialog of a column title, the user's column order
// kept as columns are dragged, the form list's typed search and the print
// forms after the save.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <string_view>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/db/DatabaseErrors.h"
#include "common/declaration/TariffNotes.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ItemMoves.h"
#include "editors/body/StatQuantityCommand.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/EntryEditor.h"
#include "editors/formula/FieldAttributes.h"
#include "editors/formula/RowRoutines.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/db/Variant.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/PrintForm.h"
#include "refdata/ui/CharMapFrm.h"

namespace vyr {

using namespace literals;

namespace {

QString ColumnCommandCaption(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// Takes the letters and digits typed into the form list, as its own key
// handler would.
class FormListTyping : public QObject {
 public:
  FormListTyping(QObject* parent, std::function<bool(const QKeyEvent&)> key)
      : QObject(parent), key_(std::move(key)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && key_(*static_cast<QKeyEvent*>(event))) return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool(const QKeyEvent&)> key_;
};

}  // namespace

void TEditBodyFrm::AddColumnCommandActions() {
  const BodyToolHooks& hooks = InstalledBodyToolHooks();
  const auto add = [this](const char* name, const char* caption, const char* keys, bool onMenu, auto run) {
    auto* action = new QAction(ColumnCommandCaption(caption), this);
    action->setObjectName(name);
    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
    if (onMenu) dataMKGrid_->addAction(action);
    return action;
  };
  add("MoveToPriorField", "移動至本欄的上一項", "Ctrl+Shift+Return; Ctrl+Shift+Enter", true,
      [this] { MoveToPriorFieldClick(); });
  add("MoveToNextField", "移動至本欄的下一項", "Ctrl+Return; Ctrl+Enter; Shift+Return; Shift+Enter", true,
      [this] { MoveToNextFieldClick(); });
  add("MoveToNextColumn", "", "Ctrl+Tab", false, [this] { MoveToNextColumn(true); });
  QAction* jump =
      add("JumpToFieldMenuItem", "跳至某個欄位", "", true, [this] { JumpToFieldMenuItemClick(); });
  QAction* hide = add("SetHideField", "設定隱藏欄位", "Ctrl+Alt+H", true, [this] { SetHideFieldClick(); });
  QAction* fields =
      add("AddFormBodyField", "動態增減編輯欄位", "Alt+Shift+H", true, [this] { AddFormBodyFieldClick(); });
  if (!hooks.JumpToOneField) MarkCommandUnbuilt(jump);
  if (!hooks.DisableHideField) MarkCommandUnbuilt(hide);
  if (!hooks.AddBodyField) MarkCommandUnbuilt(fields);
  add("ResetCurrentFormSEQ", "恢復本張表單預設的欄位及順序", "", true,
      [this] { ResetCurrentFormSEQClick(); });
  add("ResetAllFormSEQ", "恢復全部表單預設的欄位及順序", "", true, [this] { ResetAllFormSEQClick(); });
  // The dialog of the field parameters says itself when it is not there,
  // after the field has been checked.
  add("EditFieldParameters", "更改欄位參數", "", false, [this] {
    if (tables_.Editor() != nullptr) EditFieldParameters(tables_.Editor()->CurFieldName);
  });
  add("ConvertToStatQuantityFromQuantity", "", "", false, [this] { ConvertToStatQuantity("IV09"); });
  add("ConvertToStatQuantityFromNetWeight", "", "", false, [this] { ConvertToStatQuantity("IV24"); });
  add("ToThisItemNextField", "移至本項的下一欄", "", true, [this] { MoveToNextColumn(true); });
  add("CopyQty2Stat", "拷貝數量至統計數量", "", true, [this] { ConvertToStatQuantity("IV09"); });
  add("CopyNW2Stat", "拷貝淨重至統計數量", "", true, [this] { ConvertToStatQuantity("IV24"); });

  // The keys of these commands; those marked read-only change the file and
  // do nothing on a read-only one.
  struct ColumnKey {
    const char* name;
    const char* keys;
    const char* command;
    bool changesFile;
  };
  static constexpr ColumnKey kColumnKeys[] = {
      {"FieldParamKeyCtrlP", "Ctrl+P", "EditFieldParameters", false},
      {"FieldParamKeyCtrlF3", "Ctrl+F3", "EditFieldParameters", true},
      {"StatQuantityKeyCtrlQ", "Ctrl+Q", "ConvertToStatQuantityFromQuantity", true},
      {"StatQuantityKeyCtrlW", "Ctrl+W", "ConvertToStatQuantityFromNetWeight", true},
  };
  for (const ColumnKey& key : kColumnKeys) {
    auto* action = new QAction(this);
    action->setObjectName(key.name);
    action->setShortcut(QKeySequence(QString::fromLatin1(key.keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, key] {
      if (key.changesFile && ReadOnlyData) return;
      // Ctrl+F3 is the grid screen's.
      if (std::string_view(key.name) == "FieldParamKeyCtrlF3" && DeclarationScreen) return;
      if (auto* command = findChild<QAction*>(key.command)) command->trigger();
    });
    addAction(action);
  }

  add("PreviewSBtn", "列 印", "F11; Shift+F11; Ctrl+F11; Alt+F11", false, [this] { PreviewSBtnClick(); });

  QHeaderView* titles = dataMKGrid_->horizontalHeader();
  titles->setSectionsMovable(true);
  connect(titles, &QHeaderView::sectionMoved, this,
          [this](int, int from, int to) { DataMKGridColumnMoved(from, to); });
  connect(titles, &QHeaderView::sectionClicked, this, [this](int column) { DataMKGridTitleClick(column); });
  formNoDBGrid_->installEventFilter(
      new FormListTyping(this, [this](const QKeyEvent& key) { return FormNoDBGridKeyDown(key); }));
}

bool TEditBodyFrm::GridKeyPreview(TMKGrid* grid, const QKeyEvent& key) {
  return CellClipboardKey(grid, key) || ColumnMoveKey(grid, key);
}

bool TEditBodyFrm::ColumnMoveKey(TMKGrid* grid, const QKeyEvent& key) {
  if (key.type() != QEvent::KeyPress || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
      tables_.Body() == nullptr || grid->GetDataSet() == nullptr)
    return false;
  const TMKGridEditor* cell = grid->InplaceEditor();
  if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && Global.Settings.On("JumpWithEnterKey")) {
    if (cell != nullptr && cell->hasSelectedText()) return false;
    if (EnterMovesAcross) {
      MoveToNextColumn(false);
    } else {
      const int column = grid->SelectedIndex();
      StepToNextRow();
      grid->SetSelectedIndex(column);
    }
    // The cell reached is edited as a plain number, without its thousands
    // separators.
    const int column = grid->SelectedIndex();
    if (BodyEditor* editor = tables_.Editor();
        editor != nullptr && column >= 0 && column < static_cast<int>(grid->Columns().size())) {
      DataSet& body = editor->DataTable();
      const std::string field = grid->Columns()[static_cast<std::size_t>(column)].FieldName;
      const Field* cell = body.FindField(field);
      const std::string before = cell != nullptr && !body.IsEmpty() ? cell->AsString() : std::string();
      StripThousandsOnEdit(*editor, field);
      // The cell's editor opens again on the plain text.
      if (cell != nullptr && !body.IsEmpty() && cell->AsString() != before) {
        grid->DataChanged();
        grid->SetSelectedIndex(column);
      }
    }
    grid->ResetEditSelection = true;
    return true;
  }
  if (key.key() != Qt::Key_Right) return false;
  const auto& columns = grid->Columns();
  int last = static_cast<int>(columns.size()) - 1;
  while (last >= 0 && !columns[static_cast<std::size_t>(last)].Visible) --last;
  if (last < 0 || grid->SelectedIndex() != last) return false;
  // Within the text the caret moves; from its end (or from the start of a
  // cell not typed into) the next row begins.
  if (cell != nullptr) {
    const bool atEnd = !cell->hasSelectedText() && cell->cursorPosition() == cell->text().size();
    const bool untouchedAtStart = !cell->isModified() && cell->cursorPosition() == 0;
    if (!atEnd && !untouchedAtStart) return false;
  }
  MoveToNextColumn(false);
  return true;
}

void TEditBodyFrm::StepToNextRow() {
  DataSet* body = tables_.Body();
  PostData();
  try {
    if (body->RecNo() < body->RecordCount())
      body->Next();
    else if (!ReadOnlyData)
      body->Append();
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.StepToNextRow", error);
  }
  ScreenGrid()->DataChanged();
  RowEntered();
}

void TEditBodyFrm::MoveToPriorFieldClick() { MoveToItemInColumn(-1); }

void TEditBodyFrm::MoveToNextFieldClick() { MoveToItemInColumn(1); }

void TEditBodyFrm::MoveToItemInColumn(int step) {
  DataSet* body = tables_.Body();
  BodyEditor* editor = tables_.Editor();
  if (body == nullptr || editor == nullptr || !body->Active()) return;
  PostData();
  TMKGrid* grid = ScreenGrid();
  const int column = grid->SelectedIndex();
  const int row = AdjacentItemRow(*body, editor->RowMarkField(), body->RecNo(), step);
  if (row <= 0) return;
  body->SetRecNo(row);
  grid->DataChanged();
  grid->SetSelectedIndex(column);
  RowEntered();
  RefreshSpecialEdits();
}

// The columns move on the grid of the screen shown: DataMKGrid stays
// unbound and hidden behind a declaration-style screen.
void TEditBodyFrm::MoveToNextColumn(bool fromItemStart) {
  DataSet* body = tables_.Body();
  BodyEditor* editor = tables_.Editor();
  if (body == nullptr || editor == nullptr || !body->Active()) return;
  PostData();
  if (fromItemStart) {
    // Up to the row that starts the item, at most to the first row.
    const Field* mark = body->FindField(editor->RowMarkField());
    int row = body->RecNo();
    while (mark != nullptr && row > 1 && Trim(body->FieldTextAt(row - 1, mark->Index())).empty()) --row;
    if (row >= 1 && row != body->RecNo()) body->SetRecNo(row);
  }
  TMKGrid* grid = ScreenGrid();
  const auto& columns = grid->Columns();
  const int count = static_cast<int>(columns.size());
  const auto firstVisibleFrom = [&columns, count](int from) {
    for (int i = from; i < count; ++i)
      if (columns[static_cast<std::size_t>(i)].Visible) return i;
    return -1;
  };
  int next = firstVisibleFrom(grid->SelectedIndex() + 1);
  if (next >= 0) {
    grid->DataChanged();
    grid->SetSelectedIndex(next);
    RowEntered();
    RefreshSpecialEdits();
    return;
  }
  // On to the next row's first column after the fixed ones; a row is added
  // at the end of the table.
  StepToNextRow();
  next = firstVisibleFrom(grid->FixedCol());
  if (next >= 0) grid->SetSelectedIndex(next);
  RefreshSpecialEdits();
}

bool TEditBodyFrm::ShowFieldColumn(int fieldNo) {
  const std::string field = "F" + std::to_string(fieldNo);
  // A declaration-style screen shows the field in its grid or its edit.
  if (DeclarationScreen) {
    if (FocusDeclarationField(field)) return true;
    ShowMessageBox("在本表單內找不到 "_b5 + field + " 這個欄位 !"_b5, mtWarning, mbOK);
    return false;
  }
  std::vector<LayoutColumn> columns = tables_.Columns();
  const auto shown =
      std::find_if(columns.begin() + (tables_.FixedColumn && columns.size() > 1 ? 1 : 0), columns.end(),
                   [&field](const LayoutColumn& c) { return c.Field == field; });
  if (shown == columns.end() || !dataMKGrid_->isEnabled()) {
    ShowMessageBox("在本表單內找不到 "_b5 + field + " 這個欄位 !"_b5, mtWarning, mbOK);
    return false;
  }
  const int index = static_cast<int>(shown - columns.begin());
  if (shown->Hidden) {
    shown->Hidden = false;
    tables_.SaveColumnOrder(columns);
    ShowColumns();
  }
  dataMKGrid_->setFocus();
  dataMKGrid_->ResetEditSelection = true;
  dataMKGrid_->DataChanged();
  dataMKGrid_->SetSelectedIndex(index);
  return true;
}

void TEditBodyFrm::JumpToFieldMenuItemClick() {
  const auto& dialog = InstalledBodyToolHooks().JumpToOneField;
  if (!dialog || tables_.Editor() == nullptr) return;
  PostData();
  JumpToOneFieldDialog jump;
  jump.FormNo = tables_.CurrentForm().FormNo;
  jump.BodyType = tables_.CurrentForm().BodyType;
  for (const TMKGridColumn& column : dataMKGrid_->Columns()) {
    jump.ColumnFields.push_back(column.FieldName);
    jump.ColumnTitles.push_back(column.Title);
  }
  jump.FormColumnCount = static_cast<int>(jump.ColumnFields.size());
  if (dialog(jump) == kDialogOK && jump.ChosenFieldNo > 0) ShowFieldColumn(jump.ChosenFieldNo);
}

void TEditBodyFrm::SetHideFieldClick() {
  const auto& dialog = InstalledBodyToolHooks().DisableHideField;
  if (!dialog || tables_.Editor() == nullptr) return;
  PostData();
  DisableHideFieldDialog hidden;
  hidden.FormNo = tables_.CurrentForm().FormNo;
  hidden.BodyType = tables_.CurrentForm().BodyType;
  if (dialog(hidden) == kDialogOK) ShowForm(hidden.FormNo);
  SaveColumnOrder(tables_.Columns());
}

void TEditBodyFrm::AddFormBodyFieldClick() {
  const auto& dialog = InstalledBodyToolHooks().AddBodyField;
  if (!dialog || tables_.Editor() == nullptr) return;
  PostData();
  AddBodyFieldDialog fields;
  fields.FormNo = tables_.CurrentForm().FormNo;
  fields.BodyType = tables_.CurrentForm().BodyType;
  // On the declaration screens the fields their edits show, and the item's
  // key fields, cannot be taken off.
  if (DeclarationScreen && declaration_ != nullptr) {
    const bool exportScreen = Global.IEType == "E";
    for (const TBodyFieldEdit* edit : declaration_->Edits)
      if (edit->objectName().endsWith('E') == exportScreen) fields.KeptFields.push_back(edit->DataField);
    const bool declarationType = Global.IEType == "I" || Global.IEType == "E";
    const bool foc = Global.Settings.On("DefaultShowFOC");
    for (const char* field :
         declarationType
             ? std::vector<const char*>{"F1", "F2", "F4", "F7", foc ? "F44" : "F17", foc ? "F45" : "F6"}
             : std::vector<const char*>{"F1", "F4", "F17", "F91"})
      fields.KeptFields.emplace_back(field);
  }
  if (dialog(fields) != kDialogOK) return;
  // The user's order gives way to the form's fields as the dialog left
  // them (a field taken off would come back from the order); the new
  // layout becomes the order.
  tables_.ForgetColumnOrder();
  ShowForm(fields.FormNo);
  SaveColumnOrder(tables_.Columns());
}

void TEditBodyFrm::ConvertToStatQuantity(const std::string& sourceRole) {
  RunRowCommand([sourceRole](BodyEditor& editor) {
    DataSet& body = editor.DataTable();
    if (vyr::ConvertToStatQuantity(editor, sourceRole) &&
        (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert))
      body.Post();
  });
}

void TEditBodyFrm::EditFieldParameters(const std::string& field) {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || field.empty()) return;
  PostData();
  const int fieldNo = BodyFieldNumber(field);
  const std::string& bodyType = tables_.CurrentForm().BodyType;
  if (!tables_.FileFieldDefined(bodyType, fieldNo)) {
    ShowMessageBox("不正確的欄位名稱 !"_b5 + "\n" + "找不到欄位 ["_b5 + field + "]。"_b5, mtError, mbOK);
    return;
  }
  const auto& dialog = InstalledBodyToolHooks().EditBodyParam;
  if (!dialog) {
    ShowMessageBox(CommandUnavailableText("更改欄位參數"_b5, false), mtInformation, mbOK);
    return;
  }
  EditBodyParamDialog parameters;
  parameters.ReadOnlyData = ReadOnlyData;
  parameters.BodyType = bodyType;
  parameters.FieldNo = fieldNo;
  parameters.FI01Active = tables_.Switches().Active("FI01");
  parameters.FI01Parameter = tables_.Switches().Parameter("FI01");
  parameters.NetWeightFormulaCode = HeaderText(tables_.Entry(), "EZ06");
  parameters.QuantityToWeightSwitch = HeaderText(tables_.Entry(), "EZ07");
  parameters.VolumeFactor = HeaderText(tables_.Entry(), "EZ08");
  parameters.WidthUnit = Big5UpperCase(HeaderText(tables_.Entry(), "EZ56"));
  const std::string formula = editor->LoadFieldAttributes(field).Formular;
  for (const char* operation : {"#30", "#31", "#32", "#33", "@30", "@31", "@32", "@33"})
    if (formula.find(operation) != std::string::npos) parameters.UsesSizeOperations = true;
  const int result = dialog(parameters);
  if (result == kDialogCancel) return;
  // The field (or, set as on the master form, the fields the dialog
  // changed) shows in its new format; a changed Hide shows in the layout.
  try {
    if (result == 6)
      tables_.FieldParametersChanged(parameters.ChangedFields);
    else
      tables_.FieldParametersChanged({field}, parameters.ReplaceUnits);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.EditFieldParameters", error);
  }
  TMKGrid* grid = ScreenGrid();
  const int column = grid->SelectedIndex();
  ShowForm(tables_.CurrentForm().FormNo);
  grid->SetSelectedIndex(column);
  ShowStatusLine();
}

void TEditBodyFrm::DataMKGridTitleClick(int column) {
  if (ColumnJustMoved) {
    ColumnJustMoved = false;
    return;
  }
  const auto& columns = dataMKGrid_->Columns();
  if (column < 0 || column >= static_cast<int>(columns.size())) return;
  EditFieldParameters(columns[static_cast<std::size_t>(column)].FieldName);
}

void TEditBodyFrm::DataMKGridColumnMoved(int from, int to) {
  QHeaderView* titles = dataMKGrid_->horizontalHeader();
  // The grid keeps its columns in the layout's order: the dragged column
  // goes back and the layout takes the new order instead.
  {
    const QSignalBlocker quiet(titles);
    titles->moveSection(to, from);
  }
  std::vector<LayoutColumn> columns = tables_.Columns();
  const int fixed = tables_.FixedColumn ? 1 : 0;
  const int count = static_cast<int>(columns.size());
  if (from == to || from < fixed || to < fixed || from >= count || to >= count) return;
  // A title click the same mouse release reports ends the drag and opens
  // nothing; the flag does not outlive that event, so the user's next
  // click on a title is never lost.
  ColumnJustMoved = true;
  QTimer::singleShot(0, this, [this] { ColumnJustMoved = false; });
  PostData();
  const LayoutColumn moved = columns[static_cast<std::size_t>(from)];
  columns.erase(columns.begin() + from);
  columns.insert(columns.begin() + to, moved);
  SaveColumnOrder(columns);
  ShowColumns();
  dataMKGrid_->DataChanged();
  dataMKGrid_->SetSelectedIndex(to);
}

void TEditBodyFrm::ResetCurrentFormSEQClick() { ResetColumnOrder(false); }

void TEditBodyFrm::ResetAllFormSEQClick() { ResetColumnOrder(true); }

void TEditBodyFrm::ResetColumnOrder(bool allForms) {
  if (tables_.Body() == nullptr) return;
  PostData();
  try {
    tables_.ResetColumnOrder(allForms);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.ResetColumnOrder", error);
  }
  ShowColumns();
  dataMKGrid_->DataChanged();
  dataMKGrid_->SetSelectedIndex(tables_.FixedColumn ? 1 : 0);
  ShowStatusLine();
}

void TEditBodyFrm::SaveColumnOrder(const std::vector<LayoutColumn>& columns) {
  if (!DeclarationScreen) {
    tables_.SaveColumnOrder(columns);
    return;
  }
  // A declaration-style screen keeps the order of its own grid.
  std::vector<LayoutColumn> shown;
  for (const TMKGridColumn& column : SpecialGrid()->Columns()) {
    LayoutColumn layout;
    layout.Field = column.FieldName;
    layout.FieldNo = BodyFieldNumber(column.FieldName);
    layout.Hidden = !column.Visible;
    shown.push_back(std::move(layout));
  }
  tables_.SaveColumnOrder(shown);
}

bool TEditBodyFrm::FormNoDBGridKeyDown(const QKeyEvent& key) {
  const int code = key.key();
  if (code == Qt::Key_Return || code == Qt::Key_Enter) {
    FormListSearchText.clear();
    dataMKGrid_->setFocus();
    return true;
  }
  const bool letterOrDigit =
      (code >= Qt::Key_0 && code <= Qt::Key_9) || (code >= Qt::Key_A && code <= Qt::Key_Z);
  if (!letterOrDigit) {
    FormListSearchText.clear();
    return false;
  }
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return true;
  FormListSearchText += static_cast<char>(code);
  const std::string formClass =
      classCBox_->count() > 0 ? Big5FromQt(classCBox_->currentText()) : std::string();
  const std::vector<FormListEntry> forms = tables_.FormList(formClass);
  const int found = FormByNamePrefix(forms, FormListSearchText);
  if (found < 0 || found >= formNoDBGrid_->rowCount()) {
    FormListSearchText.clear();
    return true;
  }
  formNoDBGrid_->setCurrentCell(found, 0);
  return true;
}

void TEditBodyFrm::PreviewSBtnClick() {
  // The print reads the data file: the edits are saved first as for the
  // header editor; a failed save keeps them and opens nothing.
  if (!SaveBeforeLeaving()) return;
  ShowStatusLine();
  if (tables_.Switches().Active("FM02") && tables_.Entry() != nullptr &&
      CheckCurrencyAndFOBEntered(*tables_.Entry()) == 1)
    return;
  tables_.SaveEditorPosition();
  CloseFormOfClass<TCharMapFrm>();
  const auto& simple = InstalledEntryToolHooks().SimplePrintDialog;
  if (Global.UseNormalPrevFrm && simple) {
    simple();
    return;
  }
  // The print opens on the form shown; a declaration form may print as the
  // deposit form instead.
  const std::int32_t kept = Global.WorkFormNo;
  DataSet* entry = tables_.Entry();
  const BodyEditor* editor = tables_.Editor();
  Global.WorkFormNo = PrintFormOfDeclaration(
      tables_.CurrentForm().FormNo, editor != nullptr && editor->IsDeclarationForm(false),
      entry != nullptr ? ReadEntryField(*entry, 10053) : std::string());
  {
    TPrintForm print(this);
    print.OpenMode = 1;
    print.exec();
  }
  Global.WorkFormNo = kept;
}

}  // namespace vyr
