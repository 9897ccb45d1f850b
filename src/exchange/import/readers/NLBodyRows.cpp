// The generic text reader's row import into the item-like body tables (Item,
// eTrade, Body): each source line taken gives one or more rows, laid out by
// the section's rules, with item numbers, headings and total blocks in the
// row-mark column.
#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Big5Text.h"
#include "common/text/CodeTexts.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/readers/NLLayout.h"
#include "exchange/import/readers/NLReader.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;
using namespace std::string_view_literals;

namespace {

using BodyFieldDef = exchange::BodyFieldAttribute;

bool IsWholeNumberAbove0(const std::string& text) {
  int number = 0;
  return ReadDTXInteger(text, number) && number > 0;
}

// The state of one section's row import.
class BodyRowImport {
 public:
  BodyRowImport(ImportContext& context, NLRunState& state, const NLSection& section,
                const std::function<void(const std::string&)>& setName)
      : context_(context), state_(state), section_(section), rules_(section.Rules), setName_(setName) {}

  void Run(const std::vector<std::string>& sourceLines);

 private:
  const BodyFieldDef& DefOf(int field) const {
    static const BodyFieldDef none;
    const int index = defs_.IndexOfFieldNo(field);
    if (index >= 0) return defs_.At(index);
    return defs_.Count() == 0 ? none : defs_.At(0);
  }
  bool Editing() const {
    return table_.State() == DataSetState::Edit || table_.State() == DataSetState::Insert;
  }
  std::string CurrentCell(const std::string& name) {
    // Back on the line's first row the cursor shows the row held.
    if (!heldEdited_) Settle();
    return table_.IsEmpty() && !Editing() ? std::string() : ImportCellText(table_, name);
  }
  void AppendRow() {
    Settle();
    exchange::PostPendingRow(table_);
    table_.Append();
  }
  // Writes the rows held back (see heldRows_), leaving the cursor as the
  // row-by-row writing would have; posting also posts the row being written.
  void Settle(bool posting = false);
  bool Holding() const { return !heldRows_.empty(); }
  int FindRow(const std::string& column, const std::string& text, bool byItemNo);
  void RunPasses(const std::vector<std::string>& sourceLines);
  void RunPass(int pass, std::vector<std::string>& lines);
  // False when the line's remaining rules are to be passed over.
  bool RunRule(int pass, std::size_t index, const std::string& line);
  void Write(int pass, const NLRule& rule, const std::string& value, const std::string& mode);
  void WriteRows(int pass, NLRule& rule, const std::string& value, const std::string& mode);
  void WriteNumber(int pass, const NLRule& rule, const std::string& value);
  void WriteUnit(int pass, const NLRule& rule, const std::string& value);
  void WriteCarton(int pass, const NLRule& rule, const std::string& value, const std::string& mode);
  void AppendRowValue(const std::string& value, int field);
  // A piece of the cut loop; hold: the rows may be held back, until a piece
  // that leaves its cell blank (the row-by-row writing may then put the next
  // piece into a row above) comes.
  void CutPiece(const std::string& piece, int field, bool& hold);
  // Whether the piece leaves text in the field's cell of a row.
  bool StoresText(int field, const std::string& piece);
  void ApplyRecordFields();
  void AppendTotalRow(int pass);
  void MarkTotalBlockRows();

  ImportContext& context_;
  NLRunState& state_;
  const NLSection& section_;
  std::vector<NLRule> rules_;
  const std::function<void(const std::string&)>& setName_;
  exchange::BodyFieldAttributes defs_;
  Table table_;
  std::string markColumn_ = "F1";
  bool packing_ = false;
  std::string cartonColumn_;
  int startCarton_ = 0, endCarton_ = 0;
  std::string lastCarton_;
  std::string totalColumn_;
  NLSectionSwitches switches_;
  std::vector<std::size_t> rulesUsed_;
  int currentRow_ = 0, rememberedRow_ = 0, lineFirstRow_ = 0, itemCounter_ = 0;
  bool heading_ = false, plusMet_ = false, ampMet_ = false, firstLine_ = true, captured_ = false;
  bool plusInPass_ = false, bars_ = false;
  // The pieces the cut loop wrote for the line being imported.
  int piecesCut_ = 0;
  // A line's first cut piece starts row heldRow_, which stays in the
  // cursor's insert buffer while the pieces under it (column heldColumn_)
  // wait here, so that the line's other fields go into that row before it
  // is written, instead of into a row written and then changed. Any other
  // use of the cursor writes the held rows first (Settle). heldEdited_: the
  // row-by-row writing would now be editing row heldRow_ again, not adding
  // the last piece.
  std::vector<std::string> heldRows_;
  std::string heldColumn_;
  int heldRow_ = 0;
  bool heldEdited_ = false;
  std::string capturedText_, lastKey_;
};

int BodyRowImport::FindRow(const std::string& column, const std::string& text, bool byItemNo) {
  if (table_.FindField(column) == nullptr) {
    if (!state_.FieldMissingShown)
      ShowMessageBox("主表單沒有定義 "_b5 + column + " 的欄位 !"_b5, mtError, mbOK);
    state_.FieldMissingShown = true;
    return -1;
  }
  const std::string wanted = Trim(text);
  int number = 0;
  if (byItemNo ? !(ReadDTXInteger(wanted, number) && number > 0) : wanted.empty()) return -1;
  Settle();
  exchange::PostPendingRow(table_);
  for (table_.First(); !table_.Eof(); table_.Next()) {
    const std::string cell = Trim(ImportCellText(table_, column));
    int cellNumber = 0;
    if (byItemNo ? ReadDTXInteger(cell, cellNumber) && cellNumber == number : cell == wanted)
      return table_.RecNo();
  }
  return -1;
}

void BodyRowImport::Run(const std::vector<std::string>& sourceLines) {
  const char kind = section_.Kind;
  // A missing key column is reported once per section imported.
  state_.FieldMissingShown = false;
  switches_ = kind == 'P' ? state_.Packing : state_.Items;
  defs_.Load(std::string(1, kind), context_.WorkFolder);
  packing_ = kind == 'P';
  const std::string& mark = packing_ ? Global.Roles.PK[0] : Global.Roles.IV[0];
  if (!mark.empty()) markColumn_ = mark;
  cartonColumn_ = Global.Roles.PK[1];
  totalColumn_ = Global.Roles.IV[4];
  table_.SetTableName(WorkTableOfLetter(kind));
  table_.SetDatabaseName(context_.WorkFolder);
  try {
    table_.Open();
  } catch (const DbError&) {
    return;
  }
  // One transaction for the section's rows: a failing step still keeps the
  // rows stored before it, as row-by-row writing would.
  auto db = table_.Db();
  db->StartTransaction();
  try {
    RunPasses(sourceLines);
    Settle();
  } catch (...) {
    try {
      Settle();
    } catch (...) {
    }
    db->Commit();
    throw;
  }
  db->Commit();
  exchange::PostPendingRow(table_);
  if (ampMet_) MarkTotalBlockRows();
  table_.Close();
}

void BodyRowImport::RunPasses(const std::vector<std::string>& sourceLines) {
  std::vector<std::string> lines = sourceLines;
  for (int pass = 0; pass < 2; ++pass) {
    RunPass(pass, lines);
    if (plusMet_) {
      AppendTotalRow(pass);
      if (pass == 0) {
        AppendRow();
        SetImportCell(table_, markColumn_, "T");
        table_.Post();
      }
    } else if (ampMet_) {
      AppendRow();
      SetImportCell(table_, markColumn_, pass == 0 ? "-" : "v");
      table_.Post();
    }
    if ((!plusMet_ && !ampMet_) || section_.ByToken) break;
  }
}

void BodyRowImport::AppendTotalRow(int pass) {
  AppendRow();
  if (Field* field = table_.FindField(totalColumn_))
    field->SetAsString(std::string(field->Size(), pass == 0 ? '-' : 'v'));
  SetImportCell(table_, markColumn_, "T");
  table_.Post();
}

void BodyRowImport::RunPass(int pass, std::vector<std::string>& lines) {
  itemCounter_ = 0;
  lastKey_.clear();
  int first = 0, last = static_cast<int>(lines.size()) - 1;
  if (section_.FirstLine >= 0) {
    first = section_.FirstLine;
    last = std::min(last, section_.LastLine);
  }
  const std::string& dataId = section_.Kind == 'P' ? state_.PackingDataId : state_.ItemDataId;
  int record = 0;
  const int lineCount = static_cast<int>(lines.size());
  ReportNLProgress(section_.Kind, 0, lineCount);
  for (int index = first; index <= last && index < lineCount; ++index) {
    ReportNLProgress(section_.Kind, index - first + 1, lineCount);
    std::string line = lines[static_cast<std::size_t>(index)];
    if (state_.UpperCase) line = Big5UpperCase(line);
    // An empty data id begins every line.
    bool match = LineDataID(line, section_, dataId) == dataId;
    rulesUsed_.clear();
    for (std::size_t i = 0; i < rules_.size(); ++i) rulesUsed_.push_back(i);
    if (section_.Groups.size() > 1) {
      for (const NLDataIdGroup& group : section_.Groups) {
        if (!line.starts_with(group.DataId)) continue;
        rulesUsed_.clear();
        for (int i = group.FirstRule; i <= group.LastRule; ++i)
          rulesUsed_.push_back(static_cast<std::size_t>(i));
        match = true;
      }
    }
    if (!section_.FillMarker.empty() && line.starts_with(section_.FillMarker)) {
      capturedText_ = SliceColumns(line, section_.FillStart, section_.FillLength);
      captured_ = true;
    }
    if (!match && Big5UpperCase(dataId) != "ALL" && section_.FirstLine < 0 && !section_.ByToken) continue;
    ++record;
    if (section_.FirstRecord > 0 && section_.LastRecord > 0) {
      if (record < section_.FirstRecord) continue;
      if (record > section_.LastRecord) break;
    }
    lineFirstRow_ = table_.RecordCount() + 1;
    if (!section_.ByToken) {
      currentRow_ = 0;
      ++itemCounter_;
    }
    while (switches_.Derby && index + 1 < static_cast<int>(lines.size())) {
      const std::string& next = lines[static_cast<std::size_t>(index) + 1];
      if (next.size() >= 2 && next[0] == ' ' && next[1] == ' ') {
        line = PadRightSpaces(line, static_cast<int>(next.size()));
        for (std::size_t c = 0; c < next.size(); ++c)
          if (next[c] != ' ') line[c] = next[c];
        lines.erase(lines.begin() + index + 1);
        if (index + 1 <= last) --last;
        continue;
      }
      const std::size_t cr = line.find('\r');
      if (cr != std::string::npos && cr + 1 < line.size()) {
        lines.insert(lines.begin() + index + 1, line.substr(cr + 1));
        line.resize(cr);
        ++last;
        continue;
      }
      break;
    }
    piecesCut_ = 0;
    for (std::size_t i : rulesUsed_)
      if (!RunRule(pass, i, line)) break;
    ApplyRecordFields();
    if (Holding())
      Settle(true);
    else
      exchange::PostPendingRow(table_);
    if (!packing_ && !table_.IsEmpty() && IsWholeNumberAbove0(ImportCellText(table_, "F1"))) {
      bool empty = true;
      for (int f = 0; f < table_.FieldCount() && empty; ++f) {
        const std::string& name = table_.Fields(f).FieldName();
        if (name == "F1" || name == "FA" || name == "FB" || name == "F999") continue;
        empty = IsBlankText(table_.Fields(f).AsString());
      }
      if (empty) {
        table_.Delete();
        --itemCounter_;
      }
    }
    // A packing line of several cartons whose text made one row gets an
    // empty row under it, as a joined continuation would.
    if (switches_.Derby || (packing_ && piecesCut_ == 1 && startCarton_ < endCarton_)) {
      AppendRow();
      table_.Post();
    }
    if (switches_.AddSpaceLine) {
      AppendRow();
      table_.Post();
    }
    firstLine_ = false;
    captured_ = false;
  }
}

bool BodyRowImport::RunRule(int pass, std::size_t index, const std::string& line) {
  NLRule& rule = rules_[index];
  if (section_.ByToken) {
    if (rule.Source.empty() || !line.starts_with(rule.Source)) return true;
    if (index == 0) {
      ++itemCounter_;
      AppendRow();
      table_.Post();
      currentRow_ = table_.RecordCount();
    }
  }
  const std::string column = "F" + std::to_string(rule.Field);
  std::string mode = rule.Mode;
  if (mode == "J"sv) {
    Settle();
    const std::string key = rule.Start != 0 && rule.Length != 0
                                ? Trim(SliceColumns(line, rule.Start, rule.Length))
                                : Trim(CurrentCell("F1"));
    const int found = rule.Field == 1 ? FindRow(markColumn_, key, true) : FindRow(column, key, false);
    if (found > 0) currentRow_ = found;
    return true;
  }
  std::string value;
  if (rule.Start == -1 && !section_.ByToken)
    value = ApplyDTXValueOps(line, rule.Source, false);
  else if (rule.Start >= 1)
    value = SliceColumns(line, rule.Start, rule.Length);
  if (switches_.WideBlanks) value = ReplaceWideBlanks(value);
  if (!rule.From.empty()) value = Big5ReplaceAll(value, rule.From, rule.To);
  if (rule.Field == -1) {
    setName_(value);
    return true;
  }
  if (section_.ConditionsUsed && rule.Condition > 0 &&
      IsBlankText(CurrentCell("F" + std::to_string(rule.Condition))))
    value.clear();
  if (IsBlankText(value)) {
    if (pass == 0) return true;
    if (mode == "+"sv || mode == "&"sv) return false;
  }
  heading_ = mode.size() >= 2 && mode.back() == 'B';
  if (heading_)
    mode.pop_back();
  else if (value.starts_with("||"))
    value.erase(0, 2);
  if (!mode.empty() && mode[0] == 'K') {
    if (value == lastKey_) return true;
    lastKey_ = value;
    mode = mode.substr(1, 1);
  }
  if (mode.empty()) mode = "A";
  if (mode == "w"sv) value = TrimRight(value);
  const BodyFieldDef& def = DefOf(rule.Field);
  const bool rowMode = mode == "A"sv || mode == "Z"sv || mode == "w"sv;
  if (mode == "W"sv || (rowMode && def.FieldLength < rule.Width)) {
    rule.CutWidth = def.FieldLength;
    if (switches_.CollapseBlanks) value = CollapseBlanks(value);
    value = WrapValueToField(mode, TrimRight(value), rule.Width, def.FieldLength, section_.Tokens, &bars_);
  } else if (rowMode && switches_.CollapseBlanks) {
    value = CollapseBlanks(value);
  }
  if (mode == "D"sv && !packing_) {
    value = FormatCCCCode(value);
    mode = "A";
  }
  if (packing_ &&
      (mode == "S"sv || mode == "R"sv || mode == "E"sv || mode == "C"sv || mode == "L"sv || mode == "T"sv)) {
    WriteCarton(pass, rule, value, mode);
  } else if ((mode == "+"sv && !packing_) || mode == "&"sv) {
    if (pass == 0) {
      (mode == "+"sv ? plusMet_ : ampMet_) = true;
      --itemCounter_;
      return false;
    }
    if (mode == "+"sv) plusInPass_ = true;
    Write(pass, rule, "T", mode);
  } else if (mode == "A"sv || mode == "Z"sv || mode == "W"sv || mode == "w"sv) {
    WriteRows(pass, rule, value, mode);
  } else if (mode == "N"sv || mode == "P"sv || mode == "*"sv || mode == "/"sv ||
             (packing_ && (mode == "#"sv || mode == "!"sv))) {
    NLRule numberRule = rule;
    numberRule.Mode = mode;
    WriteNumber(pass, numberRule, value);
  } else if (mode == "U"sv) {
    WriteUnit(pass, rule, value);
  } else {
    // The packing list writes a value of an unknown mode as it stands.
    Write(pass, rule, packing_ ? TrimRight(value) : std::string(), mode);
  }
  return true;
}

void BodyRowImport::Write(int pass, const NLRule& rule, const std::string& valueIn, const std::string& mode) {
  std::string value = valueIn;
  if (Holding() && mode != "Z"sv && !section_.ConditionsUsed &&
      (currentRow_ == heldRow_ || (heldEdited_ && currentRow_ == 0))) {
    // Back to (or still on) the line's first row, which is still being written.
    heldEdited_ = true;
    currentRow_ = 0;
  } else {
    Settle();
  }
  // The packing list appends a row before every write it is not already
  // making; with a current row set that row is stored empty, a blank row
  // above the row written.
  if (packing_ && !Editing()) table_.Append();
  if (currentRow_ > 0) {
    exchange::PostPendingRow(table_);
    table_.SetRecNo(currentRow_);
    table_.Edit();
    if (!section_.ByToken) currentRow_ = 0;
  } else if (!Editing()) {
    table_.Append();
  }
  if (section_.ConditionsUsed && rule.Condition > 0 &&
      IsBlankText(ImportCellText(table_, "F" + std::to_string(rule.Condition))))
    value.clear();
  const std::string column = "F" + std::to_string(rule.Field);
  bool intoNewRow = false;
  if (mode == "Z"sv) {
    if (value.empty()) return;
    intoNewRow = !IsBlankText(ImportCellText(table_, column));
  }
  if (intoNewRow) {
    // The value goes into a row of its own; the row it came from is edited
    // on and numbered as any row written.
    table_.Post();
    const int from = table_.RecNo();
    table_.Append();
    SetImportCell(table_, column, value);
    table_.Post();
    table_.SetRecNo(from);
    table_.Edit();
    if (packing_) return;
  } else {
    SetImportCell(table_, column, value);
  }
  if (packing_) {
    // Only the carton number marks a packing row.
    if (column != cartonColumn_) return;
    if (IsBlankText(value)) {
      --itemCounter_;
      return;
    }
    table_.Post();
    currentRow_ = table_.RecNo();
    table_.Edit();
  }
  if (packing_ || IsBlankText(ImportCellText(table_, markColumn_))) {
    if (pass == 1) {
      SetImportCell(table_, markColumn_, "T");
    } else if (Field* mark = table_.FindField(markColumn_)) {
      SetImportCell(table_, markColumn_, RightChars("     " + std::to_string(itemCounter_), mark->Size()));
    }
  }
}

void BodyRowImport::WriteRows(int pass, NLRule& rule, const std::string& value, const std::string& mode) {
  const std::string column = "F" + std::to_string(rule.Field);
  const BodyFieldDef& def = DefOf(rule.Field);
  if (!heading_ && Trim(CurrentCell("F1")) == "B") {
    ++itemCounter_;
    AppendRow();
  }
  if (section_.ByToken && rule.Width > 0) {
    std::vector<std::string> lines;
    bool bars = false;
    if (SplitTextAtWidth(Trim(value), rule.Width, lines, bars) == 0) return;
    Settle();
    exchange::PostPendingRow(table_);
    if (currentRow_ > 0) table_.SetRecNo(currentRow_);
    table_.Edit();
    SetImportCell(table_, column, lines[0]);
    table_.Post();
    for (std::size_t i = 1; i < lines.size(); ++i) {
      table_.Append();
      SetImportCell(table_, column, lines[i]);
      table_.Post();
    }
    return;
  }
  if (rule.CutWidth > 0) {
    Settle();
    // A line's first rows, written from nothing, can be held back.
    bool hold = !Editing() && !heading_ && !packing_ && !section_.ByToken && rememberedRow_ == 0;
    if (Editing()) {
      table_.Post();
      rememberedRow_ = table_.RecNo();
      table_.Edit();
    }
    const int fieldLength = std::max(def.FieldLength, 1);
    const std::string text = TrimRight(value);
    // Each chunk of the cut width starts a row of its own; only what does
    // not fit into the field goes on, in front of the next chunk. A blank
    // piece (a line "||" left empty) takes a row only when the value began
    // with "||" or pieces are not trimmed.
    auto put = [&](const std::string& piece) {
      if (switches_.TrimPieces && IsBlankText(piece) && !bars_) return;
      CutPiece(piece, rule.Field, hold);
      ++piecesCut_;
    };
    std::string pending;
    for (std::size_t pos = 0; pos < text.size();) {
      const std::string_view head =
          Big5SafeHead(std::string_view(text).substr(pos), static_cast<std::size_t>(rule.CutWidth));
      const std::size_t size = head.empty() ? Big5CharSize(text, pos) : head.size();
      std::string chunk = TrimRight(std::string_view(text).substr(pos, size));
      pos += size;
      if (switches_.Pass) chunk = MaskBig5Chars(chunk, switches_.TrimPieces);
      if (!pending.empty()) chunk = pending + " " + chunk;
      pending.clear();
      if (static_cast<int>(chunk.size()) > fieldLength) chunk = CutAtWidth(chunk, fieldLength, pending);
      put(chunk);
      while (static_cast<int>(pending.size()) > fieldLength) {
        std::string rest;
        put(CutAtWidth(pending, fieldLength, rest));
        pending = rest;
      }
    }
    if (!pending.empty()) {
      CutPiece(pending, rule.Field, hold);
      ++piecesCut_;
    }
    if (Editing()) {
      if (heading_ && packing_) {
        // The packing list ends a heading on a row of its own and leaves the
        // carton count as it is.
        table_.Post();
        table_.Append();
        currentRow_ = rememberedRow_ = 0;
      } else if (heading_) {
        table_.Post();
        table_.Edit();
        currentRow_ = rememberedRow_ = 0;
        --itemCounter_;
      } else if (rememberedRow_ > 0) {
        table_.Post();
        table_.SetRecNo(rememberedRow_);
        table_.Edit();
      }
    }
    return;
  }
  Write(pass, rule, TrimRight(value), mode);
}

void BodyRowImport::CutPiece(const std::string& piece, int field, bool& hold) {
  if (hold && !StoresText(field, piece)) hold = false;
  if (!hold || !Editing()) {
    // The first piece starts the row; with hold its number is currentRow_.
    AppendRowValue(piece, field);
    if (hold) {
      heldRow_ = currentRow_;
      heldColumn_ = "F" + std::to_string(field);
      heldEdited_ = false;
    }
    return;
  }
  // The row-by-row writing would post the row above and add one under it
  // (the row above holds a piece, so no row of the line is taken again).
  heldRows_.push_back(piece);
}

bool BodyRowImport::StoresText(int field, const std::string& piece) {
  const Field* cell = table_.FindField("F" + std::to_string(field));
  if (cell == nullptr || (cell->DataType() != FieldKind::String && cell->DataType() != FieldKind::Memo))
    return false;
  if (cell->DataType() == FieldKind::String && cell->Size() > 0)
    return !IsBlankText(Big5SafeHead(piece, static_cast<std::size_t>(cell->Size())));
  return !IsBlankText(piece);
}

void BodyRowImport::Settle(bool posting) {
  if (heldRows_.empty()) return;
  const std::vector<std::string> pieces = std::move(heldRows_);
  heldRows_.clear();
  const bool edited = heldEdited_;
  heldEdited_ = false;
  table_.Post();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    table_.Append();
    SetImportCell(table_, heldColumn_, pieces[i]);
    if (edited || posting || i + 1 < pieces.size()) table_.Post();
  }
  if (edited) {
    table_.SetRecNo(heldRow_);
    if (!posting) table_.Edit();
  }
}

void BodyRowImport::AppendRowValue(const std::string& value, int field) {
  Settle();
  const std::string column = "F" + std::to_string(field);
  if (Editing()) {
    table_.Post();
    int row = table_.RecordCount();
    for (; row >= lineFirstRow_ && row >= 1; --row) {
      table_.SetRecNo(row);
      if (!IsBlankText(ImportCellText(table_, column))) break;
    }
    if (row >= lineFirstRow_ && row >= 1) {
      if (row == table_.RecordCount()) {
        table_.Append();
      } else {
        table_.SetRecNo(row + 1);
        table_.Edit();
      }
    } else if (lineFirstRow_ <= table_.RecordCount() && lineFirstRow_ >= 1) {
      table_.SetRecNo(lineFirstRow_);
      table_.Edit();
    } else {
      table_.Append();
    }
  } else {
    currentRow_ = table_.RecordCount() + 1;
    table_.Append();
  }
  SetImportCell(table_, column, value);
  if (heading_) SetImportCell(table_, markColumn_, "B");
}

void BodyRowImport::WriteNumber(int pass, const NLRule& rule, const std::string& valueIn) {
  const std::string column = "F" + std::to_string(rule.Field);
  const BodyFieldDef& def = DefOf(rule.Field);
  double old = 0;
  std::string prefix, suffix;
  const bool fromZero = rule.Mode == "N"sv || rule.Mode == "#"sv || rule.Mode == "!"sv;
  if (!fromZero) SplitNumberText(CurrentCell(column), prefix, old, suffix);
  const std::string keptPrefix = rule.Mode == "#"sv || rule.Mode == "!"sv ? rule.Mode : prefix;
  prefix.clear();
  suffix.clear();
  std::string value = valueIn;
  // The width item gives implied decimals: the point goes before that many
  // last characters of the rule's columns (before all of them when the
  // columns are no wider).
  if (rule.CutWidth > 0 && rule.Length > 0) {
    const std::string fixed =
        PadRightSpaces(value, rule.Length).substr(0, static_cast<std::size_t>(rule.Length));
    const std::size_t split = static_cast<std::size_t>(std::max(0, rule.Length - rule.CutWidth));
    value = Trim(fixed.substr(0, split)) + "." + Trim(fixed.substr(split));
  }
  double number = 0;
  const bool plainNumber = TryTextToFloat(Trim(value), number);
  if (!plainNumber) SplitNumberText(Trim(value), prefix, number, suffix);
  double result = number + old;
  if (rule.Mode == "*"sv) result = old != 0 ? number * old : number;
  if (rule.Mode == "/"sv) result = number != 0 ? old / number : old;
  if (result == 0) {
    if (!plainNumber && !packing_) Write(pass, rule, value, rule.Mode);
    return;
  }
  if (packing_) {
    const bool weight =
        column == Global.Roles.PK[4] || column == Global.Roles.PK[6] || column == Global.Roles.PK[7];
    std::string text = QuantityText(rule.Mode == "N"sv ? "" : keptPrefix, "", def.Decimal, std::abs(result),
                                    def.FieldLength, "");
    if (weight)
      text += Big5SafeHead(PadRightSpaces(def.DefaultUnit, def.UnitLength),
                           static_cast<std::size_t>(std::max(def.UnitLength, 0)));
    Write(pass, rule, RightChars(text, def.FieldLength), rule.Mode);
    return;
  }
  std::string text;
  if (def.UnitPosition == "R") {
    const std::string unit = PadRightSpaces(def.DefaultUnit, def.UnitLength)
                                 .substr(0, static_cast<std::size_t>(std::max(def.UnitLength, 0)));
    text = QuantityText(prefix, "", def.Decimal, result, def.FieldLength - def.UnitLength, "") + unit;
  } else {
    text = QuantityText(prefix, "", def.Decimal, result, def.FieldLength, "") + suffix;
  }
  if (pass == 1 && plusInPass_ && column == totalColumn_ && !text.empty()) {
    if (result > 0) {
      text[0] = '+';
    } else {
      text = QuantityText(prefix, "", def.Decimal, -result, def.FieldLength, "");
      text[0] = '-';
    }
  }
  Write(pass, rule, text, rule.Mode);
}

void BodyRowImport::WriteUnit(int pass, const NLRule& rule, const std::string& value) {
  const std::string column = "F" + std::to_string(rule.Field);
  const BodyFieldDef& def = DefOf(rule.Field);
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(CurrentCell(column), prefix, number, suffix);
  if (number == 0) return;
  const int unitLength = std::max(def.UnitLength, 0);
  const std::string unit = PadRightSpaces(MapImportUnit(context_, value), unitLength)
                               .substr(0, static_cast<std::size_t>(unitLength));
  // The packing list keeps the quantity's prefix ("#", "!") and never
  // writes a negative quantity.
  const std::string text =
      packing_ ? QuantityText(prefix, "", def.Decimal, std::abs(number), def.FieldLength, "") + unit
               : QuantityText("", "", def.Decimal, number, def.FieldLength, "") + unit;
  Write(pass, rule, RightChars(text, def.FieldLength), "U");
}

void BodyRowImport::WriteCarton(int pass, const NLRule& rule, const std::string& valueIn,
                                const std::string& mode) {
  const BodyFieldDef& def = DefOf(rule.Field);
  const std::string value = Trim(valueIn);
  double number = 0;
  const bool isNumber = TryTextToFloat(value, number);
  if (mode == "S"sv || mode == "R"sv) {
    if (!isNumber) {
      startCarton_ = endCarton_ = 0;
    } else if (mode == "S"sv && number > 0) {
      startCarton_ = endCarton_ = static_cast<int>(number);
    } else if (mode == "R"sv && number > 0) {
      startCarton_ = 1;
      endCarton_ = static_cast<int>(number);
    }
    return;
  }
  std::string text;
  auto range = [&](const std::string& before, const std::string& after) {
    if (startCarton_ <= 0 && endCarton_ <= 0) return std::string();
    if (startCarton_ <= 0 || endCarton_ <= 0 || startCarton_ == endCarton_) {
      const int one = startCarton_ > 0 ? startCarton_ : endCarton_;
      return before + std::to_string(one) + after;
    }
    return before + std::to_string(startCarton_) + after + "-" + before + std::to_string(endCarton_) + after;
  };
  if (mode == "E"sv) {
    if (!isNumber) return;
    endCarton_ = static_cast<int>(number);
    if (startCarton_ <= 0) startCarton_ = endCarton_;
    text = range("", "");
  } else if (mode == "C"sv) {
    text = Big5ReplaceAll(RemoveAllOf(value, " "), "~", "-");
    const std::size_t dash = text.find('-');
    if (dash != std::string::npos && text.substr(0, dash) == text.substr(dash + 1))
      text = text.substr(0, dash);
    if (text == "0") text.clear();
  } else if (mode == "L"sv) {
    text = range(value, "");
  } else {
    text = range("", value);
  }
  if (text.empty()) return;
  // Without ::SAMECARTON::YES a carton already written is not written again.
  if (!switches_.SameCarton && text == lastCarton_) return;
  lastCarton_ = text;
  Write(pass, rule, RightChars(SpaceString(def.FieldLength) + text, def.FieldLength), mode);
}

void BodyRowImport::ApplyRecordFields() {
  // Back on the line's first row the cells go into the row held.
  if (!heldEdited_) Settle();
  if (!Editing() && table_.IsEmpty()) return;
  const bool editing = Editing();
  if (!editing) table_.Edit();
  if (captured_ && section_.FillTarget > 0)
    SetImportCell(table_, "F" + std::to_string(section_.FillTarget), capturedText_);
  auto fill = [&](const std::vector<std::pair<int, int>>& pairs) {
    for (const auto& [entryNo, field] : pairs)
      if (entryNo > 0 && field > 0)
        SetImportCell(table_, "F" + std::to_string(field), ReadEntryFieldIn(context_.WorkFolder, entryNo));
  };
  if (firstLine_) fill(section_.FillFirstItem);
  fill(section_.FillEveryItem);
}

void BodyRowImport::MarkTotalBlockRows() {
  std::vector<std::string> noted;
  for (int row = 1; row <= table_.RecordCount(); ++row) {
    table_.SetRecNo(row);
    const std::string mark = Trim(ImportCellText(table_, markColumn_));
    if (mark == "-" && row < table_.RecordCount()) {
      table_.SetRecNo(row + 1);
      noted.clear();
      for (int f = 0; f < table_.FieldCount(); ++f)
        if (!IsBlankText(table_.Fields(f).AsString()) && table_.Fields(f).FieldName() != markColumn_)
          noted.push_back(table_.Fields(f).FieldName());
      table_.SetRecNo(row);
      table_.Edit();
      // The table's last column gets its v marks but no dashes.
      const std::string last = table_.Fields(table_.FieldCount() - 1).FieldName();
      for (const std::string& name : noted)
        if (Field* field = table_.FindField(name); field != nullptr && name != last)
          field->SetAsString(std::string(field->Size(), '-'));
      SetImportCell(table_, markColumn_, "T");
      table_.Post();
    } else if (mark == "v" && row > 1) {
      for (const std::string& name : noted) {
        for (int above = row - 1; above >= 1; --above) {
          table_.SetRecNo(above);
          if (IsBlankText(ImportCellText(table_, name))) continue;
          table_.SetRecNo(above + 1);
          table_.Edit();
          if (Field* field = table_.FindField(name)) field->SetAsString(std::string(field->Size(), 'v'));
          table_.Post();
          break;
        }
      }
      table_.SetRecNo(row);
      table_.Edit();
      SetImportCell(table_, markColumn_, "T");
      table_.Post();
    }
  }
}

}  // namespace

void MovePOInvoiceNumbers(const std::string& workFolder) {
  Table item("Item", workFolder);
  try {
    item.Open();
  } catch (const DbError&) {
    return;
  }
  auto itemNo = [&] {
    int number = 0;
    return ReadDTXInteger(ImportCellText(item, "F1"), number) && number > 0 ? number : 0;
  };
  // The second listing begins where the item numbers stop rising; its
  // numbered rows give their invoice numbers (F900) and go.
  int previous = 0, second = 0;
  for (int row = 1; row <= item.RecordCount() && second == 0; ++row) {
    item.SetRecNo(row);
    const int number = itemNo();
    if (number == 0) continue;
    if (number <= previous) second = row;
    previous = number;
  }
  if (second == 0) return;
  std::vector<std::string> invoices;
  for (int row = item.RecordCount(); row >= second; --row) {
    item.SetRecNo(row);
    const std::string invoice = ImportCellText(item, "F900");
    if (itemNo() == 0 || invoice.empty()) continue;
    invoices.insert(invoices.begin(), invoice);
    item.Delete();
  }
  if (invoices.empty()) return;
  for (int row = 1; row <= item.RecordCount(); ++row) {
    item.SetRecNo(row);
    const int number = itemNo();
    if (number == 0 || number > static_cast<int>(invoices.size())) continue;
    const std::string invoice = invoices[static_cast<std::size_t>(number - 1)];
    item.Edit();
    SetImportCell(item, "F900", invoice);
    item.Post();
    for (int below = row; below <= item.RecordCount(); ++below) {
      item.SetRecNo(below);
      const std::string order = ImportCellText(item, "F4");
      if (!order.starts_with("PO.")) continue;
      item.Edit();
      SetImportCell(item, "F4", "INV." + invoice);
      item.Post();
      if (below == item.RecordCount()) {
        item.Append();
      } else {
        item.SetRecNo(below + 1);
        item.Insert();
      }
      SetImportCell(item, "F4", order);
      item.Post();
      break;
    }
    // When the item's rows hold no "PO." line the walk goes on with the next item.
    for (int below = row + 1; below < item.RecordCount(); ++below) {
      item.SetRecNo(below);
      if (itemNo() > 0) break;
      const std::string order = ImportCellText(item, "F901");
      if (!order.starts_with("PO.")) continue;
      item.Edit();
      SetImportCell(item, "F901", "INV." + invoice);
      item.Post();
      item.SetRecNo(below + 1);
      item.Edit();
      SetImportCell(item, "F901", order);
      item.Post();
      break;
    }
  }
}

void NLReader::ImportNLBodyRows(const NLSection& section, const std::vector<std::string>& lines) {
  state_.KindsImported.push_back(section.Kind);
  const std::function<void(const std::string&)> setName = [this](const std::string& value) {
    SetDataFileName(value);
  };
  BodyRowImport(context_, state_, section, setName).Run(lines);
  if (section.Kind == 'I' && state_.Drevin) MovePOInvoiceNumbers(context_.WorkFolder);
}

}  // namespace vyr
