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

std::string TradeCell(DataSet& set, const std::string& field) {
  Field* cell = field.empty() ? nullptr : set.FindField(field);
  return cell == nullptr ? std::string() : cell->AsString();
}

int TradeDefInt(DataSet& set, const char* name) {
  Field* field = set.FindField(name);
  return field == nullptr || field->IsNull() ? 0 : static_cast<int>(field->AsInteger());
}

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
  const int no = field.size() > 1 ? TextToIntDef(std::string_view(field).substr(1), 0) : 0;
  return defs.Locate("Type;FieldNo", {Variant(type), Variant(static_cast<std::int64_t>(no))});
}

// FI36: the target definitions take decimals and/or units of their source.
void AlignTradeTargetDefs(DataSet& defs, const TradeTransferOptions& options,
                          const std::vector<TradeTransferColumn>& map) {
  const int p = options.FI36Parameter;
  const bool decimals = p == 0 || p == 10 || p == 2 || p == 12;
  const bool units = p == 0 || p == 10 || p == 1 || p == 11;
  if (!decimals && !units) return;
  for (const TradeTransferColumn& column : map) {
    if (column.Targets.empty() || !LocateTradeDef(defs, options.SourceType, column.Source)) continue;
    const int decimal = TradeDefInt(defs, "Decimal"), unitLength = TradeDefInt(defs, "UnitLength");
    const bool dozen = defs.FieldByName("UseDOZ").AsBoolean();
    const std::string unit = defs.FieldByName("DefaultUnit").AsString();
    if (!LocateTradeDef(defs, options.TargetType, column.Targets.front())) continue;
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

bool IsTradeFlagColumn(const std::string& name) { return name == "FA" || name == "FB" || name == "F999"; }

bool RowHasData(DataSet& set) {
  for (int i = 0; i < set.FieldCount(); ++i) {
    Field& field = set.Fields(i);
    if (!IsTradeFlagColumn(field.FieldName()) && !Trim(field.AsString()).empty()) return true;
  }
  return false;
}

class TradeRowWriter {
 public:
  TradeRowWriter(const TradeTransferOptions& options, DataSet& source, DataSet& target, DataSet* defs)
      : options_(options), source_(source), target_(target), defs_(defs) {
    tariff_ = Global.Roles.BodyField("IV25");
    netWeight_ = Global.Roles.BodyField("IV24");
    for (const char* key : kCertificateItemKeys)
      if (const std::string field = ETradeFieldName(key); !field.empty()) itemFields_.push_back(field);
  }

  // One value into one target field by the rules of its kind and attribute.
  void Write(const std::string& sourceField, const std::string& targetField, std::string value) {
    Field* field = target_.FindField(targetField);
    if (field == nullptr) return;
    const bool intoForm = options_.TargetType == "X" || options_.TargetType == "T";
    if (options_.DeleteDots && intoForm && sourceField == tariff_)
      value = TradeTariffText(value, options_.CCCode8);
    if (std::find(itemFields_.begin(), itemFields_.end(), targetField) != itemFields_.end()) {
      std::int64_t number = 0;
      if (!TryTextToInt(Trim(value), number)) value.clear();
    }
    if (options_.TargetType == "X" && targetField == netWeight_) value = CertificateNetWeightText(value);
    const std::string attribute = Attribute(targetField);
    if (attribute == "R" && !(value == "B" && targetField == "F1")) {
      value = RightAlignedFieldText(value, field->Size());
    } else if (attribute == "W") {
      const Field* from = source_.FindField(sourceField);
      const int width = field->Size();
      if (from != nullptr && width < from->Size() && static_cast<int>(value.size()) > width) {
        std::vector<std::string> lines;
        WrapTextBig5(value, width, lines, true, false, false);
        if (lines.empty()) return;
        field->SetAsString(lines.front());
        target_.Post();
        const int row = target_.RecNo();
        for (std::size_t i = 1; i < lines.size(); ++i) {
          target_.Append();
          target_.FieldByName(targetField).SetAsString(lines[i]);
          target_.Post();
        }
        target_.SetRecNo(row);
        target_.Edit();
        return;
      }
    }
    field->SetAsString(value);
  }

 private:
  std::string Attribute(const std::string& field) {
    if (defs_ == nullptr || !LocateTradeDef(*defs_, options_.TargetType, field)) return "X";
    return Trim(defs_->FieldByName("Attribute").AsString());
  }

  const TradeTransferOptions& options_;
  DataSet& source_;
  DataSet& target_;
  DataSet* defs_;
  std::string tariff_, netWeight_;
  std::vector<std::string> itemFields_;
};

}  // namespace

std::string TradeTariffText(const std::string& value, bool cut8) {
  std::string text;
  for (char c : value)
    if (c != ' ' && c != '.' && c != '-') text += c;
  if (cut8 && text.size() > 8) text.resize(8);
  return text;
}

std::string CertificateNetWeightText(const std::string& value) {
  const std::size_t dot = value.find('.');
  return dot != std::string::npos && dot + 2 == value.size() ? value + "0" : value;
}

std::string RightAlignedFieldText(const std::string& value, int size) {
  const auto align = [size](const std::string& text) -> std::string {
    const int length = static_cast<int>(text.size());
    if (length <= size) return std::string(static_cast<std::size_t>(size - length), ' ') + text;
    const std::size_t surplus = static_cast<std::size_t>(length - size);
    if (text.find_first_not_of(' ') >= surplus) return text.substr(surplus);
    return {};
  };
  if (std::string aligned = align(value); !aligned.empty() || value.empty()) return aligned;
  std::string plain = value;
  plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
  plain = Trim(plain);
  const std::string aligned = align(plain);
  return aligned.empty() ? value : aligned;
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
  for (source.First(); !source.Eof(); source.Next()) {
    const std::string mark = Trim(TradeCell(source, markField));
    if (mark == "T" && !options.TotalLines) continue;
    target.Append();
    for (const TradeTransferColumn& column : map) {
      if (source.FindField(column.Source) == nullptr) continue;
      const std::string value = source.FieldByName(column.Source).AsString();
      for (const std::string& field : column.Targets) writer.Write(column.Source, field, value);
    }
    if (options.TargetType == "X") {
      std::int64_t number = 0;
      const std::string itemNo = TryTextToInt(mark, number) ? mark : std::string();
      for (const std::string& key : options.ItemNumberKeys)
        writer.Write(markField, ETradeFieldName(key), itemNo);
      for (const std::string& key : options.GoodsNameKeys)
        writer.Write(goodsName, ETradeFieldName(key), TradeCell(source, goodsName));
      for (const std::string& key : options.InnerQuantityKeys) {
        std::string value = Trim(TradeCell(target, statQuantity));
        if (value.empty()) value = Trim(TradeCell(source, statQuantity));
        if (value.empty()) value = Trim(TradeCell(target, quantity));
        if (value.empty()) value = Trim(TradeCell(source, quantity));
        writer.Write(quantity, ETradeFieldName(key), value);
      }
    }
    // A row that received nothing of a source row that had something is dropped.
    if (!RowHasData(target) && RowHasData(source)) {
      target.Cancel();
      continue;
    }
    try {
      target.Post();
    } catch (const std::exception&) {
      target.Cancel();
    }
  }
  return true;
}

}  // namespace vyr
