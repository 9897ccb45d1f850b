// The reply window's send-log grid columns: the designed layout and each
// user's own, kept in layout files (.FLE) beside the user's other grids.
#pragma once

#include "common/registry/GridLayouts.h"

namespace vyr {

// The layout files of a reply window: the user's and the designed copy.
// The single-window window also shows the declared XML file and the count
// of attached files.
struct SendLogLayoutFiles {
  const char* User;
  const char* Default;
  bool SingleWindow = false;
};
inline constexpr SendLogLayoutFiles kTradeReplyLayouts{"XReader.FLE", "XReader0.FLE"};
inline constexpr SendLogLayoutFiles kSingleWindowReplyLayouts{"DXReader.FLE", "DXReader0.FLE", true};

// The designed columns, in order, with their Big5 titles.
FileMgrGridColumns DefaultSendLogColumns(const SendLogLayoutFiles& files = kTradeReplyLayouts);

// Writes the designed layout to the default file ("XReader0.FLE") and takes
// the user's ("XReader.FLE") when it can be read; a user layout without a Customer or
// VANID column the send log has gives way to the designed one. Columns of
// fields the send log lacks, and any the grid does not know, are dropped.
FileMgrGridColumns LoadSendLogColumns(const SendLogLayoutFiles& files = kTradeReplyLayouts);
// "回復為預設的顯示欄位及順序": the designed layout from the default file,
// with the same columns dropped. False, columns untouched, without the file.
bool DefaultSendLogLayout(FileMgrGridColumns& columns, const SendLogLayoutFiles& files = kTradeReplyLayouts);
// Saves the columns to the user's file and deletes the default file.
void SaveSendLogColumns(const FileMgrGridColumns& columns,
                        const SendLogLayoutFiles& files = kTradeReplyLayouts);

}  // namespace vyr
