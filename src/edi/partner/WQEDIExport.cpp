/*
 * Exports one numbered EDI message to a file and keeps the folders and the closing date choice in
 * the system INI. The message number gives the table name, the INI key and the default folder name
 * alike. An export opens the tables, generates the file and closes the tables again, collecting
 * messages that SaveWQEDILog can store.
 */
#include "edi/partner/WQEDIExport.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/system/SettingsFiles.h"
#include "edi/partner/EDIGenerator.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string FolderKey(int message) { return "EDI" + std::to_string(message) + "Path"; }

}  // namespace

std::string ReadWQEDIFolder(int message) {
  const std::string folder = Trim(ReadSystemINI("System", FolderKey(message)));
  // Without a setting, message 12 would get the folder "EDI12" under the user files folder. No
  // separator is added here, so UserFilesFolder has to end with one.
  return folder.empty() ? UserFilesFolder() + "EDI" + std::to_string(message) : folder;
}

// The match is exact; a missing entry or any other spelling reads as false.
bool ReadWQEDIOKDate() { return ReadSystemINI("System", "WQEDIOKDate") == "Yes"; }

void SaveWQEDISettings(const std::array<std::string, 3>& folders, bool okDate) {
  // Folders are matched to kWQEDIMessages by position, so both must keep the same order.
  for (std::size_t i = 0; i < kWQEDIMessages.size(); ++i)
    WriteSystemINI("System", FolderKey(kWQEDIMessages[i]), folders[i]);
  WriteSystemINIBool("System", "WQEDIOKDate", okDate);
}

// "nn" stands for minutes, as "mm" is the month. The result has 15 digits: 5 March 2024,
// 14:07:09.042 gives 240305140709042.
std::string WQEDITimeStamp(TDateTime moment) { return FormatDateTimeGeneral("yymmddhhnnsszzz", moment); }

WQEDIExportResult ExportWQEDI(int message, const std::string& folder, bool setOKDate, TDateTime moment) {
  WQEDIExportResult result;
  const std::string table = "EDI" + std::to_string(message);
  if (!OpenEDIExportTables(result.Messages, table)) {
    result.Messages.push_back("尚未建立 "_b5 + table + " 的對應資料庫！"_b5);
    // Closed here too, since some tables may be open when a later one fails.
    CloseEDIExportTables();
    return result;
  }
  EDIGenerateOptions options;
  options.OutputFolder = folder;
  // Stamp and Moment come from the same value, so the two agree.
  options.TimeStamp = WQEDITimeStamp(moment);
  options.Moment = moment;
  options.MessageFunction = 2;
  options.SetClosingDate = setOKDate;
  options.KeepBackup = Global.Settings.On(table + "Backup");
  result.File = GenerateEDIByTable(result.Messages, options);
  CloseEDIExportTables();
  return result;
}

// Returns the path, or an empty string when the file could not be written; either way the user is
// told.
std::string SaveWQEDILog(const std::vector<std::string>& messages, const std::string& timeStamp) {
  const std::string path = AddPathBackslash(Global.WindowsPath) + timeStamp + ".log";
  std::string text;
  for (const std::string& line : messages) text += line + "\r\n";
  const AtomicWriteResult written = WriteFileAtomically(path, text);
  if (!written.Ok) {
    ShowMessageBox("記錄檔無法存檔："_b5 + path + "\r\n" + written.Error, mtError, mbOK);
    return {};
  }
  ShowMessageBox("記錄檔已存到 "_b5 + path, mtInformation, mbOK);
  return path;
}

}  // namespace vyr
