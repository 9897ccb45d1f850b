// Downloads of the update session: the FTP host to use (a secondary host
// that failed is avoided until the next ten-day period), FTP with a fallback
// to the web server, and the signed update list.
#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/system/ProductCode.h"
#include "common/text/Wording.h"
#include "platform/net/FileTransfer.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/update/UpdateSession.h"
#include "shell/update/UpdateSettings.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// "Not(yyyymmL)": the secondary FTP host failed in this ten-day period.
std::string FailureMarker() {
  // Twelve characters in all, such as "Not(202405B)" when the period letter is B. NormalisedMarker
  // relies on this length to recognise the shorter old form.
  return "Not(" + FormatDateTimeGeneral("yyyymm", CurrentClock().Now()) + TenDayPeriodLetter() + ")";
}

// The FTPHost2 setting holds either a host name or a marker, so it has to pass this test before it
// is used as an address.
bool IsMarker(const std::string& value) { return value.starts_with("Not("); }

// An old marker without the period letter stands for the month's first period.
std::string NormalisedMarker(const std::string& value) {
  // An old marker has 11 characters: "Not(202405)" keeps its first ten, "Not(202405", and becomes
  // "Not(202405A)". The new form has 12 characters and passes through unchanged.
  if (value.size() == 11 && value.back() == ')') return value.substr(0, 10) + "A)";
  return value;
}

std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ModeName(bool active) { return active ? "Active" : "Passive"; }

}  // namespace

// Takes the mode from activeMode_, not from the settings, so ChooseFTPHost has to set that field
// before these options are built.
TransferOptions UpdateSession::FTPOptions() const {
  TransferOptions options;
  options.User = settings_.FTPUser;
  options.Password = settings_.FTPPassword;
  options.ActiveMode = activeMode_;
  return options;
}

std::string UpdateSession::UpgradeFolder() const { return AddPathBackslash(Global.WorkUpgradePath); }

// Settles the host, its folder and the transfer mode once per session; later calls return the
// stored host without asking the user or probing again. FetchByFTP reads ftpFolder_ and
// activeMode_ only after this call.
std::string UpdateSession::ChooseFTPHost() {
  if (ftpChosen_) return ftpHost_;
  ftpChosen_ = true;
  activeMode_ = settings_.ActiveMode;
  // The question appears only when both modes are switched on. Otherwise ActiveMode alone decides,
  // so passive mode also applies when neither setting is on.
  if (settings_.ActiveMode && settings_.PassiveMode)
    activeMode_ =
        ShowMessageBox(
            "FromMKPassiveMode 及 FromMKActiveMode 同時為 Yes\r\n使用主動式選 [是]，使用被動式選 [否]。"_b5,
            mtConfirmation, mbYes | mbNo) == mrYes;

  const std::string marker = FailureMarker();
  // Markers are compared for equality, not for age: in period B of May 2024 "Not(202405A)" is
  // dropped and "Not(202405B)" is kept. Clearing leaves the setting empty, so the secondary host
  // is still skipped below until a host name is stored there again.
  if (IsMarker(settings_.FTPHost2) && NormalisedMarker(settings_.FTPHost2) != marker) {
    settings_.FTPHost2.clear();
    SaveSecondaryFTPHost("");
  }
  const std::string primary = settings_.FTPHost.empty() ? settings_.ServiceHost : settings_.FTPHost;
  ftpHost_ = primary;
  ftpFolder_.clear();
  // Probing is pointless when the secondary host is the primary one, and a marker left at this
  // point means it already failed in the current period.
  if (!IsMarker(settings_.FTPHost2) && !settings_.FTPHost2.empty() && settings_.FTPHost2 != primary) {
    // The secondary host keeps the packages in its folder VYRFTP; it is
    // tried with a size question, and a failure is remembered.
    TransferOptions options = FTPOptions();
    view_.ShowHost("HostIP : " + settings_.FTPHost2 + " (" + ModeName(activeMode_) + ")");
    // Any size from 0 up counts as an answer, since only reachability matters here; a negative
    // result means the question failed.
    if (RemoteFileSize("ftp://" + settings_.FTPHost2 + "/VYRFTP/", options) >= 0) {
      ftpHost_ = settings_.FTPHost2;
      ftpFolder_ = "VYRFTP/";
    } else {
      if (Global.VYRDebugMode)
        ShowMessageBox("與 Morvek FTP 連線時失敗!\r\n HostIP : "_b5 + settings_.FTPHost2 + "(" +
                           ModeName(activeMode_) + ")",
                       mtError, mbOK);
      // The marker takes the place of the host name in memory and in the stored setting, so later
      // sessions of this period skip the probe too.
      settings_.FTPHost2 = marker;
      SaveSecondaryFTPHost(marker);
    }
  }
  view_.ShowHost("HostIP : " + ftpHost_ + " (" + ModeName(activeMode_) + ")");
  return ftpHost_;
}

// Asks for the size first and downloads only when it is positive. A negative size leads to a
// second try with the UTF-8 name and then to one with the other transfer mode; false lets
// DownloadFile turn to the web server.
bool UpdateSession::FetchByFTP(const std::string& localPath, const std::string& remoteName,
                               bool takeRemoteDate) {
  const std::string host = ChooseFTPHost();
  TransferOptions options = FTPOptions();
  options.TakeRemoteTime = takeRemoteDate;
  std::string url = "ftp://" + host + "/" + ftpFolder_ + UrlEncode(remoteName);
  ShowProgress("登入 Morvek FTP"_b5);
  std::int64_t size = RemoteFileSize(url, options);
  if (size < 0) {
    // The server may keep its file names in UTF-8.
    const std::string utf8Url = "ftp://" + host + "/" + ftpFolder_ + UrlEncode(Big5ToUtf8(remoteName));
    // Here the size must be above 0, so url and size change together and only for a file that has
    // content.
    if (const std::int64_t utf8Size = RemoteFileSize(utf8Url, options); utf8Size > 0) {
      url = utf8Url;
      size = utf8Size;
    }
  }
  if (size < 0) {
    // Connecting failed, or the mode does not suit the network: the other mode once.
    options.ActiveMode = !options.ActiveMode;
    size = RemoteFileSize(url, options);
    // A mode that worked is kept for the session, so the next download starts with it and is
    // spared the failed attempt.
    if (size >= 0) activeMode_ = options.ActiveMode;
  }
  if (size < 0) return false;
  ShowProgress("已登入 Morvek FTP"_b5);
  if (size == 0) {
    ShowProgress("自 Morvek FTP 離線"_b5);
    return false;
  }
  ShowProgress("準備開始下載 "_b5 + FileNamePart(currentFile_));
  // The callback holds references to local variables such as size, so it must not be called after
  // this method returns. With 1536000 of 3072000 bytes received it shows "(1500k/3000k)"; a total
  // below 1024 bytes is left out because it would read as 0k.
  options.Progress = [&](std::int64_t received, std::int64_t) {
    std::string text =
        "正在下載 "_b5 + FileNamePart(currentFile_) + " (" + std::to_string(received / 1024) + "k";
    if (size >= 1024) text += "/" + std::to_string(size / 1024) + "k";
    view_.ShowProgress(text + ")");
  };
  const TransferResult result = DownloadToFile(url, localPath, options);
  if (!result.Ok && Global.VYRDebugMode)
    ShowMessageBox(
        "HostIP : " + host + "\r\n" + "從Morvek FTP 下載(Get)時失敗!"_b5 + "\r\n\r\n" + result.Error, mtError,
        mbOK);
  if (result.Ok) {
    ShowProgress(currentFile_ + " 結束下載"_b5);
    ShowProgress("檔案已下載"_b5);
  }
  ShowProgress("自 Morvek FTP 離線"_b5);
  return result.Ok && LocalFileExists(localPath);
}

// Downloads under a temporary name and renames at the end, so localPath appears only after a
// complete transfer.
bool UpdateSession::FetchByHttp(const std::string& localPath, const std::string& remoteName) {
  view_.ShowHost(LocalizeWording("使用 Http 下載檔案"_b5));
  ShowProgress("... 連線中 ..."_b5);
  TransferOptions options;
  options.Progress = [&](std::int64_t received, std::int64_t) {
    view_.ShowProgress("正在下載 "_b5 + FileNamePart(currentFile_) + " (" + std::to_string(received / 1024) +
                       "k)");
  };
  // The parts are joined as they are, so HttpURL has to end with a slash. The name is sent in
  // UTF-8 at once, without the Big5 attempt that FTP makes first.
  const std::string url = settings_.HttpURL + "VYRFTP/" + UrlEncode(Big5ToUtf8(remoteName));
  const TransferResult result = DownloadToFile(url, localPath + "tmp", options);
  if (!result.Ok) return false;
  std::error_code error;
  std::filesystem::rename(ToFsPath(localPath + "tmp"), ToFsPath(localPath), error);
  return !error;
}

bool UpdateSession::DownloadFile(const std::string& localPath, const std::string& remoteName,
                                 bool useMakerHost, bool takeRemoteDate) {
  (void)useMakerHost;  // every download goes to the update service's own hosts
  ForceDeleteFile(localPath);
  // With DownloadByHttp set, FetchByFTP is not called, and so no FTP host is probed and no mode
  // question is asked.
  bool done = !settings_.DownloadByHttp && FetchByFTP(localPath, remoteName, takeRemoteDate);
  std::error_code error;
  // An empty file counts as a failed FTP download and is fetched again from the web server. The
  // same test after that attempt makes the whole download fail.
  if (done && std::filesystem::file_size(ToFsPath(localPath), error) == 0) {
    ForceDeleteFile(localPath);
    done = false;
  }
  if (!done) done = FetchByHttp(localPath, remoteName);
  if (done && std::filesystem::file_size(ToFsPath(localPath), error) == 0) {
    ForceDeleteFile(localPath);
    done = false;
  }
  return done;
}

// Only a list that passes the signature and issue checks sets listLoaded_, so a later call after a
// failure starts again with the download.
bool UpdateSession::LoadSignedList() {
  if (listLoaded_) return true;
  const std::string listPath = UpgradeFolder() + kUpdateListName;
  const std::string signaturePath = UpgradeFolder() + kUpdateSignatureName;
  currentFile_ = kUpdateListName;
  if (!DownloadFile(listPath, kUpdateListName, true, false) ||
      !DownloadFile(signaturePath, kUpdateSignatureName, true, false))
    return false;
  std::string list, signature;
  const bool read = ReadWholeFile(listPath, list) && ReadWholeFile(signaturePath, signature);
  ForceDeleteFile(signaturePath);
  // The check runs on the text in memory, and that same text is parsed below, so later changes to
  // the file on disk have no effect.
  if (!read || !VerifyUpdateListSignature(list, signature, settings_.PublicKey)) {
    ForceDeleteFile(listPath);
    ShowMessageBox("更新清單的簽章不符，更新沒有完成 !"_b5, mtError, mbOK);
    return false;
  }
  // A list signed long ago stays validly signed: sent again, it would put
  // back the older tables it names. Its issue number tells it apart.
  const std::int64_t issue = UpdateListIssue(list);
  const std::int64_t taken = ReadTakenUpdateListIssue();
  // An equal issue is accepted: with 41 taken, 40 is refused while 41 and 42 pass. That lets an
  // update be repeated from the same list after a failed installation.
  if (issue == 0 || issue < taken) {
    ForceDeleteFile(listPath);
    ShowMessageBox(issue == 0 ? "更新清單沒有發行序號，更新沒有完成 !"_b5
                              : "更新清單比已經使用過的舊 (序號 "_b5 + std::to_string(issue) + " < " +
                                    std::to_string(taken) + ")，更新沒有完成 !"_b5,
                   mtError, mbOK);
    return false;
  }
  if (issue > taken) SaveTakenUpdateListIssue(issue);
  list_ = ParseUpdateList(list);
  listLoaded_ = true;
  return true;
}

// When the digest does not match, the file is deleted before false is returned, so callers find it
// at localPath only after a successful check. An empty digest is refused as well.
bool UpdateSession::FetchVerified(const std::string& localPath, const std::string& remoteName,
                                  const std::string& digest, bool takeRemoteDate) {
  if (!DownloadFile(localPath, remoteName, true, takeRemoteDate)) return false;
  UpdateListEntry expected;
  expected.Sha256 = digest;
  if (MatchesListedDigest(localPath, expected)) return true;
  ForceDeleteFile(localPath);
  ShowMessageBox("[" + remoteName + "] 的檢查碼和更新清單不符，沒有安裝 !"_b5, mtError, mbOK);
  return false;
}

}  // namespace vyr
