// The mail side of the address book (EMailFTP rows of Type "E") and the
// rules of a mail sent from it: whom it goes to, what it lacks before it can
// go by SMTP, and the summary of the chosen recipients.
#pragma once

#include <string>
#include <vector>

#include "common/system/SmtpMail.h"

namespace vyr {

struct MailBookRow {
  std::string Code, Address, UserID, Note;
};

// The rows of the type ("E" or "F") the user may see, in Code order; with a
// filter text only those whose Code starts with it (compared as text, never
// spliced into a statement).
std::vector<MailBookRow> ReadMailAddressBook(const std::string& type, const std::string& filterText);

// Puts the support desk into the address book as a mail entry (Type "E",
// Mode "O") under its code when the user's rows have none, so that the mail
// form can choose it; a row that cannot be posted is given up. Nothing
// happens without an address.
void EnsureSupportDeskMailRow(const std::string& code, const std::string& address);

// Whether the user may add, change or delete rows of the address book: in
// a database whose rows carry the company, or as the top administrator;
// otherwise false after "只有最高管理員的權限才可更改資料 !".
bool MayEditMailAddressBook();

// The recipients of an SMTP mail joined by ";": the non-empty addresses of
// the selected rows when more than one is selected, else the current row's
// address; the owner's address follows when copying to the owner.
std::string SmtpRecipientList(const std::vector<std::string>& selectedAddresses,
                              const std::string& currentAddress, bool copyOwner,
                              const std::string& ownerAddress);

// The first missing setting of SMTP sending as its warning (empty when
// none); settingsMissing tells whether the SMTP panel should open.
std::string MissingSmtpSetting(const std::string& server, const std::string& senderName,
                               const std::string& senderAddress, const std::string& targetAddress,
                               bool& settingsMissing);

// The mail of the window sent by SMTP from the settings eMailSMTP, eMailName
// and eMailAddress; the server's password (when it asks for a login, the
// login being eMailAddress) comes from the secrets store.
SmtpMail SmtpMailFromSettings(const std::string& recipients, const std::string& subject,
                              const std::string& body, const std::vector<std::string>& attachments);
// The key of the SMTP password in the secrets store.
inline constexpr const char* kSmtpPasswordKey = "eMailSMTPPassword";

// One EmailLog row of Type "E" for each file of a mail that went out: the
// current row's Code, "寄給 " and the recipients, the sender address.
void AppendMailLogRows(const std::string& code, const std::string& recipients,
                       const std::vector<std::string>& files);

// The most recipients a mail through the desktop's mail program takes (32,
// one fewer when the owner gets a copy) and the most attachments (32).
int DesktopMailRecipientLimit(bool copyOwner, const std::string& ownerAddress);
inline constexpr int kDesktopMailAttachmentLimit = 32;

// The recipient summary: empty for none, "Code (Address)" for one,
// "全部的名單" when all rows are selected, else "點選的名單(n個)".
std::string MailSelectionSummary(int selected, int rows, const MailBookRow& current);
// The target summary of the FTP page ("沒有設定位置" for an empty address).
std::string FtpTargetSummary(const MailBookRow& current);

}  // namespace vyr
