// The goods-tax rates the users keep per tariff code in the shared GoodsTax
// table while they confirm an item's rate.
#pragma once

#include <string>

namespace vyr {

struct GoodsTaxEntry {
  std::string TariffCode;    // as shown, with dots
  std::string ModeText;      // "T* 部份進口應課徵貨物稅" or "T  進口應課徵貨物稅"
  bool RateChanged = false;  // store the rate too, not only the by-quantity mark
  double Rate = 0;
  bool ByQuantity = false;
};

// Stores the code's row (made with the mode of the text's first two
// characters when missing). False after a message when the row cannot be
// stored; nothing is then changed.
bool SaveGoodsTaxRate(const GoodsTaxEntry& entry);

}  // namespace vyr
