// The reply window's send-log grid columns: the designed layout and each
// user's own, kept in layout files (.FLE) beside the user's other grids.
#pragma once

#include "common/registry/GridLayouts.h"

namespace vyr {

// The designed columns, in order, with their Big5 titles.
FileMgrGridColumns DefaultSendLogColumns();

// Writes the designed layout to "XReader0.FLE" and takes the user's
// "XReader.FLE" when it can be read; a user layout without a Customer or
// VANID column the send log has gives way to the designed one. Columns of
// fields the send log lacks, and any the grid does not know, are dropped.
FileMgrGridColumns LoadSendLogColumns();
// "回復為預設的顯示欄位及順序": the designed layout from "XReader0.FLE"
// (the designed columns when it is gone), with the same columns dropped.
FileMgrGridColumns DefaultSendLogLayout();
// Saves the columns to "XReader.FLE" and deletes "XReader0.FLE".
void SaveSendLogColumns(const FileMgrGridColumns& columns);

}  // namespace vyr
