// Running the flat EDI writer for a caller: the plain write of a message for
// the export formats (no checks), the check-and-convert run of the customs
// conversion that the check-result window asks for, and what that window
// decides (the message code, the save filter, the send count).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "edi/flat/FlatEDIWriter.h"

namespace vyr {

// The records of one message over a data folder, without checks. In air
// mode the code "5301A" is written with the layout of "5301". Number fields
// whose digits did not fit are added to overflows (when given).
std::vector<std::string> WriteFlatEDIFileOfMessage(const std::string& dataFolder,
                                                   const std::string& messageCode,
                                                   const std::string& bodyTable = "Item",
                                                   std::vector<FlatNumberOverflow>* overflows = nullptr);

// One check-and-convert run over the open data file.
struct FlatCheckRun {
  std::vector<std::string> Messages;  // failure lines
  std::vector<std::string> Records;   // the message's record lines
  bool AllPassed = true;
};

// The conversion's check run over the open data file: begin the run, check
// and convert the data file open in the editors as the message (with the
// checks of the whole declaration), end the run. Tests install stand-ins.
struct FlatConversionHooks {
  std::function<FlatCheckRun(const std::string& messageCode)> CheckAndConvertMessage;
};
template <>
HookSet<FlatConversionHooks>& HooksOf<FlatConversionHooks>();

FlatCheckRun CheckAndConvertOpenDataFile(const std::string& messageCode);

// The code among (import, express import, transit, express export, export)
// for the data file's type and the program's import/export mode: I, T and E
// name their own; X in import mode and Y in export mode the express codes;
// any other type the import code in import mode, else the export code.
std::string PickMessageByFileType(const std::array<std::string, 5>& codes, const std::string& dataIEType,
                                  const std::string& programIEType);
// The message of the open data file in this edition (the converted air
// messages with AirEDIAMode).
std::string MessageOfOpenFile();

// The message code a data file is checked as: by the side (sea, air with or
// without the converted air messages) and the data file's type; the express
// types only with a matching current type.
std::string PickCheckMessageCode(bool airMode, bool airEDIAMode, const std::string& dataIEType,
                                 const std::string& currentIEType);
// The air message the same declaration goes as with the switch AirEDIAMode
// turned the other way (5105 and 5105A, the express export's 5205H and 5205D
// and 5205A); empty for a message both ways share (5301) or no air message.
std::string AirMessageOfOtherSwitch(const std::string& code);

// The save-dialog filter ("出口 EDI 資料 (*.203)|*.203") and extension of a
// data file type; both empty for types other than I, E and T.
std::string BuildEDISaveFilter(const std::string& dataIEType, std::string& extension);

// The check of the open data file as the check-result window shows it.
struct LogicalCheckResult {
  std::string MessageCode;
  std::vector<std::string> Memo;
  std::vector<std::string> FirstRecords;
  std::vector<std::string> SecondRecords;  // the second run of 5205 only
};
LogicalCheckResult RunLogicalCheck();

// Saves the records and, when they were saved, counts one flat EDI send of
// the open data file in the registry. True when saved; no records (the
// message's layout is missing) write and count nothing.
bool SaveLogicalCheckRecords(const std::vector<std::string>& records, const std::string& fileName);

}  // namespace vyr
