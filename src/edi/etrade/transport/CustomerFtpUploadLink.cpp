/*
 * Sends files to an FTP host, with a new session for each file. SendFilesToFtp runs the list
 * inside the wait window and hands each file to UploadFileToFtp, which splits the host text, logs
 * in, checks the folder and uploads. The outcome variable is shared with the window's routine by
 * reference and carries the failure's code and texts back. InstallCustomerFtpUpload puts the same
 * routine behind both save hooks.
 */
#include "edi/etrade/transport/CustomerFtpUploadLink.h"

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "edi/etrade/transport/TransferWait.h"
#include "platform/net/FtpSession.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Message equals Doing exactly when there is no detail; SendFilesToFtp relies on that to decide
// whether a warning box is needed.
FtpUploadOutcome FtpUploadFailure(int code, const std::string& message, const std::string& detail = {}) {
  FtpUploadOutcome outcome;
  outcome.Code = code;
  outcome.Doing = LocalizeWording(message);
  outcome.Message = outcome.Doing;
  if (!detail.empty()) outcome.Message += "\r\n\r\n" + detail;
  return outcome;
}

}  // namespace

// Backslashes become slashes first, so both spellings split alike: "host\in\out\" gives "host" and
// "/in/out". The loop stops at one character, so "host/" keeps the folder "/".
void SplitFtpHostFolder(const std::string& text, std::string& host, std::string& folder) {
  std::string path = Trim(text);
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::size_t slash = path.find('/');
  host = path.substr(0, slash);
  folder = slash == std::string::npos ? std::string("/") : path.substr(slash);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
}

FtpUploadOutcome UploadFileToFtp(const CustomerFtpUpload& upload, bool passive, TransferStop* stop) {
  if (!LocalFileExists(upload.File)) return FtpUploadFailure(ftpFileMissing, "找不到要上載的檔案 !"_b5);
  FtpSite site;
  std::string folder;
  SplitFtpHostFolder(upload.Host, site.Host, folder);
  const std::string port = Trim(upload.Port);
  const bool number =
      !port.empty() && port.size() < 6 && port.find_first_not_of("0123456789") == std::string::npos;
  // At most five digits get here, so stoi cannot throw: "2121" is used, while "", "21a" and
  // "123456" fall back to 21.
  site.Port = number ? std::stoi(port) : 21;
  site.User = upload.User;
  site.Password = upload.Password;
  site.Passive = passive;
  FtpSession session(site);
  // Declared after session and so destroyed before it, because the callback holds a reference to
  // session. It stands before Connect so that it is in place during the login.
  const ScopedTransferAbort abort(stop, [&session] { session.Abort(); });
  if (!session.Connect())
    return FtpUploadFailure(ftpLoginFailed, "登入 FTP 時發生錯誤 !"_b5, session.Error());
  if (stop) stop->ShowDoing("... 已連線 ..."_b5);
  const std::string folderMessage = "連不上 FTP 的 "_b5 + folder + " 資料夾 !"_b5;
  // The folder is named from the server's root and the server must then
  // call it current (letter case aside); without a folder the login itself
  // must start at the root.
  std::string current = session.Home();
  if (folder != "/" && !session.EnterFolder(folder, current))
    return FtpUploadFailure(ftpLoginFailed, "登入 FTP 的 "_b5 + folder + " 資料夾時發生錯誤 !"_b5,
                            session.Error());
  if (Big5UpperCase(current) != Big5UpperCase(folder)) return FtpUploadFailure(ftpLoginFailed, folderMessage);
  const std::string name = upload.RemoteName.empty() ? NameOfPath(upload.File) : upload.RemoteName;
  // The path takes the server's own spelling of the folder: "/in" entered as "/IN" gives
  // "/IN/a.txt". For the root the bare name is used.
  const std::string target = (folder == "/" ? std::string() : current + "/") + name;
  if (stop && stop->Requested()) return FtpUploadFailure(ftpStoppedByUser, "由使用者中止 !"_b5);
  if (stop) stop->ShowDoing("... 上載中 ..."_b5, name);
  FollowFtpSession(session, stop, true);
  if (!session.Upload(upload.File, target, folder != "/"))
    return FtpUploadFailure(ftpTransferFailed, "上載檔案時發生錯誤 !"_b5, session.Error());
  if (stop) stop->ShowDoing("上載完成"_b5);
  // Only a good upload says it went offline: a failure keeps its text.
  if (stop) stop->ShowDoing("... 已離線 ..."_b5);
  return {ftpSent, {}, {}};
}

int SendFilesToFtp(const CustomerFtpUpload& target, const std::vector<std::string>& files,
                   std::vector<std::string>* sent) {
  const bool passive = Global.Settings.On("FTPUsePassive");
  // Starts as sent, so an empty list returns 0.
  FtpUploadOutcome outcome{ftpSent, {}, {}};
  std::string host, folder;
  SplitFtpHostFolder(target.Host, host, folder);
  RunTransferWhileWaiting(
      {"TSend2FTPFrm", "上載檔案至 FTP "_b5, files.empty() ? host + folder : NameOfPath(files.front()),
       "... 連線中 ..."_b5},
      [&](TransferStop& stop) {
        for (const std::string& file : files) {
          // A fresh copy for each file leaves the target as the caller gave it.
          CustomerFtpUpload upload = target;
          upload.File = file;
          // A host name given for one file is not every file's.
          if (files.size() > 1) upload.RemoteName.clear();
          outcome = stop.Requested() ? FtpUploadFailure(ftpStoppedByUser, "由使用者中止 !"_b5)
                                     : UploadFileToFtp(upload, passive, &stop);
          if (outcome.Code != ftpSent) break;
          if (sent) sent->push_back(file);
        }
        // A failure stays in the window; an error's own text comes in a
        // warning box as well.
        if (outcome.Code != ftpSent)
          stop.Finish(outcome.Doing, {}, outcome.Message != outcome.Doing ? outcome.Message : std::string());
        return outcome.Code;
      });
  return outcome.Code;
}

void InstallCustomerFtpUpload() {
  // A list of one file keeps RemoteName, which a longer list clears.
  InstallHook(&DataSaveServices::SendToCustomerFtp,
              [](const CustomerFtpUpload& upload) { return SendFilesToFtp(upload, {upload.File}); });
  InstallHook(&DataSaveServices::SendFilesToCustomerFtp,
              [](const CustomerFtpUpload& target, const std::vector<std::string>& files) {
                return SendFilesToFtp(target, files);
              });
}

}  // namespace vyr
