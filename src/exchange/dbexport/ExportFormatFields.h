// The rows of one database export format as the writers use them, read from
// JRWForm (header formats) or JRWBody (item formats) in SEQ order.
#pragma once

#include <string>
#include <vector>

#include "exchange/dbexport/ExportTableLayout.h"

namespace vyr {

// The flags Key and DelKey as one logical form, whatever the column holds:
// "T", "True", "Yes" and "1" in any letter case are set, anything else not.
bool ReadFormatFlag(const std::string& text);

// The rows of the format of that code; empty when there are none or the
// table cannot be read (error then says why).
std::vector<ExportFormatField> LoadExportFormatFields(const std::string& code, bool items,
                                                      std::string& error);

}  // namespace vyr
