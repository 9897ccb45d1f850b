/*
 * Drives an external communication client through files: it writes two settings files into the
 * client's folder, starts the program there, then polls the same folder for a flag file or a
 * failure in the log. RunTymComm keeps a fixed order and clears old flags and logs first, since
 * they would be taken for the result of the new run. The settings file holding the password is
 * deleted again on the ways out that follow its writing. InstallTymCommLink puts the run into the
 * wait window and settles where a failure is told.
 */
#include "edi/etrade/transport/TymCommLink.h"

#include <filesystem>

#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/files/TextFiles.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr std::chrono::milliseconds kTymCommPollStep{100};
// TDateTime counts in days, so five minutes are 5 / 1440, about 0.00347.
constexpr double kTymCommWaitDays = 5.0 / (24 * 60);
constexpr const char* kTVConfigName = "TVConfig.SYS";
constexpr const char* kSTConfigName = "STConfig.SYS";
// The log's name as TVConfig.SYS gives it to the client.
constexpr const char* kTVFtpLogName = "TVFTP.Log";

bool TymCommFileThere(const std::string& path) {
  std::error_code error;
  // The error_code form does not throw: a path that cannot be examined counts as not there, and
  // the wait loop simply looks again.
  return std::filesystem::exists(ToFsPath(path), error);
}

// Gives the file's folder without a closing slash. A lone "/" is kept, because an empty text would
// no longer name the root.
std::string FolderWithoutDelimiter(const std::string& file) {
  std::string folder = FromFsPath(ToFsPath(file).parent_path());
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string TymCommClientFolder() { return TransportToolsFolder(); }

std::string TymCommProgram() {
  const std::string folder = TymCommClientFolder();
  std::string name = Trim(ReadSystemINI("System", "TymCommProgram"));
  if (name.empty()) name = "TYMCOMM.EXE";
  const std::string found = FileInFolderAnyCase(folder, name);
  // When no file matches, the plain path is still returned, so the existence test in
  // TymCommFilesPresent fails on a proper name.
  return found.empty() ? folder + name : found;
}

bool TymCommFilesPresent() {
  const std::string folder = TymCommClientFolder();
  return LocalFileExists(TymCommProgram()) && !FileInFolderAnyCase(folder, "tsdolsdc.dll").empty() &&
         !FileInFolderAnyCase(folder, "GZip.EXE").empty();
}

std::string TymCommPartnerId(const std::string& messageKind) {
  // Two kinds share the ending -0002, and a kind not listed gets the bare base; X301, for example,
  // gives TVCBFSTWTPE00001-0001.
  const std::string base = "TVCBFSTWTPE00001";
  if (messageKind == "X101" || messageKind == "X201") return base + "-0002";
  if (messageKind == "X301") return base + "-0001";
  if (messageKind == "X401") return base + "-0003";
  if (messageKind == "X601") return base + "-0005";
  return base;
}

std::string TVConfigText(const std::string& host, const std::string& port) {
  const std::string digits = Trim(port);
  // The port must consist of digits after trimming: " 0021 " is written as 21, while "", "-1" and
  // "21a" fall back to the default.
  const bool number = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
  return JoinTextLines(
      {"TransType=", "FtpServer1=", "FtpServer2=", "FtpServer3=", "FtpPort=", "sFtpServer1=" + host,
       "sFtpServer2=", "sFtpServer3=",
       "sFtpPort=" + (number ? std::to_string(std::stoi(digits)) : std::string("6600")),
       "UserID=", "UserPWD=", "DnldFile=", "UpldPath=", "UpldBackUp=", "DialogueId=", "RecvFileOverWrite=Y",
       "FixSendFileName=", std::string("LogFile=") + kTVFtpLogName});
}

std::string STConfigText(const std::string& mode, const VanAccountLine& account,
                         const std::string& messageKind, const std::string& dnldPath,
                         const std::string& upldPath) {
  // The direction decides which path is filled: an upload gets UpldPath and the partner id, a
  // download DnldPath. The keys of the other direction are still written, with empty values.
  const bool upload = mode == "S";
  return JoinTextLines(
      {"TransType=" + mode, "UserID=" + Trim(account.LoginID), "UserPWD=" + Trim(account.Password),
       "SenderId=" + Trim(account.SendID), "ReceiverId=" + Trim(account.RecvID),
       "Partner_ReceiverId=" + (upload ? TymCommPartnerId(messageKind) : std::string()), "HubType=HUBGLN",
       "DnldPath=" + (upload ? std::string() : dnldPath), "UpldPath=" + (upload ? upldPath : std::string()),
       "UpldBackUp=", "SendInfoFile=", "RecvInfoFile="});
}

bool WriteTVConfig(const std::string& folder, const std::string& host, const std::string& port) {
  return WriteFileAtomically(AddPathBackslash(folder) + kTVConfigName, TVConfigText(host, port)).Ok;
}

bool WriteSTConfig(const std::string& folder, const std::string& mode, const VanAccountLine& account,
                   const std::string& messageKind, const std::string& dnldPath, const std::string& upldPath) {
  return WriteOwnerOnlyFileAtomically(AddPathBackslash(folder) + kSTConfigName,
                                      STConfigText(mode, account, messageKind, dnldPath, upldPath))
      .Ok;
}

bool CheckTVFTPLog(const std::string& logFile, std::string& message) {
  message.clear();
  std::string text;
  // A log that cannot be read counts as no failure, since the client may not have created it yet
  // when the wait loop looks.
  if (!ReadWholeFile(logFile, text)) return true;
  const std::vector<std::string> lines = SplitTextLines(text);
  // Searched from the end so that the latest failure is the one reported. The index is tested
  // before it is decremented, so the unsigned value is not used after passing 0. The match on
  // "fail" is case-sensitive.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (Trim(lines[i]).empty() || lines[i].find("fail") == std::string::npos) continue;
    // A failure on the first line has no line above it to quote, so the message stays empty and
    // the result alone tells of it.
    if (i == 0) return false;
    std::string above = lines[i - 1];
    // The line above is cut at both ends: "09:30 [A1] X101 : 550" first loses its tail from " : "
    // on, then everything before the bracket, which leaves "[A1] X101".
    if (const std::size_t colon = above.find(" : "); colon != std::string::npos) above.resize(colon);
    if (const std::size_t bracket = above.find(" ["); bracket != std::string::npos)
      above.erase(0, bracket + 1);
    message = above;
    if (lines[i].find("SEND ") != std::string::npos) message += "(傳送失敗)"_b5;
    if (lines[i].find("RECEIVE ") != std::string::npos) message += "(接收失敗)"_b5;
    return false;
  }
  return true;
}

int RunTymComm(const std::string& mode, const std::string& messageKind, const std::string& file,
               VanAccountLine account, std::string& message, TransferStop* stop) {
  message.clear();
  // The client reads the login from its own folder and writes its flags and
  // log there.
  const std::string folder = TymCommClientFolder();
  const std::string program = TymCommProgram();
  if (stop) stop->ShowDoing({}, "檢查 TymComm"_b5);
  // A failure before the client runs stays in the window until the user
  // leaves it.
  const auto failBeforeStart = [&](const std::string& text) {
    message = LocalizeWording(text);
    // Finish also marks the stop as finished; InstallTymCommLink reads that mark to know that the
    // window already holds the text and no second box is needed.
    if (stop) stop->Finish(message);
    return static_cast<int>(kTransferFailed);
  };
  if (!TymCommFilesPresent()) return failBeforeStart("找不到 TymComm.EXE, tsdolsdc.dll, GZip.EXE !"_b5);
  // The log is removed under two spellings because on a case-sensitive file system TVFTP.Log and
  // TVFTP.LOG are different files.
  for (const char* name :
       {"MDCXMIT.FLG", "MDCRCV.FLG", "MDCLOG.FLG", "MDPACK.LOG", kTVFtpLogName, "TVFTP.LOG"})
    ForceDeleteFile(folder + name);
  if (stop) stop->ShowDoing({}, "...連線至關貿..."_b5);
  // The account is this call's own copy, so what the lookup fills in does not reach the caller.
  if (!GetCurrentVANAccount("1", account, LoadETradeSettings()))
    return failBeforeStart("沒有設定帳號/密碼 !"_b5);
  const bool upload = mode == "S";
  const std::string replyFolder = upload ? std::string() : AddPathBackslash(file);
  const std::string sendFolder = upload ? FolderWithoutDelimiter(file) : std::string();
  if (!WriteTVConfig(folder, Trim(account.Host), account.Port) ||
      !WriteSTConfig(folder, mode, account, messageKind, replyFolder, sendFolder)) {
    // Done even if nothing was written this time: an interrupted earlier run may have left a
    // settings file with its password.
    ForceDeleteFile(folder + kSTConfigName);
    return failBeforeStart("無法寫入 TymComm 的設定檔 !"_b5);
  }
  const std::string login = Trim(account.LoginID);
  if (stop) stop->ShowDoing("使用 ["_b5 + login + "] 帳號"_b5, "...使用 ["_b5 + login + "] 連線至關貿..."_b5);
  const TDateTime start = Now();
  const ProcessResult run =
      RunProgram(program, {std::string("/T:") + kTVConfigName, std::string("/S:") + kSTConfigName}, false,
                 false, folder);
  int code = kDelivered;
  if (!run.Started) {
    code = failBeforeStart("WinExec 執行 TymComm 失敗 !"_b5);
    if (!run.Error.empty()) message += " (" + run.Error + ")";
    // Called a second time because failBeforeStart stored the text before the error detail was
    // added; the later text replaces the earlier one.
    if (stop) stop->Finish(message);
  } else {
    const VanLinkHooks& hooks = HooksOf<VanLinkHooks>().Installed();
    // Run from the TradeVan window, the wait is that window's; otherwise
    // the small wait window of the outside clients shows it.
    if (hooks.OpenWaitWindow && !stop)
      hooks.OpenWaitWindow(LocalizeWording("...使用 ["_b5 + Trim(account.LoginID) + "] 連線至關貿..."_b5));
    const std::string flag = folder + (upload ? "MDCXMIT.FLG" : "MDCRCV.FLG");
    // The order of the tests matters: a flag that has come counts as delivered before the log is
    // read, a logged failure goes before a stop, and a stop before the timeout.
    for (;;) {
      if (TymCommFileThere(flag)) break;
      if (std::string failure; !CheckTVFTPLog(folder + kTVFtpLogName, failure)) {
        message = failure;
        code = kTransferFailed;
        break;
      }
      // With a stop object the hook is not asked. The hook gets the waited time in seconds, days
      // times 24 * 60 * 60, so 0.001 days are 86.4. Leaving the loop here or by timeout ends the
      // wait, not the client, which may still complete its transfer.
      if ((stop && stop->Requested()) ||
          (!stop && hooks.WaitClosed && hooks.WaitClosed((Now() - start) * 24 * 60 * 60))) {
        message = LocalizeWording("由使用者中止，請參考 TVFTP.LOG 以確定是否完成工作"_b5);
        code = kStoppedByUser;
        break;
      }
      if (Now() >= start + kTymCommWaitDays) {
        message = LocalizeWording("連線逾時，請參考 TVFTP.LOG 以確定是否完成工作"_b5);
        if (stop) stop->ShowDoing(message);
        code = kTimedOut;
        break;
      }
      // The clock and the time left of the five minutes.
      if (stop) {
        const TDateTime now = Now();
        // The remaining time is a fraction of a day and so formats as a time of day: one minute
        // after the start it reads 00:04:00.
        stop->ShowDoing(FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", now) + " (" +
                        FormatDateTimeGeneral("hh:nn:ss", start + kTymCommWaitDays - now) + ")");
      }
      CurrentClock().Wait(kTymCommPollStep);
    }
    if (hooks.CloseWaitWindow && !stop) hooks.CloseWaitWindow();
  }
  // The client has read its settings by the time it ends or gives up; the
  // password must not outlive the run.
  ForceDeleteFile(folder + kSTConfigName);
  return code;
}

void InstallTymCommLink() {
  InstallHook(&VanLinkHooks::TradeVanLink, [](const std::string& direction, const std::string& message,
                                              const std::string& file, const VanAccountLine& account) {
    // A missing client is fetched first, without asking; the run then
    // checks its files again.
    if (!TymCommFilesPresent()) {
      if (const auto& download = HooksOf<VanLinkHooks>().Installed().DownloadTransportTools)
        download(TymCommClientFolder());
    }
    std::string text;
    // Both values are set by the work and read after the run has returned.
    bool beforeStart = false;
    const int code = RunTransferWhileWaiting(
        {"TToTVFrm", "連線至關貿網路"_b5, "檢查 TymComm"_b5, {}}, [&](TransferStop& stop) {
          const int run = RunTymComm(direction, message, file, account, text, &stop);
          // Noted inside the work, because the mark is cleared as soon as the texts of Finish are
          // taken.
          beforeStart = stop.Finished();
          return run;
        });
    // The wait window can report a stop by itself while the work left no text, so the wording is
    // supplied here.
    if (code == kStoppedByUser && text.empty())
      text = LocalizeWording("由使用者中止，請參考 TVFTP.LOG 以確定是否完成工作"_b5);
    // Once the client ran, the window closes by itself and the outcome is
    // told here.
    if (code != kDelivered && !text.empty() && !beforeStart) ShowMessageBox(text, mtWarning, mbOK);
    return code;
  });
}

}  // namespace vyr
