// Questions to the maker's support desk, sent with attached files from the
// reply readers: by SMTP to the configured support address, or handed to the
// desktop's mail program (xdg-email) when no SMTP server is configured.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

// Installation values of the support desk and the SMTP server that carries
// the mail ("smtps://host:465" or "smtp://host:587"; empty: the desktop's
// mail program), from the start-up settings SupportMailAddress,
// SupportMailName, SupportMailFrom, SupportSMTPURL, SupportSMTPUser and
// SupportSMTPPassword (the owner-only store). There is no built-in address:
// without one no mail goes out.
struct SupportDeskSettings {
  std::string Address;
  std::string Name = "VYR Support";
  std::string AddressBookCode = "VYRHELP";
  std::string SmtpUrl;
  std::string SmtpUser;
  std::string SmtpPassword;
  std::string Sender;  // the From address; empty: eMailAddress, else the support address
};
SupportDeskSettings ReadSupportDeskSettings();

// The program's own mail form, shown for the support desk (its address-book
// code, the e-mail page, support-desk mode on). Installed by the front end;
// until then nothing is shown.
struct SupportMailForm {
  std::vector<std::string> Attachments;
  std::string AddressBookCode;
  std::string Address;  // the support desk's mail address, for its address-book entry
  std::string Subject;
  std::string Body;
};
using SupportMailFormHook = std::function<void(const SupportMailForm&)>;
void InstallSupportMailForm(SupportMailFormHook form);

// Sends the mail (Big5 texts; the subject gets " (<companyName>)"). Files
// that do not exist are left out. Unless HelpMailByVYR is on it goes out by
// SMTP or the desktop's mail program; a failure is shown and the user may try
// again with the program's own mail form, which HelpMailByVYR opens at once.
// Returns the outcome code of ShowMapiError (0 sent).
int MailToSupportDesk(const std::string& subject, const std::string& companyName, const std::string& body,
                      const std::vector<std::string>& attachments);

// Hands a new mail to the desktop's mail program (xdg-email) for the user
// to send; the outcome code of ShowMapiError.
int MailByDesktopProgram(const std::string& subject, const std::string& body,
                         const std::vector<std::string>& recipients, const std::vector<std::string>& files);

// Shows the text of a mail outcome code (nothing for 0).
void ShowMapiError(int code);

}  // namespace vyr
