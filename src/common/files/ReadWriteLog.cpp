/*
 * Keeps a log of dated error entries and shows messages to the user. LogReadWriteError puts the
 * shared prefix before the message, loads the old log, adds the entry in memory and saves the
 * whole text in one atomic write. The prefix is one value for the whole program: until it is
 * cleared, every later message carries it.
 */
#include "common/files/ReadWriteLog.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

const char* const kReadWriteLogName = "ReadWriteFile.Log";

namespace {

// The static is created at the first call, so the prefix is ready whenever it is first read or
// set.
std::string& Prefix() {
  static std::string prefix;
  return prefix;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // A CR LF pair is skipped as one line end, and a lone CR or LF ends a line too, so
    // "A\r\n\r\nB" gives "A", an empty line and "B".
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Lines that tell the user what to do next belong in the message box only.
bool KeptInLog(const std::string& line) {
  // A line is dropped when it contains one of these phrases, not only when it equals one.
  static const std::string kDropped[] = {"請回主選單"_b5, "如果再沒有"_b5, "請檢查使用"_b5};
  if (line.empty()) return false;
  for (const std::string& dropped : kDropped) {
    if (Big5Find(line, dropped) != std::string::npos) return false;
  }
  return true;
}

std::string EntryTime() {
  const TDateTime now = Now();
  const DateParts date = DecodeDate(now);
  const TimeParts time = DecodeTime(now);
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d.%03d", date.Year, date.Month, date.Day,
                time.Hour, time.Minute, time.Second, time.Millisecond);
  return text;
}

}  // namespace

const std::string& ReadWriteLogPrefix() { return Prefix(); }

void SetReadWriteLogPrefix(std::string prefix) { Prefix() = std::move(prefix); }

std::string ProgramVersionDate() {
  // __DATE__ is "Mmm dd yyyy".
  static const char* const kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::string stamp = __DATE__;
  // Each month name takes three letters, so the position leads to the number: "Mar" is found at 6,
  // and 6 / 3 + 1 = 3.
  const int month = static_cast<int>(std::string_view(kMonths).find(stamp.substr(0, 3)) / 3) + 1;
  // __DATE__ fills a day below 10 with a blank, which stoi skips: " 5" is read as 5 and printed as
  // "05".
  const int day = std::stoi(stamp.substr(4, 2));
  char text[16];
  std::snprintf(text, sizeof text, "%s/%02d/%02d", stamp.substr(7, 4).c_str(), month, day);
  return text;
}

void LogReadWriteError(const std::string& message, bool show) {
  const std::string text = Prefix().empty() ? message : Prefix() + "\r\n" + message;
  const std::string path = Global.WindowsPath + kReadWriteLogName;

  std::string log;
  std::string errorText;
  bool ok = true;
  // A log that does not exist yet is no error; its first entry simply has no dashed line above it.
  if (LocalFileExists(path)) {
    ok = ReadWholeFile(path, log);
    if (!ok) errorText = "the log cannot be read: " + std::system_category().message(errno);
    // Closes an unfinished last line, so that the dashes start on a line of their own.
    if (!log.empty() && log.back() != '\n' && log.back() != '\r') log += "\r\n";
    log += std::string(80, '-') + "\r\n";
  }
  log += EntryTime() + " (版本日期："_b5 + ProgramVersionDate() + ")\r\n";
  for (const std::string& line : SplitLines(text)) {
    if (KeptInLog(line)) log += line + "\r\n";
  }
  // After a failed read nothing is written, because the save replaces the whole file and would
  // lose the older entries.
  if (ok) {
    const AtomicWriteResult written = WriteFileAtomically(path, log);
    ok = written.Ok;
    errorText = written.Error;
  }
  // Carries the message along with the error, since the entry did not reach the log.
  if (!ok) ShowMessageBox(text + "\r\n\r\n" + errorText, mtWarning, mbOK);
  if (show) ShowMessageBox(text, mtWarning, mbOK);
}

}  // namespace vyr
