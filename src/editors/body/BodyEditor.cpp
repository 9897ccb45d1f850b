// Row and field access, attributes and batch updates of the line-item editor.
#include "editors/body/BodyEditor.h"

#include <algorithm>
#include <utility>

#include "common/Global.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "editors/body/RefLookup.h"
#include "editors/body/RowCommands.h"
#include "editors/body/RowWalk.h"
#include "formats/datafile/DroppedBodyRows.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// Moves through, reads and writes the rows of the body table by field name, and keeps the state
// that goes with it: the current field's attributes, the marked block, the values a row had on
// entry and the batch count. Single writes go through SetFieldText or SetFieldAtRow, while larger
// commands open a batch that holds the field exits still and wraps the rows in one transaction.
// Row numbers count from 1, so code that inserts rows has to carry bounds, block and position
// along. Helpers for switches, status texts and the form list complete it.
bool IsEditing(DataSet& set) {
  return set.State() == DataSetState::Edit || set.State() == DataSetState::Insert;
}

namespace {

std::string FieldTextTrimmed(DataSet& set, const std::string& fieldName) {
  Field* field = set.FindField(fieldName);
  return field != nullptr ? Trim(field->AsString()) : std::string();
}

}  // namespace

// A code table lacking one of the three fields leaves the switches empty. When a code occurs twice
// the later row wins, and an empty FieldNo is kept as -1, apart from a real 0. The callback runs
// for skipped rows too.
void EditorSwitches::Read(DataSet& codes, const std::function<void()>& eachRow) {
  pairs_.clear();
  Field* code = codes.FindField("Code");
  Field* parameter = codes.FindField("FieldNo");
  Field* on = codes.FindField("DoIt");
  if (code == nullptr || parameter == nullptr || on == nullptr) return;
  for (codes.First(); !codes.Eof(); codes.Next()) {
    if (eachRow) eachRow();
    const std::string name = Trim(code->AsString());
    if (!name.starts_with("FI") && !name.starts_with("FM")) continue;
    pairs_[name] = FieldDefNo{parameter->IsNull() ? -1 : static_cast<std::int32_t>(parameter->AsInteger()),
                              !on->IsNull() && on->AsBoolean()};
  }
}

FieldDefNo EditorSwitches::Get(const std::string& code) const {
  const auto found = pairs_.find(code);
  return found != pairs_.end() ? found->second : FieldDefNo{};
}

bool EditorSwitches::Active(const std::string& code) const { return IsFormulaActive(Get(code).DoIt, code); }

BodyEditor::BodyEditor(DataSet& body, std::string bodyType, std::string rowMarkField)
    : body_(&body), bodyType_(std::move(bodyType)), rowMarkField_(std::move(rowMarkField)) {
  Global.SpecialWindowBlockName.clear();
}

BodyEditor::~BodyEditor() {
  if (batchCount_ > 0) {
    // With the count at 1, a single EndBatchUpdate closes the batch however deeply it was nested.
    batchCount_ = 1;
    try {
      EndBatchUpdate();
    } catch (const DbError&) {
      if (batchDb_) batchDb_->Rollback();
    }
  }
  UnshareDatasets();
}

bool BodyEditor::IsDeclarationForm(bool includeCondensed) const {
  if (includeCondensed && bodyType_ == "S") return true;
  if (bodyType_ != "I") return false;
  const auto& af = Global.Roles.AF;
  if (CurrentFormNo == af[0] || CurrentFormNo == af[1]) return CurrentFormNo > 0;
  if (Global.IEType != "I") return false;
  return CurrentFormNo == 16012 || (CurrentFormNo > 0 && (CurrentFormNo == af[7] || CurrentFormNo == af[15]));
}

// Each closer posts an open edit, or cancels it when the post fails, and then closes the set. The
// closers hold plain pointers, so they have to be taken back before the sets go; the destructor
// does that through UnshareDatasets.
void BodyEditor::ShareDatasets() {
  shared_ = true;
  const auto closer = [](DataSet* set) -> std::function<void()> {
    if (set == nullptr) return {};
    return [set] {
      try {
        if (set->State() == DataSetState::Edit || set->State() == DataSetState::Insert) set->Post();
      } catch (const DbError&) {
        set->Cancel();
      }
      set->Close();
    };
  };
  SetSharedEditorDataset(0, closer(body_));
  SetSharedEditorDataset(1, closer(EntryTable));
  SetSharedEditorDataset(2, closer(FileFieldDefs));
}

void BodyEditor::UnshareDatasets() {
  // An editor that did not share its sets leaves the slots alone, as they may hold another
  // editor's closers.
  if (!shared_) return;
  shared_ = false;
  for (int slot = 0; slot < 3; ++slot) SetSharedEditorDataset(slot, {});
}

void BodyEditor::SetBodyTable(DataSet& body, std::string bodyType, std::string rowMarkField) {
  body_ = &body;
  bodyType_ = std::move(bodyType);
  rowMarkField_ = std::move(rowMarkField);
  // Attributes are read by body type and field name, so the cached ones would be wrong for another
  // body.
  ClearAttributeCache();
}

void BodyEditor::ClearAttributeCache() {
  cellParams_.Clear();
  columnAttrs_.clear();
  curAttr_ = TCellParam{};
}

// The result refers to curAttr_, which the next load overwrites. A caller that formats or loads
// another field in between needs a copy, as UnitReplacedText takes.
const TCellParam& BodyEditor::LoadFieldAttributes(const std::string& fieldName) {
  if (const TCellParam* cached = cellParams_.Find(fieldName)) {
    curAttr_ = *cached;
  } else {
    Field* field = body_->Active() ? body_->FindField(fieldName) : nullptr;
    const int size = field != nullptr ? field->Size() : curAttr_.FieldLength;
    curAttr_ = cellParams_.Add(ReadCellParam(FileFieldDefs, FieldDefs, bodyType_, fieldName, size));
  }
  Global.UseDOZ = curAttr_.UseDOZ;
  return curAttr_;
}

// Leaves the attributes of the last name current. LoadFieldAttributesByIndex later picks from this
// list by position, without a search by name.
void BodyEditor::BuildColumnAttributes(const std::vector<std::string>& fieldNames) {
  columnAttrs_.clear();
  for (const std::string& name : fieldNames) columnAttrs_.push_back(LoadFieldAttributes(name));
}

bool BodyEditor::LoadFieldAttributesByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(columnAttrs_.size())) return false;
  curAttr_ = columnAttrs_[static_cast<std::size_t>(index)];
  Global.UseDOZ = curAttr_.UseDOZ;
  return true;
}

// An empty field name means the field whose attributes are current. The field name is copied into
// the unit callback, since loading other attributes would change curAttr_ under it.
std::string BodyEditor::FormatFieldText(const std::string& text, const std::string& fieldName) {
  if (!fieldName.empty() && fieldName != curAttr_.FieldName) LoadFieldAttributes(fieldName);
  const std::string field = curAttr_.FieldName;
  FieldFormatContext context;
  context.OnRowMarkField = field == rowMarkField_;
  context.KeepUnitCase = Global.UnitNotUppercase;
  if (InheritUnit && body_->RecNo() != 1)
    context.UnitFromAbove = [this, field] { return UnitFromRowsAbove(field); };
  if (PluralUnits && ComplexTable != nullptr)
    context.PluralUnit = [this](const std::string& unit, bool singular) {
      return PluralUnit(unit, singular);
    };
  return vyr::FormatFieldText(text, curAttr_, context);
}

// Searches upwards for the nearest row with a positive number and a unit, where the text before
// the number is empty, "@" or "#". With remembering on, rows searched before are not read again:
// after a search from row 5 the memo covers rows 1..4, so one from row 8 reads only rows 7 to 5
// and then takes the memo's unit. A changed row count, or a start above the memo's row, makes it
// search in full.
std::string BodyEditor::UnitFromRowsAbove(const std::string& fieldName) {
  DataSet& body = *body_;
  if (body.FindField(fieldName) == nullptr) return {};
  const bool exitOnPost = ExitOnPost;
  ExitOnPost = false;
  std::string found;
  {
    RowWalk walk(body);
    const int above = std::max(walk.StartRecNo() - 1, 0);
    InheritedUnitMemo* memo = nullptr;
    int known = 0;
    if (rememberUnits_) {
      memo = &unitMemos_[fieldName];
      if (memo->RowCount == body.RecordCount() && memo->Row <= above) known = memo->Row;
    }
    for (int row = above; row > known && found.empty(); --row) {
      body.SetRecNo(row);
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(body.FieldByName(fieldName).AsString(), prefix, number, unit, Global.UnitNotUppercase);
      if (number > 0 && !unit.empty() && (prefix.empty() || prefix == "@" || prefix == "#")) found = unit;
    }
    if (memo != nullptr) {
      if (found.empty() && known > 0) found = memo->Unit;
      *memo = {above, body.RecordCount(), found};
    }
  }
  ExitOnPost = exitOnPost;
  return found;
}

// The memos are checked against the row count, not against the texts. Clearing them on switching
// either way keeps units of an earlier pass out of the next one.
void BodyEditor::RememberInheritedUnits(bool on) {
  rememberUnits_ = on;
  unitMemos_.clear();
}

// The unit is looked for under Unit first, then under CUnit. A unit not found, a blank counterpart
// or a database error gives the unit back as it came.
std::string BodyEditor::PluralUnit(const std::string& unit, bool singular) {
  try {
    DataSet& complex = *ComplexTable;
    if (!complex.Active()) complex.Open();
    if (!complex.Locate("Unit", {Variant(unit)}) && !complex.Locate("CUnit", {Variant(unit)})) return unit;
    const std::string text = FieldTextTrimmed(complex, singular ? "Unit" : "CUnit");
    return text.empty() ? unit : text;
  } catch (const DbError&) {
    return unit;
  }
}

std::string BodyEditor::GetFieldText(const std::string& fieldName) {
  try {
    // The first row typed into an empty table is read from its insert
    // buffer: the formulas of its field exits see what was typed.
    Field* field = body_->FindField(fieldName);
    const bool hasRow = !body_->IsEmpty() || body_->State() == DataSetState::Insert;
    return field != nullptr && hasRow ? field->AsString() : std::string();
  } catch (const DbError&) {
    return {};
  }
}

// On a row already being edited the text only goes into the open buffer, and the post is left to
// whoever began the edit. Otherwise the write is an edit and post of its own, and a failure
// cancels just that one.
void BodyEditor::SetFieldText(const std::string& fieldName, const std::string& text) {
  if (fieldName == "F0" || ReadOnlyData) return;
  Field* field = body_->FindField(fieldName);
  if (field == nullptr) return;
  const bool wasEditing = IsEditing(*body_);
  try {
    if (!wasEditing) body_->Edit();
    field->SetAsString(text);
    if (!wasEditing) body_->Post();
  } catch (const DbError&) {
    if (!wasEditing && IsEditing(*body_)) body_->Cancel();
  }
}

void BodyEditor::GetItemBounds(int& first, int& last) {
  DataSet& body = *body_;
  RowWalk walk(body);
  const int current = walk.StartRecNo();
  const int count = body.RecordCount();
  first = 1;
  for (int row = current; row >= 1; --row) {
    body.SetRecNo(row);
    const std::string mark = FieldTextTrimmed(body, rowMarkField_);
    if (mark.empty()) continue;
    // A row marked other than by a number is a group of its own.
    if (IsItemNumberMark(mark) || row == current) {
      first = row;
    } else {
      first = row < count ? row + 1 : row;
    }
    break;
  }
  last = count;
  body.SetRecNo(current);
  const std::string ownMark = FieldTextTrimmed(body, rowMarkField_);
  if (!ownMark.empty() && !IsItemNumberMark(ownMark)) {
    last = current;
    return;
  }
  for (int row = current + 1; row <= count; ++row) {
    body.SetRecNo(row);
    if (!FieldTextTrimmed(body, rowMarkField_).empty()) {
      last = row - 1;
      break;
    }
  }
}

// A group begins at a row with an invoice number or a quantity and runs to the row before the next
// such row. With quantities in rows 2 and 5 of 8, row 3 gives 2..4 and row 6 gives 5..8. Row 1 has
// no start at or above it, so first stays the current row and the result is 1..1.
bool BodyEditor::GetQuantityRowRange(int& first, int& last) {
  DataSet& body = *body_;
  if (body.State() == DataSetState::Insert) return false;
  const std::string invoiceNo = Global.Roles.BodyField("IV00");
  const std::string quantity = Global.Roles.BodyField("IV09");
  RowWalk walk(body);
  const int current = walk.StartRecNo();
  auto starts = [&]() {
    return (!invoiceNo.empty() && !FieldTextTrimmed(body, invoiceNo).empty()) ||
           (!quantity.empty() && !FieldTextTrimmed(body, quantity).empty());
  };
  first = current;
  for (int row = current; row >= 1; --row) {
    body.SetRecNo(row);
    if (starts()) {
      first = row;
      break;
    }
  }
  last = body.RecordCount();
  for (int row = current + 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    if (starts()) {
      last = row - 1;
      break;
    }
  }
  return true;
}

void BodyEditor::ClearColumnRange(const std::string& fieldName, int fromRow, int toRow) {
  if (fieldName == "F0" || body_->FindField(fieldName) == nullptr) return;
  RowWalk walk(*body_);
  for (int row = std::max(fromRow, 1); row <= std::min(toRow, body_->RecordCount()); ++row) {
    body_->SetRecNo(row);
    body_->Edit();
    body_->FieldByName(fieldName).SetAsString("");
    body_->Post();
  }
}

// Lines past the last row of the table are dropped; no rows are added here. With from above 0 only
// a slice of each line is written, counted in bytes from 1: from 3 and length 4 turn "ABCDEFG"
// into "CDEF". A line shorter than from writes a blank.
void BodyEditor::FillColumnFromList(const std::vector<std::string>& lines, const std::string& fieldName,
                                    int startRow, int length, int from) {
  if (fieldName == "F0" || body_->FindField(fieldName) == nullptr) return;
  RowWalk walk(*body_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = startRow + static_cast<int>(i);
    if (row < 1 || row > body_->RecordCount()) break;
    std::string text = lines[i];
    if (from > 0)
      text =
          text.size() >= static_cast<std::size_t>(from)
              ? text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(std::max(length, 0)))
              : std::string();
    body_->SetRecNo(row);
    body_->Edit();
    body_->FieldByName(fieldName).SetAsString(text);
    body_->Post();
  }
}

// New rows go directly behind the group: inserted before the row after it, or appended when the
// group ends the table. Rows 4..5 with count 4 get rows 6 and 7, and last becomes 7. The marked
// block is moved along with each row.
void BodyEditor::EnsureItemRows(int first, int& last, int count) {
  if (last - first + 1 >= count) return;
  RowWalk walk(*body_);
  for (int missing = count - (last - first + 1); missing > 0; --missing) {
    if (last >= body_->RecordCount()) {
      body_->Append();
    } else {
      body_->SetRecNo(last + 1);
      body_->Insert();
    }
    body_->Post();
    ShiftBlockOnInsert(last + 1);
    ++last;
  }
}

void BodyEditor::DeleteBlankRowsIn(int fromRow, int toRow) {
  RowWalk walk(*body_);
  // From the bottom up, since a deletion renumbers only the rows below it and those still to be
  // checked keep their numbers.
  for (int row = std::min(toRow, body_->RecordCount()); row >= std::max(fromRow, 1); --row) {
    body_->SetRecNo(row);
    if (IsBlankRow(*body_)) body_->Delete();
  }
}

void BodyEditor::ReformatFields(const std::vector<std::string>& fieldNames, bool replaceUnits) {
  DataSet& body = *body_;
  try {
    if (IsEditing(body)) body.Post();
  } catch (const DbError&) {
    body.Cancel();
  }
  const int current = body.RecNo();
  body.DisableControls();
  for (int row = 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    for (const std::string& name : fieldNames) {
      if (body.FindField(name) == nullptr) continue;
      const std::string value = body.FieldByName(name).AsString();
      if (Trim(value).empty()) continue;
      std::string formatted;
      if (!replaceUnits) {
        formatted = FormatFieldText(value, name);
      } else if (!UnitReplacedText(value, name, formatted)) {
        continue;
      }
      // Formatting may have left other attributes current, so the field's own are loaded again
      // before its decimals are compared with the typed ones.
      const TCellParam& attr = LoadFieldAttributes(name);
      formatted = KeepTypedDecimals(attr.Decimal, attr.UnitLength, attr.UnitPosition, formatted, value);
      // An unchanged text is not written, which spares the row an edit and a post.
      if (formatted == value) continue;
      try {
        body.Edit();
        body.FieldByName(name).SetAsString(formatted);
        body.Post();
      } catch (const DbError&) {
        body.Cancel();
      }
    }
  }
  // The cursor goes back to the row it stood on.
  if (current > 0 && current <= body.RecordCount())
    body.SetRecNo(current);
  else if (!body.IsEmpty())
    body.First();
  body.EnableControls();
}

// Swaps the typed unit for the field's default unit; false means the value is to stay as it is. In
// an R field with default unit SET, "+12PCS" is read as 12 and PCS, formatted as 12 with SET, and
// the "+" comes back in front. R and m fields need a positive number with no prefix but "@" or
// "#"; an r field needs only a readable number.
bool BodyEditor::UnitReplacedText(const std::string& value, const std::string& fieldName, std::string& text) {
  const TCellParam attr = LoadFieldAttributes(fieldName);
  const bool unsignedNumber = attr.Attribute == "R" || attr.Attribute == "m";
  if ((!unsignedNumber && attr.Attribute != "r") || value.size() < 2) {
    text = FormatFieldText(value, fieldName);
    return true;
  }
  // A number field's lead mark (a designated "+", a "'" or one "-") is no
  // part of the number and comes back in front of the new text.
  std::string source = value, lead;
  if (unsignedNumber && (value[0] == '+' || value[0] == '\'' || (value[0] == '-' && value[1] != '-'))) {
    lead = value.substr(0, 1);
    source[0] = ' ';
  }
  std::string prefix, unit;
  double number = 0;
  const bool read = SplitNumberText(source, prefix, number, unit, Global.UnitNotUppercase);
  prefix = Trim(prefix);
  if (unsignedNumber ? number <= 0 || !(prefix.empty() || prefix == "@" || prefix == "#") : !read)
    return false;
  text = FormatFieldText(prefix + NumberWithUnit(number, attr.DefaultUnit), fieldName);
  // In the blank the right-aligned text leaves in front, as typed marks show.
  if (!lead.empty() && !text.empty() && text[0] == ' ')
    text[0] = lead[0];
  else
    text = lead + text;
  return true;
}

// A signed rowSpec counts from the current row, an unsigned one from the item's first row, which
// is 1. In an item of rows 4..6, "2" writes row 5, while "5" first inserts rows 7 and 8 and writes
// row 8, so the next item is not overwritten. Going up past row 1 inserts rows at the top. An
// empty rowSpec writes the current row; 0, a non-number or more than five digits' worth does
// nothing.
void BodyEditor::SetFieldAtRow(const std::string& fieldName, const std::string& text,
                               const std::string& rowSpec) {
  if (rowSpec.empty()) {
    SetFieldText(fieldName, text);
    return;
  }
  if (fieldName == "F0" || ReadOnlyData) return;
  const std::string spec = Trim(rowSpec);
  std::int64_t b = 0;
  if (!TryTextToInt(spec, b) || b == 0 || b > 99999 || b < -99999) return;
  DataSet& body = *body_;
  const bool relative = spec[0] == '+' || spec[0] == '-';
  int first = 0, last = 0;
  GetItemBounds(first, last);
  try {
    RowWalk walk(body);
    int steps = static_cast<int>(b);
    if (!relative) {
      body.SetRecNo(first);
      steps = steps > 0 ? steps - 1 : steps + 1;
    }
    for (; steps < 0; ++steps) {
      if (body.RecNo() <= 1) {
        body.Insert();
        body.Post();
      } else {
        body.Prior();
      }
    }
    for (; steps > 0; --steps) {
      const int row = body.RecNo();
      if (row < last) {
        body.Next();
      } else if (row >= body.RecordCount()) {
        body.Append();
        body.Post();
        ++last;
      } else {
        // A row of its own for the item, before the next item begins.
        body.SetRecNo(row + 1);
        body.Insert();
        body.Post();
        ++last;
      }
    }
    body.Edit();
    body.FieldByName(fieldName).SetAsString(text);
    body.Post();
  } catch (const DbError&) {
    // The write is lost; the position came back.
  }
}

void BodyEditor::ShiftBlockOnInsert(int row) {
  if (BlockStart <= 0) return;
  if (BlockStart >= row) {
    ++BlockStart;
    ++BlockEnd;
  } else if (BlockEnd >= row) {
    ++BlockEnd;
  }
}

// Sets the mark in the open edit buffer and does not post. A mark already there stays. As "N" is
// no item number, GetItemBounds then treats the row as a group of its own.
void BodyEditor::MarkNoteRow(const std::string& fieldName) {
  if (!IsEditing(*body_)) return;
  Field* mark = body_->FindField(rowMarkField_);
  if (mark == nullptr || fieldName == rowMarkField_) return;
  if (!Trim(GetFieldText(fieldName)).empty() && Trim(mark->AsString()).empty()) mark->SetAsString("N");
}

std::string BodyEditor::GetValueAbove(const std::string& fieldName) {
  if (body_->FindField(fieldName) == nullptr) return {};
  const bool exitOnPost = ExitOnPost, enterOnScroll = EnterOnScroll, exitOnScroll = ExitOnScroll;
  const bool colEnter = ColEnterEnabled;
  // The walk only looks, so moving over the rows must not set off exits or entries. The old
  // settings come back below on the error path too, since the exception is caught before them.
  ExitOnPost = EnterOnScroll = ExitOnScroll = ColEnterEnabled = false;
  std::string found;
  try {
    RowWalk walk(*body_);
    for (int row = walk.StartRecNo() - 1; row >= 1 && found.empty(); --row) {
      body_->SetRecNo(row);
      // Blanks in front are kept, as they may be the alignment of the text; a value of nothing but
      // blanks does not count and the search goes on.
      found = TrimRight(body_->FieldByName(fieldName).AsString());
      if (Trim(found).empty()) found.clear();
    }
  } catch (const DbError&) {
    found.clear();
  }
  ExitOnPost = exitOnPost;
  EnterOnScroll = enterOnScroll;
  ExitOnScroll = exitOnScroll;
  ColEnterEnabled = colEnter;
  return found;
}

// For a formula with "#35(12)" this tells whether F12 is blank on the current row. A formula
// without the operator, or with something other than a number from 1 to 99999 in the brackets,
// gives false, the same as a filled field.
bool BodyEditor::Op35GuardIsEmpty(const std::string& formula) {
  const std::size_t op = formula.find("#35");
  if (op == std::string::npos) return false;
  const std::size_t open = formula.find('(', op), close = formula.find(')', op);
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  std::int64_t n = 0;
  if (!TryTextToInt(Trim(formula.substr(open + 1, close - open - 1)), n) || n < 1 || n > 99999) return false;
  return Trim(GetFieldText("F" + std::to_string(n))).empty();
}

// Entries stand in field order, so that RowEntryValue finds them by the field's index. They are
// trimmed on the right, as RememberFieldValue does, so trailing blanks make no difference between
// the two.
void BodyEditor::RememberRowEntryValues() {
  RowEntryValues.clear();
  for (int i = 0; i < body_->FieldCount(); ++i)
    RowEntryValues.push_back(TrimRight(body_->Fields(i).AsString()));
}

void BodyEditor::RememberFieldValue(const std::string& fieldName, const std::string& value) {
  Field* field = body_->FindField(fieldName);
  if (field == nullptr) return;
  const auto index = static_cast<std::size_t>(field->Index());
  if (RowEntryValues.size() <= index) RowEntryValues.resize(index + 1);
  RowEntryValues[index] = TrimRight(value);
}

std::string BodyEditor::RowEntryValue(const std::string& fieldName) const {
  Field* field = body_->FindField(fieldName);
  if (field == nullptr) return {};
  const auto index = static_cast<std::size_t>(field->Index());
  return index < RowEntryValues.size() ? RowEntryValues[index] : std::string();
}

void BodyEditor::BeginBatchUpdate() {
  // Inner batches only count; posting, switching off and the transaction belong to the outermost
  // one.
  if (batchCount_++ > 0) return;
  try {
    // The open row is posted before the flags go off, so ExitOnPost still has its usual setting
    // for it.
    if (IsEditing(*body_)) body_->Post();
  } catch (const DbError&) {
    body_->Cancel();
  }
  body_->DisableControls();
  ExitOnPost = EnterOnScroll = ExitOnScroll = false;
  // One transaction for the whole batch: the rows are written together.
  if (auto* table = dynamic_cast<Table*>(body_); table != nullptr && table->Active()) {
    std::shared_ptr<Database> db = table->Db();
    // A transaction already running belongs to someone else: batchDb_ then stays empty and the end
    // of the batch neither commits nor rolls back.
    if (db && !db->InTransaction()) {
      db->StartTransaction();
      batchDb_ = std::move(db);
    }
  }
}

void BodyEditor::EndBatchUpdate() {
  if (batchCount_ == 0 || --batchCount_ > 0) return;
  // The three flags are switched on, not put back to what they were before the batch.
  ExitOnPost = EnterOnScroll = ExitOnScroll = true;
  body_->EnableControls();
  const bool failed = std::exchange(batchFailed_, false);
  if (std::shared_ptr<Database> db = std::move(batchDb_)) {
    if (failed) {
      // An open edit is dropped before the rollback, and the refresh then replaces the batch's
      // rows on screen by those the database still holds.
      if (IsEditing(*body_)) body_->Cancel();
      db->Rollback();
      try {
        if (body_->Active()) body_->Refresh();
      } catch (const DbError&) {
        // The rows show as they were read; the database holds the old ones.
      }
    } else {
      try {
        if (IsEditing(*body_)) body_->Post();
      } catch (const DbError&) {
        body_->Cancel();
      }
      db->Commit();
    }
  }
  // The batch may have changed the row or ended on another one, so the values to compare with are
  // taken anew.
  if (body_->Active() && !body_->IsEmpty()) RememberRowEntryValues();
}

std::string BodyEditor::StatusLineText(bool insertMode, const std::string& fieldCountText,
                                       bool changed) const {
  const DataSet& body = *body_;
  std::string text =
      body.State() == DataSetState::Insert ? "(新行"_b5 : "(第 "_b5 + std::to_string(body.RecNo()) + " 行"_b5;
  text += " / 共有 "_b5 + std::to_string(body.RecordCount()) + " 行)"_b5;
  text += insertMode ? " INS" : " OVR";
  text += fieldCountText;
  if (changed) text += " <已修改>"_b5;
  return LocalizeWording(text);
}

// A count of 12 and key D give "ESC 12 D "; a count of 0 or a key of 0 leaves its part out, but
// the blanks stay.
std::string EscCommandText(int count, char key) {
  std::string text = "ESC ";
  if (count > 0) text += std::to_string(count);
  text += ' ';
  if (key != 0) text += key;
  return text + ' ';
}

std::string EnterDirectionText(bool jumpWithEnter, bool across) {
  if (!jumpWithEnter) return {};
  return LocalizeWording(across ? " [水平]"_b5 : " [垂直]"_b5);
}

void RearmItemEditorReminders() { TariffNotes().LastCode.clear(); }

// Only a new row at the end of the table whose fields are all blank counts. A row being inserted
// further up does not, even when nothing was typed into it.
bool BodyEditor::IsUntouchedAppendedRow() const {
  DataSet& body = *body_;
  if (body.State() != DataSetState::Insert || body.InsertRow() < body.RecordCount()) return false;
  for (int i = 0; i < body.FieldCount(); ++i)
    if (!Trim(body.Fields(i).AsString()).empty()) return false;
  return true;
}

bool BodyEditor::DropUntouchedAppendedRow() {
  if (!IsUntouchedAppendedRow()) return false;
  body_->Cancel();
  return true;
}

void FilterFormList(DataSet& formList, const std::string& formClass, bool declarationScreen,
                    int declarationFormNo) {
  std::string filter = "(FormType <> 'E') and (MasterForm = True)";
  FilterParams params;
  if (!formClass.empty() && formClass != LocalizeWording("全部"_b5)) {
    filter += " and (Class = :iClass)";
    params["iClass"] = Variant(formClass);
  }
  if (declarationScreen) {
    // The brackets keep the OR outside the other conditions, so the declaration form is listed
    // whatever its type or the chosen class.
    filter = "(" + filter + ") or (FormNo = :iFormNo)";
    params["iFormNo"] = Variant(static_cast<std::int64_t>(declarationFormNo));
  }
  // Closing and opening again would set off the list's events; they are off meanwhile and come
  // back before an error is passed on.
  const DataSetEvents events = formList.DetachEvents();
  try {
    formList.Close();
    formList.SetFilter(filter, params);
    formList.SetFiltered(true);
    formList.Open();
  } catch (const DbError&) {
    formList.RestoreEvents(events);
    throw;
  }
  formList.RestoreEvents(events);
}

std::vector<LostBodyRow> ListRowsLostOnSave(DataSet& body, const std::string& bodyType, int extras) {
  std::vector<LostBodyRow> lost;
  if (!body.Active() || body.IsEmpty()) return lost;
  RowWalk walk(body);
  for (const datafile::DroppedBodyRow& row : datafile::ListDroppedBodyRows(body, {}, extras))
    lost.push_back(LostBodyRow{row.Row, row.Item, bodyType});
  return lost;
}

}  // namespace vyr

namespace vyr {

namespace {

// A null field becomes an empty text, so a copied row gets empty texts in its place. Fields past
// the first 301 are not copied.
std::vector<std::string> RowValues(DataSet& body) {
  std::vector<std::string> values;
  const int count = std::min(body.FieldCount(), 301);
  for (int i = 0; i < count; ++i) {
    const Field& field = body.Fields(i);
    values.push_back(field.IsNull() ? std::string() : field.AsString());
  }
  return values;
}

bool AllBlank(const std::vector<std::string>& values) {
  return std::all_of(values.begin(), values.end(), [](const std::string& v) { return Trim(v).empty(); });
}

}  // namespace

// Copies the n rows above the current one in front of it. From row 6 with n = 2, rows 4 and 5 are
// copied to 6 and 7, and the position ends on the old row 6, now row 8. With onlyF1F4 each row is
// still inserted, but only those two fields are filled. Rows before the first are skipped, so the
// result can be less than n.
int BodyEditor::CopyLinesAbove(int n, bool copyBlankRows, bool onlyF1F4) {
  DataSet& body = *body_;
  BatchUpdate batch(*this);
  const int current = body.RecNo();
  // The rows are read in full before the first insert, as moving off a row being inserted would
  // disturb the copying.
  std::vector<std::vector<std::string>> rows;
  for (int row = current - n; row < current; ++row) {
    if (row < 1) continue;
    body.SetRecNo(row);
    std::vector<std::string> values = RowValues(body);
    if (!copyBlankRows && AllBlank(values)) continue;
    rows.push_back(std::move(values));
  }
  int inserted = 0;
  for (const std::vector<std::string>& values : rows) {
    const int before = current + inserted;
    body.SetRecNo(before);
    ShiftBlockOnInsert(before);
    body.Insert();
    for (std::size_t i = 0; i < values.size(); ++i) {
      Field& field = body.Fields(static_cast<int>(i));
      if (onlyF1F4 && field.FieldName() != "F1" && field.FieldName() != "F4") continue;
      field.SetAsString(values[i]);
    }
    body.Post();
    ++inserted;
  }
  body.SetRecNo(current + inserted);
  return inserted;
}

void BodyEditor::CopyRowBefore(int sourceRow, int targetRow) {
  DataSet& body = *body_;
  BatchUpdate batch(*this);
  const int current = body.RecNo();
  body.SetRecNo(sourceRow);
  const std::vector<std::string> values = RowValues(body);
  body.SetRecNo(targetRow);
  ShiftBlockOnInsert(targetRow);
  body.Insert();
  for (std::size_t i = 0; i < values.size(); ++i) body.Fields(static_cast<int>(i)).SetAsString(values[i]);
  body.Post();
  // The position stays on the same row as before, which moved down by one if it stood at or below
  // the target.
  body.SetRecNo(current >= targetRow ? current + 1 : current);
}

// Looks upwards for the nearest row that begins a group, judged by the fields of the body type,
// and repeats it before the current row. From row 9 with the start in row 6, rows 6..8 are copied
// to 9..11 and the position ends on row 12. In a P body the abbreviated form copies only the start
// row and puts the abbreviation into its PK02 field. Nothing happens on row 1 or when no start is
// found.
void BodyEditor::AddTailCartonRow(bool abbreviated, const std::string& abbreviation) {
  if (ReadOnlyData) return;
  DataSet& body = *body_;
  const int current = body.RecNo();
  if (current <= 1) return;
  const auto& roles = Global.Roles;
  std::vector<std::string> starts;
  if (bodyType_ == "I" || bodyType_ == "X" || bodyType_ == "T")
    starts = {roles.BodyField("IV01"), roles.BodyField("IV09"), roles.BodyField("IV00")};
  else if (bodyType_ == "P")
    starts = {roles.BodyField("PK01"), roles.BodyField("PK00")};
  else
    starts = {roles.BodyField("ST22"), roles.BodyField("ST20")};
  BatchUpdate batch(*this);
  int source = 0;
  for (int row = current - 1; row >= 1 && source == 0; --row) {
    body.SetRecNo(row);
    for (const std::string& field : starts)
      if (!Trim(GetFieldText(field)).empty()) source = row;
  }
  body.SetRecNo(current);
  if (source == 0) return;
  if (!abbreviated || bodyType_ != "P") {
    CopyLinesAbove(current - source, true, false);
    return;
  }
  CopyRowBefore(source, current);
  // CopyRowBefore ends on the old row, so the position goes back to the copy before PK02 is
  // written.
  body.SetRecNo(current);
  SetFieldText(roles.BodyField("PK02"), abbreviation);
  body.SetRecNo(current + 1);
}

}  // namespace vyr
