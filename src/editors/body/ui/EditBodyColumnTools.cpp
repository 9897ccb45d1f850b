// The line-item editor's clipboard, search, replace, sort, four-operation
// and column-fill commands: their pop-up entries, keys and ESC letters.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QVariant>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ColumnToolCommands.h"
#include "editors/body/EditorClipboard.h"
#include "editors/body/ReportedPlace.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/HourglassScope.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Builds the actions behind these commands and carries their results back to the form. Clipboard
// entries go through RunClipboardCommand, which takes a snapshot of caret, selection and columns,
// lends the form's clipboard members to the command and stores them back afterwards. Dialog
// entries run through RunRowCommand. Shortcut actions and the key handlers of cells and edits look
// an entry up by object name and trigger it, so AddColumnToolActions must have run first and the
// names must agree. Searches return a field index, which ShowFoundField turns into a focused
// column or edit, changing the form if it has to.
QString ColumnToolWording(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// Pop-up entries that change the file hide while it is read-only
// (ApplyReadOnlyState).
constexpr const char* kWriteCommand = "WriteCommand";

}  // namespace

// Entries are created before the keys, and the two are tied together only by object name: renaming
// an entry also means changing kKeys, the Alt+Y action and the key handlers that look it up.
void TEditBodyFrm::AddColumnToolActions() {
  using ClipboardCommand = std::function<void(BodyEditor&, EditorClipboard&, const ClipboardPlace&)>;
  // The key after a tab shows beside the entry on the pop-up; the keys
  // themselves are the actions below.
  const auto entry = [this](const char* name, const char* caption, bool writes, const char* key = nullptr) {
    QString text = ColumnToolWording(caption);
    if (key != nullptr) text += QLatin1Char('\t') + QString::fromLatin1(key);
    // The form is the parent, which is what lets findChild on the form reach the entry although it
    // is shown on the grid.
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    // SwitchEditScreen reads this property too, under the literal name, so the text of the
    // constant must not change alone.
    action->setProperty(kWriteCommand, writes);
    // PrepareSpecialScreen later adds the actions of this grid to the declaration grids, so an
    // entry added here reaches their pop-ups as well.
    dataMKGrid_->addAction(action);
    return action;
  };
  const auto clipboardEntry = [this, entry](const char* name, const char* caption, const char* key,
                                            bool writes, ClipboardCommand command) {
    // The command is captured by value because the lambdas it comes from are locals, gone by the
    // time the entry is triggered.
    connect(entry(name, caption, writes, key), &QAction::triggered, this, [this, writes, command] {
      // Read-only is tested at each trigger and not when the entry is built, so a later change of
      // the file's state counts at once.
      if (!(writes && ReadOnlyData)) RunClipboardCommand(command);
    });
  };
  const ClipboardCommand copy = [](BodyEditor& e, EditorClipboard& c, const ClipboardPlace& p) {
    CopyBlock(e, c, p);
  };
  const ClipboardCommand cut = [](BodyEditor& e, EditorClipboard& c, const ClipboardPlace& p) {
    // Cutting a long block moves every row below it.
    const HourglassScope busy;
    CutBlock(e, c, p);
  };
  const ClipboardCommand erase = [](BodyEditor& e, EditorClipboard& c, const ClipboardPlace& p) {
    EraseBlock(e, c, p);
  };
  const ClipboardCommand paste = [](BodyEditor& e, EditorClipboard& c, const ClipboardPlace& p) {
    PasteInsert(e, c, p);
  };
  const auto overlay = [](bool addLines, bool onlyWhereNeeded) -> ClipboardCommand {
    // Both flags are copied into the returned command and passed on to PasteOverlay. The entries
    // use three pairs: neither flag for a plain overlay, both for blank lines added before
    // overlaying, and addLines alone for inserting blank lines.
    return [addLines, onlyWhereNeeded](BodyEditor& e, EditorClipboard& c, const ClipboardPlace& p) {
      PasteOverlay(e, c, p, addLines, onlyWhereNeeded);
    };
  };
  // The block menu's entries and the field menu's twins run the same commands.
  clipboardEntry("SMCopy", "拷貝區段資料", "Ctrl+C", false, copy);
  clipboardEntry("SMFieldCopy", "拷貝欄位資料", "Ctrl+C", false, copy);
  clipboardEntry("SMCut", "剪下區段資料", "Ctrl+X", true, cut);
  clipboardEntry("SMFieldCut", "剪下欄位資料", "Ctrl+X", true, cut);
  clipboardEntry("SMErase", "清除區段資料", "Ctrl+E", true, erase);
  clipboardEntry("SMFieldErase", "清除欄位資料", "Ctrl+E", true, erase);
  clipboardEntry("SMPaste", "貼上資料(插入)", "Ctrl+V", true, paste);
  clipboardEntry("SMFieldPaste", "貼上資料(插入)", "Ctrl+V", true, paste);
  clipboardEntry("SMOverlay", "貼上資料(覆蓋)", "Ctrl+O", true, overlay(false, false));
  clipboardEntry("PasteOverMenuItem", "貼上資料(覆蓋)", "Ctrl+O", true, overlay(false, false));
  clipboardEntry("SMSpaceOverlay", "貼上(增加空白行再覆蓋)", "Ctrl+Shift+O", true, overlay(true, true));
  clipboardEntry("PasteSpaceOverMenuItem", "貼上(增加空白行再覆蓋)", "Ctrl+Shift+O", true,
                 overlay(true, true));
  clipboardEntry("SMSpaceLinePaste", "貼上資料(插入空白行)", "Ctrl+Shift+V", true, overlay(true, false));
  clipboardEntry("MoveBlock", "移動區段及資料", "Alt+V", true,
                 [](BodyEditor& e, EditorClipboard& c, const ClipboardPlace& p) { MoveBlockHere(e, c, p); });
  clipboardEntry("CopyBlockHere", "拷貝區段及資料", nullptr, true,
                 [](BodyEditor& e, EditorClipboard& c, const ClipboardPlace& p) { CopyBlockHere(e, c, p); });

  // Each dialog command depends on a hook that may be empty. The test is made once, while the
  // entries are built, so a hook installed later does not bring a marked entry back.
  const BodyToolHooks& tools = InstalledBodyToolHooks();
  const auto dialogEntry = [this, entry](const char* name, const char* caption, bool writes, bool installed,
                                         std::function<void()> run, const char* key = nullptr) {
    QAction* action = entry(name, caption, writes, key);
    connect(action, &QAction::triggered, this, [this, writes, run] {
      if (!(writes && ReadOnlyData)) run();
    });
    // The entry stays in the menu even without its hook; the mark is what ExplainUnbuiltCommand
    // and RefreshSpeedButtons go by.
    if (!installed) MarkCommandUnbuilt(action);
  };
  dialogEntry("SearchData", "搜尋資料           Alt+S", false, static_cast<bool>(tools.BodySearch), [this] {
    // Starts at -1 so that a command that does not run or finds nothing leaves ShowFoundField with
    // nothing to do.
    int hit = -1;
    RunRowCommand([this, &hit](BodyEditor& e) { hit = SearchDataCommand(e, search_); });
    ShowFoundField(hit);
  });
  dialogEntry("ReplaceData", "取代資料           Alt+I", true, static_cast<bool>(tools.BodyReplaceData),
              [this] { RunRowCommand([](BodyEditor& e) { ReplaceDataCommand(e); }); });
  dialogEntry("SortField", "欄位排序           Alt+S", true, static_cast<bool>(tools.BodySort), [this] {
    const int formNo = tables_.CurrentForm().FormNo;
    RunRowCommand([formNo](BodyEditor& e) { SortFieldCommand(e, e.CurFieldName, formNo); });
  });
  dialogEntry(
      "Field4Operator", "四則運算及拷貝", true, static_cast<bool>(tools.FieldOperator),
      [this] { Field4OperatorClick(); }, "Alt+Q");
  dialogEntry(
      "DoFillString", "欄位填入資料", true, static_cast<bool>(tools.FillString),
      [this] { RunRowCommand([](BodyEditor& e) { FillColumnCommand(e); }); }, "Alt+F");
  // Alt+S asks whether to sort or search in one dialog; the command is not
  // on the menu.
  auto* sortOrSearch = new QAction(ColumnToolWording("排序 / 搜查"), this);
  sortOrSearch->setObjectName("SortOrSearchField");
  connect(sortOrSearch, &QAction::triggered, this, [this] {
    // The field is the one the cursor was last in; without an open editor the command does
    // nothing.
    if (BodyEditor* editor = tables_.Editor()) SortOrSearchField(editor->CurFieldName);
  });
  if (!tools.BodySortAndSearch) MarkCommandUnbuilt(sortOrSearch);
  addAction(sortOrSearch);

  // The keys: a key of a command that changes the file runs nothing on a
  // read-only one.
  struct CommandKey {
    const char* name;
    const char* keys;
    const char* command;
    bool writes;
  };
  // The third column must equal the object name of an entry made above. Where one command has
  // twins, such as SMCopy and SMFieldCopy, the key triggers the block menu's one.
  static constexpr CommandKey kKeys[] = {
      {"CopyKeyCtrlC", "Ctrl+C", "SMCopy", false},
      {"CutKeyCtrlX", "Ctrl+X", "SMCut", true},
      {"EraseKeyCtrlE", "Ctrl+E", "SMErase", true},
      {"PasteKeyCtrlV", "Ctrl+V", "SMPaste", true},
      {"OverlayKeyCtrlO", "Ctrl+O", "SMOverlay", true},
      {"SpaceOverlayKey", "Ctrl+Shift+O", "SMSpaceOverlay", true},
      {"SpaceLinePasteKey", "Ctrl+Shift+V", "SMSpaceLinePaste", true},
      {"MoveBlockKeyAltV", "Alt+V", "MoveBlock", true},
      {"SortOrSearchKeyAltS", "Alt+S", "SortOrSearchField", true},
      {"ReplaceKeyAltI", "Alt+I", "ReplaceData", true},
      {"FourOperationsKey", "Alt+5; Alt+Q", "Field4Operator", true},
      {"FillColumnKey", "Alt+F; F9", "DoFillString", true},
  };
  for (const CommandKey& key : kKeys) {
    auto* action = new QAction(this);
    action->setObjectName(key.name);
    // The list is split at the semicolon, so "Alt+5; Alt+Q" gives one action two shortcuts.
    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(key.keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    // The table row is captured by value, so each action keeps its own command name after the loop
    // has moved on.
    connect(action, &QAction::triggered, this, [this, key] {
      if (key.writes && ReadOnlyData) return;
      auto* item = findChild<QAction*>(key.command);
      // ExplainUnbuiltCommand returning true means the command cannot run, and the key stops
      // there.
      if (item != nullptr && !ExplainUnbuiltCommand(item)) item->trigger();
    });
    addAction(action);
  }
  // Alt+Y cuts the marked block after asking.
  auto* cutAsking = new QAction(this);
  cutAsking->setObjectName("CutKeyAltY");
  cutAsking->setShortcut(QKeySequence(QStringLiteral("Alt+Y")));
  cutAsking->setShortcutContext(Qt::WindowShortcut);
  connect(cutAsking, &QAction::triggered, this, [this] {
    const BodyEditor* editor = tables_.Editor();
    // A BlockStart of zero or less means no block is marked. The question is then not asked,
    // whereas Ctrl+X still goes on to SMCut.
    if (ReadOnlyData || editor == nullptr || editor->BlockStart <= 0) return;
    if (ShowMessageBox("要刪除資料至剪貼簿 ?"_b5, mtConfirmation, mbYes | mbNo) == mrYes)
      findChild<QAction*>("SMCut")->trigger();
  });
  addAction(cutAsking);
}

// Takes a snapshot of what a clipboard command needs to know about the screen. Text comes from a
// bound declaration edit with the focus, or else from the grid's open cell editor; with neither,
// the text members keep their initial values and only the columns and current field are filled.
ClipboardPlace TEditBodyFrm::CurrentClipboardPlace() {
  // The place is on the grid on screen.
  const TMKGrid* grid = ScreenGrid();
  ClipboardPlace place;
  for (const TMKGridColumn& column : grid->Columns())
    place.Columns.push_back({column.FieldName, column.Visible});
  place.SelectedColumn = grid->SelectedIndex();
  if (const BodyEditor* editor = tables_.Editor()) place.CurrentField = editor->CurFieldName;
  place.CopyNotWrap = Global.Settings.On("CopyNotWrap");
  const auto takeText = [&place](const CellEdit& edit) {
    const std::size_t size = edit.Text.size();
    // Caret and selection are cut back to the text's length, so that substr is not given a start
    // beyond the end.
    const std::size_t caret = std::min(edit.Caret, size);
    const std::size_t start = std::min(edit.SelStart, size);
    const std::size_t end = std::min(edit.SelStart + edit.SelLength, size);
    place.HasSelection = end > start;
    if (place.HasSelection) place.SelectedText = edit.Text.substr(start, end - start);
    place.TextBeforeCaret = edit.Text.substr(0, caret);
    // Head and tail are what remains around the pasted text. With "ABCDEF", selection start 1 and
    // length 3, the head is "A", the selected text "BCD" and the tail "EF"; without a selection
    // and with the caret at 4 they are "ABCD" and "EF".
    place.PasteHead = edit.Text.substr(0, place.HasSelection ? start : caret);
    place.PasteTail = edit.Text.substr(place.HasSelection ? end : caret);
  };
  auto* fieldEdit = dynamic_cast<TBodyFieldEdit*>(QApplication::focusWidget());
  // The edit is asked first because the grid may still have a cell editor while the focus is in an
  // edit.
  if (DeclarationScreen && fieldEdit != nullptr && fieldEdit->Bound()) {
    place.InEdit = true;
    place.CurrentField = fieldEdit->DataField;
    place.EditText = Big5FromQt(fieldEdit->text());
    // The edit counts characters; the place counts Big5 bytes.
    const QString text = fieldEdit->text();
    // Converts the text up to a position and measures it. In "A中B" position 2 becomes 3, since the
    // Chinese character takes two bytes in Big5.
    const auto bytes = [&text](int characters) { return Big5FromQt(text.left(characters)).size(); };
    const int selStart =
        fieldEdit->hasSelectedText() ? fieldEdit->selectionStart() : fieldEdit->cursorPosition();
    // Without a selection the end equals the start, which gives length zero and leaves
    // HasSelection false.
    const int selEnd = fieldEdit->hasSelectedText() ? fieldEdit->selectionEnd() : selStart;
    takeText({place.EditText, bytes(fieldEdit->cursorPosition()), bytes(selStart),
              bytes(selEnd) - bytes(selStart)});
  } else if (const TMKGridEditor* cell = grid->InplaceEditor()) {
    takeText(cell->State());
  }
  return place;
}

// Returns true when the key has been dealt with and false when the edit should handle it itself.
// Callers may pass only C, X or V: a key that is neither V nor C is taken as a cut.
bool TEditBodyFrm::SpecialEditClipboardKey(TBodyFieldEdit* edit, int key) {
  BodyEditor* editor = tables_.Editor();
  // A read-only file: the edit copies its own selection, nothing more.
  if (ReadOnlyData || editor == nullptr || !edit->Bound()) return false;
  if (key != Qt::Key_V) {
    findChild<QAction*>(key == Qt::Key_C ? "SMCopy" : "SMCut")->trigger();
    return true;
  }
  // The row is not stored first: the edit keeps its caret and selection
  // for its paste.
  bool editPastes = false;
  RunClipboardCommand(
      [&editPastes](BodyEditor& e, EditorClipboard& c, const ClipboardPlace& p) {
        // The paste must come first, since the kind is read after PasteInsert has had the chance
        // to change it. Only a paste that succeeded with kClipboardOther is left for the edit to
        // insert.
        editPastes = PasteInsert(e, c, p) && c.Kind == kClipboardOther;
      },
      false);
  // The line now on the system clipboard, over the selection or at the caret.
  if (editPastes) edit->insert(QtFromBig5(ClipboardText));
  return true;
}

// Runs one command between loading the clipboard from the form and storing it back. With
// storeRowFirst false the command works on the editor directly, without RunRowCommand, and is
// skipped when no editor is open.
void TEditBodyFrm::RunClipboardCommand(
    const std::function<void(BodyEditor&, EditorClipboard&, const ClipboardPlace&)>& command,
    bool storeRowFirst) {
  // The cell editor's selection and caret count before the row is posted.
  const ClipboardPlace place = CurrentClipboardPlace();
  EditorClipboard clip{OwnClipboard, ClipboardKind, ClipboardText, ClipboardTextLength};
  if (storeRowFirst)
    RunRowCommand([&](BodyEditor& editor) { command(editor, clip, place); });
  else if (BodyEditor* editor = tables_.Editor())
    command(*editor, clip, place);
  // Whatever the command put on the clipboard is taken over here. SpecialEditClipboardKey relies
  // on it, reading ClipboardText right after the call.
  OwnClipboard = clip.OwnClipboard;
  ClipboardKind = clip.Kind;
  ClipboardText = clip.Text;
  ClipboardTextLength = clip.TextLength;
}

// Lets the block commands take the clipboard keys while a cell editor has the focus. True means
// the key is used up, false that it goes on as usual. The modifier must be Ctrl alone, so
// Ctrl+Shift+V and Ctrl+Shift+O are not taken here.
bool TEditBodyFrm::CellClipboardKey(TMKGrid* grid, const QKeyEvent& key) {
  const TMKGridEditor* cell = grid->InplaceEditor();
  if (key.type() != QEvent::KeyPress || key.modifiers() != Qt::ControlModifier || cell == nullptr ||
      !cell->hasFocus())
    return false;
  const BodyEditor* editor = tables_.Editor();
  const bool block = editor != nullptr && editor->BlockStart > 0;
  const auto run = [this](const char* command) {
    findChild<QAction*>(command)->trigger();
    return true;
  };
  switch (key.key()) {
    case Qt::Key_C:
    case Qt::Key_X:
      if (key.key() == Qt::Key_X && ReadOnlyData) return false;
      // A marked block wins over selected text in the cell, and without either the command still
      // runs, on the current field.
      if (block || !cell->hasSelectedText()) return run(key.key() == Qt::Key_C ? "SMCopy" : "SMCut");
      // Part of a cell: the cell editor copies or cuts it to the system clipboard.
      ClipboardKind = Global.LastClipboardKind = kClipboardOther;
      return false;
    // On a read-only file the test fails before run is called, so nothing is triggered and the key
    // is passed on.
    case Qt::Key_V: return !ReadOnlyData && run("SMPaste");
    case Qt::Key_E: return !ReadOnlyData && run("SMErase");
    default: return false;
  }
}

void TEditBodyFrm::SortOrSearchField(const std::string& field) {
  // ExplainUnbuiltCommand stands last so that it is not called for a read-only file or an empty
  // field. Read-only refuses the search here as well, because the same dialog can sort.
  if (ReadOnlyData || field.empty() || ExplainUnbuiltCommand(findChild<QAction*>("SortOrSearchField")))
    return;
  const int formNo = tables_.CurrentForm().FormNo;
  int hit = -1;
  RunRowCommand([&](BodyEditor& e) { hit = SortOrSearchCommand(e, search_, field, formNo); });
  ShowFoundField(hit);
}

// Takes an index into the body's fields, not a grid column; a negative one means no hit.
void TEditBodyFrm::ShowFoundField(int fieldIndex) {
  DataSet* body = tables_.Body();
  if (fieldIndex < 0 || body == nullptr || fieldIndex >= body->FieldCount()) return;
  // Copied as text because the form may change below, after which the body is fetched again.
  const std::string name = body->Fields(fieldIndex).FieldName();
  // A declaration-style screen shows the hit in its grid or in its edit.
  if (DeclarationScreen) {
    // Grid and edits are brought to the hit row before the focus moves, so the field entered
    // already shows that row.
    RefreshSpecialGrid();
    RefreshSpecialEdits();
    FocusDeclarationField(name);
    return;
  }
  // Reads the columns anew at each call, as it is used again after the form has changed. A hidden
  // column does not count as found.
  const auto foundColumn = [this, &name]() -> int {
    const auto& columns = dataMKGrid_->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].Visible && columns[i].FieldName == name) return static_cast<int>(i);
    return -1;
  };
  int column = foundColumn();
  // A hit in a field the form shown lacks: the list moves to the first form
  // that edits it, and the cursor stays on the hit row there.
  if (column < 0 && name.size() > 1 && name[0] == 'F') {
    // The number after the "F" identifies the field: "F12" asks for field 12, and text that is no
    // number asks for 0.
    const int formNo = FormEditingField(Global.WorkMainPath, tables_.CurrentForm().BodyType,
                                        TextToIntDef(name.substr(1), 0));
    // If the form found is the one already shown, its column is merely hidden, and moving the list
    // would not reveal it.
    if (formNo <= 0 || formNo == tables_.CurrentForm().FormNo) return;
    // The row number is kept before the list moves and set again afterwards, on the body fetched
    // anew.
    const int row = body->RecNo();
    MoveFormListTo(formNo);
    body = tables_.Body();
    if (body == nullptr) return;
    body->SetRecNo(row);
    dataMKGrid_->DataChanged();
    RowEntered();
    // The form now shown may still hide the field, in which case the cursor stays on the row
    // without selecting a column.
    column = foundColumn();
  }
  if (column < 0) return;
  // A hit in a fixed column selects the first column that scrolls.
  if (column < dataMKGrid_->FixedCol()) {
    const auto& columns = dataMKGrid_->Columns();
    // With two fixed columns, a hit in column 0 moves to column 2, or to 3 when 2 is hidden. The
    // bound in the loop keeps the index inside the list.
    column = dataMKGrid_->FixedCol();
    while (column + 1 < static_cast<int>(columns.size()) &&
           !columns[static_cast<std::size_t>(column)].Visible)
      ++column;
  }
  dataMKGrid_->setFocus();
  dataMKGrid_->SetSelectedIndex(column);
}

void TEditBodyFrm::Field4OperatorClick() {
  // Both start false, so a command that never ran triggers no total.
  bool ran = false, sumAfter = false;
  RunRowCommand([&](BodyEditor& e) { ran = Field4OperatorCommand(e, sumAfter); });
  // The total is triggered only after RunRowCommand has returned, as a command of its own and not
  // nested in this one.
  if (ran && sumAfter)
    if (auto* sum = findChild<QAction*>("DoSumTotal")) sum->trigger();
}

}  // namespace vyr
