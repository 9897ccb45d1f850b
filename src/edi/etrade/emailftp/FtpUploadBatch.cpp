/*
 * Sends a list of local files to one FTP site over a single connection, and proves each one by
 * listing the server's folder afterwards. The constructor prepares the site data, Run opens the
 * session and enters the folder, and UploadOne handles one file after another, adding to the
 * shared report. Stop works through a flag and the pointer to the running session, which is set
 * only during Run. Each attempted file leaves a log row, sent or not. The free functions turn
 * speeds and the report into text.
 */
#include "edi/etrade/emailftp/FtpUploadBatch.h"

#include <algorithm>
#include <cstdio>

#include "common/Global.h"
#include "common/files/FileTests.h"
#include "common/system/FtpSitePasswords.h"
#include "edi/etrade/ftptools/FtpSiteBook.h"
#include "edi/etrade/ftptools/FtpToolSession.h"
#include "platform/net/FtpSession.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"

namespace vyr {
using namespace literals;

namespace {

// Accepts both kinds of slash: "C:\out\a.xml" and "/out/a.xml" both give "a.xml".
std::string UploadNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

FtpUploadBatch::FtpUploadBatch(const FtpBookEntry& site, bool passive, long timeoutMs) : entry_(site) {
  std::string password = ReadFtpSitePassword(site.Code);
  if (password.empty()) password = kFtpGuestPassword;
  // FtpSiteOf also fills folder_. Its leading slashes are then removed because Run puts one in
  // front itself: "//out" becomes "out" and is entered as "/out".
  site_ = FtpSiteOf(site, password, folder_);
  while (!folder_.empty() && folder_.front() == '/') folder_.erase(0, 1);
  site_.Passive = passive;
  site_.TimeoutMs = timeoutMs;
}

FtpUploadBatch::~FtpUploadBatch() = default;

void FtpUploadBatch::Say(const std::string& text) const {
  // An unset std::function throws when called, so each callback is tested before use.
  if (Status) Status(text);
}

void FtpUploadBatch::Stop() {
  // The flag is set before the abort, so the upload that breaks off already finds it when it
  // decides what its failure means. Run clears the flag at its start.
  stop_ = true;
  if (session_) session_->Abort();
}

FtpUploadReport FtpUploadBatch::Run(const std::vector<std::string>& files, bool ignorePutError) {
  FtpUploadReport report;
  report.Total = static_cast<int>(files.size());
  stop_ = false;
  FtpSession session(site_);
  session.Waiting = [this] {
    if (Waiting) Waiting();
  };
  session.Progress = [this](std::int64_t done, std::int64_t total) {
    if (Progress) Progress(done, total);
    // The clock counts in days, hence 86400 to get seconds. Nothing is said before the first byte,
    // when no speed can be known.
    if (done > 0) Say(FtpSpeedText(done, total, (CurrentClock().Now() - transferStart_) * 86400.0));
  };
  // Points to a local of Run, so it must be null again before Run returns; Stop tests it for that
  // reason.
  session_ = &session;
  std::vector<FtpListEntry> entries;
  if (!session.Connect()) {
    report.Message = "連接至主機失敗 !"_b5 + "\r\n\r\n";
  } else {
    Say("已連結主機。"_b5);
    Say("已登入主機。"_b5);
    // The folder is named from the server's root, and so are the files:
    // entering the folder leaves the connection there, so a path from the
    // login's folder would no longer hold.
    std::string current;
    if (!session.EnterFolder("/" + folder_, current)) {
      report.Message = "切換資料夾 ["_b5 + folder_ + "] 失敗 !"_b5 + "\r\n\r\n";
    } else {
      serverFolder_ = current;
      for (const std::string& file : files) {
        // Tested before each file, so a stop leaves the rest of the list without an attempt or a
        // log row.
        if (stop_) break;
        UploadOne(file, ignorePutError, report);
      }
    }
  }
  session_ = nullptr;
  Say("已和主機斷線。"_b5);
  if (stop_) {
    report.Stopped = true;
    report.Message += "被使用者中止。"_b5 + "\r\n";
  }
  return report;
}

bool FtpUploadBatch::UploadOne(const std::string& file, bool ignorePutError, FtpUploadReport& report) {
  const std::string name = UploadNameOf(file);
  // Avoids a double slash: "/out" gives "/out/a.xml", the root "/" gives "/a.xml".
  const std::string remote = (serverFolder_.ends_with('/') ? serverFolder_ : serverFolder_ + "/") + name;
  FtpLogEntry row;
  row.VanId = FtpLogCompany();
  row.Code = entry_.Code;
  row.Host = site_.Host;
  row.RemoteFolder = folder_;
  row.User = site_.User;
  row.LocalPath = file;
  Say("開始傳輸..."_b5);
  transferStart_ = CurrentClock().Now();
  const bool put = session_->Upload(file, remote, true);
  Say("傳輸結束..."_b5);
  bool sent = false;
  std::string outcome;
  // With ignorePutError a failed upload goes on to the listing, which then decides. After a stop
  // it is a failure in either case.
  if (!put && (!ignorePutError || stop_)) {
    report.Message += "檔案 ["_b5 + name + "] 傳送失敗 !"_b5 + "\r\n";
    outcome = "檔案 ["_b5 + name + "] 傳送失敗 !"_b5;
  } else {
    // The file counts only when the server shows it at the local size: an
    // older file of that name left by a failed upload does not.
    std::vector<FtpListEntry> entries;
    const FtpListEntry* listed = nullptr;
    // A stop pressed once the file went still lets its check run; the list
    // ends after it.
    if (stop_) session_->ClearAbort();
    if (!session_->List(serverFolder_, Now(), entries, true)) {
      report.Message += "檔案 ["_b5 + name + "] 查看動作失敗 !"_b5 + "\r\n";
      outcome = "檔案 ["_b5 + name + "] 查看動作失敗 !"_b5;
    } else {
      // Name and kind must both match, so a folder of the same name does not count. The pointer
      // refers into entries, which must stay unchanged while it is used.
      for (const FtpListEntry& entry : entries)
        if (entry.Name == name && entry.Kind == FtpEntryKind::File) listed = &entry;
      if (!listed) {
        report.Message += "檔案 ["_b5 + name + "] 查看檔案失敗 !"_b5 + "\r\n";
        outcome = "檔案 ["_b5 + name + "] 查看檔案失敗 !"_b5;
      } else if (listed->Size != FileByteSize(file)) {
        // Told in the log row only; the summary counts the file as not sent.
        outcome = "檔案 ["_b5 + name + "] 檔名比對失敗 !"_b5;
      } else {
        sent = true;
      }
    }
  }
  if (sent) report.SentFiles.push_back(file);
  row.When = Now();
  // Reached on every path through the method. The outcome is empty for a file that was sent and
  // otherwise holds the reason.
  AppendFtpLogRow("", row, outcome);
  return sent;
}

std::string FtpSpeedText(std::int64_t done, std::int64_t total, double seconds) {
  // Zero stands for an unknown speed and keeps the division below from running. For example,
  // 2097152 bytes in 4 seconds are 512 KB/s.
  const double speed = seconds > 0 && done > 0 ? static_cast<double>(done) / 1024.0 / seconds : 0;
  char rate[48];
  std::snprintf(rate, sizeof rate, "%.2f KB/s", speed);
  std::string left;
  if (speed > 0) {
    // With 4194304 bytes in total, 2048 KB are left at 512 KB/s, which is 4 seconds, shown as
    // "0:0:4" without padding. The max keeps the time from going negative when done exceeds total.
    const auto rest =
        static_cast<long long>(static_cast<double>(std::max<std::int64_t>(0, total - done)) / 1024.0 / speed);
    char clock[48];
    std::snprintf(clock, sizeof clock, "%lld:%lld:%lld", rest / 3600, rest / 60 % 60, rest % 60);
    left = clock;
  }
  return "速度 "_b5 + rate + "; " + "時間 "_b5 + left;
}

std::string FtpUploadSummary(const FtpUploadReport& report) {
  const int sent = static_cast<int>(report.SentFiles.size());
  // A file that failed only the size comparison adds nothing to Message; the count of sent files
  // against Total is what keeps it from passing as complete.
  if (FtpUploadComplete(report)) return "成功傳送了 "_b5 + std::to_string(sent) + " 個檔案。"_b5;
  std::string text = report.Message;
  text += "共有 "_b5 + std::to_string(report.Total) + " 個檔案需傳輸，"_b5 + "\r\n";
  text += "只有 "_b5 + std::to_string(sent) + " 個檔傳送成功。"_b5 + "\r\n";
  text += "\r\n";
  text += sent > 0 ? "部份檔案傳送失敗 !"_b5 : "全部檔案傳送失敗 !"_b5;
  return text;
}

}  // namespace vyr
