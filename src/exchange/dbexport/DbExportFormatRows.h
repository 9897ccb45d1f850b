// The rows of one database export format (table JRWForm for a header format,
// JRWBody for an item format) as the format editors keep them: read by code,
// posted through the row checks, numbered by the SEQ proposal in both
// database modes, and whole formats deleted, copied or renamed in one
// transaction each, the code always a bound value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/db/ExportFormatRowFields.h"
#include "exchange/dbexport/ExportKeyRules.h"

namespace vyr {

const char* DbExportFormatTable(bool items);

// The rows of the code in SEQ order.
std::vector<DbExportFormatRow> ReadDbExportFormatRows(bool items, const std::string& code);

enum class FormatRowPost { Posted, Dropped, Refused, DuplicateSeq };

// Writes the row of the code: a new row when originalSeq is empty, else the
// row stored under originalSeq. A row without a field name is dropped
// without a word; a row failing the checks of its target kind (dbType) or
// repeating a SEQ is refused with the message. Item rows that are no key
// get DelKey "F"; a key mark after a row that is no key is taken back.
FormatRowPost PostDbExportFormatRow(bool items, const std::string& code, int dbType,
                                    const std::optional<int>& originalSeq, DbExportFormatRow& row,
                                    std::string& message);

void DeleteDbExportFormatRow(bool items, const std::string& code, int seq);

// The SEQ of a row inserted before the row of seq (none: at the end) in the
// code's rows, renumbering them in steps of 10 first when needed.
int ProposeDbExportFormatSeq(bool items, const std::string& code, const std::optional<int>& seq);

// Deletes every row of the code.
void DeleteDbExportFormatRows(bool items, const std::string& code);
// Copies every row of from under the code to; false when to already has rows.
bool CopyDbExportFormatRows(bool items, const std::string& from, const std::string& to);
// Moves every row of from to the code to; false when to already has rows.
bool RenameDbExportFormatRows(bool items, const std::string& from, const std::string& to);

// The item editor's exit check over the code's rows, written back when
// mended; false with the warning when the editor must stay open.
bool CheckDbExportKeyRows(const std::string& code, std::string& warning);

}  // namespace vyr
