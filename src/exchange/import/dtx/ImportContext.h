// The state one import shares between its readers: which work tables are
// filled and emptied, the unit map, the rename choice and the name of the new
// data file. The caller makes one per import and hands the result to the
// file opener afterwards.
#pragma once

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vyr {

// One flag per work table, by the table's letter: E Entry, I Item,
// P Packing, X eTrade, T Body.
class TableSwitches {
 public:
  explicit TableSwitches(bool on = false) { flags_.fill(on); }
  // False for a letter that names no work table.
  bool Get(char letter) const;
  // A letter that names no work table changes nothing.
  void Set(char letter, bool on);
  void SetAll(bool on) { flags_.fill(on); }

 private:
  std::array<bool, 5> flags_{};
};

// The work table of a letter ("Entry", "Item" ...); empty for other letters.
std::string WorkTableOfLetter(char letter);

struct UnitPair {
  std::string From;  // the unit as the source writes it
  std::string To;    // the unit stored, at most 10 bytes
};

struct ImportContext {
  // The work folder of the data file being built.
  std::string WorkFolder;
  TableSwitches Import{true};
  TableSwitches Empty{false};
  std::vector<UnitPair> Units;
  // Empty (not given), "0" or "1" (ask for the new data file's name).
  std::string RenameSwitch;
  // Set by a rule whose target is the data file's name: a plain file name,
  // and the path of the data file in the folder of the source.
  std::string NewDataFileName;
  std::string NewDataFilePath;
  bool ReloadFileManager = false;
  // The folder the new data file goes into; the source's folder when empty.
  std::string TargetFolder;
  bool MMode = false;
  // One data file per record of a multi-record source: the record's lead-id
  // text and the index of its first source line.
  bool Splitting = false;
  std::string SplitLeadId;
  int SplitStartLine = 0;
  // The pairs (data file, conversion table) of a NEXT chain already run.
  std::set<std::pair<std::string, std::string>> PairsRun;
  // Item numbers of rows the data-file writer would drop (a body type whose
  // rows hold a single field, an item with an empty key field).
  std::vector<std::string> DroppedRows;
  // The header entries the page-layout reader filled in this import: an
  // entry emptied before its first value is emptied once per import, so a
  // second source file adds to what the first wrote.
  std::vector<int> FilledEntries;
};

// The context of an import run without the import form: every table
// imported, none emptied.
ImportContext HeadlessImportContext(const std::string& workFolder);

// Hands the data file's name and the rename choice to the file opener.
void PublishImportResult(const ImportContext& context);

// Looks a unit up by exact comparison of the trimmed text; the text itself
// when the map has no such unit.
std::string MapImportUnit(const ImportContext& context, const std::string& unit);

}  // namespace vyr
