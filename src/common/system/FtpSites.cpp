/*
 * Turns an address book entry into connection settings and records transfers in a log table. The
 * port is taken from free text in the note, while host and start folder are both cut from the one
 * address field. Logging reports database errors as false instead of letting them reach the
 * caller.
 */
#include "common/system/FtpSites.h"

#include <cctype>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

int FtpPortOfNote(const std::string& note) {
  constexpr int kFtpPort = 21;
  std::string lower;
  for (char c : note) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t at = lower.find("port:");
  if (at == std::string::npos) return kFtpPort;
  // Lowercasing byte by byte keeps positions equal, so an index found in lower is also valid in
  // note.
  std::size_t pos = at + 5;
  while (pos < note.size() && note[pos] == ' ') ++pos;
  long port = 0;
  std::size_t digits = 0;
  while (pos < note.size() && std::isdigit(static_cast<unsigned char>(note[pos])) && digits < 6) {
    port = port * 10 + (note[pos++] - '0');
    ++digits;
  }
  // At most six digits are read, which cannot overflow; "port: 70000" exceeds 65535 and gives 21.
  return digits > 0 && port >= 1 && port <= 65535 ? static_cast<int>(port) : kFtpPort;
}

FtpSite FtpSiteOf(const FtpBookEntry& entry, const std::string& password, std::string& startFolder) {
  FtpSite site;
  std::string address = Trim(entry.Address);
  // With one kind of separator a single search finds the end of the host: "host\pub\in\" gives
  // host "host" and folder "pub/in".
  for (char& c : address)
    if (c == '\\') c = '/';
  const std::size_t slash = address.find('/');
  site.Host = address.substr(0, slash);
  startFolder = slash == std::string::npos ? std::string() : address.substr(slash + 1);
  while (!startFolder.empty() && startFolder.back() == '/') startFolder.pop_back();
  site.Port = FtpPortOfNote(entry.Note);
  site.User = Trim(entry.UserID).empty() ? "anonymous" : Trim(entry.UserID);
  site.Password = password;
  return site;
}

std::string FtpLogAddress(const FtpLogEntry& entry) {
  std::string address = entry.Upload ? "上載至 "_b5 : "下載自 "_b5;
  address += entry.Host;
  if (!entry.RemoteFolder.empty()) address += "/" + entry.RemoteFolder;
  return address;
}

bool AppendFtpLogRow(const std::string& databaseName, const FtpLogEntry& entry, const std::string& outcome) {
  Query log(databaseName);
  try {
    // The condition matches no row, so the log's existing rows are not fetched just to append one.
    log.SetSQL("Select * From `EmailLog` Where 1 = 0");
    log.SetRequestLive(true);
    log.Open();
  } catch (const DbError&) {
    return false;
  }
  try {
    log.Append();
    if (!entry.VanId.empty()) log.FieldByName("VANID").SetAsString(entry.VanId);
    log.FieldByName("Type").SetAsString("F");
    log.FieldByName("SendDateTime").SetAsDateTime(entry.When);
    log.FieldByName("Code").SetAsString(entry.Code);
    log.FieldByName("Address").SetAsString(outcome.empty() ? FtpLogAddress(entry) : outcome);
    log.FieldByName("Sender").SetAsString(entry.User);
    log.FieldByName("FileName").SetAsString(entry.LocalPath);
    log.Post();
  } catch (const DbError&) {
    // Opening has its own try block because no row has been appended there yet; here the unposted
    // row must be dropped.
    log.Cancel();
    return false;
  }
  return true;
}

}  // namespace vyr
