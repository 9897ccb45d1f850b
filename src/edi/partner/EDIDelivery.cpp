/*
 * Sends a written EDI file where the account's note directs and reports the outcome as message
 * lines and a result code. Control starts in DeliverEDIFile, which has the note read into a plan
 * first; a plan with a problem ends the delivery before anything is rendered, uploaded or mailed.
 * UploadEDIFile picks SFTP through libcurl or an FTP session by the host's prefix, while
 * MailEDIFiles does the mailing. Texts are held as Big5, and the file path, login and password are
 * turned into UTF-8 just before fopen or libcurl gets them.
 */
#include "edi/partner/EDIDelivery.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/printing/PageCounts.h"
#include "common/system/SmtpMail.h"
#include "common/text/Wording.h"
#include "edi/etrade/emailftp/MailAddressBook.h"
#include "platform/net/FileTransfer.h"
#include "platform/net/FtpSession.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Takes either separator: "out\a/EDI_1.TXT" gives "EDI_1.TXT", and a path ending in a separator
// gives an empty name.
std::string FileNameOnly(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text between the first open and the first close mark, which must come
// after it; false without them.
bool MarkedPart(const std::string& text, const char* open, const char* close, std::size_t& from,
                std::size_t& to) {
  // Both positions are overwritten even when the result is false, so a caller may use them only
  // after true. Big5Find does the search because the second byte of a Big5 character can have the
  // value of "[" or "]".
  from = Big5Find(text, open);
  to = Big5Find(text, close);
  return from != std::string::npos && to != std::string::npos && to > from;
}

// Accepts the server only when its key is listed for it in the known hosts;
// what the check found is kept for the message.
int KnownHostCheck(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match, void* found) {
  *static_cast<curl_khmatch*>(found) = match;
  // Neither answer makes libcurl write to the known-hosts file; a new key gets in only by hand. A
  // rejection makes the transfer fail, and the stored match tells SftpPutFile that the key was the
  // cause.
  return match == CURLKHMATCH_OK ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

// The host as the known-hosts file names it: "[host]:port" off port 22.
std::string KnownHostName(const SftpTarget& target) {
  // ssh-keygen -R finds an entry only under the name it is stored with, so port 2222 needs
  // "[host]:2222".
  return target.Port == 22 ? target.Host : "[" + target.Host + "]:" + std::to_string(target.Port);
}

// The text asks the user to confirm the key first, because ssh-keyscan prints whatever key the
// answering server offers. The ">>" appends, which keeps the entries of other hosts.
std::string AddHostKeyHint(const SftpTarget& target, const std::string& file) {
  return "確認主機的金鑰無誤後，可用以下指令加入："_b5 + "\r\n  ssh-keyscan -p " +
         std::to_string(target.Port) + " " + target.Host + " >> " + file;
}

// Why the server's key was not accepted: which host, which file was read and
// how to add or replace the key.
std::string HostKeyProblem(const SftpTarget& target, curl_khmatch match) {
  const std::string host = target.Host + ":" + std::to_string(target.Port);
  // The fallback name serves the message only; with an empty KnownHostsFile the upload is refused
  // and no such file is read.
  const std::string file = target.KnownHostsFile.empty() ? "~/.ssh/known_hosts" : target.KnownHostsFile;
  // A changed key needs two commands, the old entry removed and then the new one added, so it is
  // told apart from a key that is merely absent.
  if (match == CURLKHMATCH_MISMATCH)
    return "SFTP 主機 ["_b5 + host + "] 的金鑰與 "_b5 + file + " 記錄的不同 !"_b5 + "\r\n" +
           "主機可能換了金鑰，也可能是別的主機冒用它的位址；請先向對方確認新的金鑰，"_b5 + "\r\n" +
           "再用「ssh-keygen -R "_b5 + KnownHostName(target) + " -f " + file + "」刪除舊的金鑰。"_b5 +
           "\r\n" + AddHostKeyHint(target, file);
  // SftpPutFile comes here with CURLKHMATCH_MISSING before it connects; the file is tested again
  // to tell a missing file from a file without this host.
  if (target.KnownHostsFile.empty() || !LocalFileExists(target.KnownHostsFile))
    return "SFTP 主機 ["_b5 + host + "] 的金鑰無法確認：找不到已知主機檔 "_b5 + file + " !\r\n" +
           AddHostKeyHint(target, file);
  return "SFTP 主機 ["_b5 + host + "] 的金鑰不在已知主機檔 "_b5 + file + " 內 !"_b5 + "\r\n" +
         AddHostKeyHint(target, file);
}

// libcurl calls this for each piece of the upload; a return of 0 at the end of the file ends the
// data.
std::size_t ReadFromFile(char* buffer, std::size_t size, std::size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}

// Failures before the transfer proper (name lookup, connection, login, server identity) share one
// code and so one line for the user. A result not listed here counts as a failed transfer.
int CodeOfCurlError(CURLcode code) {
  switch (code) {
    case CURLE_OK: return kDeliveryUploaded;
    case CURLE_OPERATION_TIMEDOUT: return kDeliveryTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_PEER_FAILED_VERIFICATION: return kDeliveryLoginFailed;
    default: return kDeliveryTransferFailed;
  }
}

}  // namespace

EDITransferAccount ParseTransferAccount(const std::string& text) {
  std::vector<std::string> fields;
  // The added ";" closes the last field, so the loop needs no case for the end: "h;u;p;;EDI(x)"
  // gives "h", "u", "p", "" and "EDI(x)".
  std::string rest = text + ";";
  for (std::size_t at = Big5Find(rest, ";"); at != std::string::npos; at = Big5Find(rest, ";")) {
    fields.push_back(Trim(rest.substr(0, at)));
    rest.erase(0, at + 1);
  }
  // Only ever lengthens the list, so the five reads below are in range: "h" alone gets four empty
  // fields. Fields after the fifth are ignored, which also means that a note ends at its first
  // ";".
  fields.resize(std::max<std::size_t>(fields.size(), 5));
  return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

// Only code 0 uses the host. kDeliveryNothingUploaded has no line of its own; DeliverEDIFile
// returns it without asking for one.
std::string DeliveryResultText(int code, const std::string& host) {
  switch (code) {
    case 0: return "已傳送至 FTP ("_b5 + host + ")。"_b5;
    case 2: return "執行傳送電子要保書失敗 !"_b5;
    case 4: return "登入 [主機] 失敗 !"_b5;
    case 5: return "連線 [主機] 逾時 !"_b5;
    case 6: return "找不到要傳送的檔案 !"_b5;
    case 7: return "沒有檔案可以接收 !"_b5;
    case 8: return "由使用者中止 !"_b5;
    case 10: return "檔案傳送失敗 !"_b5;
    default: return "FTP 發生不明的錯誤 !"_b5;
  }
}

// Takes the note apart from the outside in. "PDF[INV](x)" gives the address "x", leaves
// "PDF[INV]", then gives the form "INV" and the keyword "PDF", hence UploadThenMailPDF.
EDIDeliveryPlan PlanDelivery(const std::string& note) {
  EDIDeliveryPlan plan;
  // A blank note keeps the default action, a plain upload without mail.
  if (Trim(note).empty()) return plan;
  std::size_t open = 0, close = 0;
  if (!MarkedPart(note, "(", ")", open, close)) {
    // Every action a non-blank note can ask for sends mail, so the address is required before the
    // keyword is looked at.
    plan.Problem = "沒有設 eMail 帳號 !"_b5;
    return plan;
  }
  plan.MailAddress = Trim(note.substr(open + 1, close - open - 1));
  // The address is cut out first, so that "pdf" inside it cannot be taken for the keyword.
  std::string instruction = note.substr(0, open) + note.substr(close + 1);
  const std::string notFound = "備註內找不到 EDI PDF EDI&PDF 的設定 !"_b5;
  // Without "PDF" the whole remainder must be "EDI" in upper or lower case; further text makes it
  // a problem.
  if (Big5Find(Big5UpperCase(instruction), "PDF") == std::string::npos) {
    if (Big5UpperCase(Trim(instruction)) == "EDI")
      plan.Action = EDIDeliveryPlan::Kind::MailEDI;
    else
      plan.Problem = notFound;
    return plan;
  }
  if (!MarkedPart(instruction, "[", "]", open, close)) {
    plan.Problem = "沒有設轉 PDF 的表格名稱 !"_b5;
    return plan;
  }
  plan.FormName = Trim(instruction.substr(open + 1, close - open - 1));
  // Only the text before "[" counts as the keyword; text after "]" is ignored.
  const std::string keyword = Big5UpperCase(Trim(instruction.substr(0, open)));
  if (keyword == "PDF")
    plan.Action = EDIDeliveryPlan::Kind::UploadThenMailPDF;
  else if (keyword == "EDI&PDF")
    plan.Action = EDIDeliveryPlan::Kind::MailEDIAndPDF;
  else
    plan.Problem = notFound;
  return plan;
}

std::string SftpKnownHostsFile() {
  const std::string own = AddPathBackslash(Global.WindowsPath) + "known_hosts";
  // An unset settings folder counts as having no file of its own.
  if (!Global.WindowsPath.empty() && LocalFileExists(own)) return own;
  const char* home = std::getenv("HOME");
  // The path is returned without a test that the file exists; SftpPutFile tests it and names it in
  // its message. Without HOME the result is empty, which SftpPutFile refuses as well.
  return home != nullptr && *home != '\0' ? FromFsPath(std::filesystem::path(home) / ".ssh" / "known_hosts")
                                          : std::string();
}

// An empty result leaves libcurl's key file option at its default.
std::string SftpPrivateKeyFile() {
  const std::string own = AddPathBackslash(Global.WindowsPath) + "sftp_id";
  return !Global.WindowsPath.empty() && LocalFileExists(own) ? own : std::string();
}

// The checks that need no connection come first. A missing local file leaves error untouched, so
// the caller then has only the code to report.
int SftpPutFile(const SftpTarget& target, const std::string& localFile, std::string& error) {
  if (!LocalFileExists(localFile)) return kDeliveryFileMissing;
  // Without a list of known hosts any server could take the file.
  if (target.KnownHostsFile.empty() || !LocalFileExists(target.KnownHostsFile)) {
    error = HostKeyProblem(target, CURLKHMATCH_MISSING);
    return kDeliveryLoginFailed;
  }
  std::FILE* file = std::fopen(Big5ToUtf8(localFile).c_str(), "rb");
  if (file == nullptr) return kDeliveryFileMissing;
  // The error_code form does not throw. When the size cannot be read it is simply not announced,
  // and the upload runs until the read function returns 0.
  std::error_code sizeError;
  const auto size = std::filesystem::file_size(ToFsPath(localFile), sizeError);
  std::string folder = target.Folder;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // libcurl takes "/~/" in an SFTP URL as the login's home: "" gives "/~", "in/sub" gives
  // "/~/in/sub" and "/srv/in" stays absolute. A folder of slashes alone was emptied above and
  // means the home too.
  std::string path = folder.empty() ? "/~" : folder.front() == '/' ? folder : "/~/" + folder;
  // The name is escaped because a blank, "#" or "%" in it would change or break the URL.
  path += "/" + UrlEncode(Big5ToUtf8(FileNameOnly(localFile)));
  const std::string url = "sftp://" + target.Host + ":" + std::to_string(target.Port) + path;

  CURL* curl = curl_easy_init();
  char reason[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadFromFile);
  curl_easy_setopt(curl, CURLOPT_READDATA, file);
  if (!sizeError) curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  // libcurl copies string options, so these temporaries may end with the statement.
  curl_easy_setopt(curl, CURLOPT_USERNAME, Big5ToUtf8(target.Login).c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, Big5ToUtf8(target.Password).c_str());
  const std::string knownHosts = Big5ToUtf8(target.KnownHostsFile);
  curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.c_str());
  // Starts as OK so that a failure before the key check, such as an unknown host name, is not
  // reported as a key problem.
  curl_khmatch hostKey = CURLKHMATCH_OK;
  curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &KnownHostCheck);
  curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, &hostKey);
  const std::string keyFile = Big5ToUtf8(target.PrivateKeyFile);
  if (!keyFile.empty()) curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, keyFile.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  // Limits the whole operation, connecting included, while the 30 seconds above limit the
  // connection phase alone.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, target.TimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
  const CURLcode code = curl_easy_perform(curl);
  // The handle goes before the file and the error buffer it points to.
  curl_easy_cleanup(curl);
  std::fclose(file);
  if (code != CURLE_OK) error = reason[0] != '\0' ? reason : curl_easy_strerror(code);
  // A refused key replaces libcurl's short text with the one that tells the user how to add the
  // key.
  if (code != CURLE_OK && hostKey != CURLKHMATCH_OK) {
    error = HostKeyProblem(target, hostKey);
    return kDeliveryLoginFailed;
  }
  return CodeOfCurlError(code);
}

int UploadEDIFile(std::vector<std::string>& messages, const std::string& file,
                  const EDITransferAccount& account) {
  int code = kDeliveryNotFinished;
  std::string reason;
  // The slashes are unified in a copy, so "sftp:\\h\in" is recognised too, while the result line
  // shows the host as it was entered.
  std::string host = account.Host;
  std::replace(host.begin(), host.end(), '\\', '/');
  if (!LocalFileExists(file)) {
    code = kDeliveryFileMissing;
  } else if (Big5UpperCase(host.substr(0, std::min<std::size_t>(7, host.size()))) == "SFTP://") {
    const std::string rest = host.substr(7);
    const std::size_t slash = rest.find('/');
    SftpTarget target;
    target.Host = rest.substr(0, slash);
    if (slash != std::string::npos) target.Folder = rest.substr(slash + 1);
    target.Port = account.Port.empty() ? 22 : std::atoi(account.Port.c_str());
    target.Login = account.Login;
    target.Password = account.Password;
    target.KnownHostsFile = SftpKnownHostsFile();
    target.PrivateKeyFile = SftpPrivateKeyFile();
    std::string error;
    code = SftpPutFile(target, file, error);
    if (!error.empty()) reason = error;
  } else {
    const std::size_t slash = host.find('/');
    FtpSite site;
    site.Host = host.substr(0, slash);
    site.Port = account.Port.empty() ? 21 : std::atoi(account.Port.c_str());
    site.User = account.Login.empty() ? "anonymous" : account.Login;
    site.Password = account.Password;
    // "h/in/" uploads to "in/" plus the file name; without a folder the name alone is used.
    std::string folder = slash == std::string::npos ? std::string() : host.substr(slash + 1);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    FtpSession session(site);
    if (!session.Connect())
      code = kDeliveryLoginFailed;
    else
      code = session.Upload(file, (folder.empty() ? "" : folder + "/") + FileNameOnly(file))
                 ? kDeliveryUploaded
                 : kDeliveryTransferFailed;
  }
  messages.push_back(DeliveryResultText(code, account.Host));
  if (!reason.empty()) messages.push_back(reason);
  return code;
}

bool MailEDIFiles(const std::vector<std::string>& files, const std::string& address,
                  const std::string& kind) {
  const std::string subject = LocalizeWording("傳送 "_b5 + kind + " 檔"_b5);
  std::string body = subject;
  std::vector<std::string> attachments;
  for (const std::string& file : files) {
    body += "\r\n" + FileNameOnly(file);
    if (LocalFileExists(file)) attachments.push_back(file);
  }
  SmtpMail mail = SmtpMailFromSettings(address, subject, LocalizeWording(body), attachments);
  bool settingsMissing = false;
  // A missing setting is shown as a warning before a send is tried. Neither this nor a failed send
  // adds a line to the delivery's messages.
  const std::string missing =
      MissingSmtpSetting(mail.Server, mail.SenderName, mail.SenderAddress, address, settingsMissing);
  if (!missing.empty()) {
    ShowMessageBox(missing, mtWarning, mbOK);
    return false;
  }
  std::string error;
  if (SendSmtpMail(mail, error)) return true;
  ShowMessageBox(error, mtError, mbOK);
  return false;
}

// The code speaks of the upload alone: a delivery that only mails returns kDeliveryNothingUploaded
// whether or not the mail went out.
int DeliverEDIFile(std::vector<std::string>& messages, const std::string& ediFile,
                   const std::string& dataFile, const EDITransferAccount& account) {
  const EDIDeliveryPlan plan = PlanDelivery(account.Note);
  if (!plan.Problem.empty()) {
    messages.push_back(plan.Problem);
    return kDeliveryNothingUploaded;
  }
  using Kind = EDIDeliveryPlan::Kind;
  if (plan.Action == Kind::Upload) return UploadEDIFile(messages, ediFile, account);
  if (plan.Action == Kind::MailEDI) {
    MailEDIFiles({ediFile}, plan.MailAddress, "EDI");
    return kDeliveryNothingUploaded;
  }
  // The PDF is put beside the EDI file: "out/EDI_1.TXT" gives "out/EDI_1.PDF".
  const std::size_t dot = ediFile.find_last_of('.');
  const std::string pdf = (dot == std::string::npos ? ediFile : ediFile.substr(0, dot)) + ".PDF";
  // Rendering comes before the upload, so a form that gives no PDF also keeps the EDI file from
  // being uploaded.
  if (!RenderDataFileToPdf(dataFile, pdf, {plan.FormName}) || !LocalFileExists(pdf)) {
    messages.push_back("沒有產生 PDF 檔 !"_b5);
    return kDeliveryNothingUploaded;
  }
  if (plan.Action == Kind::MailEDIAndPDF) {
    MailEDIFiles({ediFile, pdf}, plan.MailAddress, plan.FormName);
    return kDeliveryNothingUploaded;
  }
  const int code = UploadEDIFile(messages, ediFile, account);
  // The PDF is mailed only once the EDI file has been uploaded.
  if (code == kDeliveryUploaded) MailEDIFiles({pdf}, plan.MailAddress, plan.FormName);
  return code;
}

}  // namespace vyr
