// The firm listings on the report engine: short lists (one line per firm)
// and detailed cards of the chosen domestic (TWCO) and foreign (UNCO) firms,
// in table order, under the company's short name and the page number.
#pragma once

#include <string>
#include <vector>

#include "platform/report/ReportDocument.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {

class DataSet;

enum class FirmListing { DomesticShort, DomesticCards, ForeignShort, ForeignCards };

// The pages of the listing over the open firm cursor, only the rows whose
// Code is one of codes (exact); the cursor's own filter applies as well.
// companyName heads the title.
ReportDocument PrepareFirmListing(FirmListing listing, DataSet& firms, const std::vector<std::string>& codes,
                                  const std::string& companyName, TextMeasurer& measurer);

}  // namespace vyr
