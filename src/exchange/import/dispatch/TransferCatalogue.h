// The catalogue of conversion tables (table Transfer, "設定匯入資料轉換表"):
// the rows a user may change, and the one place that writes them.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/dispatch/FormImport.h"

namespace vyr {

// The clerks a new row may belong to: "全部" first, then the users the
// current user may work for.
std::vector<std::string> TransferOperatorChoices();

// The extension as the catalogue keeps it: "*." and the extension, blanks
// trimmed; empty stays empty.
std::string TransferExtensionPattern(const std::string& extension);

// Writes row: a new row when oldShortName is empty, else the row of that
// operator and short name. False, with the reason in error, when the short
// name is empty or another row has it ("簡稱 [..] 重複 !"), or the table
// refuses the row. The row takes the current VAN id where the table keeps one.
bool SaveTransferRow(const TransferEntry& row, const std::string& oldOPName, const std::string& oldShortName,
                     std::string& error);

// Deletes the row of that operator and short name; false when there is none.
bool DeleteTransferRow(const std::string& opName, const std::string& shortName);

// What the import form says while the user has no conversion table.
std::string NoConversionTableHint();

}  // namespace vyr
