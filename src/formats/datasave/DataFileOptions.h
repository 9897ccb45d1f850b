// The options of a data file as one value: taken from and put back into the
// program-wide state of the file in the editors, and kept beside the tables
// of a secondary work folder in its text file EntryParam.BIN.
#pragma once

#include <string>

namespace vyr {

// "EntryParam.BIN"
extern const char* const kEntryParamFileName;

struct DataFileOptions {
  bool UnderLineKeepPos = false;
  bool PrintUnderLine = true;
  bool BigBPrintUnderLine = false;
  bool DataFileReadOnly = false;
  bool LockedByEDI = false;
  bool LockedByUser = false;
  bool UseOneBigBMark = false;
  std::string SuspendFormular, SuspendEntry, SuspendBody;
  std::string DataLoginUser;
  std::string DataTables;  // the master form the file was last saved with
  std::string DataIEType;
  std::string PK16Jumper, PK15Jumper, PK13Jumper, StatJumper, PakgJumper, ItemJumper;

  bool operator==(const DataFileOptions&) const = default;
};

// The options of the data file in the editors, and setting them.
DataFileOptions CurrentDataFileOptions();
void ApplyDataFileOptions(const DataFileOptions& options);

// EntryParam.BIN: one "key=value" line per option, CR LF after each, flags
// as "Yes"/"No". Reading takes, for each line with "=", the text before the
// first "=" as the key (exact, letter case counts) and everything after it
// as the value, blanks included; a flag is on only for "Yes"; an absent key
// gives an off flag or an empty text.
std::string EntryParamText(const DataFileOptions& options);
DataFileOptions ParseEntryParamText(const std::string& text);

// Writes <folder>EntryParam.BIN through a temporary file; false when it
// could not be written (an older file then stays as it was).
bool WriteEntryParamFile(const std::string& folder, const DataFileOptions& options);
// Reads <folder>EntryParam.BIN; false when the folder has none or it cannot
// be read (options is then unchanged).
bool LoadEntryParamFile(const std::string& folder, DataFileOptions& options);

}  // namespace vyr
