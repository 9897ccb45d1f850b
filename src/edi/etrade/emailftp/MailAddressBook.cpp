/*
 * Reads and extends the mail and FTP address book in the table EMailFTP, and prepares what a mail
 * needs before it goes out. Recipients are joined into one text, the settings are tested for gaps,
 * and the mail is filled from the global settings and the stored password. A separate function
 * logs the mailed files in EmailLog. The rest are short texts and limits for the selection. The
 * functions keep no state between calls; they share only the tables and Global.
 */
#include "edi/etrade/emailftp/MailAddressBook.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/system/SecretSettings.h"
#include "edi/etrade/ftptools/FtpSiteBook.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
using namespace literals;

std::vector<MailBookRow> ReadMailAddressBook(const std::string& type, const std::string& filterText) {
  Table book;
  book.SetTableName("EMailFTP");
  book.SetIndexFieldNames("Code");
  // Without a company code the filter is on the type alone, so the rows of every company are read.
  const std::string company = FtpSiteCompany();
  if (company.empty())
    book.SetFilter("[Type] = :iType", {{"iType", Variant(type)}});
  else
    book.SetFilter("[Type] = :iType and [VANID] = :iVanId",
                   {{"iType", Variant(type)}, {"iVanId", Variant(company)}});
  book.SetFiltered(true);
  book.Open();
  const std::string prefix = Trim(filterText);
  std::vector<MailBookRow> rows;
  for (book.First(); !book.Eof(); book.Next()) {
    MailBookRow row{book.FieldByName("Code").AsString(), book.FieldByName("Address").AsString(),
                    book.FieldByName("UserID").AsString(), book.FieldByName("Note").AsString()};
    // A prefix match that respects case: "AB" keeps "AB" and "ABC" but not "ab1" or "A". An empty
    // prefix keeps every row.
    if (row.Code.compare(0, prefix.size(), prefix) == 0) rows.push_back(row);
  }
  return rows;
}

void EnsureSupportDeskMailRow(const std::string& code, const std::string& address) {
  if (Trim(code).empty() || Trim(address).empty()) return;
  // A row with this code is left as it stands, even when its address differs, so an address
  // changed by the user is not overwritten.
  for (const MailBookRow& row : ReadMailAddressBook("E", ""))
    if (row.Code == code) return;
  Table book;
  book.SetTableName("EMailFTP");
  try {
    book.Open();
  } catch (const DbError&) {
    return;
  }
  // Kept apart from the opening above because Cancel has a row to drop only once the table is
  // open. A failure in either part is passed over silently.
  try {
    book.Append();
    if (const std::string company = FtpSiteCompany(); !company.empty())
      book.FieldByName("VANID").SetAsString(company);
    book.FieldByName("Code").SetAsString(code);
    book.FieldByName("Type").SetAsString("E");
    book.FieldByName("Mode").SetAsString("O");
    // Trimmed before the cut to 40, so blanks in front do not use up the field.
    book.FieldByName("Address").SetAsString(std::string(Big5SafeHead(Trim(address), 40)));
    book.Post();
  } catch (const DbError&) {
    book.Cancel();
  }
}

bool MayEditMailAddressBook() {
  // Either flag is enough. On a refusal the message has already been shown, so the caller only has
  // to stop.
  if (Global.EMailFTPHasVanId || Global.Supervisor) return true;
  ShowMessageBox("只有最高管理員的權限才可更改資料 !"_b5, mtWarning, mbOK);
  return false;
}

std::string SmtpRecipientList(const std::vector<std::string>& selectedAddresses,
                              const std::string& currentAddress, bool copyOwner,
                              const std::string& ownerAddress) {
  std::string list;
  // With none or one selected, the selection is ignored and the current address is used. With
  // several, blank ones are skipped: "a", "" and "b" give "a;b", and with the owner "c" added
  // "a;b;c".
  if (selectedAddresses.size() > 1) {
    for (const std::string& address : selectedAddresses) {
      if (Trim(address).empty()) continue;
      list += (list.empty() ? "" : ";") + Trim(address);
    }
  } else {
    list = Trim(currentAddress);
  }
  if (copyOwner && !Trim(ownerAddress).empty()) list += ";" + Trim(ownerAddress);
  return list;
}

std::string MissingSmtpSetting(const std::string& server, const std::string& senderName,
                               const std::string& senderAddress, const std::string& targetAddress,
                               bool& settingsMissing) {
  // Tells the caller which side is lacking: true for the sender's own settings, false once only
  // the recipient can be missing. It is also false when nothing is missing, so the returned text
  // must be looked at too. Only the first gap is reported.
  settingsMissing = true;
  if (Trim(server).empty()) return "外寄郵件伺服器(SMTP)沒有設定 !"_b5;
  if (Trim(senderName).empty()) return "寄件人名稱沒有設定 !"_b5;
  if (Trim(senderAddress).empty()) return "寄件人 eMail 沒有設定 !"_b5;
  settingsMissing = false;
  if (Trim(targetAddress).empty()) return "收件人 eMail 沒有設定 !"_b5;
  return {};
}

SmtpMail SmtpMailFromSettings(const std::string& recipients, const std::string& subject,
                              const std::string& body, const std::vector<std::string>& attachments) {
  SmtpMail mail;
  mail.Server = Global.Settings.Text("eMailSMTP");
  mail.SenderName = Global.Settings.Text("eMailName");
  mail.SenderAddress = Trim(Global.eMailAddress);
  mail.Password = ReadSecretSetting(kSmtpPasswordKey);
  // A login is set only when a password is stored; without one the mail carries no login name from
  // here.
  if (!mail.Password.empty()) mail.Login = mail.SenderAddress;
  mail.Recipients = SplitMailAddresses(recipients);
  mail.Subject = subject;
  mail.Body = body;
  mail.Attachments = attachments;
  mail.HighPriority = true;
  return mail;
}

void AppendMailLogRows(const std::string& code, const std::string& recipients,
                       const std::vector<std::string>& files) {
  Table log;
  log.SetTableName("EmailLog");
  try {
    log.Open();
  } catch (const DbError&) {
    return;
  }
  const std::string company = FtpLogCompany();
  // One row per file, so a mail without files leaves none. Each row has its own try: a failed one
  // is cancelled and the next file is still logged.
  for (const std::string& file : files) {
    try {
      log.Append();
      if (!company.empty()) log.FieldByName("VANID").SetAsString(company);
      log.FieldByName("Type").SetAsString("E");
      log.FieldByName("SendDateTime").SetAsDateTime(Now());
      log.FieldByName("Code").SetAsString(code);
      // The words in front of the recipients count towards the 120, so a long list loses its end.
      log.FieldByName("Address").SetAsString(std::string(Big5SafeHead("寄給 "_b5 + recipients, 120)));
      log.FieldByName("Sender").SetAsString(std::string(Big5SafeHead(Trim(Global.eMailAddress), 40)));
      log.FieldByName("FileName").SetAsString(file);
      log.Post();
    } catch (const DbError&) {
      log.Cancel();
    }
  }
}

int DesktopMailRecipientLimit(bool copyOwner, const std::string& ownerAddress) {
  // The owner's copy takes one of the 32 places, leaving 31. The condition is the same as in
  // SmtpRecipientList, and the two must stay alike.
  return copyOwner && !Trim(ownerAddress).empty() ? 31 : 32;
}

std::string MailSelectionSummary(int selected, int rows, const MailBookRow& current) {
  if (selected <= 0) return {};
  // Tested before the comparison with rows, so a book of one row shows that row's name rather than
  // the text for all. With ten rows, 3 selected show the count and 10 show the text for all.
  if (selected == 1) return current.Code + " (" + current.Address + ")";
  if (selected >= rows) return "全部的名單"_b5;
  return "點選的名單("_b5 + std::to_string(selected) + "個)"_b5;
}

std::string FtpTargetSummary(const MailBookRow& current) {
  // A blank address is replaced by a text saying that no location is set, so the brackets are not
  // left empty.
  return current.Code + " (" + (Trim(current.Address).empty() ? "沒有設定位置"_b5 : current.Address) + ")";
}

}  // namespace vyr
