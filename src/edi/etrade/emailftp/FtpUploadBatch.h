// The upload of a list of files to one FTP site of the address book: each
// file under its own name into the site's folder, checked afterwards by
// listing it with its size, and logged in EmailLog. A stop ends the running
// file and the rest of the list; the summary names the files that went.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/system/FtpSites.h"

namespace vyr {

class FtpSession;

struct FtpUploadReport {
  int Total = 0;
  std::vector<std::string> SentFiles;  // full local paths
  std::string Message;                 // the collected failures, a line each
  bool Stopped = false;
};

class FtpUploadBatch {
 public:
  // The password comes from the secrets store.
  FtpUploadBatch(const FtpBookEntry& site, bool passive, long timeoutMs = 30000);
  ~FtpUploadBatch();

  // With ignorePutError, a failing upload command is not a failure by
  // itself: the file counts as sent when the listing shows it at its size.
  FtpUploadReport Run(const std::vector<std::string>& files, bool ignorePutError);
  // Callable from the window while Run waits: aborts the running file and
  // leaves the rest of the list unsent.
  void Stop();

  // Progress texts ("已連結主機。", "開始傳輸...", the speed line) and the
  // transfer's bytes.
  std::function<void(const std::string& text)> Status;
  std::function<void(std::int64_t done, std::int64_t total)> Progress;
  // Called while a command waits for the server.
  std::function<void()> Waiting;

 private:
  bool UploadOne(const std::string& file, bool ignorePutError, FtpUploadReport& report);
  void Say(const std::string& text) const;

  FtpBookEntry entry_;
  FtpSite site_;
  std::string folder_;  // below the login's first folder; empty for "/"
  FtpSession* session_ = nullptr;
  std::atomic<bool> stop_{false};
  double transferStart_ = 0;  // the running file's start, in days
  // The site's folder as the server spelled it once entered; the files are
  // named from the root in it.
  std::string serverFolder_;
};

// The running transfer's line: "速度 " + the speed in KB/s with two decimals
// + "; " + "時間 " + the time left as hours:minutes:seconds, the time left
// empty while no speed is known.
std::string FtpSpeedText(std::int64_t done, std::int64_t total, double seconds);

// "成功傳送了 n 個檔案。" when every file went; otherwise the collected
// message, the counts, the files that did go and "部份檔案傳送失敗 !" or
// "全部檔案傳送失敗 !".
std::string FtpUploadSummary(const FtpUploadReport& report);
inline bool FtpUploadComplete(const FtpUploadReport& report) {
  return !report.Stopped && static_cast<int>(report.SentFiles.size()) == report.Total &&
         report.Message.empty();
}

}  // namespace vyr
