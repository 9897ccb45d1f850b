// The work of the FTP tool on one site of the address book: connecting to its
// start folder, moving between folders, uploading into and downloading from
// the folder shown, deleting and making folders. Each finished transfer leaves
// one EmailLog row; a failed one leaves none. Questions go through the
// message box. Each command starts afresh after a stop of the one before.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/system/FtpSites.h"
#include "platform/net/FtpSession.h"

namespace vyr {

// The password sent when a site keeps none.
inline constexpr const char* kFtpGuestPassword = "anonymous@";

class FtpToolSession {
 public:
  // The password comes from the secrets store.
  FtpToolSession(const FtpBookEntry& site, bool passive, long timeoutMs = 30000);

  // Lists the first folder, then the site's start folder when it has one.
  bool Connect();
  bool Connected() const { return connected_; }
  // ".." the folder above, "/..." from the first folder, else below the one
  // shown. The folder shown stays when the new one cannot be listed.
  bool ChangeDirAndList(const std::string& path);
  // The folder shown, "/" for the first one.
  std::string Folder() const { return "/" + folder_; }
  const std::vector<FtpListEntry>& Entries() const { return entries_; }

  // Puts the file under its own name into the folder shown.
  bool Upload(const std::string& localPath);
  // Fetches a file of the folder shown. An existing local file is replaced
  // only when the user answers Yes to "檔案已經存在，要刪除檔案後再下載嗎 ?".
  bool Download(const std::string& name, const std::string& localPath);
  // Removes the entry (a file or a folder) after "確定要刪除嗎 ?".
  bool Delete(const FtpListEntry& entry);
  bool MakeFolder(const std::string& name);

  FtpSession& Session() { return *session_; }
  const std::string& Error() const { return session_->Error(); }

 private:
  std::string RemotePath(const std::string& name) const;
  // ChangeDirAndList within a command: a stop pressed meanwhile holds.
  bool ListFolder(const std::string& path);
  void LogTransfer(bool upload, const std::string& localPath);

  FtpBookEntry entry_;
  FtpSite site_;
  std::string startFolder_;
  std::unique_ptr<FtpSession> session_;
  std::string folder_;  // below the first folder, without slashes at the ends
  std::vector<FtpListEntry> entries_;
  bool connected_ = false;
};

// The status line of a running transfer ("速率 12.50 KB/s; 時間  0: 1: 5"):
// the rate of the bytes so far over the seconds since the start (the last
// rate, kept in rate, while no time has passed) and the time the rest of
// maximum will take at that rate.
std::string FtpRateStatus(std::int64_t done, std::int64_t maximum, double seconds, double& rate);

// The texts of one listing row: name ("<空白>" when empty), size, kind,
// modification time, group, owner and permissions.
std::vector<std::string> FtpEntryTexts(const FtpListEntry& entry);

}  // namespace vyr
