/*
 * Sends a question with its attachments to the support desk and reduces the result to one numeric
 * outcome code. MailToSupportDesk reads the desk's settings on each call and picks SMTP when a
 * server URL is set, otherwise the desktop's mail program. Both routes answer in the same code
 * numbering, which ShowMapiError turns into a message. After a failure the user may agree to go on
 * to the form behind FormHook, which HelpMailByVYR opens directly. That form must have been
 * installed earlier through InstallSupportMailForm.
 */
#include "common/system/SupportMail.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SmtpMail.h"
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

// Returns a reference, so the same function serves to install the hook and to call it. The static
// is built on first use, which lets a form be installed at any point of start-up.
SupportMailFormHook& FormHook() {
  static SupportMailFormHook hook;
  return hook;
}

int SendBySmtp(const SupportDeskSettings& desk, const std::string& subject, const std::string& body,
               const std::vector<std::string>& recipients, const std::vector<std::string>& files) {
  SmtpMail mail;
  mail.Server = desk.SmtpUrl;
  mail.Login = desk.SmtpUser;
  mail.Password = desk.SmtpPassword;
  mail.SenderAddress =
      desk.Sender.empty() ? (Global.eMailAddress.empty() ? desk.Address : Global.eMailAddress) : desk.Sender;
  mail.Recipients = recipients;
  // The owner's copy goes in the envelope only; the header names the desk.
  mail.ShownTo = EncodedMailWord(LocalizeWording(desk.Name)) + " <" + desk.Address + ">";
  mail.Subject = subject;
  mail.Body = body;
  mail.Attachments = files;
  std::string error;
  // This route knows two outcomes, 0 and 2; the text in error is not passed on, so ShowMapiError
  // shows the same message for each SMTP failure.
  return SendSmtpMail(mail, error) ? kMailSent : kMailFailure;
}

void ShowOwnMailForm(const SupportDeskSettings& desk, const std::string& subject, const std::string& body,
                     const std::vector<std::string>& files) {
  // The flag is on only while the hook runs and then returns to its earlier value, so the form has
  // to read it before the hook returns.
  const bool previous = Global.eMailByVYR;
  Global.eMailByVYR = true;
  if (FormHook()) FormHook()({files, desk.AddressBookCode, desk.Address, subject, body});
  Global.eMailByVYR = previous;
}

}  // namespace

SupportDeskSettings ReadSupportDeskSettings() {
  const auto& settings = Global.Settings;
  SupportDeskSettings desk;
  desk.Address = Trim(settings.Text("SupportMailAddress"));
  // A blank setting must not overwrite the default name the struct starts with.
  if (const std::string name = Trim(settings.Text("SupportMailName")); !name.empty()) desk.Name = name;
  desk.Sender = Trim(settings.Text("SupportMailFrom"));
  desk.SmtpUrl = Trim(settings.Text("SupportSMTPURL"));
  desk.SmtpUser = Trim(settings.Text("SupportSMTPUser"));
  // Taken untrimmed, unlike the other values, because blanks at either end can belong to a
  // password.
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
  // The addresses go last, after the options, as xdg-email expects on its command line.
  arguments.insert(arguments.end(), recipients.begin(), recipients.end());
  const ProcessResult result = RunProgram("/usr/bin/xdg-email", arguments, true);
  if (!result.Started) return kMailProgramMissing;
  if (!result.Finished) return kMailFailure;
  // Exit code 0 says that the mail was handed over, not that the user has sent it. Codes without a
  // case of their own, such as 4, become the general failure.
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
  // Filtered before a route is chosen, so SMTP, the desktop program and the own form all get the
  // same list.
  for (const std::string& file : attachments) {
    if (LocalFileExists(file)) files.push_back(file);
  }
  const SupportDeskSettings desk = ReadSupportDeskSettings();
  if (!Global.HelpMailByVYR) {
    // Starts as a failure, so a missing support address also leads to the question about the own
    // form below.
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
    // A cancelled mail is the user's own decision and is returned without offering a second try.
    if (code == kMailSent || code == kMailCancelled) return code;
    if (ShowMessageBox("是否要使用 VYR 內建郵件伺服器再試寄一次 ?"_b5, mtConfirmation, mbYes | mbNo) !=
        mrYes) {
      return code;
    }
  }
  ShowOwnMailForm(desk, fullSubject, body, files);
  // The form reports nothing back, so 0 here means that the mail was passed to it.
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
    // An unlisted code is shown by its number: 4 puts "(4)" into the text.
    default: text = "連結預設的郵件應用程式沒有成功("_b5 + std::to_string(code) + ") !"; break;
  }
  ShowMessageBox(text, mtError, mbOK);
}

}  // namespace vyr
