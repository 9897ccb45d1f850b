// The special input windows of "#200" formulas and the vehicle item's
// goods-name lines.
#include "editors/body/SpecialWindows.h"

#include <exception>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyCommands.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/EditButton.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// One set for the whole program, built on first use. InstalledSpecialWindowHooks reads from it,
// and a window whose hook is not installed does not open.
template <>
HookSet<SpecialWindowHooks>& HooksOf<SpecialWindowHooks>() {
  static HookSet<SpecialWindowHooks> hooks;
  return hooks;
}

const SpecialWindowHooks& InstalledSpecialWindowHooks() { return HooksOf<SpecialWindowHooks>().Installed(); }

namespace {

constexpr int kCarNumbersCopiedEntry = 10830;
constexpr int kCarBlockEntry = 10860;

std::string BodyFieldName(int fNo) { return "F" + std::to_string(fNo); }

// Field "F" + n of the current row: a missing field reads empty and is
// never written; the writer leaves the row being edited.
std::string ReadFieldNo(BodyEditor& editor, int fNo) { return editor.GetFieldText(BodyFieldName(fNo)); }

void HandOverFields(BodyEditor& editor, FieldTableWindow& window) {
  window.ReadOnly = editor.ReadOnlyData;
  // A copy is walked, since SetFieldData writes into the window's own FieldTable. Fields the body
  // lacks keep the data the window came with.
  const std::vector<FieldTableRow> rows = window.FieldTable;
  for (const FieldTableRow& row : rows)
    if (editor.DataTable().FindField(BodyFieldName(row.FNo)) != nullptr)
      window.SetFieldData(row.FNo, ReadFieldNo(editor, row.FNo));
}

void TakeBackFields(BodyEditor& editor, const FieldTableWindow& window) {
  for (const FieldTableRow& row : window.FieldTable) WriteSpecialWindowField(editor, row.FNo, Trim(row.Data));
}

void PostPendingEdit(DataSet& body) {
  if (IsEditing(body)) body.Post();
}

std::string RoleFieldOrF0(const char* code) {
  const std::string field = Global.Roles.BodyField(code);
  return field.empty() ? std::string("F0") : field;
}

// The lines of a master-form block; none when it or the table is missing.
std::vector<std::string> MasterFormBlockLines(const std::string& blockName) {
  // Any standard exception, such as one from opening the table, counts as no lines, and
  // ApplyCarBlock then leaves the goods names alone.
  try {
    Table blocks("CB25", Global.WorkMainPath);
    blocks.SetOpenMode(OpenMode::ReadOnly);
    blocks.Open();
    if (!blocks.Locate("BlockName", {Variant(blockName)})) return {};
    const std::string memo = Trim(blocks.FieldByName("Memo").AsString());
    return memo.empty() ? std::vector<std::string>() : TextToLines(memo);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

bool WriteSpecialWindowField(BodyEditor& editor, int fNo, const std::string& text) {
  DataSet& body = editor.DataTable();
  Field* field = body.FindField(BodyFieldName(fNo));
  if (field == nullptr || editor.ReadOnlyData || body.IsEmpty()) return false;
  // The row is left unposted, so that TakeBackFields can write several fields in one edit.
  if (!IsEditing(body)) body.Edit();
  field->SetAsString(text);
  return true;
}

void FieldTableWindow::SetFieldData(int fNo, const std::string& text) {
  for (FieldTableRow& row : FieldTable)
    if (row.FNo == fNo) row.Data = text;
}

// For "#200(90.{ABC})" the block name is ABC and the result 90. The name goes to Global, where
// OpenOneRowInputWindow and EditCarData read it, so this has to run before them. Without "#200" or
// its brackets the result is -1 and the earlier block name stays.
int SpecialWindowOfFormula(const std::string& formula) {
  const std::size_t at = formula.find("#200");
  if (at == std::string::npos) return -1;
  // Brackets before "#200" belong to other parts of the formula and must not be found.
  const std::string text = formula.substr(at);
  const std::size_t open = Big5Find(text, "(");
  const std::size_t close = Big5Find(text, ")");
  if (open == std::string::npos || close == std::string::npos || close < open) return -1;
  std::string spec = Trim(text.substr(open + 1, close - open - 1));
  const std::size_t dot = Big5Find(spec, ".{");
  const std::size_t end = dot == std::string::npos ? std::string::npos : Big5Find(spec, "}", dot + 2);
  if (end != std::string::npos) {
    Global.SpecialWindowBlockName = spec.substr(dot + 2, end - dot - 2);
    spec = Trim(spec.substr(0, dot));
  } else {
    Global.SpecialWindowBlockName.clear();
  }
  std::int64_t number = 0;
  return TryTextToInt(spec, number) && number >= 0 && number < 1000 ? static_cast<int>(number) : -1;
}

bool OpenSpecialWindow(BodyEditor& editor, const std::string& field, const std::string& formula) {
  const int window = SpecialWindowOfFormula(formula);
  switch (window) {
    case 1: OpenImportTaxWindow(editor); break;
    case 2: EditCarData(editor); break;
    case 3: InputVehicleNumbers(editor); break;
    case 90: OpenOneRowInputWindow(editor); break;
    // A number from 0 to 999 without a case opens nothing, yet the function still returns true.
    default: break;
  }
  // A window's work may load another field's attributes, as FormatFieldValue does, so those of
  // this field are loaded again.
  editor.LoadFieldAttributes(field);
  return window >= 0;
}

void OpenImportTaxWindow(BodyEditor& editor) {
  if (const auto& hook = InstalledSpecialWindowHooks().ImportTaxWindow) hook(editor);
}

void OpenOneRowInputWindow(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  const auto& open = InstalledSpecialWindowHooks().BodyDataWindow;
  if (!open || body.IsEmpty()) return;
  PostPendingEdit(body);
  const int row = body.RecNo();
  {
    body.DisableControls();
    // The destructor turns the controls on again at the end of this block, before the window
    // opens, and also when a move throws.
    struct Enable {
      DataSet& body;
      ~Enable() { body.EnableControls(); }
    } enable{body};
    int start = row;
    // Goes up from the current row to the item's number row; without one the start is the current
    // row. The position stays there, so the fields are read from and written back to that row.
    for (int r = row; r >= 1; --r) {
      body.SetRecNo(r);
      if (IsItemNumberMark(Trim(editor.GetFieldText(editor.RowMarkField())))) {
        start = r;
        break;
      }
    }
    body.SetRecNo(start);
  }
  std::unique_ptr<FieldTableWindow> window = open(Global.SpecialWindowBlockName);
  if (!window) return;
  HandOverFields(editor, *window);
  if (window->ShowModal() == 1) TakeBackFields(editor, *window);
}

bool EditCarData(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  const auto& open = InstalledSpecialWindowHooks().CarDataWindowOf;
  if (!open) return false;
  PostPendingEdit(body);
  const std::string bodyNo = RoleFieldOrF0("IV15");
  const std::string engineNo = RoleFieldOrF0("IV88");
  DataSet* entry = editor.EntryTable;
  if (entry != nullptr && !entry->Active()) entry->Open();
  const bool copy =
      entry != nullptr && Big5UpperCase(Trim(ReadEntryFieldLine(*entry, kCarNumbersCopiedEntry, 0))) == "Y";
  const std::string block = entry != nullptr ? Trim(ReadEntryField(*entry, kCarBlockEntry)) : std::string();

  const std::string layout =
      Global.SpecialWindowBlockName.empty() ? std::string("CarEditor") : Global.SpecialWindowBlockName;
  std::unique_ptr<CarDataWindow> window = open(layout);
  if (!window) return false;
  window->BodyNoSize = BodyFieldSize(body, bodyNo, 20);
  window->EngineNoSize = BodyFieldSize(body, engineNo, 20);
  int first = 0, last = 0;
  // first and last receive the item's row range; with first at 0 the row moves and the column
  // rewriting below are skipped.
  window->BodyNumbers = ReadItemColumn(editor, bodyNo, true, first, last);
  window->EngineNumbers = ReadItemColumn(editor, engineNo, true, first, last);
  if (first > 0) body.SetRecNo(first);
  window->CopyCarNo10830 = copy;
  window->BlockName10860 = block;
  HandOverFields(editor, *window);
  if (window->ShowModal() != 1) return false;

  // The fields belong on the item's first row, so the position is set again after the window
  // closes.
  if (first > 0) body.SetRecNo(first);
  TakeBackFields(editor, *window);
  WarnRoleUndefined(bodyNo, "IV15.車輛車身號碼"_b5);
  WarnRoleUndefined(engineNo, "IV88.車輛引擎號碼"_b5);
  // The fields and both number columns are written before the block, so that its marks pick up the
  // new values. ApplyCarBlock takes last by reference, so blank rows are looked for in the range
  // as it stands afterwards.
  if (first > 0 && !editor.ReadOnlyData) {
    BatchUpdate batch(editor);
    RewriteGroupColumn(editor, bodyNo, window->BodyNumbers, first, last);
    RewriteGroupColumn(editor, engineNo, window->EngineNumbers, first, last);
    // The block named before the window opened: a name typed in it counts
    // from the next time, as the entry it is stored in.
    if (!block.empty()) ApplyCarBlock(editor, block, first, last);
    editor.DeleteBlankRowsIn(first, last);
  }
  if (entry != nullptr && !editor.ReadOnlyData) {
    // Only a changed setting is written, so an unchanged one leaves the entry as it was.
    if (window->CopyCarNo10830 != copy)
      WriteEntryField(*entry, kCarNumbersCopiedEntry, window->CopyCarNo10830 ? "Y" : "N");
    if (window->BlockName10860 != block) WriteEntryField(*entry, kCarBlockEntry, window->BlockName10860);
  }
  return true;
}

// With field 15 holding AB12, "No. [15][x]" gives "No. AB12": a mark that is no number above 0 is
// dropped. A "[" without a "]" ends the loop and is copied with the rest of the line.
std::string ReplaceFieldMarks(const std::string& line, const std::function<std::string(int)>& fieldText) {
  std::string out;
  std::size_t pos = 0;
  while (pos < line.size()) {
    // The second byte of a Big5 character can equal "[" or "]", so a plain byte search could match
    // inside a character.
    const std::size_t open = Big5Find(line, "[", pos);
    const std::size_t close = open == std::string::npos ? std::string::npos : Big5Find(line, "]", open + 1);
    if (close == std::string::npos) break;
    out.append(line, pos, open - pos);
    const int fNo = TextToIntDef(Trim(line.substr(open + 1, close - open - 1)), -1);
    if (fNo > 0) out += fieldText(fNo);
    pos = close + 1;
  }
  out.append(line, pos, std::string::npos);
  return out;
}

void ApplyCarBlock(BodyEditor& editor, const std::string& blockName, int first, int& last) {
  std::vector<std::string> lines = MasterFormBlockLines(blockName);
  if (lines.empty() || first <= 0) return;
  DataSet& body = editor.DataTable();
  body.SetRecNo(first);
  // The marks are filled in before the column is rewritten, while the position is on the item's
  // first row; a mark naming the goods-name field itself gets its old text.
  for (std::string& line : lines)
    line = ReplaceFieldMarks(line, [&editor](int fNo) { return Trim(ReadFieldNo(editor, fNo)); });
  RewriteGroupColumn(editor, RoleFieldOrF0("IV03"), lines, first, last);
}

std::string FormatFieldValue(BodyEditor& editor, int fieldNo, const std::string& value) {
  // This leaves the editor with this field's attributes loaded; a caller that goes on with another
  // field has to load those.
  editor.LoadFieldAttributes(BodyFieldName(fieldNo));
  return editor.FormatFieldText(value);
}

}  // namespace vyr
