// The error log VYRError.Log and the upgrade log of the user's settings
// folder and, in AEO mode, the daily log of data-file accesses (who read,
// saved or deleted which declaration, and when).
#pragma once

#include <string>
#include <vector>

namespace vyr {

// "VYRError.Log"
extern const char* const kErrorLogName;

// Appends one entry to VYRError.Log: an empty line when the file existed,
// "DateTime : <yyyy/mm/dd hh:mm:ss>", "From : <from>", the details that are
// not empty, and the message. False when the file could not be written.
bool WriteErrorLog(const std::string& from, const std::string& message, const std::string& detail1 = {},
                   const std::string& detail2 = {}, const std::string& detail3 = {},
                   const std::string& detail4 = {});

// "VYRUpgrade.Log"
extern const char* const kUpgradeLogName;

// Appends one entry to VYRUpgrade.Log in the user's settings folder: an
// empty line when the file existed, "DateTime : <yyyy/mm/dd hh:mm:ss>",
// "Database : <database>" and the lines. False when it could not be written.
bool WriteUpgradeLog(const std::string& database, const std::vector<std::string>& lines);

// Access actions of the daily log.
enum DBDAccessAction : int {
  dbdRead = 1,
  dbdSave = 2,
  dbdDelete = 3,
  dbdHide = 4,
  dbdUnhide = 5,
  dbdDeleteFile = 6,
};

// The declaration number that a stored header value holds for the access
// log: the line after a mask line, without blanks, a 12-character number with
// two blanks after its first two characters; a single line as it stands
// (empty when it is a mask).
std::string AccessLogDeclNo(const std::string& declNoValue);

// The access log's file of the day: VYRDBDAccessLog<yyyymmdd>.log in the
// folder VYRDBDLogPath, or the user's settings folder.
std::string DBDAccessLogPath();

// In AEO mode appends "<time> <login id> <user> <action> <path>(<number>)" to
// the day's access log; does nothing otherwise. Never reports: a log that
// cannot be written loses the line.
void WriteDBDAccessLog(int action, const std::string& dataFilePath, const std::string& declNoValue);

}  // namespace vyr
