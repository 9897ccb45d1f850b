// Fetching one file from an FTP or HTTP server into a local file, through
// libcurl: the size question before an FTP transfer, the server's file time,
// active or passive FTP, and progress while bytes arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vyr {

struct TransferOptions {
  std::string User, Password;   // FTP login (not used for HTTP)
  bool ActiveMode = false;      // FTP: active instead of passive
  long TimeoutMs = 30000;       // without data for this long the transfer fails
  bool TakeRemoteTime = false;  // give the local file the server's file time
  std::function<void(std::int64_t received, std::int64_t expected)> Progress;
};

struct TransferResult {
  bool Ok = false;
  std::string Error;            // the library's text of the failure
  std::int64_t Size = 0;        // bytes written
  std::int64_t RemoteTime = 0;  // seconds since 1970; 0 when the server gave none
};

// The size of the remote file: -1 when the server does not know it, 0 for an
// empty file or a failure to ask.
std::int64_t RemoteFileSize(const std::string& url, const TransferOptions& options);

// Fetches the url (UTF-8 text) into the local path (Big5) through a
// temporary file; the file is in place only after a complete transfer with
// an HTTP status below 400.
TransferResult DownloadToFile(const std::string& url, const std::string& localPath,
                              const TransferOptions& options);

// %-escapes every byte of text outside the unreserved URL characters.
std::string UrlEncode(const std::string& text);
std::string UrlDecode(const std::string& text);

}  // namespace vyr
