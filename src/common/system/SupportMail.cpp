#include "common/system/SupportMail.h"

#include <curl/curl.h>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/Base64.h"
#include "common/files/FileHelpers.h"
#include "common/system/ExternalPrograms.h"
#include "common/text/Wording.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace literals;

// Outcome codes of the mail hand-off, as the mail-client interface numbered them.
constexpr int kMailSent = 0;
constexpr int kMailCancelled = 1;
constexpr int kMailFailure = 2;
constexpr int kMailAttachmentNotFound = 11;
constexpr int kMailProgramMissing = -99;

SupportMailFormHook& FormHook() {
  static SupportMailFormHook hook;
  return hook;
}

std::string EncodedHeader(const std::string& utf8) { return "=?UTF-8?B?" + EncodeBase64(utf8) + "?="; }

int SendBySmtp(const SupportDeskSettings& desk, const std::string& subject, const std::string& body,
               const std::vector<std::string>& recipients, const std::vector<std::string>& files) {
  CURL* curl = curl_easy_init();
  if (!curl) return kMailFailure;
  std::string from =
      desk.Sender.empty() ? (Global.eMailAddress.empty() ? desk.Address : Global.eMailAddress) : desk.Sender;
  curl_slist* to = nullptr;
  for (const std::string& address : recipients) to = curl_slist_append(to, ("<" + address + ">").c_str());
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("Subject: " + EncodedHeader(Big5ToUtf8(subject))).c_str());
  headers = curl_slist_append(headers, ("From: <" + from + ">").c_str());
  headers = curl_slist_append(
      headers,
      ("To: " + EncodedHeader(Big5ToUtf8(LocalizeWording(desk.Name))) + " <" + desk.Address + ">").c_str());
  curl_mime* mime = curl_mime_init(curl);
  curl_mimepart* text = curl_mime_addpart(mime);
  const std::string utf8Body = Big5ToUtf8(body);
  curl_mime_data(text, utf8Body.c_str(), CURL_ZERO_TERMINATED);
  curl_mime_type(text, "text/plain; charset=UTF-8");
  for (const std::string& file : files) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_filedata(part, ToFsPath(file).c_str());
    curl_mime_encoder(part, "base64");
  }
  curl_easy_setopt(curl, CURLOPT_URL, desk.SmtpUrl.c_str());
  // A login goes only over an encrypted connection: with "try", a server (or
  // anyone between) that does not offer STARTTLS would be sent the password
  // in the clear.
  const bool login = !desk.SmtpUser.empty() || !desk.SmtpPassword.empty();
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(login ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  if (login) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, desk.SmtpUser.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, desk.SmtpPassword.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, to);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
  const CURLcode result = curl_easy_perform(curl);
  curl_mime_free(mime);
  curl_slist_free_all(headers);
  curl_slist_free_all(to);
  curl_easy_cleanup(curl);
  return result == CURLE_OK ? kMailSent : kMailFailure;
}

void ShowOwnMailForm(const SupportDeskSettings& desk, const std::string& subject, const std::string& body,
                     const std::vector<std::string>& files) {
  const bool previous = Global.eMailByVYR;
  Global.eMailByVYR = true;
  if (FormHook()) FormHook()({files, desk.AddressBookCode, subject, body});
  Global.eMailByVYR = previous;
}

}  // namespace

SupportDeskSettings ReadSupportDeskSettings() {
  const auto& settings = Global.Settings;
  SupportDeskSettings desk;
  desk.Address = Trim(settings.Text("SupportMailAddress"));
  if (const std::string name = Trim(settings.Text("SupportMailName")); !name.empty()) desk.Name = name;
  desk.Sender = Trim(settings.Text("SupportMailFrom"));
  desk.SmtpUrl = Trim(settings.Text("SupportSMTPURL"));
  desk.SmtpUser = Trim(settings.Text("SupportSMTPUser"));
  desk.SmtpPassword = settings.Text("SupportSMTPPassword");
  return desk;
}

// The desktop's mail program opens a new mail for the user to send.
int MailByDesktopProgram(const std::string& subject, const std::string& body,
                         const std::vector<std::string>& recipients, const std::vector<std::string>& files) {
  std::vector<std::string> arguments = {"--utf8", "--subject", subject, "--body", body};
  for (const std::string& file : files) {
    arguments.push_back("--attach");
    arguments.push_back(file);
  }
  arguments.insert(arguments.end(), recipients.begin(), recipients.end());
  const ProcessResult result = RunProgram("/usr/bin/xdg-email", arguments, true);
  if (!result.Started) return kMailProgramMissing;
  if (!result.Finished) return kMailFailure;
  switch (result.ExitCode) {
    case 0: return kMailSent;
    case 2: return kMailAttachmentNotFound;
    case 3: return kMailProgramMissing;
    default: return kMailFailure;
  }
}

void InstallSupportMailForm(SupportMailFormHook form) { FormHook() = std::move(form); }

int MailToSupportDesk(const std::string& subject, const std::string& companyName, const std::string& body,
                      const std::vector<std::string>& attachments) {
  const std::string fullSubject = subject + " (" + companyName + ")";
  std::vector<std::string> files;
  for (const std::string& file : attachments) {
    if (LocalFileExists(file)) files.push_back(file);
  }
  const SupportDeskSettings desk = ReadSupportDeskSettings();
  if (!Global.HelpMailByVYR) {
    int code = kMailFailure;
    if (desk.Address.empty()) {
      ShowMessageBox("沒有設定技術支援的郵件地址 (SupportMailAddress)，郵件沒有寄出 !"_b5, mtError, mbOK);
    } else {
      std::vector<std::string> recipients = {desk.Address};
      if (Global.eMailCCOwner && !Global.eMailAddress.empty()) recipients.push_back(Global.eMailAddress);
      code = desk.SmtpUrl.empty() ? MailByDesktopProgram(fullSubject, body, recipients, files)
                                  : SendBySmtp(desk, fullSubject, body, recipients, files);
      ShowMapiError(code);
    }
    if (code == kMailSent || code == kMailCancelled) return code;
    if (ShowMessageBox("是否要使用 VYR 內建郵件伺服器再試寄一次 ?"_b5, mtConfirmation, mbYes | mbNo) !=
        mrYes) {
      return code;
    }
  }
  ShowOwnMailForm(desk, fullSubject, body, files);
  return kMailSent;
}

void ShowMapiError(int code) {
  std::string text;
  switch (code) {
    case 0: return;
    case 1: text = "由使用者中止傳送 !"_b5; break;
    case 2: text = "發送失敗(MAPI_E_FAILURE) !"_b5; break;
    case 3: text = "使用 MAPI 時用了無效的登入資訊 !"_b5; break;
    case 5: text = "沒有足夠的記憶體 !"_b5; break;
    case 11: text = "找不到某個附檔 !"_b5; break;
    case 12: text = "開啟某個附檔時失敗 !"_b5; break;
    case -99: text = "執行 SM 失敗 !"_b5; break;
    case -98: text = "@SM 為 nil !"_b5; break;
    case -97: text = "GetProcAddress 失敗 !"_b5; break;
    default: text = "連結預設的郵件應用程式沒有成功("_b5 + std::to_string(code) + ") !"; break;
  }
  ShowMessageBox(text, mtError, mbOK);
}

}  // namespace vyr
