// Asking the support desk about a message of the send log: the message's
// files found in the backup folders of the sender and the reply reader (by
// their time and the message number they carry), the mail text with the
// company's particulars, and the mail with the data file and those files.
#pragma once

#include <string>
#include <vector>

#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/browser/SendLogQuery.h"
#include "platform/system/DateTime.h"

namespace vyr {

// The message number an XML message names: the first line holding
// "MESSAGEIDENTIFIER" (or, without one, "REFERENCEID"), letter case aside,
// cut ten characters after that word and read between the first ">" and the
// "<" after it, trimmed. False when no line names a number.
bool MessageNumberOfXML(const std::vector<std::string>& lines, std::string& number);

// The "*.XML" files of the folder changed from the send day to seven days
// after it (both ends included) that name the message; the first match only
// when asked. Errors of the walk are ignored. True when any was found.
bool FindMessageXMLFiles(const std::string& folder, const std::string& msgId, TDateTime sendDate,
                         bool firstOnly, std::vector<std::string>& files);

// Where the sender keeps what it sent and the reader what it received: in
// the send (reply) folder's "Backup/" when the program talks to the VAN
// itself, else in the VAN client's "Backup/OrgOut/" ("Backup/in/").
std::string SendBackupFolder(const ETradeSettings& settings);
std::string ReplyBackupFolder(const ETradeSettings& settings);

// The company's particulars from the first row of Company, the operator and
// the workstation, then an empty line and the closing text.
std::string SupportMailText(const std::string& database, const std::string& closing);

// The support mail of the message: the data file, the sent message, the
// handed-in files and the reply file where they exist. The outcome code of
// the mail (0 sent).
int HelpMe(const std::string& database, const SendLogRow& message, const std::vector<std::string>& files,
           const std::string& replyFile, const std::string& closing, const std::string& subject);

// The support mail with the files attached, the company's name from
// Company and SupportMailText's body; the outcome code of the mail.
int MailSupportRequest(const std::string& database, const std::vector<std::string>& attachments,
                       const std::string& closing, const std::string& subject);

// "外寄檔案請求支援": the message with every reply of it found in the reply
// backup and the file of its format-error reply (X903) when it has one.
int HelpMeWithMessage(const std::string& database, const SendLogRow& message);
// The X903 panel's button: the message with the file of the reply shown.
int HelpMeWithFormatError(const std::string& database, const SendLogRow& message,
                          const std::string& replyFile);

}  // namespace vyr
