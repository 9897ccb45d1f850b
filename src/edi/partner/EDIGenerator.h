// The table-driven EDI generator: walks an EDI conversion table over the open
// data file, segment headers starting output lines and data elements adding
// their values, and writes the finished lines as "EDI_FILE_" + time stamp +
// ".TXT". Every finding is a line of the caller's messages; any line at the
// end means no file, no serial taken, no closing date and no delivery.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "edi/partner/ConversionRows.h"
#include "edi/partner/ElementValues.h"
#include "platform/system/Clock.h"

namespace vyr {

// The rows of a body table for the body loop: the item-number column's
// text and every column's value by name (upper-case), total and subtotal
// rows already left out.
struct EDIBodyRow {
  std::string Mark;
  std::map<std::string, std::string> Values;
};

// What a walk reads besides the conversion rows.
class EDIRunData {
 public:
  virtual ~EDIRunData() = default;
  // The lines of header field entryNo, comment and print-mask lines left out.
  virtual std::vector<std::string> HeaderLines(int entryNo) = 0;
  // The body table of the type letter; false when the letter names none.
  virtual bool BodyRows(const std::string& typeLetter, std::vector<EDIBodyRow>& rows) = 0;
  virtual EDILookupResult Lookup(const std::string& table, const std::string& keyField,
                                 const std::string& resultField, const std::string& value) = 0;
};

// The items of the body rows as (first, end) index pairs: an item runs up to
// the next row whose mark is a number or "N"; after a first row holding a
// number or "N", any row with a mark ends it too.
std::vector<std::pair<std::size_t, std::size_t>> EDIItemRanges(const std::vector<EDIBodyRow>& rows);

struct EDIWalkResult {
  std::vector<std::string> Lines;
  std::vector<std::string> Messages;
};

// One walk of the conversion rows: the output lines and the findings.
// Serials are those the file takes (the stored value + 1).
EDIWalkResult WalkConversionTable(const std::vector<TReadDataRec>& rows, EDIRunData& data,
                                  const EDIValueOptions& options, bool upperCase, int dailySerial,
                                  int runningSerial);

// The caller's choices for one file.
struct EDIGenerateOptions {
  std::string OutputFolder;  // made when missing
  std::string TimeStamp;     // "YYMMDDHHMMSSZZZ": the file name and shape N
  TDateTime Moment = 0;
  int MessageFunction = 2;
  bool UpperCase = false;
  bool SetClosingDate = false;  // OKDate of the data file's registry row becomes today
  bool ChineseAllowed = false;  // the file is written as UTF-8
  bool KeepBackup = false;      // a copy in Backup/ of the output folder
  std::string TransferAccount;  // "host;login;password;port;note", empty for none
  std::string Partner;          // "Pemrak", "Ruvo", "WQ304" or empty
};

// Opens the work folder's Entry, the conversion table and EDIWQSNo of the
// database. True only when the conversion table opens and holds a row; a
// missing EDIWQSNo adds "開啟 EDIWQSNo 資料庫失敗！ " and gives false.
bool OpenEDIExportTables(std::vector<std::string>& messages, const std::string& tableName);
void CloseEDIExportTables();

// Writes the file of the table opened last. messages is emptied first unless
// its only line is "找不到 FTP 帳號！"; the path of the file written (empty
// when none) is returned.
std::string GenerateEDIByTable(std::vector<std::string>& messages, const EDIGenerateOptions& options);

// The file a run writes in the folder.
std::string EDIFileName(const std::string& folder, const std::string& timeStamp);

// The day the running serial of a table is kept under in EDIWQSNo: the
// zero date (1899/12/30).
TDateTime RunningSerialDate();
// Takes the next daily and running serials of the table in one transaction
// (rows locked while counted up), so that no two files share a number.
struct EDISerials {
  int Daily = 0, Running = 0;
};
// database: an alias or folder, "" for the program's database.
EDISerials TakeEDISerials(const std::string& database, const std::string& tableName, TDateTime today);
// The serials the next file of the table would take, read without a lock.
EDISerials PeekEDISerials(const std::string& database, const std::string& tableName, TDateTime today);

}  // namespace vyr
