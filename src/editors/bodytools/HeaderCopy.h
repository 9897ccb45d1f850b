// Copying header and footer entries (rows of the work table Entry) from a
// secondary data file into the main file ("拷貝副檔的表頭資料至主檔"): the
// master forms and entries to choose from, and the copy of one entry.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

struct HeaderCopyForm {
  int FormNo = 0;
  std::string Name, Class;
};
struct HeaderCopyEntry {
  int EntryNo = 0;
  std::string Name;
};

// The master forms of CB20 in the master-form work folder, of one class
// (empty or "全部": all), by form number.
std::vector<HeaderCopyForm> HeaderCopyForms(const std::string& formClass);
// The entries a form places (CB23), in their order on the form.
std::vector<HeaderCopyEntry> HeaderCopyFormEntries(int formNo);
// Every entry of the master form (CB21), by number.
std::vector<int> AllMasterEntryNos();

// The work database of the main data file (slot 0), whichever slot is current.
std::string MainSlotWorkDatabase();

// The stored text of an entry; empty when there is no row.
std::string EntryDataText(DataSet& entry, int entryNo);
// Puts the text into the main file's entry: its row is changed, or a row
// appended when there is none and the text is not empty. True when a row
// was posted.
bool StoreMainEntryText(DataSet& mainEntry, int entryNo, const std::string& text);
// Copies one entry from the secondary file into the main file. An empty
// secondary entry deletes the main one unless keepWhenEmpty. True when the
// main Entry table changed.
bool CopySecondaryEntry(DataSet& mainEntry, DataSet& secondEntry, int entryNo, bool keepWhenEmpty);

// Writes the main work database back into the main data file; true when
// written.
bool SaveMainDataFile();

}  // namespace vyr
