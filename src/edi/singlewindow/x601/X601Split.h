// The X601 batch split: an X601 data file with several items becomes one
// data file per item. This file holds the item rows of a registered source
// (names, document numbers, descriptions and the values that differ per
// item) and the test of a message ID an item file keeps.
#pragma once

#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

// One block of the eTrade body: the heading rows before the item ("B"
// rows; 0 when none), the item row and the last row (record numbers from 1).
struct SplitItemBlock {
  int HeadingFirst = 0, HeadingLast = 0;
  int ItemRow = 0, LastRow = 0;
  int ItemNo = 0;
};

// The item blocks of a body given as its rows' marks and item-number texts
// (column F1): "S" rows are passed over, "T" ends the walk, and a block
// whose rows hold no whole item number ends it too.
std::vector<SplitItemBlock> LocateSplitItems(const std::vector<std::string>& marks);

// The base of the item files' names: the source name without leading
// blanks, cut to 25 bytes without splitting a double-byte character, and
// without trailing blanks.
std::string SplitBaseName(const std::string& sourceName);

// The automatic document numbers of the items: the prefix of the source's
// number (its first 12 characters), the number and the width left for it.
struct DocumentNumbering {
  std::string Prefix;
  long long Number = 0;
  int Width = 0;
};
DocumentNumbering ReadDocumentNumbering(const std::string& sourceDocNo);
// The number of item itemNo: prefix, number + itemNo - 1 padded to the
// width and "0" (13 characters at most), then a check digit
// (the 13 characters weighted 13 down to 1, letters counting 1 to 26, the
// sum modulo 13, then modulo 10).
std::string NextDocumentNo(const DocumentNumbering& numbering, int itemNo);

// One item row of X601Son2 as the split builds it.
struct SplitItemRow {
  std::string NewFileName, DOCNo, Description;
  int ItemNo = 0;
  std::string MCode, MName, MAddress, Content, BCode, BNote;
  TDateTime CDate = 0;
};

// The item rows of the source read into workFolder: the header's per-item
// values, a name and (with genDocNo) a document number for every item.
std::vector<SplitItemRow> BuildSplitRows(const std::string& workFolder, const std::string& sourceName,
                                         const std::string& sourceDocNo, bool genDocNo);
// Appends them to X601Son2 under the source's name with the flags of a new
// row ("F", Printed "T"); a row that cannot be posted is left out.
void AppendSplitRows(const std::string& sourceName, const std::vector<SplitItemRow>& rows);

// The copy boxes of an item row: box (MSame the manufacturer, GSame the
// validity date, content and packing, Same1 ... Same4 one of these each)
// takes its values from the row before it among the source's rows and is
// ticked. False on the first row or an unknown box or item.
bool CopyPreviousItemValues(const std::string& sourceName, int itemNo, const std::string& box);

// Whether an item file may keep its message ID: not in the send log
// (reason "Dup") and dated today (reason "Err" for another day). An ID
// whose date part is no calendar date is unusable without a reason, as is
// one without a date.
bool IsMessageIDUsable(const std::string& id, std::string& reason);

}  // namespace vyr
