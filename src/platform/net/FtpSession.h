// One FTP connection through libcurl, kept open across the commands of a
// session: the detailed listing of a folder, upload, download, size, delete,
// folders made and removed. Every command ends by the time-out when the
// server stays silent, and Abort stops a running transfer (or the next one)
// from another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/FtpListing.h"

namespace vyr {

struct FtpSite {
  std::string Host;  // name or address, without "ftp://"
  int Port = 21;
  std::string User, Password;
  bool Passive = true;
  // Asks the server for TLS (AUTH TLS) and goes on in plain FTP only when the
  // server offers none; a certificate that does not verify fails the login.
  bool TryTls = false;
  long TimeoutMs = 30000;  // to connect, and for each answer of the server
};

class FtpSession {
 public:
  explicit FtpSession(FtpSite site);
  ~FtpSession();
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  // Remote paths are relative to the folder the login starts in, with "/"
  // between folders ("reply/2026").
  bool Connect();
  bool List(const std::string& folder, TDateTime today, std::vector<FtpListEntry>& entries,
            bool fromRoot = false);
  // fromRoot: the path is named from the server's root ("/in/a.xml").
  bool Upload(const std::string& localPath, const std::string& remotePath, bool fromRoot = false);
  // Changes to the folder (named from the server's root) and reads the
  // folder the server then calls current, in its own spelling.
  bool EnterFolder(const std::string& folder, std::string& current);
  // Fetches through a temporary file beside the local one; an existing local
  // file is replaced only when replaceExisting says so.
  bool Download(const std::string& remotePath, const std::string& localPath, bool replaceExisting);
  // -1 when the size cannot be had.
  std::int64_t Size(const std::string& remotePath);
  bool Delete(const std::string& remotePath);
  // Renames in one exchange (RNFR and RNTO), replacing a file of that name
  // where the server allows it.
  bool Rename(const std::string& from, const std::string& to);
  bool MakeFolder(const std::string& remotePath);
  bool RemoveFolder(const std::string& remotePath);

  // Callable from another thread: the running command fails with "aborted",
  // and so does every later one until ClearAbort, so that a stop pressed
  // between two commands is not lost.
  void Abort() { abort_ = true; }
  // Lets the session work again after a stop (the user's next command).
  void ClearAbort() { abort_ = false; }
  const std::string& Error() const { return error_; }
  // The folder the login started in, as the server named it ("/" at first).
  const std::string& Home() const { return home_; }

  // The dialogue with the server line by line, the password masked.
  std::function<void(const std::string& line)> Trace;
  std::function<void(std::int64_t done, std::int64_t total)> Progress;
  // Called now and then while any command waits for the server, so that a
  // window can stay responsive and offer its stop button.
  std::function<void()> Waiting;

 private:
  struct Request;
  bool Perform(Request& request);
  bool RunCommand(const std::string& command);
  std::string UrlOf(const std::string& remotePath, bool fromRoot = false) const;
  std::string AbsolutePath(const std::string& remotePath) const;

  FtpSite site_;
  void* curl_ = nullptr;
  std::string home_ = "/";
  std::string error_;
  std::atomic<bool> abort_{false};
};

}  // namespace vyr
