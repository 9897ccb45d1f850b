// The body transfer between declaration items (I), certificate and permit
// items (X) and other-form items (T) of the open data file: each source row
// becomes a row of the body shown, its columns going into the target fields
// the master form's definitions name, with the certificate item numbers,
// goods names and inner quantities filled on request.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct TradeTransferOptions {
  std::string SourceType, TargetType;  // "I", "X" or "T"
  bool ByFieldSettings = true;         // copy along the field definitions
  bool ClearFirst = false;             // empty the target first
  bool TotalLines = false;             // total rows are copied too
  // Certificates: only the big product names and the totals, the n-th total
  // row written into the n-th certificate row as item n.
  bool BigTotals = false;
  // Not empty: the source field whose texts (the seller's part number, the
  // other-language goods name) precede each item's goods names, one per row.
  std::string PrefixField;
  bool DeleteDots = true;   // tariff codes without dots, blanks and dashes
  bool CCCode8 = false;     // tariff codes cut to 8 characters
  bool FI36Active = false;  // target definitions take the source's units and decimals
  int FI36Parameter = 0;
  // Certificate targets: the field-map keys of the item-number, goods-name
  // and inner-quantity fields to fill.
  std::vector<std::string> ItemNumberKeys, GoodsNameKeys, InnerQuantityKeys;
};

// The other-language goods name that precedes the goods names copied into
// declaration items: F171 (English), unless the master form sends F171 into
// the declaration's goods name, then F170 (Chinese).
struct GoodsNamePrefix {
  std::string Field = "F171";
  bool Chinese = false;
};
GoodsNamePrefix DeclarationGoodsNamePrefix();

// Runs the transfer over the work data folder. False, with the warning
// "必須先選擇資料來源 !", when no source was chosen; true otherwise.
bool TransferTradeItems(const TradeTransferOptions& options);

// Value rules of the transfer: a tariff code without blanks, dots and
// dashes (cut to 8 characters on request); a net weight with one decimal
// given a second; a number right-aligned to a field's size (a value that
// cannot fit stays as it is).
std::string TradeTariffText(const std::string& value, bool cut8);
std::string CertificateNetWeightText(const std::string& value);
std::string RightAlignedFieldText(const std::string& value, int size);

}  // namespace vyr
