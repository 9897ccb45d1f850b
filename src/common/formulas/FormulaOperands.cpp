// Operands of formula statements: body fields of the current item's rows,
// header fields through the per-run value cache, and plain numbers.
#include <cmath>
#include <limits>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/formulas/ConditionEvaluator.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// One cache serves the whole process and keeps no note of which header table filled it, so it must
// be emptied before a run on other or changed header values.
HeaderValueCacheState headerValueCache;

// A positive whole number: the item number that starts a line item.
bool IsItemNumber(const std::string& mark) {
  if (mark.empty() || mark.find_first_not_of("0123456789") != std::string::npos) return false;
  // Rejects marks made of zeros alone: "12" starts an item, "0" and "000" do not.
  return mark.find_first_not_of('0') != std::string::npos;
}

// Leaves the cursor on recNo; the caller has to put it back.
std::string RowMarkAt(DataSet& body, const std::string& rowMarkField, int recNo) {
  body.SetRecNo(recNo);
  return ReadBodyFieldText(&body, rowMarkField);
}

// Keeps the grid still while the evaluator walks the rows.
class ControlsDisabled {
 public:
  // Tying the pair to a scope switches the controls back on after early returns and exceptions
  // too.
  explicit ControlsDisabled(DataSet& set) : set_(set) { set_.DisableControls(); }
  ~ControlsDisabled() { set_.EnableControls(); }
  ControlsDisabled(const ControlsDisabled&) = delete;
  ControlsDisabled& operator=(const ControlsDisabled&) = delete;

 private:
  DataSet& set_;
};

// A row part: a whole number with an optional sign; signed tells whether a
// sign was written.
bool ParseRowPart(const std::string& rowPart, int& rows, bool& signedPart) {
  const std::string text = Trim(rowPart);
  signedPart = !text.empty() && (text[0] == '+' || text[0] == '-');
  const std::string digits = signedPart ? text.substr(1) : text;
  // At most six digits pass, so std::stoi cannot overflow and the later row sums stay far inside
  // an int.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  rows = std::stoi(digits) * (text[0] == '-' ? -1 : 1);
  return rows != 0;
}

// The field or entry number an operand names: 0 (none) for a value no
// field can have, also one too big for an int.
int OperandFieldNo(double number) {
  // The negated range test also turns away NaN, and it comes before the cast because converting an
  // out-of-range double to int is undefined.
  if (!(number >= 1 && number <= std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(number);
}

// Prefix, value and unit of a text, as the formula engines read numbers.
double SplitOperandText(const std::string& text, std::string& prefix, std::string& unit) {
  double value = 0;
  SplitNumberText(text, prefix, value, unit, Global.UnitNotUppercase, true);
  return value;
}

// Gives the operand's value and may walk to another row and back on the way. A DbError becomes the
// value 0 rather than leaving the function, so the return to the starting row below still runs.
// With a null table, text and noNumber keep what the caller put in them.
double BodyOperand(DataSet* body, const std::string& rowMarkField, double number, const std::string& dotPart,
                   const std::string& rowPart, std::string& text, bool& noNumber) {
  if (body == nullptr) return 0;
  int fieldNo = OperandFieldNo(number);
  Bookmark noted;
  bool wasEditing = false;
  const bool moving = !rowPart.empty();
  double value = 0;
  try {
    if (moving) {
      noted = body->GetBookmark();
      wasEditing = body->State() == DataSetState::Edit || body->State() == DataSetState::Insert;
      // A row being edited is posted before the cursor leaves it, and the bookmark is taken again
      // from the posted row. The earlier bookmark still serves as the way back if Post throws.
      if (wasEditing) {
        body->Post();
        noted = body->GetBookmark();
      }
      // The caller attaches its scroll handlers again when its statement is done.
      body->Events.BeforeScroll = nullptr;
      body->Events.AfterScroll = nullptr;
      // A row outside the item reads no field at all: the text is empty and the value 0, so a
      // default in dotPart still applies below.
      if (!MoveToItemRow(*body, rowMarkField, rowPart)) fieldNo = 0;
    }
    text = fieldNo > 0 ? ReadBodyFieldText(body, fieldNo) : std::string();
    std::string prefix, unit;
    value = SplitOperandText(text, prefix, unit);
    if (value == 0) {
      // noNumber is assigned only for a zero value, so the caller has to initialise it. It becomes
      // true for a blank text or one made up of nothing but prefix and unit, which tells "no
      // number" from a written 0.
      noNumber = RemoveAllOf(text, " ").empty() || RemoveAllOf(text, " ") == RemoveAllOf(prefix + unit, " ");
    }
    if (prefix == "-") {
      // Only a minus directly before a digit from 1 to 9 is a sign: "-5" gives -5, while in "- 5"
      // the dash stays a mere prefix.
      const std::size_t minus = text.find('-');
      if (minus + 1 < text.size() && text[minus + 1] >= '1' && text[minus + 1] <= '9') value = -value;
    }
    // LEAD and UNIT change only the text and leave the number alone, each falling back on the
    // other part when its own is empty. Any other dotPart is a default that replaces text, value
    // and unit when the value is 0.
    const std::string dot = Big5UpperCase(dotPart);
    if (dot == "LEAD") {
      text = prefix.empty() ? unit : prefix;
    } else if (dot == "UNIT") {
      text = unit.empty() ? prefix : unit;
    } else if (!dotPart.empty() && value == 0) {
      text = dotPart;
      value = SplitOperandText(text, prefix, unit);
    }
    if (value > 0 && IsDozenUnit(unit)) {
      // Dozen notation: 5.06 DOZ is 5 dozen and 6 pieces, 5.5 dozen.
      const double whole = std::floor(value);
      // The two decimals count pieces: 2.11 gives 2 + 11/12, about 2.917. Rounding first removes
      // the binary remainder of value - whole.
      value = whole + std::nearbyint((value - whole) * 100) / 12;
    }
    // The unit may come from the default as well; 5 with unit % counts as 0.05.
    if (unit == "%") value /= 100;
  } catch (const DbError&) {
    value = 0;
  }
  // Runs after success and after a DbError alike, and opens the edit again that was posted before
  // the move.
  if (moving) {
    try {
      if (body->BookmarkValid(noted)) body->GotoBookmark(noted);
      if (wasEditing) body->Edit();
    } catch (const DbError&) {
      // The row the evaluator came from is gone; the caller's next move finds its place.
    }
  }
  return value;
}

double HeaderOperand(DataSet* entry, double number, const std::string& dotPart, std::string& text) {
  const int entryNo = OperandFieldNo(number);
  HeaderValueCacheState& cache = headerValueCache;
  // The cache is asked before the table, so a value already read in this run is returned even when
  // entry is null.
  for (int i = 0; i < cache.Count; ++i) {
    if (cache.Entries[i].EntryNo == entryNo) {
      text = cache.Entries[i].Text;
      return cache.Entries[i].Value;
    }
  }
  if (entry == nullptr || entryNo <= 0) return 0;
  double value = 0;
  try {
    if (!entry->Active() || !entry->Locate("EntryNo", {entryNo})) return 0;
    text = GetDataFieldText(*entry);
    std::string prefix, unit;
    value = SplitOperandText(text, prefix, unit);
    if (value == 0 && !dotPart.empty()) {
      text = dotPart;
      value = SplitOperandText(text, prefix, unit);
    }
  } catch (const DbError&) {
    return 0;
  }
  // Once the cache is full, further entries still work but are read from the table each time. Zero
  // and negative values are never stored.
  if (value > 0 && cache.Count < kHeaderValueCacheSize) cache.Entries[cache.Count++] = {entryNo, value, text};
  return value;
}

}  // namespace

HeaderValueCacheState& HeaderValueCache() { return headerValueCache; }

// Old entries stay in the array but lie beyond Count, where the search does not look.
void ClearHeaderValueCache() { headerValueCache.Count = 0; }

std::string ReadBodyFieldText(DataSet* bodyTable, const std::string& fieldName) {
  // A closed or empty table reads as an empty text, the same as a missing field or a DbError.
  if (bodyTable == nullptr || !bodyTable->Active() || bodyTable->IsEmpty()) return {};
  try {
    Field* field = bodyTable->FindField(fieldName);
    return field ? Trim(field->AsString()) : std::string();
  } catch (const DbError&) {
    return {};
  }
}

std::string ReadBodyFieldText(DataSet* bodyTable, int fieldNo) {
  return ReadBodyFieldText(bodyTable, "F" + std::to_string(fieldNo));
}

// Searches upwards for the nearest mark and downwards for the next one. With the marks 1, blank,
// blank, 2, blank and the cursor on row 3, the item is rows 1 to 3. When no mark stands above, it
// begins at row 1. Without a current row both results are 0.
void FindItemRows(DataSet& bodyTable, const std::string& rowMarkField, int& firstRow, int& lastRow) {
  ControlsDisabled still(bodyTable);
  const int current = bodyTable.RecNo();
  const int count = bodyTable.RecordCount();
  firstRow = lastRow = 0;
  if (current < 1 || count == 0) return;
  firstRow = 1;
  for (int row = current; row >= 1; --row) {
    const std::string mark = RowMarkAt(bodyTable, rowMarkField, row);
    if (mark.empty()) continue;
    firstRow = IsItemNumber(mark) || row == count ? row : row + 1;
    break;
  }
  const std::string currentMark = RowMarkAt(bodyTable, rowMarkField, current);
  lastRow = count;
  if (!currentMark.empty() && !IsItemNumber(currentMark)) {
    lastRow = current;
  } else {
    for (int row = current + 1; row <= count; ++row) {
      if (!RowMarkAt(bodyTable, rowMarkField, row).empty()) {
        lastRow = row - 1;
        break;
      }
    }
  }
  // Reading the marks moved the cursor; MoveToItemRow relies on finding it back on the starting
  // row.
  bodyTable.SetRecNo(current);
}

bool MoveToItemRow(DataSet& bodyTable, const std::string& rowMarkField, const std::string& rowPart) {
  int rows = 0;
  bool signedPart = false;
  if (!ParseRowPart(rowPart, rows, signedPart)) return false;
  int first = 0;
  int last = 0;
  FindItemRows(bodyTable, rowMarkField, first, last);
  ControlsDisabled still(bodyTable);
  int target = bodyTable.RecNo();
  if (!signedPart) {
    // Unsigned parts count from 1: "2" with first row 4 becomes 4 + 1 = 5, and "1" is the first
    // row itself.
    target = first;
    rows -= 1;
  }
  const int wanted = target + rows;
  // The check comes before the move, so the cursor stays where it was when the result is false.
  if (wanted < first || wanted > last) return false;
  bodyTable.SetRecNo(wanted);
  return true;
}

double EvalFormulaOperand(DataSet* bodyTable, DataSet* entryTable, int mode, const std::string& rowMarkField,
                          double number, const std::string& dotPart, const std::string& rowPart,
                          std::string& text, bool& noNumber) {
  // A plain number touches neither table. An unknown mode gives 0 and leaves text and noNumber as
  // they were.
  switch (mode) {
    case kOperandBodyField:
      return BodyOperand(bodyTable, rowMarkField, number, dotPart, rowPart, text, noNumber);
    case kOperandHeaderField: return HeaderOperand(entryTable, number, dotPart, text);
    case kOperandNumber: text = FloatToPlainText(number); return number;
    default: return 0;
  }
}

}  // namespace vyr
