// The current registry row's data file handed to the trade-facilitation or
// single-window sender: it is read into the work folder Sender and stands in
// for the open data file while the sender runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Where the user asked the sender to go: a header entry or an item (0 for
// none), with the field and the message they belong to.
struct SenderPlace {
  bool Picked = false;
  int EntryNo = 0;
  int ItemNo = 0;
  std::string FieldRef;
  std::string Message;
};

// Runs the sender on the current data file; caption names the file above
// the accounts.
using FileSenderFn = std::function<SenderPlace(const std::string& caption)>;

// What the send did: File is the data file the user is to be taken to (the
// row's, with Place), empty when the open data file stays current.
struct SendOutcome {
  std::string File;
  SenderPlace Place;
};

// mode 1 sends the current row's file (of several selected rows only that
// one, after the user agrees). Nothing happens without the table XNoMap2; a
// file that is missing or read-only for another user is said and not sent.
// The open data file, its slot, its options and the work folder are as
// before afterwards, also when the file cannot be read.
SendOutcome SendCurrentFileMessage(int mode, DataSet& rows, const std::vector<std::string>& selected,
                                   const FileSenderFn& sender);

}  // namespace vyr
