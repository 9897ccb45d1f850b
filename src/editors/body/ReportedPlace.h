// The item of the line items that another tool reported (a check message,
// a sender's or a reply's finding) and the editor goes to: the request the
// header editor or the main window leave for the editor when it opens, and
// the row that holds the item.
#pragma once

#include <string>

namespace vyr {

class DataSet;

struct ReportedItemPlace {
  int ItemNo = -1;  // -1: none
  std::string FieldRef;
  std::string MessageKind;
};

// Takes the pending request to go to an item (EditorSwitchToBody with its
// field and message texts) unless a header entry is asked for first; the
// request taken is cleared, so that the main loop does not open the editor
// for it again.
ReportedItemPlace TakePendingItemJump();

// The row of the reported item: the first row whose item field reads as the
// number; else, for a number below 100000, the n-th row that starts an item,
// and for one of 100000 or more the row (number - 100000). 0 when the body
// has no such row. The position stays.
int ReportedItemRow(DataSet& body, const std::string& itemField, int itemNo);

}  // namespace vyr
