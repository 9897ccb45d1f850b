// The shipper's EDI export: the X12 210, 214 and 310 files of the open data
// file, each through its conversion table ("EDI210", "EDI214", "EDI310")
// into its own folder, with the folders and the closing-date choice kept in
// the settings.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

inline constexpr std::array<int, 3> kWQEDIMessages = {210, 214, 310};

// The folder of a message: EDI210Path ... of section System, else the
// program folder + "EDI210" ...
std::string ReadWQEDIFolder(int message);
// WQEDIOKDate is "Yes".
bool ReadWQEDIOKDate();
// Writes the three folders and the closing-date choice ("Yes"/"No").
void SaveWQEDISettings(const std::array<std::string, 3>& folders, bool okDate);

// "YYMMDDHHMMSSZZZ" of the moment.
std::string WQEDITimeStamp(TDateTime moment);

struct WQEDIExportResult {
  std::vector<std::string> Messages;  // none: the file was written
  std::string File;
};

// Generates the file of the message into the folder; a missing or empty
// conversion table gives "尚未建立 EDIn 的對應資料庫！".
WQEDIExportResult ExportWQEDI(int message, const std::string& folder, bool setOKDate, TDateTime moment);

// Saves the messages as stamp + ".log" in the user's settings folder, where
// the program's other logs are, and tells the user the path, or that the log
// could not be written and why. The path, or empty on failure (the caller
// then keeps the messages in view).
std::string SaveWQEDILog(const std::vector<std::string>& messages, const std::string& timeStamp);

}  // namespace vyr
