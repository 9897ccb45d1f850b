// The body pass of the page-layout text reader: every line the page model
// selects becomes a row of the body table; the section's statements cut
// values out of it, convert them by kind code and field attributes, number
// the items, wrap product names over continuation rows and join values.
#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/formulas/MathExpression.h"
#include "common/text/Big5Text.h"
#include "common/text/CodeTexts.h"
#include "common/text/FieldTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/pagetext/PageTextReader.h"
#include "exchange/import/readers/NLReader.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Body columns are named "F" plus the field number, so field 12 is column "F12"; column lookups
// and the item-start test compare these names as text.
std::string FieldName(int field) { return "F" + std::to_string(field); }

// An empty text gives false, so an empty value cannot pass for a ruled line in the AutoEnd test of
// RunStatement.
bool OnlyOf(const std::string& text, char c) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [c](char x) { return x == c; });
}

// A range "a-b" whose ends are equal becomes the single end.
std::string CollapseRange(const std::string& text) {
  // The first dash splits the text: "12 - 12" gives "12", while "1-2-1" compares "1" with "2-1"
  // and stays whole. A text whose ends differ comes back with its blanks untouched.
  const std::size_t dash = Big5Find(text, "-");
  if (dash == std::string::npos) return text;
  const std::string a = Trim(text.substr(0, dash)), b = Trim(text.substr(dash + 1));
  return a == b ? a : text;
}

// The new text placed into the previous one at a column (see PageAlignment).
std::string PlaceAtColumn(const std::string& previous, const std::string& text, const PageAlignment& align,
                          int fieldLength) {
  // A width that is not set falls back to the field length. Positions count from 1, so anything
  // lower is taken as column 1.
  const int width = align.Width > 0 ? align.Width : fieldLength;
  const int at = std::max(align.Position, 1);
  const int prevLength = static_cast<int>(previous.size());
  const int length = static_cast<int>(text.size());
  if (align.Letter == 'L' || align.Letter == 'E') {
    // The column is already covered by the previous text, so one blank joins the two instead of
    // overwriting. With position 10, a previous text of 10 bytes is joined; one of 9 bytes leaves
    // column 10 free.
    if (prevLength >= at) return previous + " " + text;
    // 'E' places the text at the column even if it runs past the width; 'L' does so when it ends
    // within the width. 'L' at position 10 with 5 bytes and width 12 would end at 14, so it goes
    // on to the right-aligned layout below.
    if (align.Letter == 'E' || at - 1 + length <= width) return PadRightSpaces(previous, at - 1) + text;
  }
  // From here the text is laid against the right edge: "AB" and "XYZ" in width 8 give "AB   XYZ".
  // When both together exceed the width they are joined by a blank and the result may be longer
  // than the width.
  if (prevLength + length > width) return previous + " " + text;
  std::string laid = PadRightSpaces(previous, width);
  for (int i = 0; i < length; ++i)
    if (text[static_cast<std::size_t>(i)] != ' ')
      laid[static_cast<std::size_t>(width - length + i)] = text[static_cast<std::size_t>(i)];
  return TrimRight(laid);
}

// A value held back from the table together with its target field. Field 0 marks a free slot.
struct Slot {
  std::string Value;
  int Field = 0;
};

// One body pass over the selected lines.
class PageBodyPass {
 public:
  // Context, options and layout are kept by reference and must outlive the pass; the statements
  // are taken over as an own list because Run may reorder them.
  PageBodyPass(ImportContext& context, PageTextOptions& options, const PageLayout& layout,
               std::vector<PageBodyStatement> statements, char kind)
      : context_(context),
        options_(options),
        layout_(layout),
        statements_(std::move(statements)),
        kind_(kind) {}

  void Run(std::vector<std::string> lines);

 private:
  // Looks up the position in defs_ but returns the entry of mutableDefs_, so units picked up from
  // the source are seen. Both lists must keep the same order. A field without a definition gets a
  // shared default entry.
  const exchange::BodyFieldAttribute& Def(int field) const {
    static const exchange::BodyFieldAttribute none;
    const int index = defs_.IndexOfFieldNo(field);
    return index >= 0 ? mutableDefs_[static_cast<std::size_t>(index)] : none;
  }
  // Gives the pass's own copy of a definition for changing its units. For a field without a
  // definition the caller gets a scratch entry that is cleared at each such call, so what is
  // written there does not last.
  exchange::BodyFieldAttribute& MutableDef(int field) {
    static exchange::BodyFieldAttribute scratch;
    for (auto& def : mutableDefs_)
      if (def.FieldNo == field) return def;
    scratch = {};
    return scratch;
  }
  // The defined length wins over the size of the table column; 0 means that neither is known.
  int FieldLength(int field) {
    const int length = Def(field).FieldLength;
    if (length > 0) return length;
    Field* column = table_.FindField(FieldName(field));
    return column == nullptr ? 0 : column->Size();
  }
  int Rows() { return table_.RecordCount(); }
  // Rows count from 1. A row out of range or an unknown column reads as empty, which lets callers
  // ask for optional columns without a test. A successful read moves the table's current record.
  std::string Get(int row, const std::string& column) {
    if (row < 1 || row > Rows() || table_.FindField(column) == nullptr) return {};
    table_.SetRecNo(row);
    return ImportCellText(table_, column);
  }
  // Writes one cell and posts it at once. A row out of range or an unknown column is skipped, and
  // a rejected post is cancelled so that the pass can go on with the next value.
  void Put(int row, const std::string& column, const std::string& text) {
    if (row < 1 || row > Rows() || table_.FindField(column) == nullptr) return;
    table_.SetRecNo(row);
    table_.Edit();
    SetImportCell(table_, column, text);
    try {
      table_.Post();
    } catch (const DbError&) {
      table_.Cancel();
    }
  }
  // Posts the row while it is still empty and returns the row count as its number, which relies on
  // appended rows coming last.
  int AppendRow() {
    table_.Append();
    table_.Post();
    return Rows();
  }
  // The new row takes the given number and the old one moves down by one, so a caller that holds
  // row numbers from there on must raise them, as FlushSlots does with current_.
  int InsertRowBefore(int row) {
    table_.SetRecNo(row);
    table_.Insert();
    table_.Post();
    return row;
  }
  // An unset start column must not match, hence the test for empty before each comparison.
  bool IsItemStart(int field) const {
    const std::string name = FieldName(field);
    return (!start1_.empty() && name == start1_) || (!start2_.empty() && name == start2_);
  }
  bool RowEmpty(int row, bool headingCounts);
  void StartNewItem();
  void FlushSlots(bool beforeCurrent);
  void FlushSecondList(bool beforeLast);
  // False when the pass ends.
  bool RunStatement(const PageBodyStatement& statement, const std::string& line);
  void Store(const PageBodyStatement& statement, const std::string& value, bool mayStartItem);
  void StoreNumber(const PageBodyStatement& statement, const std::string& value);
  void StoreText(const PageBodyStatement& statement, std::string value);
  void StoreUnit(const PageBodyStatement& statement, const std::string& value);
  std::string FormatFieldQuantity(int field, double number, const std::string& prefix,
                                  const std::string& unit);
  void WriteAnchoredLine(const PageBodyStatement& statement, const std::string& text, bool newRowWhenFilled);
  void FindLabelValues(int lineIndex);
  void FinishPass();

  ImportContext& context_;
  PageTextOptions& options_;
  const PageLayout& layout_;
  std::vector<PageBodyStatement> statements_;
  char kind_;
  Table table_;
  exchange::BodyFieldAttributes defs_;
  std::vector<exchange::BodyFieldAttribute> mutableDefs_;
  // mark_ is the column that gets the item number, start1_ and start2_ are the columns whose
  // values open an item, and name1_ and name2_ are the columns whose text is wrapped over rows.
  // Run sets them from the roles and options; an empty name switches that column off.
  std::string mark_ = "F1", start1_, start2_, name1_, name2_;
  int nameWidth1_ = 0, nameWidth2_ = 0;
  // current_ is the 1-based row that the source line at hand writes to, and it moves when rows are
  // added or inserted. itemFirstRow_ is 0 until an item start is recorded under AlignItemTop.
  // blankLines_ counts the blank lines since the last filled one.
  int current_ = 0, itemCounter_ = 0, itemFirstRow_ = 0, blankLines_ = 0;
  // One flag per field definition, at the same index as in defs_: set when the current item
  // received a marked number in that field, cleared by StartNewItem.
  std::vector<int> numberFlags_;
  // The last carton text and the last key text taken, kept across lines so that a repeat can be
  // recognised.
  std::string previousCarton_, previousKeyText_;
  // Indexed by the digit in the kind code, '1' to '9'; slot 0 stays free. Values wait here until
  // the next F1 value or the end of the pass.
  std::array<Slot, 10> slots_{};
  // Values of statements with '2' in their kind code, in order of arrival. They are written below
  // the rows of their item, when the next item starts or the pass ends.
  std::vector<Slot> secondList_;
  // Points at the lines held by Run, so it may be used only while Run is active.
  const std::vector<std::string>* lines_ = nullptr;
  int lineIndex_ = 0;
  bool stop_ = false;
};

// With headingCounts a row whose sole content is "B" in F1 counts as empty. The line loop passes
// false, so a heading row survives until its text may have followed; FinishPass passes true and
// drops those still bare.
bool PageBodyPass::RowEmpty(int row, bool headingCounts) {
  table_.SetRecNo(row);
  for (int f = 0; f < table_.FieldCount(); ++f) {
    const std::string text = Trim(table_.Fields(f).AsString());
    if (text.empty()) continue;
    if (headingCounts && table_.Fields(f).FieldName() == "F1" && text == "B") continue;
    return false;
  }
  return true;
}

void PageBodyPass::StartNewItem() {
  // A filled mark means that this row already belongs to an item or is a heading, so two start
  // fields on one line count one item.
  if (!Trim(Get(current_, mark_)).empty()) return;
  // The held values belong to the item before. They must be written before the number is set,
  // since they are inserted in front of the last row and current_ is then set to that last row
  // again.
  if (!secondList_.empty()) FlushSecondList(true);
  ++itemCounter_;
  Field* column = table_.FindField(mark_);
  const int size = column == nullptr ? 0 : column->Size();
  Put(current_, mark_, PadLeftSpaces(std::to_string(itemCounter_), size));
  // Numbers marked in the previous item must not attract the unmarked numbers of the new one (see
  // StoreNumber).
  std::fill(numberFlags_.begin(), numberFlags_.end(), 0);
  // The finished item is aligned once the first row of the next one is known. The current row is
  // then taken afresh from the row count before it is recorded as the new item's first row.
  if (options_.AlignItemTop) {
    if (itemFirstRow_ > 0 && itemFirstRow_ < current_) {
      AlignItemRowsToTop(table_, itemFirstRow_, false);
      current_ = Rows();
    }
    itemFirstRow_ = current_;
  }
}

void PageBodyPass::FlushSlots(bool beforeCurrent) {
  // Held values belong to the lines before the one bringing the next F1
  // value: their rows go in front of that line's row, which stays current.
  for (Slot& slot : slots_) {
    if (slot.Field == 0) continue;
    // Each insert pushes the current row down by one. With current_ at 8 and two filled slots, the
    // values land in rows 8 and 9 and current_ ends at 10, so they keep the order of their digits.
    const bool insert = beforeCurrent && current_ >= 1 && current_ <= Rows();
    const int row = insert ? InsertRowBefore(current_) : AppendRow();
    if (insert) ++current_;
    Put(row, FieldName(slot.Field), slot.Value);
    slot = {};
  }
  if (!beforeCurrent) current_ = Rows();
}

void PageBodyPass::FlushSecondList(bool beforeLast) {
  for (const Slot& value : secondList_) {
    // The last row is looked up again for each value: with 5 rows the first value goes to row 5,
    // the old row moves to 6, and the next value is inserted before that. The order of the list is
    // kept.
    const int row = beforeLast && Rows() > 0 ? InsertRowBefore(Rows()) : AppendRow();
    Put(row, FieldName(value.Field), value.Value);
  }
  secondList_.clear();
  current_ = Rows();
}

// Builds the cell text of a number. With the unit on the right the number gets the field length
// less the unit's share, for instance 8 of 12 when the unit takes 4; on the left the unit is
// padded or cut to exactly its length.
std::string PageBodyPass::FormatFieldQuantity(int field, double number, const std::string& prefix,
                                              const std::string& unit) {
  const auto& def = Def(field);
  const int length = FieldLength(field);
  const bool unitRight = def.UnitPosition == "R";
  const std::string text = QuantityToText(prefix, unit, def.Decimal, number,
                                          unitRight ? length - def.UnitLength : length, def.UseDOZ, "");
  if (unitRight) return text + unit;
  if (def.UnitPosition == "L") return PadRightSpaces(unit, def.UnitLength).substr(0, def.UnitLength) + text;
  return text;
}

void PageBodyPass::Run(std::vector<std::string> lines) {
  table_.SetTableName(WorkTableOfLetter(kind_));
  table_.SetDatabaseName(context_.WorkFolder);
  // A work table that cannot be opened ends the pass without rows and without an error to the
  // caller.
  try {
    table_.Open();
  } catch (const DbError&) {
    return;
  }
  defs_.Load(std::string(1, kind_), context_.WorkFolder);
  // The copies are filled in the order of defs_, because Def and the number flags use the index
  // found there.
  for (int i = 0; i < defs_.Count(); ++i) mutableDefs_.push_back(defs_.At(i));
  numberFlags_.assign(static_cast<std::size_t>(std::max(defs_.Count(), 1)), 0);
  if (kind_ == 'P') {
    mark_ = Global.Roles.PK[0];
    start1_ = Global.Roles.PK[1];
    name1_ = Global.Roles.PK[2];
    name2_ = Global.Roles.PK[16];
  } else {
    mark_ = Global.Roles.IV[0];
    start1_ = Global.Roles.IV[1];
    start2_ = Global.Roles.IV[9];
    name1_ = Global.Roles.IV[3];
  }
  if (mark_.empty()) mark_ = "F1";
  // A blank option and the word "NIL" both mean not set, so the column from the roles stays.
  auto named = [](const std::string& sp) {
    return Trim(sp).empty() || Trim(sp) == "NIL" ? std::string() : Trim(sp);
  };
  if (!named(options_.ItemSp1).empty()) start1_ = named(options_.ItemSp1);
  if (!named(options_.ItemSp2).empty()) start2_ = named(options_.ItemSp2);
  // A separator field given by number replaces both start columns, so it has to come after the
  // roles and the two options above.
  if (options_.ItemSeparator > 0) {
    start1_ = FieldName(options_.ItemSeparator);
    start2_.clear();
  }
  Field* nameField = name1_.empty() ? nullptr : table_.FindField(name1_);
  nameWidth1_ = nameField == nullptr ? 0 : nameField->Size();
  // Without a second name column, or with one the table lacks, the width of the first is used.
  Field* name2Field = name2_.empty() ? nullptr : table_.FindField(name2_);
  nameWidth2_ = name2Field == nullptr ? nameWidth1_ : name2Field->Size();

  const int total = std::max(1, static_cast<int>(lines.size()) - 1);
  ReportNLProgress(kind_, 0, total);
  // Finds kind codes that end in '2', meaning values for the second list. 'X' is left out because
  // its digit names a slot.
  const bool secondListUsed =
      std::any_of(statements_.begin(), statements_.end(),
                  [](const PageBodyStatement& s) { return Trim(s.Kind).ends_with("2") && s.Kind[0] != 'X'; });
  // StartNewItem writes out the second list. The numeric statement that opens an item must
  // therefore run before the others, or this line's second-list values would go to the previous
  // item. The rotation moves that one statement to the front and leaves the rest in order.
  if (secondListUsed && options_.ItemSeparateBySpaceLine <= 0 && options_.StartOneItem.empty()) {
    auto first = std::find_if(statements_.begin(), statements_.end(), [this](const PageBodyStatement& s) {
      return std::string_view("N@#!").find(s.Kind[0]) != std::string_view::npos && IsItemStart(s.Field);
    });
    if (first != statements_.end()) std::rotate(statements_.begin(), first, first + 1);
  }
  PageLayout layout = layout_;
  FillPages(lines, layout);
  SplitPageColumns(lines, layout);
  lines_ = &lines;
  // Starts above the limit so that the first filled line opens an item without blank lines before
  // it: with a limit of 2 the count begins at 3.
  blankLines_ = options_.ItemSeparateBySpaceLine + 1;

  auto db = table_.Db();
  db->StartTransaction();
  try {
    const std::vector<int> chosen = SelectBodyLines(lines, layout);
    // shared becomes true when two conditional statements write the same field. The clearing step
    // after each line is then skipped, since the unmet condition of one would wipe the value
    // written by the other.
    bool conditions = false, shared = false;
    for (std::size_t i = 0; i < statements_.size(); ++i) {
      if (statements_[i].Condition.empty()) continue;
      conditions = true;
      for (std::size_t j = i + 1; j < statements_.size(); ++j)
        shared =
            shared || (!statements_[j].Condition.empty() && statements_[j].Field == statements_[i].Field);
    }
    for (int index : chosen) {
      // The bar steps once per source line, read or skipped: a chosen line
      // stands for the lines up to it.
      ReportNLProgress(kind_, std::min(index + 1, total), total);
      lineIndex_ = index;
      std::string line = lines[static_cast<std::size_t>(index)];
      // Trimming comes first so that the quotes stand at the very ends of the line when they are
      // cut.
      if (options_.CutQuotes) {
        if (options_.TrimSpace) line = Trim(line);
        if (options_.Cut2Space) line = CollapseBlanks(line);
        line = CutOuterQuotes(line);
      }
      // Each chosen line gets its own row before any statement runs; statements may add further
      // rows and move current_ on.
      current_ = AppendRow();
      const std::string upper = Big5UpperCase(line);
      // Both sides are uppercased, so the marks match in either case. The "B" is set before the
      // item tests below, and where F1 is also the mark column it keeps this row from being
      // numbered.
      for (const std::string& big : layout.BigDescriptionMarks)
        if (!big.empty() && Big5Find(upper, Big5UpperCase(big)) != std::string::npos)
          Put(current_, "F1", "B");
      // The count is compared before it is reset, so the first filled line after enough blank ones
      // starts the item and the lines after it continue it.
      const bool blank = Trim(line).empty();
      if (!blank) {
        if (options_.ItemSeparateBySpaceLine > 0 && blankLines_ >= options_.ItemSeparateBySpaceLine)
          StartNewItem();
        if (!options_.StartOneItem.empty() && Big5Find(line, options_.StartOneItem) != std::string::npos)
          StartNewItem();
        blankLines_ = 0;
      } else {
        ++blankLines_;
      }
      // A statement returns false when AutoEnd has met the closing rule; stop_ then ends the loop
      // over the lines as well.
      for (const PageBodyStatement& statement : statements_)
        if (!RunStatement(statement, line)) break;
      if (stop_) break;
      if (conditions && !shared) {
        // Handles conditions that are a plain field number: if that field is empty in the current
        // row, the statement's value is taken back. This waits until all statements have run,
        // since a later one may fill the field. If no start column keeps a value, the item number
        // is removed too.
        for (const PageBodyStatement& statement : statements_) {
          int conditionField = 0;
          if (statement.Condition.empty() || !ReadDTXInteger(statement.Condition, conditionField) ||
              conditionField < 1 || !Trim(Get(current_, FieldName(conditionField))).empty())
            continue;
          Put(current_, FieldName(statement.Field), "");
          if (!options_.OriginalNo && options_.ItemSeparateBySpaceLine <= 0 && IsItemStart(statement.Field) &&
              Trim(Get(current_, start1_)).empty() &&
              (start2_.empty() || Trim(Get(current_, start2_)).empty()))
            Put(current_, mark_, "");
        }
      }
      // The row is dropped only while it is still the last one. A row bearing just the heading
      // mark is kept here.
      if (options_.PassEmptyLine && current_ == Rows() && RowEmpty(current_, false)) {
        table_.SetRecNo(current_);
        table_.Delete();
      }
    }
    ReportNLProgress(kind_, total, total);
    FinishPass();
  } catch (...) {
    // The rows written before the error are kept, and the error goes on to the caller.
    db->Commit();
    throw;
  }
  db->Commit();
  table_.Close();
}

// Cuts one value out of the line, cleans it and hands it on by the first character of the kind
// code. The value comes from a column range, from the value operations, or, on a line that is not
// blank, from the constant. The result is false only at the closing rule.
bool PageBodyPass::RunStatement(const PageBodyStatement& statement, const std::string& line) {
  std::string value;
  if (statement.Start > 0)
    value = SliceColumns(line, statement.Start, statement.Length);
  else if (!statement.Ops.empty())
    value = ApplyDTXValueOps(line, statement.Ops, statement.Kind[0] == 'n');
  else
    value = Trim(line).empty() ? std::string() : statement.Constant;
  if (!statement.Replace.empty()) value = ApplyReplacePairs(value, statement.Replace);
  if (options_.TrimSpace) value = ReplaceWideBlanks(value);
  if (options_.Cut2Space) value = CollapseBlanks(value);
  // The condition reads cells of the current row, so it sees what earlier statements of the same
  // line have written; the order of the statements matters. A failed condition empties the value,
  // and the steps below still run with it.
  if (!statement.Condition.empty() && !CheckPageConditions(statement.Condition, line, [this](int field) {
        return Get(current_, FieldName(field));
      }))
    value.clear();
  // Must happen before the F1 value is stored, so that the held values get their rows in front of
  // it.
  if (statement.Field == 1 && !Trim(value).empty()) FlushSlots(true);
  if (options_.AutoEnd && IsItemStart(statement.Field)) {
    const std::string trimmed = Trim(value);
    // Seven or more dashes, or as many 'v', in an item-start field count as the rule below the
    // table. The row just added for that line is removed again.
    if (trimmed.size() > 6 && (OnlyOf(trimmed, '-') || OnlyOf(trimmed, 'v'))) {
      table_.SetRecNo(current_);
      table_.Delete();
      current_ = Rows();
      stop_ = true;
      return false;
    }
  }
  const char kind = statement.Kind[0];
  const int field = statement.Field;
  const std::string column = FieldName(field);
  const int length = FieldLength(field);
  switch (kind) {
    case 'N':
    case '@':
    case '#':
    case '!': StoreNumber(statement, value); return true;
    case 'A':
    case 'Z':
    case 'a':
    case 'z':
    case 'B':
    case 'b':
    case 'I':
    case 'i': StoreText(statement, value); return true;
    case 'U': StoreUnit(statement, value); return true;
    case 'C':
    case 'c': {
      std::string carton = Big5ReplaceAll(RemoveUnquotedBlanks(value), "~", "-");
      // 'c' accepts whole numbers only and writes them anew: "001-003" becomes "1-3", "05-05"
      // becomes "5", and "A1-A3" is ignored. 'C' keeps the text as it is, apart from merging equal
      // ends.
      if (kind == 'c') {
        const std::size_t dash = carton.find('-');
        int a = 0, b = 0;
        const bool whole = dash == std::string::npos ? ReadDTXInteger(carton, a)
                                                     : ReadDTXInteger(carton.substr(0, dash), a) &&
                                                           ReadDTXInteger(carton.substr(dash + 1), b);
        if (!whole) return true;
        carton = dash == std::string::npos || a == b ? std::to_string(a)
                                                     : std::to_string(a) + "-" + std::to_string(b);
      } else {
        carton = CollapseRange(carton);
      }
      if (Trim(carton).empty()) return true;
      // A repeated carton text is left out before Store is reached, so it does not open a new item
      // either.
      if (!options_.SameCarton && carton == previousCarton_) return true;
      previousCarton_ = carton;
      Store(statement, PadLeftSpaces(Trim(carton), length), true);
      return true;
    }
    case 'D': {
      const std::string code = StripCodePunctuation(value);
      // After the punctuation is stripped, only a code of exactly 11 characters is written; others
      // become empty, which Store ignores.
      Store(statement, code.size() == 11 ? FormatCCCCode(code) : std::string(), false);
      return true;
    }
    case 'E': {
      // The cell already holds the start from an earlier statement and this value is the end: "12"
      // and "15" give "12-15". Equal ends give "12" unless StartDashEnd asks for "12-12".
      const std::string start = Trim(Get(current_, column));
      const std::string end = Trim(value);
      std::string range = end.empty() ? start : start + "-" + end;
      if (!options_.StartDashEnd && start == end) range = start;
      range = PadLeftSpaces(Trim(range), length);
      // A repeated range has to be cleared from the cell, because its start is already written
      // there.
      if (!options_.SameCarton && Trim(range) == Trim(previousCarton_)) {
        Put(current_, column, "");
        return true;
      }
      previousCarton_ = Trim(range);
      Store(statement, range, true);
      return true;
    }
    case 'L':
    case 'T': {
      // Adds a part to both ends of the range already in the cell: with "1-5" and "A", 'L' gives
      // "A1-A5" and 'T' gives "1A-5A". If either the range or the part is missing, the cell is
      // emptied.
      const std::string range = Trim(Get(current_, column));
      const std::string part = Trim(value);
      if (range.empty() || part.empty()) {
        Put(current_, column, "");
        return true;
      }
      const std::size_t dash = range.find('-');
      auto affix = [&](const std::string& end) { return kind == 'L' ? part + Trim(end) : Trim(end) + part; };
      std::string joined = affix(range);
      if (dash != std::string::npos) {
        const std::string first = affix(range.substr(0, dash)), last = affix(range.substr(dash + 1));
        joined = !options_.StartDashEnd && first == last ? first : first + "-" + last;
      }
      Put(current_, column, PadLeftSpaces(Trim(joined), length));
      return true;
    }
    case 'R': {
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(value, prefix, number, unit);
      Store(statement, number == 0 ? std::string() : QuantityToText("", "", 0, number, length, false, ""),
            true);
      return true;
    }
    case 'S': Store(statement, PadLeftSpaces(Trim(value), length), false); return true;
    case 'X': {
      const char slot = statement.Kind[1];
      if (slot >= '1' && slot <= '9') {
        // The value waits for FlushSlots instead of going to the table. A later line with the same
        // digit replaces it, even with an empty value.
        slots_[static_cast<std::size_t>(slot - '0')] = {value, field};
        return true;
      }
      Store(statement, value, false);
      return true;
    }
    case 'n': {
      const double result = EvaluateMathExpression(value);
      // A text that does not evaluate leaves the cell as it is; a result of "0" is passed on as
      // empty and likewise not written.
      if (LastMathParse().ParseError) return true;
      const std::string text = QuantityToText("", "", -1, result, -1, false, "m");
      Store(statement, text == "0" ? std::string() : text, true);
      return true;
    }
    case 'u':
      // Later numbers of this field without a unit of their own take it.
      if (!Trim(value).empty()) MutableDef(field).DefaultUnit = Trim(value);
      Store(statement, value, false);
      return true;
    case '?':
      if (Trim(value) == statement.Constant) Store(statement, statement.AlignText, false);
      return true;
    case 'F': Store(statement, value, true); return true;
    default: Store(statement, value, false); return true;
  }
}

// The common way into the table for converted values. It may open an item first, then finds the
// row, writes the cell and follows up the label search. A blank value returns at once, so it
// cannot erase a cell or start an item.
void PageBodyPass::Store(const PageBodyStatement& statement, const std::string& valueIn, bool mayStartItem) {
  if (Trim(valueIn).empty()) return;
  // This literal stands for a wanted blank: it passes the test above, may open an item, and is
  // then written as an empty cell.
  const std::string value = valueIn == "[空白]"_b5 ? std::string() : valueIn;
  const std::string column = FieldName(statement.Field);
  // Values open items only when no other rule does: original numbers, blank-line separation and a
  // start text each switch this off.
  if (mayStartItem && IsItemStart(statement.Field) && !options_.OriginalNo &&
      options_.ItemSeparateBySpaceLine <= 0 && options_.StartOneItem.empty())
    StartNewItem();
  // Taken after StartNewItem, which can move current_ when it writes out the second list or aligns
  // rows.
  int row = current_;
  if (statement.Anchor > 0) {
    // An anchored value goes to the nearest row, from the current one upwards, in which the anchor
    // field is filled. If there is none, the current row is used.
    for (int r = current_; r >= 1; --r)
      if (!Trim(Get(r, FieldName(statement.Anchor))).empty()) {
        row = r;
        break;
      }
  }
  // The source itself supplies the mark here, so StartNewItem may not have run; the previous item
  // is aligned and the new first row recorded in the same way.
  if (options_.AlignItemTop && column == mark_) {
    if (itemFirstRow_ > 0 && itemFirstRow_ < row) {
      AlignItemRowsToTop(table_, itemFirstRow_, false);
      current_ = row = Rows();
    }
    itemFirstRow_ = row;
  }
  Put(row, column, value);
  // Characters two to four of the kind code ask for the label search, which runs when the stored
  // value holds a number above zero.
  if (statement.Kind.substr(1, 3) == "F01") {
    std::string prefix, unit;
    double number = 0;
    SplitNumberText(value, prefix, number, unit);
    if (number > 0) FindLabelValues(lineIndex_);
  }
}

void PageBodyPass::FindLabelValues(int lineIndex) {
  auto valueAfter = [](const std::string& line, std::size_t at, std::size_t labelSize, std::string& value) {
    // The colon stands right behind the label: "DOC NO   :" names nothing.
    const std::string rest = line.substr(at + labelSize);
    if (!rest.starts_with(":")) return false;
    value = Trim(rest.substr(1));
    return true;
  };
  const auto& lines = *lines_;
  std::string value;
  // The document number is looked for from the current line upwards and the origin below from the
  // current line downwards, so each value comes from the nearest label on its side. The first line
  // with the label ends the search, even if no colon follows it.
  for (int i = lineIndex; i >= 0; --i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    // The position found in the uppercased line is used on the original line, which requires
    // uppercasing to keep the byte length. The 6 passed below is the length of this label, as 17
    // is for the other.
    const std::size_t at = Big5Find(Big5UpperCase(line), "DOC NO");
    if (at == std::string::npos) continue;
    if (valueAfter(line, at, 6, value)) Put(current_, "F900", value);
    break;
  }
  for (std::size_t i = static_cast<std::size_t>(lineIndex); i < lines.size(); ++i) {
    const std::size_t at = Big5Find(Big5UpperCase(lines[i]), "COUNTRY OF ORIGIN");
    if (at == std::string::npos) continue;
    if (valueAfter(lines[i], at, 17, value)) Put(current_, "F13", value);
    break;
  }
}

void PageBodyPass::StoreNumber(const PageBodyStatement& statement, const std::string& value) {
  std::string mark, unit;
  double number = 0;
  SplitNumberTextEx(Trim(value), mark, number, unit, false, true, true);
  mark = Trim(mark);
  const char kind = statement.Kind[0];
  // "N.2" moves the decimal point two places to the left, so 1250 becomes 12.5.
  if (kind == 'N' && statement.Kind[1] == '.')
    number /= std::pow(10.0, DTXIntegerOr(Trim(statement.Kind.substr(2)), 0));
  if (kind_ == 'I' && mark == "@") mark.clear();
  const int field = statement.Field;
  const auto& def = Def(field);
  // The default may have been set by an earlier 'u' statement of the same field.
  if (unit.empty()) unit = def.DefaultUnit;
  // A zero, which is also what a value without a number yields, writes nothing and opens no item.
  if (number == 0) return;
  const std::string column = FieldName(field);
  const int index = defs_.IndexOfFieldNo(field);
  int* flag = index >= 0 ? &numberFlags_[static_cast<std::size_t>(index)] : nullptr;
  const std::string unitPart = unit.substr(0, static_cast<std::size_t>(std::max(def.UnitLength, 0)));
  const int width = def.UnitPosition == "R" ? FieldLength(field) - def.UnitLength : FieldLength(field);
  // Once the item has received a number marked "@", an unmarked one is placed in the row below it:
  // "@2.50" in row 7 sends the next number to row 8, added if needed. If the last filled cell of
  // the column does not begin with "@", the number is stored in the normal way.
  if (mark != "@") {
    if (flag != nullptr && *flag != 0) {
      for (int r = Rows(); r >= 1; --r) {
        const std::string text = Trim(Get(r, column));
        if (text.empty()) continue;
        if (text.starts_with("@")) {
          const int target = r + 1 <= Rows() ? r + 1 : AppendRow();
          Put(target, column,
              QuantityToText("", unit, def.Decimal, number, width, def.UseDOZ, "") + unitPart);
          return;
        }
        break;
      }
    }
    mark.clear();
  } else if (flag != nullptr) {
    *flag = 1;
  }
  // These kind codes set the mark themselves, whatever mark the source carried.
  if (kind == '!' || kind == '#' || kind == '@') mark = std::string(1, kind);
  Store(statement, QuantityToText(mark, unit, def.Decimal, number, width, def.UseDOZ, "") + unitPart, true);
}

// Gives a unit to a number that is already in the table, or writes the unit alone if the chosen
// row has no number. The number is read back from the cell and formatted again, so the order in
// which the statements store number and unit matters.
void PageBodyPass::StoreUnit(const PageBodyStatement& statement, const std::string& value) {
  std::string mark, unit;
  double number = 0;
  SplitNumberTextEx(Trim(value), mark, number, unit, true, true, true);
  // A text with no number in it may be split so that the word ends up as the mark; it is then
  // taken as the unit.
  if (Trim(unit).empty()) unit = Trim(mark);
  const char how = statement.Kind[1];
  const int field = statement.Field;
  auto& def = MutableDef(field);
  if (!unit.empty()) {
    if (how == 'U') unit = Big5UpperCase(unit);
    if (how == 'L') unit = Big5LowerCase(unit);
    unit = MapImportUnit(context_, unit);
    // Remembered for later numbers that come without a unit. Single characters and texts that do
    // not begin with a letter are not kept.
    if (unit.size() > 1 && std::isalpha(static_cast<unsigned char>(unit[0]))) def.CurrentUnit = unit;
  }
  const std::string column = FieldName(field);
  auto holdsNumber = [&](int r) {
    std::string prefix, suffix;
    double held = 0;
    SplitNumberText(Get(r, column), prefix, held, suffix);
    return held != 0;
  };
  // The row the unit belongs to: after a number flagged for this item the
  // field's last filled row; with "T" a unit standing alone goes up to the
  // item's nearest row with a number; otherwise the current row.
  int row = current_;
  const int index = defs_.IndexOfFieldNo(field);
  if (index >= 0 && numberFlags_[static_cast<std::size_t>(index)] != 0) {
    for (int r = Rows(); r >= 1; --r)
      if (!Trim(Get(r, column)).empty()) {
        row = r;
        break;
      }
  } else if (how == 'T' && number == 0) {
    for (int r = current_; r >= 1; --r) {
      if (holdsNumber(r)) {
        row = r;
        break;
      }
      // The row with the item mark is itself examined before the climb ends there, so the unit
      // cannot reach a number of the item above.
      if (!Trim(Get(r, mark_)).empty()) break;
    }
  }
  const std::string text = Get(row, column);
  std::string prefix, oldUnit;
  double held = 0;
  SplitNumberText(text, prefix, held, oldUnit);
  if (held != 0) {
    // The number is written again with the unit; a flag mark stays and
    // counts as a number this item received, other marks go.
    prefix = Trim(prefix);
    if (prefix != "@" && prefix != "#" && prefix != "!")
      prefix.clear();
    else if (index >= 0)
      numberFlags_[static_cast<std::size_t>(index)] = 1;
    Put(row, column, FormatFieldQuantity(field, held, prefix, unit.empty() ? def.CurrentUnit : unit));
    return;
  }
  if (unit.empty()) return;
  // With an alignment the unit is laid into the text already in the cell; without one it replaces
  // that text.
  const std::string written = statement.Align.Letter != '\0'
                                  ? PlaceAtColumn(TrimRight(text), unit, statement.Align, FieldLength(field))
                                  : unit;
  // Store applies the anchor and skips blank text; a row found by the search above is already
  // settled and is written directly.
  if (row == current_)
    Store(statement, written, false);
  else
    Put(row, column, written);
}

// Climbs from the current row. A filled cell of the column met first sends the text to the row
// below it; an anchor met first takes the text itself. With the anchor in row 4, the first line
// goes to row 4 and the next to row 5, so the lines stack under their item.
void PageBodyPass::WriteAnchoredLine(const PageBodyStatement& statement, const std::string& text,
                                     bool newRowWhenFilled) {
  const std::string column = FieldName(statement.Field);
  if (newRowWhenFilled && !Trim(Get(current_, column)).empty()) current_ = AppendRow();
  if (statement.Anchor <= 0) {
    Put(current_, column, text);
    return;
  }
  for (int r = current_; r >= 1; --r) {
    if (!Trim(Get(r, column)).empty()) {
      const int target = r + 1 <= Rows() ? r + 1 : AppendRow();
      Put(target, column, text);
      return;
    }
    if (!Trim(Get(r, FieldName(statement.Anchor))).empty()) {
      Put(r, column, text);
      return;
    }
  }
  Put(current_, column, text);
}

// Cleans the text by the letters of the kind code, joins it to earlier text if asked, then stores
// it whole or wraps it over rows. The code is read by position up to index 3, so Kind must be
// padded far enough for that.
void PageBodyPass::StoreText(const PageBodyStatement& statement, std::string value) {
  const std::string& kind = statement.Kind;
  const char k = kind[0];
  if (k == 'a' || k == 'z' || k == 'b' || k == 'i') value = Trim(value);
  const char how = kind[1];
  if (how == 'U' || how == 'u') value = MapImportUnit(context_, Big5UpperCase(value));
  if (how == 'L' || how == 'l') value = Big5LowerCase(value);
  if (how == 'u' || how == 'l' || how == 's') value = SqueezeBlanks(value);
  if (how == 'S') value = RemoveUnquotedBlanks(value);
  if (options_.Pass) value = MaskBig5Chars(value, options_.TrimPass);
  if (kind[3] == 'K') {
    // Only a direct repeat is skipped. An empty value is remembered as well, so the same key text
    // after an empty one is taken again.
    if (value == previousKeyText_) return;
    previousKeyText_ = value;
  }
  if (Trim(value).empty()) return;
  const int field = statement.Field;
  const std::string column = FieldName(field);
  const bool joins = k == 'B' || k == 'b' || k == 'I' || k == 'i';
  const std::string glue = k == 'I' || k == 'i' ? " " : "";
  const bool toSecond = kind[2] == '2';
  const int size = FieldLength(field);
  if (joins && toSecond) {
    // The second list is not in the table yet, so the text is joined to its last entry if that has
    // the same field.
    if (!secondList_.empty() && secondList_.back().Field == field) {
      secondList_.back().Value += glue + value;
      return;
    }
  } else if (joins) {
    const int last = Rows();
    if (Trim(Get(last, column)).empty()) {
      // The search ends at the item's first row, the last row itself when
      // it begins an item.
      const int from = Trim(Get(last, "F1")).empty() ? last - 1 : 0;
      // Looks upwards for the last text of this item's column. The new text joins it if the result
      // fits the field; otherwise it is stored separately in the current row.
      for (int r = from; r >= 1; --r) {
        const std::string held = TrimRight(Get(r, column));
        if (!held.empty()) {
          const std::string joined = held + glue + value;
          if (static_cast<int>(joined.size()) <= size) {
            Put(r, column, joined);
            return;
          }
          break;
        }
        if (!Trim(Get(r, "F1")).empty()) break;
      }
    } else {
      // The last row already has text, so value becomes the whole joined text and current_ that
      // row. The steps below write it again and wrap it if it has become too long.
      const std::string held = TrimRight(Get(last, column));
      value = statement.Align.Letter != '\0' ? PlaceAtColumn(held, value, statement.Align, size)
                                             : held + glue + value;
      current_ = last;
    }
  }
  const bool isName1 = !name1_.empty() && column == name1_;
  const bool isName2 = !name2_.empty() && column == name2_;
  const bool newRowWhenFilled = k == 'Z' || k == 'z';
  if (!isName1 && !isName2) {
    // Text in a field with this attribute is formatted as a quantity if it holds a number above
    // zero; otherwise it is stored as it stands.
    if (Def(field).Attribute == "R") {
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(value, prefix, number, unit);
      if (number > 0) value = FormatFieldQuantity(field, number, Trim(prefix), Trim(unit));
    }
    if (newRowWhenFilled && !Trim(Get(current_, column)).empty()) current_ = AppendRow();
    if (toSecond) {
      secondList_.push_back({value, field});
      return;
    }
    Store(statement, value, false);
  } else {
    const int width = isName1 ? nameWidth1_ : nameWidth2_;
    std::vector<std::string> lines;
    if (width > 0 && static_cast<int>(value.size()) > width) {
      // The first line uses the full width and the rest is wrapped narrower and indented to the
      // column: with width 30 and position 5 the later lines hold 26 bytes behind 4 blanks. The
      // rest is cut off by the length of the first wrapped line.
      if (statement.Align.Letter == 'E' && statement.Align.Position > 1) {
        std::vector<std::string> first;
        WrapTextBig5(value, width, first, true, false, false);
        lines.push_back(first.front());
        std::string rest = value.substr(std::min(value.size(), first.front().size()));
        std::vector<std::string> more;
        WrapTextBig5(Trim(rest), width - statement.Align.Position + 1, more, true, false, false);
        for (const std::string& line : more)
          lines.push_back(std::string(static_cast<std::size_t>(statement.Align.Position - 1), ' ') + line);
      } else {
        WrapTextBig5(value, width, lines, true, false, false);
      }
    } else {
      lines.push_back(value);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (toSecond) {
        secondList_.push_back({lines[i], field});
        continue;
      }
      // Each further line needs its own row. For 'Z' and 'z' WriteAnchoredLine adds it, when the
      // cell is filled, so adding one here would leave a gap.
      if (i > 0 && !newRowWhenFilled) current_ = AppendRow();
      WriteAnchoredLine(statement, lines[i], newRowWhenFilled);
    }
  }
  // The row is marked as a heading, and a fresh row takes whatever the following statements write.
  if (how == 'B') {
    Put(current_, mark_, "B");
    current_ = AppendRow();
  }
}

// Closes the pass in a fixed order: held values get their rows first, so that alignment, the
// removal of empty rows, the filling and the final merging work on the complete table.
void PageBodyPass::FinishPass() {
  FlushSlots(false);
  if (!secondList_.empty()) FlushSecondList(false);
  if (options_.AlignItemTop && itemFirstRow_ > 0 && itemFirstRow_ <= Rows())
    AlignItemRowsToTop(table_, itemFirstRow_, true);
  // Runs from the last row to the first, so a deletion does not shift rows still to be checked.
  if (options_.PassEmptyLine)
    for (int r = Rows(); r >= 1; --r)
      if (RowEmpty(r, true)) {
        table_.SetRecNo(r);
        table_.Delete();
      }
  // Repeats one header value in each item: the last filled line of the entry goes to the rows
  // whose F5 holds a number above zero, and a cell that already has text keeps it.
  if (!options_.FillEveryItem.empty()) {
    Table entry("Entry", context_.WorkFolder);
    entry.Open();
    for (const auto& [entryNo, field] : options_.FillEveryItem) {
      std::vector<std::string> held;
      ReadEntryLines(entry, entryNo, held, true);
      std::string last;
      for (const std::string& line : held)
        if (!Trim(line).empty()) last = line;
      if (last.empty()) continue;
      for (int r = 1; r <= Rows(); ++r) {
        std::string prefix, unit;
        double value = 0;
        SplitNumberText(Get(r, "F5"), prefix, value, unit);
        if (value > 0 && Trim(Get(r, FieldName(field))).empty()) Put(r, FieldName(field), last);
      }
    }
  }
  if (!options_.BlockWrap.empty()) {
    const std::size_t comma = options_.BlockWrap.find(',');
    const int field = DTXIntegerOr(options_.BlockWrap.substr(0, comma), 0);
    const std::string wrapRule =
        comma == std::string::npos ? std::string() : Trim(options_.BlockWrap.substr(comma + 1));
    if (field > 0) {
      // The rule behind the comma picks the mode: "7" gives 1, "7,1" gives 2, "7,1&n" gives 3. Any
      // other text is read as a list of prefixes, and the rows are marked by them before the
      // merge, which gets the same list.
      int mode = 99;
      if (wrapRule.empty())
        mode = 1;
      else if (wrapRule == "1")
        mode = 2;
      else if (wrapRule == "1&n" || wrapRule == "1&N")
        mode = 3;
      const std::vector<std::string> prefixes =
          mode == 99 ? ParsePrefixList(wrapRule) : std::vector<std::string>();
      if (mode == 99) MarkRowsByPrefix(table_, FieldName(field), prefixes);
      MergeContinuationRows(table_, mode, FieldName(field), prefixes);
    }
  }
}

}  // namespace

// Runs one pass over its own copy of the lines and of the section's statements.
void PageTextReader::PlaceBodyRows(std::vector<std::string> lines, char kind) {
  PageBodyPass pass(context_, options_, layout_, body_, kind);
  pass.Run(std::move(lines));
  // The page columns hold for this body section only.
  layout_.Columns = 0;
  layout_.ColumnDirect = "LC";
  layout_.ColumnLayout.clear();
}

}  // namespace vyr
