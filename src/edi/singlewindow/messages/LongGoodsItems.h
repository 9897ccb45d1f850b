// Cutting over-long goods descriptions of a certificate of origin into
// several certificate items before the message is written.
#pragma once

namespace vyr {

class DataSet;

// Renumbers the items of the certificate rows (the writable eTradeOver copy)
// and cuts every sequenced item whose description would reach 512
// characters into several items at row boundaries; the extra items carry
// the item's codes and manufacturer and quantity 0 in the item's unit. A
// single row is never cut. The table ends on its first row.
void SplitLongGoodsItems(DataSet& table);

}  // namespace vyr
