/*
 * Copies line items from one body table to another, field by field, as the definitions in CB22 map
 * them. TransferTradeItems drives the run: it reads the map, may align the target definitions,
 * then walks the source rows and sends each value through TradeRowWriter, which applies the target
 * field's rules. Two modes change the walk: the big-totals copy picks rows and columns through
 * BigTotalRows and BigTotalColumn, and the prefix mode diverts goods names to PrefixedGoodsNames,
 * which writes them once an item's rows are complete. The helpers share the target table's cursor
 * and edit state, so the order of their calls matters.
 */
#include "editors/bodytools/TradeItemTransfer.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/WorkTableHelpers.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextWrap.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr std::size_t kMaxTradeTransferColumns = 301;

// The certificate item-number keys: a value there must be a whole number.
constexpr const char* kCertificateItemKeys[] = {"X101275", "X201370", "X301252",
                                                "X303112", "X401250", "X601292"};

struct TradeTransferColumn {
  std::string Source;
  std::vector<std::string> Targets;
};

std::string TradeBodyTable(const std::string& type) {
  return type == "X" ? "eTrade" : type == "T" ? "Body" : "Item";
}

// An empty field name or a field the table lacks reads as empty text, so callers need not test for
// either.
std::string TradeCell(DataSet& set, const std::string& field) {
  Field* cell = field.empty() ? nullptr : set.FindField(field);
  return cell == nullptr ? std::string() : cell->AsString();
}

// A missing or Null number reads as 0, which the map takes as "no target".
int TradeDefInt(DataSet& set, const char* name) {
  Field* field = set.FindField(name);
  return field == nullptr || field->IsNull() ? 0 : static_cast<int>(field->AsInteger());
}

// The target type selects the columns that name the target fields: three for X or T, two
// otherwise. For target X, a row with FieldNo 3, ToX1stNo 5 and ToX2ndNo 0 maps F3 to F5 alone, if
// ToX3rdNo is 0 too. A field without targets stays in the map with an empty list.
std::vector<TradeTransferColumn> ReadTradeTransferMap(const std::string& source, const std::string& target) {
  const char* columns[3] = {"TransferNo", "Transfer2ndNo", nullptr};
  if (target == "X") {
    columns[0] = "ToX1stNo", columns[1] = "ToX2ndNo", columns[2] = "ToX3rdNo";
  } else if (target == "T") {
    columns[0] = "ToT1stNo", columns[1] = "ToT2ndNo", columns[2] = "ToT3rdNo";
  }
  Table defs("CB22", Global.WorkMainPath);
  defs.Open();
  std::vector<TradeTransferColumn> map;
  // The limit counts the rows taken, not the rows read, since rows of other types are skipped
  // before they are added.
  for (defs.First(); !defs.Eof() && map.size() < kMaxTradeTransferColumns; defs.Next()) {
    if (Trim(defs.FieldByName("Type").AsString()) != source) continue;
    TradeTransferColumn column;
    column.Source = "F" + std::to_string(TradeDefInt(defs, "FieldNo"));
    for (const char* name : columns)
      if (name != nullptr && TradeDefInt(defs, name) > 0)
        column.Targets.push_back("F" + std::to_string(TradeDefInt(defs, name)));
    map.push_back(std::move(column));
  }
  return map;
}

bool LocateTradeDef(DataSet& defs, const std::string& type, const std::string& field) {
  // "F12" gives 12; a name without a readable number gives 0.
  const int no = field.size() > 1 ? TextToIntDef(std::string_view(field).substr(1), 0) : 0;
  return defs.Locate("Type;FieldNo", {Variant(type), Variant(static_cast<std::int64_t>(no))});
}

// FI36: the target definitions take decimals and/or units of their source.
void AlignTradeTargetDefs(DataSet& defs, const TradeTransferOptions& options,
                          const std::vector<TradeTransferColumn>& map) {
  // 0 and 10 align both, 2 and 12 the decimals only, 1 and 11 the units only; any other value
  // changes nothing.
  const int p = options.FI36Parameter;
  const bool decimals = p == 0 || p == 10 || p == 2 || p == 12;
  const bool units = p == 0 || p == 10 || p == 1 || p == 11;
  if (!decimals && !units) return;
  for (const TradeTransferColumn& column : map) {
    if (column.Targets.empty() || !LocateTradeDef(defs, options.SourceType, column.Source)) continue;
    // Copied out now because the next search moves the cursor of this same table to the target's
    // definition. Only the first target of a column is aligned.
    const int decimal = TradeDefInt(defs, "Decimal"), unitLength = TradeDefInt(defs, "UnitLength");
    const bool dozen = defs.FieldByName("UseDOZ").AsBoolean();
    const std::string unit = defs.FieldByName("DefaultUnit").AsString();
    if (!LocateTradeDef(defs, options.TargetType, column.Targets.front())) continue;
    // A definition that already agrees in all four settings is not written again.
    if (decimal == TradeDefInt(defs, "Decimal") && unitLength == TradeDefInt(defs, "UnitLength") &&
        dozen == defs.FieldByName("UseDOZ").AsBoolean() && unit == defs.FieldByName("DefaultUnit").AsString())
      continue;
    defs.Edit();
    if (decimals) defs.FieldByName("Decimal").SetAsInteger(decimal);
    if (units) {
      defs.FieldByName("UseDOZ").SetAsBoolean(dozen);
      defs.FieldByName("UnitLength").SetAsInteger(unitLength);
      defs.FieldByName("DefaultUnit").SetAsString(unit);
    }
    defs.Post();
  }
}

// These columns do not count as contents when a row is tested for data.
bool IsTradeFlagColumn(const std::string& name) { return name == "FA" || name == "FB" || name == "F999"; }

bool RowHasData(DataSet& set) {
  for (int i = 0; i < set.FieldCount(); ++i) {
    Field& field = set.Fields(i);
    if (!IsTradeFlagColumn(field.FieldName()) && !Trim(field.AsString()).empty()) return true;
  }
  return false;
}

// Writes values into the target's current row, which must already be in edit or append state. It
// keeps references to the options and tables, so they must outlive it. Fields looked up by role or
// key are resolved once, in the constructor.
class TradeRowWriter {
 public:
  TradeRowWriter(const TradeTransferOptions& options, DataSet& source, DataSet& target, DataSet* defs)
      : options_(options), source_(source), target_(target), defs_(defs) {
    tariff_ = Global.Roles.BodyField("IV25");
    goodsName_ = Global.Roles.BodyField("IV03");
    netWeight_ = Global.Roles.BodyField("IV24");
    for (const char* key : kCertificateItemKeys)
      if (const std::string field = ETradeFieldName(key); !field.empty()) itemFields_.push_back(field);
  }

  // While set, a value for the goods-name field is kept here instead of
  // written: the prefix mode places the goods names itself.
  void CaptureGoodsName(std::string* into) { goodsCapture_ = into; }

  // One value into one target field by the rules of its kind and attribute.
  void Write(const std::string& sourceField, const std::string& targetField, std::string value) {
    // A target field the table does not have is skipped without a message.
    Field* field = target_.FindField(targetField);
    if (field == nullptr) return;
    // Several source fields may lead to the goods name; the first value that is not empty wins for
    // the row. The caller clears the buffer before each row.
    if (goodsCapture_ != nullptr && targetField == goodsName_) {
      if (goodsCapture_->empty()) *goodsCapture_ = value;
      return;
    }
    const bool intoForm = options_.TargetType == "X" || options_.TargetType == "T";
    if (options_.DeleteDots && intoForm && sourceField == tariff_)
      value = TradeTariffText(value, options_.CCCode8);
    if (std::find(itemFields_.begin(), itemFields_.end(), targetField) != itemFields_.end()) {
      // A mark such as "N" or "12a" is cleared here, while "12" passes.
      std::int64_t number = 0;
      if (!TryTextToInt(Trim(value), number)) value.clear();
    }
    if (options_.TargetType == "X" && targetField == netWeight_) value = CertificateNetWeightText(value);
    const std::string attribute = Attribute(targetField);
    // The mark "B" in F1 is written as it is, without the padding other right-aligned values get.
    if (attribute == "R" && !(value == "B" && targetField == "F1")) {
      value = RightAlignedFieldText(value, field->Size());
    } else if (attribute == "W") {
      const Field* from = source_.FindField(sourceField);
      const int width = field->Size();
      // Wrapping needs both a target narrower than the source field and a value too long for it.
      // With widths 30 and 20, a text of 25 bytes is wrapped and one of 18 is written directly.
      if (from != nullptr && width < from->Size() && static_cast<int>(value.size()) > width) {
        std::vector<std::string> lines;
        WrapTextBig5(value, width, lines, true, false, false);
        if (lines.empty()) return;
        field->SetAsString(lines.front());
        // The first line's row has to be stored before rows can be appended for the other lines.
        // Those rows carry this one field only.
        target_.Post();
        const int row = target_.RecNo();
        for (std::size_t i = 1; i < lines.size(); ++i) {
          target_.Append();
          target_.FieldByName(targetField).SetAsString(lines[i]);
          target_.Post();
        }
        // Goes back to the first line's row and reopens it, because the caller still writes the
        // remaining columns there and posts it.
        target_.SetRecNo(row);
        target_.Edit();
        return;
      }
    }
    field->SetAsString(value);
  }

 private:
  std::string Attribute(const std::string& field) {
    // Without a definition the result is neither "R" nor "W", so the value is written unchanged.
    if (defs_ == nullptr || !LocateTradeDef(*defs_, options_.TargetType, field)) return "X";
    return Trim(defs_->FieldByName("Attribute").AsString());
  }

  const TradeTransferOptions& options_;
  DataSet& source_;
  DataSet& target_;
  DataSet* defs_;
  std::string tariff_, netWeight_, goodsName_;
  std::vector<std::string> itemFields_;
  std::string* goodsCapture_ = nullptr;
};

// The prefix mode: the rows of one source item keep their fields row by row,
// while the goods-name column of the item's rows lists the prefix texts of
// its leading rows first and its goods names after them, rows being
// appended where the column runs longer than the item.
class PrefixedGoodsNames {
 public:
  explicit PrefixedGoodsNames(DataSet& target) : target_(target) {}

  // Writes out the previous item, then notes how many rows the target holds. It must run before
  // the item's first row is appended: with 10 rows present, the item begins at row 11.
  void StartItem() {
    Finish();
    base_ = target_.RecordCount();
    prefixing_ = true;
  }
  // The prefix of the next source row of the item; the run of prefixes
  // starts only on the item's numbered or note row and ends at the first
  // row without one.
  void AddPrefix(const std::string& prefix, bool leadingRow) {
    // Source rows ahead of the first marked row have no item yet, so one is opened for them.
    if (base_ < 0) StartItem();
    // No names collected yet means this is the item's first row, since one name is added after
    // each prefix. Once prefixing has stopped, it stays off until the next item.
    if (names_.empty() && !leadingRow) prefixing_ = false;
    if (Trim(prefix).empty()) prefixing_ = false;
    if (prefixing_) prefixes_.push_back(prefix);
  }
  void AddGoodsName(const std::string& name) { names_.push_back(name); }

  void Finish() {
    if (base_ < 0) return;
    std::vector<std::string> column = prefixes_;
    // With prefixes, blank goods names are left out so that the column closes up; without them
    // blanks stay, so each name keeps its own row. Prefixes P1, P2 and names A, blank, B give P1,
    // P2, A, B: for an item of three rows, the fourth text needs an appended row.
    for (const std::string& name : names_)
      if (!prefixes_.empty() ? !Trim(name).empty() : true) column.push_back(name);
    const std::string field = Global.Roles.BodyField("IV03");
    for (std::size_t i = 0; i < column.size() && !field.empty(); ++i) {
      const int row = base_ + static_cast<int>(i) + 1;
      if (row <= target_.RecordCount()) {
        target_.SetRecNo(row);
        target_.Edit();
      } else {
        // Blank text is not worth a new row; it is written only where a row already exists.
        if (Trim(column[i]).empty()) continue;
        target_.Append();
      }
      if (Field* goods = target_.FindField(field); goods != nullptr) goods->SetAsString(column[i]);
      target_.Post();
    }
    prefixes_.clear();
    names_.clear();
    // Marks that no item is open, so a further call to Finish does nothing.
    base_ = -1;
  }

 private:
  DataSet& target_;
  int base_ = -1;
  bool prefixing_ = false;
  std::vector<std::string> prefixes_, names_;
};

// A total row whose quantity is the rule line the sum pass writes, "-" or "v"
// filling the field, carries no totals.
bool IsBigTotalRuleLine(DataSet& source, const std::string& field) {
  // The line has to fill the field's whole width: in a field of 8, "--------" counts as a rule
  // line and "----" does not.
  Field* cell = field.empty() ? nullptr : source.FindField(field);
  if (cell == nullptr || cell->Size() <= 0) return false;
  const std::string quantity = Trim(cell->AsString());
  const auto width = static_cast<std::size_t>(cell->Size());
  return quantity == std::string(width, '-') || quantity == std::string(width, 'v');
}

// Which source rows the big-totals copy takes: everything above the first
// numbered item, the big-product-name rows and the total rows that carry
// totals.
class BigTotalRows {
 public:
  // Remembers whether a numbered item has been passed, so it must be called for the source rows in
  // order, including those it turns down.
  bool Takes(DataSet& source, const std::string& mark) {
    std::int64_t number = 0;
    if (TryTextToInt(mark, number)) seenItem_ = true;
    if (mark == "B") return true;
    if (mark == "T") {
      const std::string totalField = ETradeFieldName("X101315");
      // A total row is taken only when its total field holds text and its quantity is not a rule
      // line.
      return !IsBigTotalRuleLine(source, Global.Roles.BodyField("IV01")) &&
             !Trim(TradeCell(source, totalField)).empty();
    }
    return !seenItem_;
  }

 private:
  bool seenItem_ = false;
};

// The columns the big-totals copy writes: quantities and goods names, and no
// goods name from a total row.
bool BigTotalColumn(const std::string& sourceField, bool totalRow) {
  if (sourceField == Global.Roles.BodyField("IV03")) return !totalRow;
  return sourceField == Global.Roles.BodyField("IV01") || sourceField == Global.Roles.BodyField("IV09");
}

void WriteBigTotalItemNumber(DataSet& target, int n) {
  // Both fields receive the same number, each padded to its own width; a field that is not defined
  // is skipped.
  for (const std::string& name : {Global.Roles.BodyField("IV00"), ETradeFieldName("X101275")}) {
    Field* field = name.empty() ? nullptr : target.FindField(name);
    if (field != nullptr) field->SetAsString(RightAlignedFieldText(std::to_string(n), field->Size()));
  }
}

}  // namespace

std::string TradeTariffText(const std::string& value, bool cut8) {
  // "1234.56.78.90-1" becomes "12345678901", and with cut8 "12345678".
  std::string text;
  for (char c : value)
    if (c != ' ' && c != '.' && c != '-') text += c;
  if (cut8 && text.size() > 8) text.resize(8);
  return text;
}

std::string CertificateNetWeightText(const std::string& value) {
  // Adds a zero only when exactly one character follows the first point: "12.5" becomes "12.50",
  // while "12", "12." and "12.55" stay.
  const std::size_t dot = value.find('.');
  return dot != std::string::npos && dot + 2 == value.size() ? value + "0" : value;
}

std::string RightAlignedFieldText(const std::string& value, int size) {
  // Pads on the left, or drops surplus leading blanks, but never cuts into the text. Three blanks
  // and "12" at size 4 become two blanks and "12"; a text that cannot fit gives an empty result.
  const auto align = [size](const std::string& text) -> std::string {
    const int length = static_cast<int>(text.size());
    if (length <= size) return std::string(static_cast<std::size_t>(size - length), ' ') + text;
    const std::size_t surplus = static_cast<std::size_t>(length - size);
    if (text.find_first_not_of(' ') >= surplus) return text.substr(surplus);
    return {};
  };
  // A value that does not fit is tried again without its commas: "1,234.50" at size 7 becomes
  // "1234.50". If that is still too long the original value is returned, so the result can exceed
  // size.
  if (std::string aligned = align(value); !aligned.empty() || value.empty()) return aligned;
  std::string plain = value;
  plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
  plain = Trim(plain);
  const std::string aligned = align(plain);
  return aligned.empty() ? value : aligned;
}

GoodsNamePrefix DeclarationGoodsNamePrefix() {
  GoodsNamePrefix prefix;
  Table defs("CB22", Global.WorkMainPath);
  defs.SetOpenMode(OpenMode::ReadOnly);
  defs.Open();
  // The certificate field sent into the declaration's goods name (field 4)
  // is the one the goods names stand in; the other language precedes them.
  for (defs.First(); !defs.Eof(); defs.Next()) {
    if (Trim(defs.FieldByName("Type").AsString()) != "X" || TradeDefInt(defs, "TransferNo") != 4) continue;
    const int no = TradeDefInt(defs, "FieldNo");
    // The first matching definition decides: field 170 needs no prefix, and field 171 takes F170
    // as its prefix.
    if (no == 170) return prefix;
    if (no == 171) return {"F170", true};
  }
  return prefix;
}

bool TransferTradeItems(const TradeTransferOptions& options) {
  if (options.SourceType.empty()) {
    ShowMessageBox("必須先選擇資料來源 !"_b5, mtWarning, mbOK);
    return false;
  }
  Table source(TradeBodyTable(options.SourceType), Global.WorkDataPath);
  source.SetOpenMode(OpenMode::ReadOnly);
  source.Open();
  Table target(TradeBodyTable(options.TargetType), Global.WorkDataPath);
  target.Open();
  if (options.ClearFirst) target.EmptyTable();
  // Without the field settings the work ends here, after the optional emptying of the target.
  if (!options.ByFieldSettings) return true;
  Table defs("CB22D", Global.WorkDataPath);
  defs.Open();
  const std::vector<TradeTransferColumn> map = ReadTradeTransferMap(options.SourceType, options.TargetType);
  if (options.FI36Active) AlignTradeTargetDefs(defs, options, map);

  const std::string markField = Global.Roles.BodyField("IV00");
  const std::string goodsName = Global.Roles.BodyField("IV03");
  const std::string statQuantity = Global.Roles.BodyField("IV27");
  const std::string quantity = Global.Roles.BodyField("IV09");
  TradeRowWriter writer(options, source, target, &defs);
  // The big-totals copy exists only for target X, and it switches the prefix mode off.
  const bool bigTotals = options.BigTotals && options.TargetType == "X";
  BigTotalRows bigTotalRows;
  int totalsWritten = 0;
  const bool prefixed = !options.PrefixField.empty() && !bigTotals;
  PrefixedGoodsNames prefixes(target);
  std::string capturedGoods;
  for (source.First(); !source.Eof(); source.Next()) {
    const std::string mark = Trim(TradeCell(source, markField));
    const bool totalRow = mark == "T";
    // Rows skipped here never reach the prefix handling, so they neither begin an item nor add to
    // its goods names.
    if (bigTotals ? !bigTotalRows.Takes(source, mark) : totalRow && !options.TotalLines) continue;
    if (prefixed) {
      std::int64_t number = 0;
      // A mark of any kind begins a new item; rows with a blank mark continue the current one.
      // Prefixes are collected only if that first row's mark is a whole number or "N".
      if (!mark.empty()) prefixes.StartItem();
      prefixes.AddPrefix(TradeCell(source, options.PrefixField), TryTextToInt(mark, number) || mark == "N");
      capturedGoods.clear();
      writer.CaptureGoodsName(&capturedGoods);
    }
    if (bigTotals && totalRow) {
      // The n-th totals go beside the n-th big product name.
      ++totalsWritten;
      // The second total row edits row 2 when the target already has two or more rows; with only
      // one row it is appended.
      if (target.RecordCount() >= totalsWritten) {
        target.SetRecNo(totalsWritten);
        target.Edit();
      } else {
        target.Append();
      }
      WriteBigTotalItemNumber(target, totalsWritten);
    } else {
      target.Append();
    }
    for (const TradeTransferColumn& column : map) {
      if (source.FindField(column.Source) == nullptr) continue;
      if (bigTotals && !BigTotalColumn(column.Source, totalRow)) continue;
      const std::string value = source.FieldByName(column.Source).AsString();
      for (const std::string& field : column.Targets) writer.Write(column.Source, field, value);
    }
    // These fields are written after the mapped ones, so they replace what the map put into the
    // same target field.
    if (options.TargetType == "X") {
      std::int64_t number = 0;
      const std::string itemNo = TryTextToInt(mark, number) ? mark : std::string();
      // A total row of the big-totals copy keeps the item number it was given.
      if (!(bigTotals && totalRow))
        for (const std::string& key : options.ItemNumberKeys)
          writer.Write(markField, ETradeFieldName(key), itemNo);
      for (const std::string& key : options.GoodsNameKeys)
        writer.Write(goodsName, ETradeFieldName(key), TradeCell(source, goodsName));
      for (const std::string& key : options.InnerQuantityKeys) {
        // The first text that is not blank is used: the target's statistical quantity, the
        // source's, then the target's quantity and the source's. The target is asked first because
        // the mapping has already filled it for this row.
        std::string value = Trim(TradeCell(target, statQuantity));
        if (value.empty()) value = Trim(TradeCell(source, statQuantity));
        if (value.empty()) value = Trim(TradeCell(target, quantity));
        if (value.empty()) value = Trim(TradeCell(source, quantity));
        writer.Write(quantity, ETradeFieldName(key), value);
      }
    }
    // Added even if the row is dropped below, so that names and source rows stay in step.
    if (prefixed) prefixes.AddGoodsName(capturedGoods);
    // A row that received nothing of a source row that had something is dropped.
    if (!RowHasData(target) && RowHasData(source) && Trim(capturedGoods).empty()) {
      target.Cancel();
      continue;
    }
    try {
      // A row the table refuses is discarded and the copy goes on with the next one.
      target.Post();
    } catch (const std::exception&) {
      target.Cancel();
    }
  }
  // The last item has no following item to trigger its writing.
  if (prefixed) prefixes.Finish();
  return true;
}

}  // namespace vyr
