/*
 * Sums packing-list net weights over ranges of item numbers and writes the positive sums into the
 * declaration items. SumPackingNetWeights drives it: Packing is read into plain rows, the
 * assignments are built from them or checked as typed, and WriteNetWeightSums passes each range to
 * SumPackingRange and stores the result. A row without an item number carries -1 along this path,
 * and its mark then decides whether it continues the item above. The routines that take a table
 * move its record pointer.
 */
#include "editors/bodytools/PackingNetWeights.h"

#include <cstdint>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A trimmed item mark as a whole number, -1 when it is none.
int PackingItemNumberOf(const std::string& mark) {
  // Negative numbers are refused because -1 stands for no number, and the cap keeps the cast to
  // int in range.
  std::int64_t value = 0;
  if (mark.empty() || !TryTextToInt(mark, value) || value < 0 || value > 99999) return -1;
  return static_cast<int>(value);
}

std::string FieldTextOrEmpty(DataSet& table, const std::string& field) {
  if (field.empty() || table.FindField(field) == nullptr) return {};
  return table.FieldByName(field).AsString();
}

// A row without an item number that still belongs to the item above it:
// not a heading, subtotal or total row.
bool ContinuesItem(const PackingWeightRow& row) {
  return row.ItemNo < 0 && row.Mark != "B" && row.Mark != "S" && row.Mark != "T";
}

// One part of a range text: items First to Last, and for a single item the
// row Row of it (1 its numbered row).
struct RangePart {
  // -1 in First or Last marks a part that could not be read; SumPackingRange passes over it.
  int First = -1, Last = -1, Row = 1;
};

RangePart ParseRangePart(const std::string& part) {
  RangePart result;
  const std::size_t dash = part.find('-');
  const std::size_t bracket = part.find('(');
  std::int64_t a = 0, b = 0;
  if (dash != std::string::npos) {
    if (!TryTextToInt(Trim(part.substr(0, dash)), a) || !TryTextToInt(Trim(part.substr(dash + 1)), b))
      return {};
    result.First = static_cast<int>(a);
    result.Last = static_cast<int>(b);
  } else if (bracket != std::string::npos) {
    if (!TryTextToInt(Trim(part.substr(0, bracket)), a)) return {};
    result.First = result.Last = static_cast<int>(a);
    std::string inner = part.substr(bracket + 1);
    if (const std::size_t close = inner.find(')'); close != std::string::npos) inner.resize(close);
    std::int64_t k = 0;
    // "5(2)" gives item 5, Row 2; a row number that is unreadable or below 1, as in "5(0)", falls
    // back to the numbered row. The closing bracket may be absent.
    result.Row = TryTextToInt(Trim(inner), k) && k >= 1 ? static_cast<int>(k) : 1;
  } else {
    if (!TryTextToInt(Trim(part), a)) return {};
    result.First = result.Last = static_cast<int>(a);
  }
  return result;
}

// The number and unit of a row's net weight; "@ x" names a weight per unit.
struct WeightParts {
  std::string Prefix, Unit;
  double Number = 0;
};

WeightParts SplitWeight(const std::string& text) {
  WeightParts parts;
  SplitNumberText(text, parts.Prefix, parts.Number, parts.Unit);
  parts.Prefix = Trim(parts.Prefix);
  return parts;
}

// The weight a taken row adds, in kilograms.
double TakenRowWeight(const std::vector<PackingWeightRow>& rows, std::size_t index, UnitWeights* units) {
  WeightParts weight = SplitWeight(rows[index].Weight);
  // Rows "@ 2 KG" and "20 KG" count 20 once: asked for the first row this reads the 20 below it,
  // asked for the second it gives 0. An "@" row at the end of the list gives 0.
  if (weight.Prefix == "@") {
    // A weight per unit: the total stands on the row below.
    weight = index + 1 < rows.size() ? SplitWeight(rows[index + 1].Weight) : WeightParts{};
  } else if (index > 0 && SplitWeight(rows[index - 1].Weight).Prefix == "@") {
    return 0;  // taken already with its "@" row
  }
  // Without units, or with a unit that has no row, the number counts unchanged, as if it were
  // kilograms.
  if (weight.Number > 0 && !weight.Unit.empty() && units != nullptr) {
    double perUnit = 0;
    if (units->KilogramsPer(Big5UpperCase(weight.Unit), perUnit)) weight.Number *= perUnit;
  }
  return weight.Number;
}

// Cuts a text at "," into its parts.
std::vector<std::string> NetWeightRangeParts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// The range text of an assignment: its text up to the first blank.
// A matched row without a range starts with the blank before its shown text.
std::string RangeOfAssignment(const std::string& srcItem) { return srcItem.substr(0, srcItem.find(' ')); }

NetWeightAssignment Assignment(int first, int last, int target) {
  NetWeightAssignment row;
  row.SrcItem = last > first ? std::to_string(first) + "-" + std::to_string(last) : std::to_string(first);
  row.ObjItem = target;
  return row;
}

}  // namespace

std::vector<PackingWeightRow> ReadPackingWeightRows(DataSet& packing) {
  const std::string markField = Global.Roles.BodyField("PK00");
  const std::string weightField = Global.Roles.BodyField("PK04");
  std::vector<PackingWeightRow> rows;
  for (packing.First(); !packing.Eof(); packing.Next()) {
    PackingWeightRow row;
    row.Mark = Trim(FieldTextOrEmpty(packing, markField));
    row.ItemNo = PackingItemNumberOf(row.Mark);
    row.Weight = Trim(FieldTextOrEmpty(packing, weightField));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<NetWeightAssignment> AssignByBigProductNames(const std::vector<PackingWeightRow>& rows) {
  std::vector<NetWeightAssignment> list;
  int first = -1, last = -1;
  auto closeGroup = [&] {
    // The number comes from the list's size before the push, so groups are numbered without gaps.
    // Marks 1, 2, B, 3, B, B, 4 give "1-2" to 1, "3" to 2 and "4" to 3: the second of the
    // adjoining B rows finds first at -1 and adds nothing.
    if (first >= 0 && last >= 0) list.push_back(Assignment(first, last, static_cast<int>(list.size()) + 1));
    first = last = -1;
  };
  for (const PackingWeightRow& row : rows) {
    if (row.ItemNo >= 0) {
      last = row.ItemNo;
      if (first < 0) first = row.ItemNo;
    } else if (row.Mark == "B") {
      closeGroup();
    }
  }
  // The last group has no "B" row after it and would be lost without this call.
  closeGroup();
  return list;
}

std::vector<NetWeightAssignment> AssignOneByOne(const std::vector<PackingWeightRow>& rows) {
  std::vector<NetWeightAssignment> list;
  // The packing number itself is the target, so gaps stay: marks 1, 2, 4 give targets 1, 2 and 4.
  for (const PackingWeightRow& row : rows)
    if (row.ItemNo >= 0) list.push_back(Assignment(row.ItemNo, row.ItemNo, row.ItemNo));
  return list;
}

int LastDeclarationItemNo(DataSet& items) {
  const std::string markField = Global.Roles.BodyField("IV00");
  int last = 0;
  for (items.First(); !items.Eof(); items.Next()) {
    const int no = PackingItemNumberOf(Trim(FieldTextOrEmpty(items, markField)));
    if (no >= 0) last = no;
  }
  return last;
}

bool ConfirmItemCounts(int packingCount, int declarationCount) {
  if (packingCount == declarationCount) return true;
  const std::string text = "裝箱單與報單的項次數目不符 !"_b5 + "\r\n\r\n" + "裝箱單有 "_b5 +
                           std::to_string(packingCount) + " 項，"_b5 + "\r\n" + "報　單有 "_b5 +
                           std::to_string(declarationCount) + " 項。"_b5 + "\r\n\r\n" + "繼續執行嗎 ?"_b5;
  return ShowMessageBox(text, mtConfirmation, mbYes | mbNo) == mrYes;
}

// Defined here because the header only declares Table, and destroying the unique_ptr member needs
// the complete class.
Qty2NetWWeights::Qty2NetWWeights() = default;
Qty2NetWWeights::~Qty2NetWWeights() = default;

bool Qty2NetWWeights::KilogramsPer(const std::string& unit, double& weight) {
  try {
    // While the table is missing table_ stays null, so the next look-up tests for it again.
    if (!table_) {
      if (!DbTableExists("Qty2NetW")) return false;
      table_ = std::make_unique<Table>("Qty2NetW", MainDatabaseName());
      table_->SetOpenMode(OpenMode::ReadOnly);
      table_->Open();
    }
    if (!table_->Locate("QtyUnit", {Variant(unit)})) return false;
    weight = table_->FieldByName("Weight").AsFloat();
    return true;
  } catch (const DbError&) {
    // A database error counts as an unknown unit, so the summing goes on with the unconverted
    // number.
    return false;
  }
}

double SumPackingRange(const std::vector<PackingWeightRow>& rows, const std::string& rangeText,
                       UnitWeights* units) {
  double sum = 0;
  // pos only moves forward across the parts, so they must follow the packing order: "2,1" adds
  // item 2 and then finds item 1 already behind it. lastSeen is the item number last met, rowIndex
  // the row reached within a single item.
  std::size_t pos = 0;
  int lastSeen = -1;
  int rowIndex = 1;
  for (const std::string& text : NetWeightRangeParts(rangeText)) {
    const RangePart part = ParseRangePart(text);
    if (part.First < 0 || part.Last < 0) continue;
    // The row count goes on when the next part names the same item: after "5", the part "5(2)"
    // starts at row 1 and steps down one row.
    if (part.First != lastSeen) rowIndex = 1;
    // A reversed range such as "5-3" fails this test and is read as the single item 5.
    if (part.First < part.Last) {
      // Every row of the items First to Last, their unnumbered rows too.
      for (; pos < rows.size(); ++pos) {
        if (rows[pos].ItemNo >= 0) lastSeen = rows[pos].ItemNo;
        // Stopping before the row is used leaves pos on the first item past the range, where the
        // next part begins.
        if (rows[pos].ItemNo > part.Last) break;
        // Without this a subtotal inside the range would be added on top of its items.
        if (rows[pos].ItemNo < 0 && !ContinuesItem(rows[pos])) continue;
        if (lastSeen >= part.First && lastSeen <= part.Last) sum += TakenRowWeight(rows, pos, units);
      }
      continue;
    }
    // A single item: its numbered row, or a row below it while still in it.
    for (; pos < rows.size(); ++pos) {
      if (rows[pos].ItemNo >= 0) lastSeen = rows[pos].ItemNo;
      // A higher number means the item is absent or already behind; pos stays here for the parts
      // that follow.
      if (lastSeen > part.First) break;
      if (lastSeen == part.First && (rows[pos].ItemNo >= 0 || ContinuesItem(rows[pos]))) break;
    }
    if (pos >= rows.size() || lastSeen != part.First) continue;
    // Down to the k-th row of the item, never into the next item.
    while (rowIndex < part.Row && pos + 1 < rows.size() && ContinuesItem(rows[pos + 1])) {
      ++pos;
      ++rowIndex;
    }
    // An item with too few rows adds nothing: "5(3)" on an item of two rows stops at rowIndex 2.
    if (rowIndex == part.Row) sum += TakenRowWeight(rows, pos, units);
  }
  return sum;
}

SumNetWeightOutcome WriteNetWeightSums(const std::vector<PackingWeightRow>& packing, DataSet& items,
                                       UnitWeights* units, const std::vector<NetWeightAssignment>& list,
                                       const SumNetWeightOptions& options) {
  SumNetWeightOutcome outcome;
  const std::string markField = Global.Roles.BodyField("IV00");
  const std::string weightField = Global.Roles.BodyField("IV24");
  // Without the target field both flags stay false and nothing has been cleared yet.
  if (weightField.empty() || items.FindField(weightField) == nullptr) return outcome;
  if (options.ClearFirst) {
    for (items.First(); !items.Eof(); items.Next()) {
      if (items.FieldByName(weightField).AsString().empty()) continue;
      items.Edit();
      items.FieldByName(weightField).Clear();
      items.Post();
    }
  }
  bool allFound = true, yesToAll = false;
  int lastAnswer = mrYes;
  for (const NetWeightAssignment& row : list) {
    const std::string range = RangeOfAssignment(row.SrcItem);
    const double sum = SumPackingRange(packing, range, units);
    // Such a range is passed over before its target is looked up, so it raises no question and
    // does not count as missing.
    if (sum <= 0) continue;
    const std::string text = (options.SpecifiedNet ? "+" : "") + GeneralFloatText(sum);
    bool found = false;
    if (row.ObjItem > 0) {
      for (items.First(); !items.Eof(); items.Next()) {
        const int no = PackingItemNumberOf(Trim(FieldTextOrEmpty(items, markField)));
        // The search relies on ascending item numbers and gives up at the first higher one;
        // unnumbered rows read as -1 and are passed.
        if (no > row.ObjItem) break;
        if (no != row.ObjItem) continue;
        items.Edit();
        // The text replaces what stood there, so when two assignments name one item the later sum
        // stands.
        items.FieldByName(weightField).SetAsString(text);
        items.Post();
        outcome.Changed = found = true;
        break;
      }
    }
    if (found) continue;
    allFound = false;
    // allFound is already false, so the question after the loop still comes when Yes to all has
    // silenced this one.
    if (yesToAll) continue;
    const std::string question =
        row.ObjItem > 0 ? "在報單中找不到第 "_b5 + std::to_string(row.ObjItem) + " 項。"_b5 + "\r\n\r\n" +
                              "繼續執行嗎 ?"_b5
                        : range + "\r\n" + "沒有報單的項次號碼 !"_b5 + "\r\n\r\n" + "繼續執行嗎 ?"_b5;
    lastAnswer = ShowMessageBox(question, mtConfirmation, mbYes | mbNo | mbYesToAll);
    if (lastAnswer == mrYesToAll) yesToAll = true;
    // An answer other than the two Yes answers ends the loop and leaves Close false.
    if (lastAnswer != mrYes && lastAnswer != mrYesToAll) break;
  }
  items.First();
  if (allFound) {
    outcome.Close = true;
  } else if (lastAnswer == mrYes || lastAnswer == mrYesToAll) {
    const std::string text = "執行完畢。"_b5 + "\r\n\r\n" + "在本次執行過程中，報單項次號碼有些找不到。"_b5 +
                             "\r\n" + "您可以按 [是] 鈕，回表身繼續操作，或按"_b5 + "\r\n" +
                             "[否] 鈕，在本視窗修改資料後再執行。"_b5;
    outcome.Close = ShowMessageBox(text, mtConfirmation, mbYes | mbNo) == mrYes;
  }
  return outcome;
}

SumNetWeightOutcome SumPackingNetWeights(NetWeightFill fill, std::vector<NetWeightAssignment>& list,
                                         const SumNetWeightOptions& options, UnitWeights* units) {
  Table packing("Packing", Global.WorkDataPath);
  packing.Open();
  const std::vector<PackingWeightRow> rows = ReadPackingWeightRows(packing);
  Table items("Item", Global.WorkDataPath);
  items.Open();
  if (fill == NetWeightFill::ByHand) {
    // The whole list is checked before the first write, so an incomplete row late in the list
    // leaves Item untouched.
    for (const NetWeightAssignment& row : list) {
      if (!row.Entered) continue;
      const char* missing = Trim(row.SrcItem).empty() ? "裝箱單的項次範圍必須輸入 !"
                            : row.ObjItem <= 0        ? "報單的項次號碼必須輸入 !"
                                                      : nullptr;
      if (missing == nullptr) continue;
      ShowMessageBox(Utf8ToBig5(missing), mtWarning, mbOK);
      return {};
    }
  } else {
    // The caller's list is replaced before the question, so it holds the new assignments even when
    // the answer is No.
    list = fill == NetWeightFill::BigProductNames ? AssignByBigProductNames(rows) : AssignOneByOne(rows);
    // Last numbers are compared, not row counts: groups are numbered from 1, so their size is the
    // last number, while one to one the marks 1, 2, 4 give 4.
    const int packingCount = fill == NetWeightFill::BigProductNames ? static_cast<int>(list.size())
                             : list.empty()                         ? 0
                                                                    : list.back().ObjItem;
    if (!ConfirmItemCounts(packingCount, LastDeclarationItemNo(items))) return {};
  }
  return WriteNetWeightSums(rows, items, units, list, options);
}

}  // namespace vyr
