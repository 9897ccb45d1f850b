// The text kinds of a sheet body rule (A, B, I, P, Y, Z and their lower-case
// forms): the value shaped by the case options, appended to the text
// already there, written into a free row, collected for later, or spread
// over continuation rows at the width of a description field.
#include <algorithm>

#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/sheet/SheetBodyRun.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool IsAppendKind(char kind) { return std::string("BbIi").find(kind) != std::string::npos; }
bool IsFreeRowKind(char kind) { return std::string("YyZz").find(kind) != std::string::npos; }

// The small letters u, l, s and c also squeeze blanks. Option "+" puts the rule's text in front,
// so "NO." and "12" give "NO.12". "B" changes nothing here; it only marks a heading in
// RunTextKind.
std::string ShapeTextOption(std::string value, char option, const std::string& text) {
  switch (option) {
    case 'U': return Big5UpperCase(value);
    case 'u': return SqueezeBlanks(Big5UpperCase(value));
    case 'L': return Big5LowerCase(value);
    case 'l': return SqueezeBlanks(Big5LowerCase(value));
    case 's': return SqueezeBlanks(value);
    case 'C': return CompleteCCCode(value);
    case 'c': return SqueezeBlanks(CompleteCCCode(Big5UpperCase(value)));
    case 'b': return Big5UpperCase(value);
    case '+': return text + value;
    default: return value;
  }
}

// A line break inside a cell becomes a wrap point: a full width of blanks.
std::string SpreadCellBreaks(const std::string& value, int width) {
  // At width 5 a break between AB and CD becomes five blanks, so the two sides cannot share a line
  // of that width. A width of 0 still gives one blank, which keeps the words apart.
  std::string spread;
  for (char c : value) {
    if (c == kCsvCellBreak)
      spread.append(static_cast<std::size_t>(std::max(1, width)), ' ');
    else
      spread += c;
  }
  return spread;
}

}  // namespace

int SheetReader::FreeRowFor(BodyRun& run, const std::string& name, char kind) {
  // The line's row must exist and be posted before the rows are counted. The cursor is left
  // wherever the search ended; WriteTextPieces later returns it to the line's row.
  EnsureLineRow(run);
  PostSheetRow(*work_);
  const int last = work_->RecordCount();
  int row = last;
  if (kind == 'Y' || kind == 'y') {
    // From the item's first row down to the first row the field leaves empty.
    work_->SetRecNo(row);
    while (row > 1 && !SheetCellFilled(*work_, "F1")) work_->SetRecNo(--row);
    for (; row <= last; ++row) {
      work_->SetRecNo(row);
      if (!SheetCellFilled(*work_, name)) return row;
    }
    // No free row within the item: the number past the end makes WriteTextPieces append one.
    return last + 1;
  }
  // Below the field's last value, not above the line's row.
  for (; row >= run.LineRow; --row) {
    work_->SetRecNo(row);
    // With the line in row 4, seven rows and the last value in row 5, the answer is row 6.
    if (SheetCellFilled(*work_, name)) return row + 1;
  }
  return run.LineRow;
}

void SheetReader::WriteTextPieces(BodyRun& run, const std::string& name, int row,
                                  const std::vector<std::string>& pieces, const SheetRule& rule,
                                  bool skipFilled, bool heading, std::size_t placeFrom) {
  EnsureLineRow(run);
  for (std::size_t at = 0; at < pieces.size(); ++at) {
    // A skipped blank piece uses up no row, so the next piece closes the gap.
    if (settings_.PassEmptyLine && Trim(pieces[at]).empty()) continue;
    try {
      // With skipFilled set, the piece moves down until the field is free; past the last row a new
      // one is appended.
      for (;;) {
        // A pending edit is posted before the row count is compared and the cursor moves.
        PostSheetRow(*work_);
        if (row > work_->RecordCount()) {
          work_->Append();
          work_->Post();
          work_->Last();
        } else {
          work_->SetRecNo(row);
        }
        if (!skipFilled || !SheetCellFilled(*work_, name)) break;
        ++row;
      }
      work_->Edit();
      // Pieces from placeFrom on are set into the cell's present text at the offset; earlier ones
      // replace the cell's text.
      const std::string piece = rule.Offset > 0 && at >= placeFrom
                                    ? PlaceAtColumn(ImportCellText(*work_, name), rule.Offset, pieces[at])
                                    : pieces[at];
      SetImportCell(*work_, name, TrimRight(piece));
      if (heading && !run.ItemField.empty()) SetImportCell(*work_, run.ItemField, "B");
      work_->Post();
    } catch (const std::exception&) {
      // A piece that cannot be stored is left out, and the next one goes to the following row.
      work_->Cancel();
    }
    ++row;
  }
  // Later rules for the same source line expect the cursor on its row, open for editing.
  EditSheetRow(*work_, run.LineRow);
}

void SheetReader::CollectValue(BodyRun& run, const std::string& name, const SheetRule& rule, char kind,
                               std::string value, int width) {
  // Each field has one list, made when its first value arrives.
  auto list = std::find_if(run.SideLists.begin(), run.SideLists.end(),
                           [&name](const SheetSideList& each) { return each.Field == name; });
  if (list == run.SideLists.end()) list = run.SideLists.insert(run.SideLists.end(), SheetSideList{name, {}});
  if (IsAppendKind(kind) && !list->Entries.empty()) {
    const std::string old = list->Entries.back();
    // Text that already reaches the offset stays whole: the value starts a
    // new entry of its own at the offset.
    if (rule.Offset > 0 && static_cast<int>(old.size()) >= rule.Offset && !Trim(old).empty()) {
      value = PlaceAtColumn("", rule.Offset, value);
    } else {
      // The last entry is taken out because the joined text is wrapped afresh and stored again
      // below: with kind I, "RED" and "CUP" become the one entry "RED CUP".
      list->Entries.pop_back();
      value = rule.Offset > 0 ? PlaceAtColumn(old, rule.Offset, value)
                              : old + ((kind == 'I' || kind == 'i') && !old.empty() ? " " : "") + value;
    }
  }
  value = SpreadCellBreaks(value, width);
  std::vector<std::string> pieces;
  // Without a known width the value stays in one piece, even when it holds "||".
  if (width > 0 && (static_cast<int>(value.size()) > width || Big5Find(value, "||") != std::string::npos))
    WrapTextBig5(value, width, pieces, true, true, false);
  else
    pieces.push_back(value);
  for (const std::string& piece : pieces)
    if (!Trim(piece).empty()) list->Entries.push_back(TrimRight(piece));
}

// Shapes the value, then sends it one of four ways: collected in a side list, appended to existing
// text, written to an ordinary field, or handed to WriteDescription. The mode must already be
// filled out to at least three letters, since kind, option and collect flag are read by position.
void SheetReader::RunTextKind(BodyRun& run, SheetRule& rule, const std::string& mode, std::string value) {
  char kind = mode[0];
  const char option = mode[1];
  const bool collect = mode[2] == '2';
  const bool heading = option == 'B' || option == 'b' || option == 'c';
  const std::string name = SheetFieldName(rule.Target);
  const SheetFieldDef& def = run.Fields[rule.Target];
  if (kind == 'P' || kind == 'p') {
    // Keeps what follows the rule's text: with "NO:" the cell "NO: 12" gives "12". An empty rule
    // text, or one not found, leaves the row untouched.
    const std::size_t found = rule.Text.empty() ? std::string::npos : Big5Find(value, rule.Text);
    if (found == std::string::npos) return;
    value = Trim(value.substr(found + rule.Text.size()));
    run.Found = true;
    // Only the capital P sets SkipRest; both forms then go on as kind A.
    if (kind == 'P') run.SkipRest = true;
    kind = 'A';
  }
  if (std::string("abiyz").find(kind) != std::string::npos) value = Trim(value);
  // The option comes before the Big5 settings, so text added by "+" is masked or emptied along
  // with the value.
  value = ShapeTextOption(value, option, rule.Text);
  if (settings_.PassChineseData) value = EmptyIfBig5Text(value);
  if (settings_.Pass) value = MaskBig5Chars(value, settings_.Trim);
  if (settings_.TrimSpace) value = ReplaceWideBlanks(value);
  const bool desc = run.IsDescField(name);
  const int width = desc ? run.DescWidthOf(name) : def.FieldLength;
  // A collected value writes no row now; it waits in run.SideLists.
  if (collect) {
    if (!Trim(value).empty()) CollectValue(run, name, rule, kind, value, width);
    return;
  }
  int startRow = 0;  // the line's row
  if (IsAppendKind(kind)) {
    if (Trim(value).empty()) {
      // A blank value adds no text, but a heading row is still ended.
      if (heading) CloseHeadingRow(run);
      return;
    }
    // The text so far: the field's last value from the bottom up to the line's row.
    startRow = EnsureLineRow(run);
    PostSheetRow(*work_);
    std::string existing;
    // Appending continues the lowest filled row, since earlier text may have wrapped over several
    // rows. If none is filled, startRow remains the line's own row.
    for (int row = work_->RecordCount(); row >= run.LineRow; --row) {
      work_->SetRecNo(row);
      existing = ImportCellText(*work_, name);
      if (!Trim(existing).empty()) {
        startRow = row;
        break;
      }
    }
    EditSheetRow(*work_, run.LineRow);
    const bool blank = (kind == 'I' || kind == 'i') && !Trim(existing).empty();
    value = rule.Offset > 0 ? PlaceAtColumn(existing, rule.Offset, value)
                            : TrimRight(existing) + (blank ? " " : "") + value;
    if (!desc) {
      std::vector<std::string> pieces;
      if (def.FieldLength > 0 && static_cast<int>(value.size()) > def.FieldLength)
        WrapTextBig5(value, def.FieldLength, pieces, true, true, false);
      else
        pieces.push_back(value);
      SheetRule plain = rule;
      // The offset was already applied when the texts were joined; keeping it would place the
      // pieces a second time.
      plain.Offset = 0;
      // Overwrites from startRow without skipping filled rows, because the joined value already
      // contains the text standing there.
      WriteTextPieces(run, name, startRow, pieces, plain, false, false, 0);
      if (heading) CloseHeadingRow(run);
      // A filled value in the separator field also triggers the new-item check.
      if (rule.Target == settings_.ItemSeparator && !Trim(value).empty()) NewItemCheck(run, rule, "NewItem");
      return;
    }
  }
  if (!desc) {
    if (kind == 'A' || kind == 'a') {
      std::string prefix, unit;
      double number = 0;
      // Fields with attribute "R" get a text holding a number above 0 in their quantity format;
      // other text goes in unchanged.
      if (def.Attribute == "R" && SplitNumberTextEx(value, prefix, number, unit, false, false, true) &&
          number > 0)
        value = FormatSheetQuantity(def, prefix, unit, number);
      WriteRuleValue(run, rule, value, kind);
    } else if (IsFreeRowKind(kind)) {
      if (!Trim(value).empty()) {
        std::vector<std::string> pieces;
        if (def.FieldLength > 0 && static_cast<int>(value.size()) > def.FieldLength)
          WrapTextBig5(value, def.FieldLength, pieces, true, true, false);
        else
          pieces.push_back(value);
        SheetRule plain = rule;
        plain.Offset = 0;
        // FreeRowFor only finds the first row. Skipping stays off, so a text of several pieces
        // fills the rows directly below it in turn.
        WriteTextPieces(run, name, FreeRowFor(run, name, kind), pieces, plain, false, false, 0);
      }
      if (heading) CloseHeadingRow(run);
    } else {
      WriteRuleValue(run, rule, value, kind);
    }
    if (rule.Target == settings_.ItemSeparator && !Trim(value).empty()) NewItemCheck(run, rule, "NewItem");
    return;
  }
  WriteDescription(run, rule, kind, heading, startRow, value);
}

// A value that fits goes into a single row; a longer one, or one with "||", is wrapped over
// several. A startRow of 0 stands for the line's own row, while append kinds pass the row whose
// text the value already includes.
void SheetReader::WriteDescription(BodyRun& run, SheetRule& rule, char kind, bool heading, int startRow,
                                   std::string value) {
  const std::string name = SheetFieldName(rule.Target);
  const int width = std::max(1, run.DescWidthOf(name));
  value = SpreadCellBreaks(value, width);
  const bool freeRow = IsFreeRowKind(kind);
  const bool placed = rule.Offset > 0 && !IsAppendKind(kind);
  // The columns before the offset count as used: 25 bytes at offset 11 need 10 + 25 = 35 and are
  // wrapped at width 30.
  const int used = static_cast<int>(value.size()) + (rule.Offset > 0 ? rule.Offset - 1 : 0);
  if (used <= width && Big5Find(value, "||") == std::string::npos) {
    // Most values stay on the line's own row, which is written without
    // moving the cursor.
    int row = startRow;
    if (freeRow && !Trim(value).empty()) {
      // A description of kind Y or Z stays on the line's row while that
      // row leaves it free, else goes to the first free row below.
      row = EnsureLineRow(run);
      PostSheetRow(*work_);
      for (;; ++row) {
        if (row > work_->RecordCount()) {
          work_->Append();
          work_->Post();
          break;
        }
        work_->SetRecNo(row);
        if (!SheetCellFilled(*work_, name)) break;
      }
    }
    // Row 0 and the line's own row both mean the cursor is already in place.
    const bool moved = row != 0 && row != run.LineRow;
    if (moved) EditSheetRow(*work_, row);
    if (placed) value = PlaceAtColumn(ImportCellText(*work_, name), rule.Offset, value);
    if (Trim(value).empty()) rule.JoinPending = false;
    // The join can take the value over and empty it, so the check below keeps it from being
    // written a second time.
    JoinToMarkedRow(rule, value, 'A');
    if (!Trim(value).empty()) {
      work_->Edit();
      SetImportCell(*work_, name, TrimRight(value));
    }
    if (moved) EditSheetRow(*work_, run.LineRow);
  } else {
    std::vector<std::string> pieces;
    std::size_t placeFrom = 0;
    if (rule.Offset <= 0) {
      WrapTextBig5(value, width, pieces, true, true, false);
    } else if (!IsAppendKind(kind)) {
      // At width 30 and offset 11 each piece may have 20 bytes, columns 11 to 30. placeFrom stays
      // 0, so every piece starts at the offset.
      WrapTextBig5(value, std::max(1, width - rule.Offset + 1), pieces, true, false, false);
    } else if (rule.OffsetFlags.find('E') != std::string::npos) {
      // With flag E the first row uses the full width and the rest continues at the offset, so
      // placing begins with piece 1.
      std::string first;
      std::string rest = value;
      if (static_cast<int>(rest.size()) > width) {
        CutLineAtWidth(rest, width, first);
      } else {
        first = rest;
        rest.clear();
      }
      pieces.push_back(first);
      WrapTextBig5(Trim(rest), std::max(1, width - rule.Offset + 1), pieces, true, false, false);
      placeFrom = 1;
    } else {
      WrapTextBig5(value, width, pieces, true, true, false);
      // Equal to the number of pieces, which means that none is placed: the continuation rows
      // start at the left edge.
      placeFrom = pieces.size();
    }
    SheetRule placing = rule;
    if (IsAppendKind(kind) && placeFrom == pieces.size()) placing.Offset = 0;
    const int row = startRow != 0 ? startRow : EnsureLineRow(run);
    // Kinds Y and Z pass over filled rows; the other kinds write from the row down whatever stands
    // there.
    WriteTextPieces(run, name, row, pieces, placing, freeRow, heading, placeFrom);
  }
  // Comes last, because closing a heading goes on in a new row and the text must be in its rows
  // before that.
  if (heading) CloseHeadingRow(run);
}

}  // namespace vyr
