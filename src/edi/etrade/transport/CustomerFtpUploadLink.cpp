#include "edi/etrade/transport/CustomerFtpUploadLink.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "edi/etrade/transport/TransferWait.h"
#include "platform/net/FtpSession.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

FtpUploadOutcome FtpUploadFailure(int code, const std::string& message, const std::string& detail = {}) {
  FtpUploadOutcome outcome;
  outcome.Code = code;
  outcome.Message = LocalizeWording(message);
  if (!detail.empty()) outcome.Message += "\r\n\r\n" + detail;
  return outcome;
}

}  // namespace

void SplitFtpHostFolder(const std::string& text, std::string& host, std::string& folder) {
  std::string path = Trim(text);
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::size_t slash = path.find('/');
  host = path.substr(0, slash);
  folder = slash == std::string::npos ? std::string("/") : path.substr(slash);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
}

FtpUploadOutcome UploadFileToFtp(const CustomerFtpUpload& upload, bool passive) {
  if (!LocalFileExists(upload.File)) return FtpUploadFailure(ftpFileMissing, "找不到要上載的檔案 !"_b5);
  FtpSite site;
  std::string folder;
  SplitFtpHostFolder(upload.Host, site.Host, folder);
  const std::string port = Trim(upload.Port);
  const bool number =
      !port.empty() && port.size() < 6 && port.find_first_not_of("0123456789") == std::string::npos;
  site.Port = number ? std::stoi(port) : 21;
  site.User = upload.User;
  site.Password = upload.Password;
  site.Passive = passive;
  FtpSession session(site);
  if (!session.Connect())
    return FtpUploadFailure(ftpLoginFailed, "登入 FTP 時發生錯誤 !"_b5, session.Error());
  const std::string folderMessage = "連不上 FTP 的 "_b5 + folder + " 資料夾 !"_b5;
  // The folder is named from the root; the login must start there.
  if (session.Home() != "/") return FtpUploadFailure(ftpLoginFailed, folderMessage);
  std::vector<FtpListEntry> entries;
  if (folder != "/" && !session.List(folder, Today(), entries))
    return FtpUploadFailure(ftpLoginFailed, "登入 FTP 的 "_b5 + folder + " 資料夾時發生錯誤 !"_b5,
                            session.Error());
  const std::string target = (folder == "/" ? std::string() : folder + "/") + NameOfPath(upload.File);
  if (!session.Upload(upload.File, target))
    return FtpUploadFailure(ftpTransferFailed, "上載檔案時發生錯誤 !"_b5, session.Error());
  return {ftpSent, {}};
}

void InstallCustomerFtpUpload() {
  InstallHook(&DataSaveServices::SendToCustomerFtp, [](const CustomerFtpUpload& upload) {
    const bool passive = Global.Settings.On("FTPUsePassive");
    FtpUploadOutcome outcome;
    RunTransferWhileWaiting("上載檔案至 FTP "_b5, [&] {
      outcome = UploadFileToFtp(upload, passive);
      return outcome.Code;
    });
    if (outcome.Code != ftpSent) ShowMessageBox(outcome.Message, mtWarning, mbOK);
    return outcome.Code;
  });
}

}  // namespace vyr
