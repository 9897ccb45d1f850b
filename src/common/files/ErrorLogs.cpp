/*
 * Appends dated entries to the error log, the upgrade log and a daily access log. Each public
 * writer builds its lines and passes them to AppendLines, which loads the whole file, adds them
 * and saves everything again. The first two put an empty line between entries and return whether
 * the save worked; the access log has one line per access and ignores the result.
 */
#include "common/files/ErrorLogs.h"

#include <cstdio>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/text/Big5Text.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

const char* const kErrorLogName = "VYRError.Log";
const char* const kUpgradeLogName = "VYRUpgrade.Log";

namespace {

std::string TimeText(TDateTime now, bool milliseconds) {
  const DateParts date = DecodeDate(now);
  const TimeParts time = DecodeTime(now);
  char text[40];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", date.Year, date.Month, date.Day,
                time.Hour, time.Minute, time.Second);
  std::string result = text;
  if (milliseconds) {
    std::snprintf(text, sizeof text, ".%03d", time.Millisecond);
    result += text;
  }
  return result;
}

// Loads the text file (missing or unreadable: empty), adds the lines and
// saves it through a temporary file.
bool AppendLines(const std::string& path, const std::vector<std::string>& lines, bool blankLineWhenExists) {
  std::string bytes;
  // Stays false for a missing or unreadable file, so a new log does not begin with an empty line.
  const bool existed = LocalFileExists(path) && ReadWholeFile(path, bytes);
  // Ends a last line that has no line break, or the new entry would continue it.
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  if (existed && blankLineWhenExists) bytes += "\r\n";
  for (const std::string& line : lines) bytes += line + "\r\n";
  return WriteFileAtomically(path, bytes).Ok;
}

std::string ActionWord(int action) {
  // The order has to follow the numbers of DBDAccessAction, since the action minus 1 is the index:
  // dbdDelete, 3, takes the third word.
  static const std::string kWords[] = {"讀取"_b5, "儲存"_b5, "刪除"_b5, "隱藏"_b5, "解隱"_b5, "刪檔"_b5};
  static const std::string kUnknown = "不明"_b5;
  // An action outside 1 to 6 gets the word for unknown instead of reading past the array.
  return LocalizeWording(action >= 1 && action <= 6 ? kWords[action - 1] : kUnknown);
}

}  // namespace

bool WriteErrorLog(const std::string& from, const std::string& message, const std::string& detail1,
                   const std::string& detail2, const std::string& detail3, const std::string& detail4) {
  std::vector<std::string> lines{"DateTime : " + TimeText(Now(), false), "From : " + from};
  // Pointers avoid copying the four texts; empty details leave no line behind.
  for (const std::string* detail : {&detail1, &detail2, &detail3, &detail4}) {
    if (!detail->empty()) lines.push_back(*detail);
  }
  lines.push_back(message);
  return AppendLines(Global.WindowsPath + kErrorLogName, lines, true);
}

bool WriteUpgradeLog(const std::string& database, const std::vector<std::string>& lines) {
  std::vector<std::string> entry{"DateTime : " + TimeText(Now(), false), "Database : " + database};
  entry.insert(entry.end(), lines.begin(), lines.end());
  return AppendLines(Global.WindowsPath + kUpgradeLogName, entry, true);
}

std::string AccessLogDeclNo(const std::string& declNoValue) {
  const std::vector<std::string> lines = TextToLines(declNoValue);
  std::string number;
  if (lines.size() > 1) {
    // A "^" marks the first line as a mask, and the number is then on the second line. Without it
    // the first line is the number, even when more lines follow.
    number = RemoveAllOf(Big5Find(lines[0], "^") == std::string::npos ? lines[0] : lines[1], " ");
    // Checked after the blanks are gone: "AB 1234567890" shrinks to 12 characters and becomes "AB
    // 1234567890". Other lengths stay without blanks.
    if (number.size() == 12) number = number.substr(0, 2) + "  " + number.substr(2);
  } else if (!lines.empty() && Big5Find(lines[0], "^") == std::string::npos) {
    number = lines[0];
  }
  return Trim(number);
}

std::string DBDAccessLogPath() {
  const DateParts date = DecodeDate(Now());
  char name[48];
  std::snprintf(name, sizeof name, "VYRDBDAccessLog%04d%02d%02d.log", date.Year, date.Month, date.Day);
  // Only the configured folder gets a backslash added; WindowsPath is joined as it stands and so
  // has to end with one.
  const std::string folder =
      Global.VYRDBDLogPath.empty() ? Global.WindowsPath : AddPathBackslash(Global.VYRDBDLogPath);
  return folder + name;
}

void WriteDBDAccessLog(int action, const std::string& dataFilePath, const std::string& declNoValue) {
  if (!Global.AEOMode) return;
  const std::string number = AccessLogDeclNo(declNoValue);
  // A path of just ".DBD" is an extension without a name and is logged as empty text.
  std::string line = TimeText(Now(), true) + " " + Big5LeftChars(Global.LoginID, 9) + " " +
                     Big5LeftChars(Global.OPName, 9) + " " + ActionWord(action) + " " +
                     (dataFilePath == ".DBD" ? std::string() : dataFilePath);
  if (!number.empty()) line += "(" + number + ")";
  AppendLines(DBDAccessLogPath(), {line}, false);
}

}  // namespace vyr
