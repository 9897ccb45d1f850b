// Bringing header entries and body rows of other data files into a work
// folder (the loaded data file's, or a merge's own), and the maintenance
// run of the loaded data file that uses them.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The header entries of roles the loaded file keeps as its own: bill
// number, order date, operator, file location and file name.
std::vector<int> ProtectedEntryNumbers();

// Imports into the work folder target. Sources are read into the work folder
// Source, which is emptied again afterwards.
class DataToolImport {
 public:
  explicit DataToolImport(std::string target) : target_(std::move(target)) {}

  // Only the entries mapped in DataTool for the current IE type; an empty
  // mapped source empties its target. Otherwise every filled entry.
  bool DefineOnly = false;
  // After a header import, the header source's registry rows get today as
  // their closing date.
  bool SetOKDate = false;

  // Imports the header entries of file (nothing when disabled or when file
  // names no file); false when the file could not be read. Protected roles
  // never reach the target.
  bool ImportHeader(const std::string& file, bool enabled);
  // ImportBodyTable for Item and/or Packing; false when a read failed.
  bool ImportBody(const std::string& file, bool items, bool packing);
  // Appends the rows of the source's table (Item or Packing) up to its total
  // block (the first row whose item number is "T"); the rows added, -1 when
  // the file could not be read.
  int ImportBodyTable(const std::string& file, const std::string& table);

 private:
  std::string target_;
};

// True when the text names a file (a folder alone names none).
bool NamesDataFile(const std::string& text);

// Whether the data file can be read (header only, or whole); the work folder
// Source is left empty.
bool CanReadDataFile(const std::string& path, bool headerOnly);

// The loaded file's registry row, located by folder and name and, among
// several operators' rows, the login user's, filled again from the saved
// file; the row keeps its operator. False when there is no such row.
bool RefreshRegistryRow(const std::string& folder, const std::string& name);

// What the maintenance window hands over.
struct DataToolRun {
  std::string EntryFile;
  bool Entry = true, ClearEntry = false;
  bool DefineOnly = false, SetOKDate = false;
  // The five body edits and the further files, in order; empty texts are
  // passed over.
  std::vector<std::string> BodyFiles;
  bool Items = true, Packing = true, ClearBody = false;
};

enum class DataToolOutcome {
  NoFiles,     // nothing named: nothing happens
  Missing,     // a named file is missing or unreadable: nothing changed
  Done,        // imported and saved
  SaveFailed,  // imported, but the loaded data file could not be saved
};

// The run of the maintenance window on the loaded data file (the work data
// folder). Every named file is checked (existence, then a trial read) before
// anything is emptied, so a failed source leaves the loaded file as it was;
// messages go through the message box. The folder of the first named file
// becomes DataToolSourcePath and the define choice DataToolUseDefine.
DataToolOutcome RunDataTool(const DataToolRun& run);

}  // namespace vyr
