/*
 * Runs the FTP tool's commands for one site over a single session and formats progress and listing
 * rows for display. A command clears an earlier stop, does its work on the server, logs a finished
 * transfer and lists the shown folder again where its content may have changed. folder_ and
 * entries_ are replaced together and only after a successful listing, so remote paths are built
 * from the folder whose entries are on view. Until Connect has succeeded the other commands return
 * false.
 */
#include "edi/etrade/ftptools/FtpToolSession.h"

#include <algorithm>
#include <cstdio>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/system/FtpSitePasswords.h"
#include "edi/etrade/ftptools/FtpSiteBook.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The folder a path leads to from the one shown, both below the first
// folder; ".." above the first folder stays there.
std::string JoinFtpFolder(const std::string& current, const std::string& path) {
  // Parts act as a stack: from "a/b" the path "../c" gives "a/c", "/c" gives "c", and "../../.."
  // gives the empty text of the first folder. Empty parts and "." are skipped, so doubled or
  // trailing slashes leave no trace.
  std::vector<std::string> parts;
  auto add = [&parts](const std::string& text) {
    std::size_t start = 0;
    // The comparison includes the end of the text, so a trailing slash yields one empty last part,
    // which is skipped, and start then passes the end.
    while (start <= text.size()) {
      std::size_t end = text.find('/', start);
      if (end == std::string::npos) end = text.size();
      const std::string part = text.substr(start, end - start);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      start = end + 1;
    }
  };
  if (path.empty() || path.front() != '/') add(current);
  add(path);
  std::string folder;
  for (const auto& part : parts) folder += (folder.empty() ? "" : "/") + part;
  return folder;
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GroupedDigits(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Commas go in from the right, so positions still to come stay valid: 1234567 becomes 1234,567
  // and then 1,234,567.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

FtpToolSession::FtpToolSession(const FtpBookEntry& site, bool passive, long timeoutMs) : entry_(site) {
  std::string password = ReadFtpSitePassword(site.Code);
  if (password.empty()) password = kFtpGuestPassword;
  site_ = FtpSiteOf(site, password, startFolder_);
  site_.Passive = passive;
  site_.TimeoutMs = timeoutMs;
  session_ = std::make_unique<FtpSession>(site_);
}

bool FtpToolSession::Connect() {
  session_->ClearAbort();
  // The old state goes before the attempt, so a failed reconnect shows neither the former folder
  // nor its entries.
  connected_ = false;
  entries_.clear();
  folder_.clear();
  if (!session_->Connect()) return false;
  connected_ = true;
  // A login whose first folder cannot be listed still counts as connected, but the start folder is
  // then not tried. If only the start folder fails, the first folder stays on view.
  if (!ListFolder("/")) return true;
  if (!startFolder_.empty()) ListFolder("/" + startFolder_);
  return true;
}

bool FtpToolSession::ChangeDirAndList(const std::string& path) {
  session_->ClearAbort();
  return ListFolder(path);
}

bool FtpToolSession::ListFolder(const std::string& path) {
  if (!connected_) return false;
  const std::string folder = JoinFtpFolder(folder_, path);
  std::vector<FtpListEntry> entries;
  // The listing goes into a local list first; on failure the shown folder and its entries remain
  // untouched.
  if (!session_->List(folder, Now(), entries)) return false;
  folder_ = folder;
  entries_ = std::move(entries);
  return true;
}

std::string FtpToolSession::RemotePath(const std::string& name) const {
  return folder_.empty() ? name : folder_ + "/" + name;
}

bool FtpToolSession::Upload(const std::string& localPath) {
  if (!connected_) return false;
  session_->ClearAbort();
  if (!session_->Upload(localPath, RemotePath(BaseNameOf(localPath)))) return false;
  LogTransfer(true, localPath);
  // "." resolves to the folder shown. The outcome of this listing is ignored, because the file has
  // already arrived.
  ListFolder(".");
  return true;
}

bool FtpToolSession::Download(const std::string& name, const std::string& localPath) {
  if (!connected_) return false;
  const bool exists = LocalFileExists(localPath);
  // The question is asked before anything is sent to the server, and any answer but Yes ends the
  // command with the local file as it was.
  if (exists &&
      ShowMessageBox("檔案已經存在，要刪除檔案後再下載嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
    return false;
  session_->ClearAbort();
  if (!session_->Download(RemotePath(name), localPath, exists)) return false;
  LogTransfer(false, localPath);
  return true;
}

bool FtpToolSession::Delete(const FtpListEntry& entry) {
  if (!connected_) return false;
  if (ShowMessageBox("確定要刪除嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return false;
  session_->ClearAbort();
  const std::string path = RemotePath(entry.Name);
  // Only a folder goes to RemoveFolder; an entry of any other kind is deleted as a file.
  const bool ok = entry.Kind == FtpEntryKind::Folder ? session_->RemoveFolder(path) : session_->Delete(path);
  ListFolder(".");
  return ok;
}

bool FtpToolSession::MakeFolder(const std::string& name) {
  if (!connected_ || name.empty()) return false;
  session_->ClearAbort();
  // The name is resolved like a path, so "x" is made below the folder shown and "/x" below the
  // first folder.
  const bool ok = session_->MakeFolder(JoinFtpFolder(folder_, name));
  ListFolder(".");
  return ok;
}

void FtpToolSession::LogTransfer(bool upload, const std::string& localPath) {
  FtpLogEntry row;
  // The company comes from the same function that limits the history in OpenFtpLogTable.
  row.VanId = FtpLogCompany();
  row.Code = entry_.Code;
  row.Upload = upload;
  row.Host = site_.Host;
  row.RemoteFolder = folder_;
  row.User = site_.User;
  row.LocalPath = localPath;
  row.When = Now();
  AppendFtpLogRow("", row);
}

std::string FtpRateStatus(std::int64_t done, std::int64_t maximum, double seconds, double& rate) {
  // With 512000 of 1344000 bytes done after 40 seconds the rate is 500 / 40 = 12.5 KB/s. The
  // 832000 bytes left are 812.5 KB, which take 65 seconds, shown as " 0: 1: 5".
  if (seconds > 0) rate = static_cast<double>(done) / 1024.0 / seconds;
  char text[96];
  std::snprintf(text, sizeof text, "%.2f KB/s; ", rate);
  std::string status = "速率 "_b5 + text;
  // Without a rate the time is left out, which also avoids dividing by zero. When done has passed
  // maximum, the rest counts as zero.
  if (rate > 0) {
    const std::int64_t left = std::max<std::int64_t>(0, maximum - done);
    const auto remaining = static_cast<long long>(static_cast<double>(left) / 1024.0 / rate);
    std::snprintf(text, sizeof text, "%2lld:%2lld:%2lld", remaining / 3600, remaining / 60 % 60,
                  remaining % 60);
    status += "時間 "_b5 + text;
  }
  return status;
}

std::vector<std::string> FtpEntryTexts(const FtpListEntry& entry) {
  // Indexed by the numeric value of the entry's Kind, so the order must match FtpEntryKind.
  static const std::string kKinds[] = {" 檔案"_b5, " 資料夾"_b5, " 連接"_b5};
  std::string size = GroupedDigits(entry.Size);
  if (size.size() < 11) size.insert(0, 11 - size.size(), ' ');
  const DateParts day = DecodeDate(entry.Modified);
  const TimeParts time = DecodeTime(entry.Modified);
  char stamp[32];
  // A time of 00:00 is shown as a date alone, even when the entry says it has a time.
  if (entry.HasTime && (time.Hour != 0 || time.Minute != 0))
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d", day.Year, day.Month, day.Day, time.Hour,
                  time.Minute);
  else
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d", day.Year, day.Month, day.Day);
  return {entry.Name.empty() ? "<空白>"_b5 : entry.Name,
          size,
          kKinds[static_cast<int>(entry.Kind)],
          stamp,
          entry.Group,
          entry.Owner,
          entry.Permissions};
}

}  // namespace vyr
