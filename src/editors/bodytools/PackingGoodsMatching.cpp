/*
 * Pairs packing-list rows with item rows that carry the same goods text and gives the pairs as
 * net-weight assignments. Each source is first condensed into key lines, one per goods, with
 * continuation rows joined and ditto marks replaced. The lines of both are then sorted together,
 * so that the packing groups of a text stand directly before its items. One walk over the sorted
 * lines gathers packing numbers into a range such as "1-3,5" and hands it to the item that
 * follows. The two table-based entry points differ only in the fields and options they feed into
 * this.
 */
#include "editors/bodytools/PackingGoodsMatching.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// One line of the sorted match list: a packing group ('P') or an item ('I').
struct GoodsKey {
  // The last number seen in the mark column; it stays -1 until there is one.
  int ItemNo = -1;
  // Position of the goods' first row counted from its item's numbered row, so several goods under
  // one item can be told apart. Item lines use 1.
  int RowIndex = 1;
  char Kind = 'P';
  std::string Text;  // blanks removed; with quantities "##" and the quantity follow
};

const char kQuantityMark[] = "##";

// Gives -1 for a mark that is blank, not a number or out of range, so callers treat such a row as
// unnumbered.
int MatchItemNumberOf(const std::string& mark) {
  std::int64_t value = 0;
  if (mark.empty() || !TryTextToInt(mark, value) || value < -1 || value > 99999) return -1;
  return static_cast<int>(value);
}

// Adds the text of a continuation row to the goods it continues: before the
// quantity when one was appended, so the goods stay one text.
void AddContinuationText(std::string& current, const std::string& text, bool beforeQuantity) {
  const std::size_t mark = beforeQuantity ? Big5Find(current, kQuantityMark) : std::string::npos;
  if (mark == std::string::npos)
    current += text;
  else
    current.insert(mark, text);
}

// The quantity becomes part of the compared text, so goods with equal names but different
// quantities do not match exactly.
std::string QuantityKey(double quantity) { return kQuantityMark + PadFloatLeft(15, "0", quantity); }

double NumberAfterQuantityMark(const std::string& text) {
  const std::size_t mark = Big5Find(text, kQuantityMark);
  if (mark == std::string::npos) return 0;
  return TextToFloatOrDefault(Trim(text.substr(mark + 2)), 0);
}

// Without a mark the search gives npos and substr returns the whole text.
std::string GoodsPartOf(const std::string& text) { return text.substr(0, Big5Find(text, kQuantityMark)); }

// Collects the key lines of one pass; "-DO-" and "-DITTO-" stand for the
// goods of the line before. Only the goods are repeated, so a ditto line
// keeps its own quantity.
class GoodsKeyPass {
 public:
  GoodsKeyPass(std::vector<GoodsKey>& keys, char kind) : keys_(keys), kind_(kind) {}
  void Add(int itemNo, int rowIndex, const std::string& text) {
    std::string compared = RemoveAllOf(text, " ");
    const std::string goods = GoodsPartOf(compared);
    // Ditto lines leave previous_ as it is, so a run of them repeats the same goods: after "BOLT",
    // "-DO-##" with a quantity becomes "BOLT##" with that quantity.
    if (goods == "-DO-" || goods == "-DITTO-")
      compared = previous_ + compared.substr(goods.size());
    else
      previous_ = goods;
    keys_.push_back({itemNo, rowIndex, kind_, compared});
  }

 private:
  std::vector<GoodsKey>& keys_;
  char kind_;
  std::string previous_;
};

// Goods are added only when the next goods begin, because continuation rows may still lengthen
// their text. The counter and item number are therefore changed after the earlier goods have been
// handed over.
void AddPackingKeys(const std::vector<GoodsMatchRow>& rows, const GoodsMatchOptions& options,
                    std::vector<GoodsKey>& keys) {
  GoodsKeyPass pass(keys, 'P');
  std::string current, previousPrefix;
  int currentItem = -1, rowIndex = 1, rowCounter = 0;
  bool noMoreWarnings = false;
  int done = 0;
  for (const GoodsMatchRow& row : rows) {
    if (options.Progress) options.Progress(++done, static_cast<int>(rows.size()));
    // Counted before the skips below, so "B" and "S" rows also take up a position within their
    // item.
    ++rowCounter;
    if (row.Mark == "T") break;
    if (row.Mark == "B" || row.Mark == "S") continue;
    const int n = MatchItemNumberOf(row.Mark);
    std::string prefix, unit;
    double weight = 0;
    SplitNumberText(row.Weight, prefix, weight, unit);
    prefix = Trim(prefix);
    // An unnumbered row continues the goods when it has no weight, or when the row before had a
    // weight marked "@". After "@ 2.5", an unnumbered row with weight 50 belongs to the same goods
    // instead of starting new ones.
    if (n < 1 && (weight <= 0 || previousPrefix == "@")) {
      AddContinuationText(current, row.Text, options.CompareQuantities);
    } else {
      // New goods: a numbered row, or an unnumbered row with a weight of its own.
      if (n >= 0) rowCounter = 1;
      if (!current.empty()) pass.Add(currentItem, rowIndex, current);
      rowIndex = rowCounter;
      // Unnumbered goods keep the number of the item they stand under.
      if (n > 0) currentItem = n;
      current = row.Text;
      // Reported only for a row with a mark and only when the caller named the field. The "no to
      // all" button silences the rest of this pass.
      if (row.Text.empty() && !options.EmptyTextField.empty() && !row.Mark.empty() && !noMoreWarnings) {
        const std::string text = "項次："_b5 + row.Mark + " 的編號 ("_b5 + options.EmptyTextField +
                                 ") 沒有資料 !"_b5 + kCrLf + kCrLf + "不再顯示按 [全部否] 鈕 !"_b5;
        noMoreWarnings = ShowMessageBox(text, mtWarning, mbOK | mbNoToAll) == mrNoToAll;
      }
    }
    if (options.CompareQuantities) {
      std::string qtyPrefix, qtyUnit;
      double quantity = 0;
      SplitNumberText(row.Quantity, qtyPrefix, quantity, qtyUnit);
      // Quantities marked "@" are left out of the compared text.
      if (Trim(qtyPrefix) != "@" && quantity > 0) current += QuantityKey(quantity);
    }
    // Not reached for skipped rows, so an "@" still counts for the next row that is actually used.
    previousPrefix = prefix;
  }
  // No later row hands over the last goods, so it is done here.
  pass.Add(currentItem, rowIndex, current);
}

// Simpler than the packing pass: only a numbered row starts new goods, and weights play no part,
// so any unnumbered row continues the item before it.
void AddItemKeys(const std::vector<GoodsMatchRow>& rows, const GoodsMatchOptions& options,
                 std::vector<GoodsKey>& keys) {
  GoodsKeyPass pass(keys, 'I');
  std::string current;
  int currentItem = -1;
  int done = 0;
  for (const GoodsMatchRow& row : rows) {
    if (options.Progress) options.Progress(++done, static_cast<int>(rows.size()));
    if (row.Mark == "T") break;
    if (row.Mark == "B" || row.Mark == "S") continue;
    const int n = MatchItemNumberOf(row.Mark);
    if (n >= 1) {
      if (!current.empty()) pass.Add(currentItem, 1, current);
      currentItem = n;
      current = row.Text;
    } else {
      AddContinuationText(current, row.Text, options.CompareQuantities);
    }
    if (options.CompareQuantities) {
      std::string qtyPrefix, qtyUnit;
      double quantity = 0;
      SplitNumberText(row.Quantity, qtyPrefix, quantity, qtyUnit);
      if (quantity > 0) current += QuantityKey(quantity);
    }
  }
  pass.Add(currentItem, 1, current);
}

// Ordered by goods text, the packing groups of one text before its items,
// then by item number and row.
bool GoodsKeyBefore(const GoodsKey& a, const GoodsKey& b) {
  if (a.Text != b.Text) return a.Text < b.Text;
  // 'P' is greater than 'I', so the reversed comparison puts packing lines first. The walk depends
  // on it: a range must be complete before the item that takes it arrives.
  if (a.Kind != b.Kind) return a.Kind > b.Kind;
  if (a.ItemNo != b.ItemNo) return a.ItemNo < b.ItemNo;
  return a.RowIndex < b.RowIndex;
}

// Walks the sorted lines and writes the assignments.
class AssignmentBuilder {
 public:
  explicit AssignmentBuilder(const GoodsMatchOptions& options) : options_(options) {}

  // Keeps the row index of the line before, since a run is closed only when the next line shows
  // that it has ended.
  void Take(const GoodsKey& line) {
    previousRow_ = row_;
    row_ = line.RowIndex;
    if (line.Kind == 'P')
      TakePacking(line);
    else
      TakeItem(line);
  }

  // Writes a range still open after the last line, which no item has taken. The rows are moved
  // out, so this is called once, at the end.
  std::vector<NetWeightAssignment> Finish(const GoodsKey* last) {
    if (last != nullptr && HasPendingRange()) {
      AppendRange();
      Write(*last);
    }
    return std::move(rows_);
  }

 private:
  // range_ holds the finished parts as text, while first_ to last_ is the run still being
  // extended; a first_ of 0 means no open run.
  bool HasPendingRange() const { return first_ > 0 || !range_.empty(); }

  // Adds the open run to the text: 1 to 3 gives "1-3", a single 5 gives "5", a single 5 from its
  // third row gives "5(3)". It leaves first_ and last_ as they are, so the caller has to reset
  // them.
  void AppendRange() {
    if (first_ <= 0) return;
    if (!range_.empty()) range_ += ",";
    if (first_ == last_ && previousRow_ > 1)
      range_ += std::to_string(first_) + "(" + std::to_string(previousRow_) + ")";
    else if (first_ < last_)
      range_ += std::to_string(first_) + "-" + std::to_string(last_);
    else
      range_ += std::to_string(last_);
  }

  // Packing items 1, 2, 3 and 5 with the same text: 1 opens a run, 2 and 3 extend it, 5 leaves a
  // gap, so "1-3" is stored and 5 opens the next run. The item that follows closes it and takes
  // "1-3,5".
  void TakePacking(const GoodsKey& line) {
    if (line.Text != goods_) {
      if (HasPendingRange()) {
        AppendRange();  // a packing group that matched no item
        Write(line);
      }
      goods_ = line.Text;
      first_ = last_ = line.ItemNo;
      target_ = -1;
      range_.clear();
      // Goods starting below their item's first row go straight into the text as "4(2)". With
      // first_ at 0 there is no open run that could merge them with the next number.
      if (line.RowIndex > 1) {
        first_ = last_ = 0;
        range_ = std::to_string(line.ItemNo) + "(" + std::to_string(line.RowIndex) + ")";
      }
    } else if ((line.ItemNo == last_ && row_ != previousRow_) || line.ItemNo > last_ + 1 ||
               previousRow_ > 1) {
      AppendRange();
      first_ = last_ = line.ItemNo;
    } else {
      last_ = line.ItemNo;
    }
    if (options_.CompareQuantities) {
      const double quantity = NumberAfterQuantityMark(line.Text);
      // Kept until another positive quantity arrives, because the row is written only when a later
      // line is taken.
      if (quantity > 0) groupQuantity_ = quantity;
    }
    if (options_.ShowText) shownText_ = line.Text;
  }

  void TakeItem(const GoodsKey& line) {
    const std::size_t common = std::min(goods_.size(), line.Text.size());
    // With EqualLength the longer text is cut to the shorter one's length, so "BOLT" matches
    // "BOLTM6".
    const bool matches =
        line.Text == goods_ || (options_.EqualLength && goods_.compare(0, common, line.Text, 0, common) == 0);
    if (!matches && HasPendingRange()) {
      // The waiting packing goods belong to no item, so they get a row of their own first. A
      // target of 0 keeps this item's number and quantity out of that row.
      target_ = 0;
      AppendRange();
      Write(line);
      first_ = 0;
      range_.clear();
    }
    target_ = line.ItemNo;
    if (first_ > 0) AppendRange();
    Write(line);
    // Clearing the goods makes the next packing line open a new group, and the used range is not
    // given out again directly.
    goods_.clear();
    range_.clear();
    first_ = last_ = 0;
  }

  void Write(const GoodsKey& line) {
    NetWeightAssignment row;
    row.Entered = false;
    std::string ranges = range_;
    // An item line without a range takes the one last given to an item, so several items in a row
    // can share the same packing goods.
    if (options_.RepeatLastRange && line.Kind == 'I' && target_ > 0) {
      if (ranges.empty())
        ranges = lastItemRange_;
      else
        lastItemRange_ = ranges;
    }
    row.SrcItem = ranges;
    if (target_ > 0) row.ObjItem = target_;
    if (options_.CompareQuantities && Big5Find(line.Text, kQuantityMark) != std::string::npos) {
      const double quantity = NumberAfterQuantityMark(line.Text);
      if (quantity > 0 && line.Kind == 'I' && target_ > 0) row.ObjQty = quantity;
      // Tests range_ and not the local copy, so a repeated range does not carry the packing
      // quantity a second time.
      if (groupQuantity_ > 0 && !range_.empty()) row.SrcQty = groupQuantity_;
    }
    if (options_.ShowText) {
      // A row with a range shows the packing text remembered for it, because the line passed in
      // may already belong to the next goods.
      std::string shown = GoodsPartOf(ranges.empty() ? line.Text : shownText_);
      // The range ends at its first blank: a blank always follows it.
      if (ranges.size() < 10)
        ranges.resize(10, ' ');
      else
        ranges += ' ';
      // The whole entry is held to 100 bytes: the range "1-3,5" is filled up to 10, which leaves
      // 90 for the goods.
      if (ranges.size() + shown.size() > 100)
        shown = FirstWrappedLine(shown, 100 - static_cast<int>(ranges.size()), false, true);
      row.SrcItem = ranges + shown;
    }
    rows_.push_back(std::move(row));
  }

  const GoodsMatchOptions& options_;
  std::vector<NetWeightAssignment> rows_;
  std::string goods_, range_, shownText_, lastItemRange_;
  int first_ = 0, last_ = 0, target_ = 0, previousRow_ = 1, row_ = 1;
  double groupQuantity_ = 0;
};

std::string MatchFieldText(DataSet& table, const std::string& field) {
  // An unnamed or missing field reads as blank, so callers may pass an empty name for a column
  // they do not need.
  if (field.empty() || table.FindField(field) == nullptr) return {};
  return Trim(table.FieldByName(field).AsString());
}

}  // namespace

std::vector<NetWeightAssignment> MatchPackingGoods(const std::vector<GoodsMatchRow>& packing,
                                                   const std::vector<GoodsMatchRow>& items,
                                                   const GoodsMatchOptions& options) {
  std::vector<GoodsKey> keys;
  AddPackingKeys(packing, options, keys);
  AddItemKeys(items, options, keys);
  const int lines = static_cast<int>(keys.size());
  if (options.Progress) options.Progress(0, lines);
  // Brings equal goods together across both sources; the builder compares each line only with the
  // group before it and would miss matches in unsorted lines.
  std::stable_sort(keys.begin(), keys.end(), GoodsKeyBefore);
  if (options.Progress) options.Progress(lines, lines);
  AssignmentBuilder builder(options);
  for (const GoodsKey& key : keys) builder.Take(key);
  return builder.Finish(keys.empty() ? nullptr : &keys.back());
}

std::vector<GoodsMatchRow> ReadGoodsMatchRows(DataSet& table, const std::string& markField,
                                              const std::string& weightField,
                                              const std::string& quantityField,
                                              const std::string& textField) {
  std::vector<GoodsMatchRow> rows;
  for (table.First(); !table.Eof(); table.Next()) {
    rows.push_back({MatchFieldText(table, markField), MatchFieldText(table, weightField),
                    MatchFieldText(table, quantityField), MatchFieldText(table, textField)});
  }
  // The walk moves the table's cursor; it is left on the first row.
  table.First();
  return rows;
}

// Compares goods numbers (IV16 with PK29) or goods texts (IV03 with PK02) of the work tables. It
// works on a copy of the options, in which range repeating is turned off and the blank-field
// warning is set for numbers only.
std::vector<NetWeightAssignment> MatchNetWeightGoods(bool byNumber, const GoodsMatchOptions& options) {
  const std::string itemRole = byNumber ? "IV16" : "IV03";
  const std::string packingField = Global.Roles.BodyField(byNumber ? "PK29" : "PK02");
  Table packing("Packing", Global.WorkDataPath);
  packing.Open();
  Table items("Item", Global.WorkDataPath);
  items.Open();
  GoodsMatchOptions run = options;
  run.RepeatLastRange = false;
  run.EmptyTextField = byNumber ? packingField : std::string();
  return MatchPackingGoods(
      ReadGoodsMatchRows(packing, Global.Roles.BodyField("PK00"), Global.Roles.BodyField("PK04"),
                         Global.Roles.BodyField("PK03"), packingField),
      ReadGoodsMatchRows(items, Global.Roles.BodyField("IV00"), {}, Global.Roles.BodyField("IV01"),
                         Global.Roles.BodyField(itemRole)),
      run);
}

std::vector<NetWeightAssignment> MatchCartonGoods(bool byNumber, bool equalLength,
                                                  std::function<void(int done, int total)> progress) {
  const std::string certificateField = byNumber ? "F2" : "F4";
  const std::string packingField = byNumber ? "F3" : "F4";
  Table eTrade("eTrade", Global.WorkDataPath);
  eTrade.Open();
  // Without this check a missing column would read as blank in each row and nothing could match,
  // so the user is told and gets an empty result.
  if (eTrade.FindField(certificateField) == nullptr) {
    ShowMessageBox("eTrade.DB 沒有設定 "_b5 + certificateField + " 的欄位 !"_b5, mtWarning, mbOK);
    return {};
  }
  Table packing("Packing", Global.WorkDataPath);
  packing.Open();
  GoodsMatchOptions options;
  options.EqualLength = equalLength;
  options.RepeatLastRange = true;
  options.Progress = std::move(progress);
  // The goods-number warning concerns the packing list's own number field.
  if (packingField == Global.Roles.BodyField("PK29")) options.EmptyTextField = packingField;
  // Neither side names a quantity field, so the rows carry no quantities; the packing weights are
  // still needed to tell where new goods begin.
  return MatchPackingGoods(ReadGoodsMatchRows(packing, Global.Roles.BodyField("PK00"),
                                              Global.Roles.BodyField("PK04"), {}, packingField),
                           ReadGoodsMatchRows(eTrade, "F1", {}, {}, certificateField), options);
}

}  // namespace vyr
