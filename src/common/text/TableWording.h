// Dialog filters, processing switches and row marks that are read from
// tables: the master form's code table CB2F0, the conversion-table catalogue
// Transfer and the row marks of body tables.
#pragma once

#include <cstdint>
#include <string>

#include "common/datafile/MasterFormCodes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

namespace vyr {

// Points the table at Transfer of the main database and filters it to the
// rows the logged-in user may see: the operator's own rows and those of
// "全部" (unless the user may act for others, CanAgent), and where Transfer
// keeps VAN ids (and the user is no supervisor) only the current VAN id's.
// Values are bound filter parameters.
void SetTransferTableFilter(Table& table);

// The open-dialog filter of the other kinds of data file: the two exchange
// forms, then one entry per conversion table the user may see.
std::string BuildDataFileFilter();

// The effective row mark of the current row: its own trimmed value, or, with
// the data file's option UseOneBigBMark and an empty value, the nearest
// non-empty mark above it ("B" when there is none). The cursor comes back to
// its row (and into edit state when it was editing).
std::string GetInheritedFieldValue(DataSet& dataSet, const std::string& fieldName);

}  // namespace vyr
