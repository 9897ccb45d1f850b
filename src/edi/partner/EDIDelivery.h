// Delivery of a freshly written partner EDI file: the transfer account's
// five fields, the note that says what goes where ("EDI", "PDF[form]",
// "EDI&PDF[form]" and a mail address in parentheses), the upload by SFTP or
// FTP and the mail. Each outcome is a line of the generator's messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

// "host;login;password;port;note", each field trimmed, missing ones empty.
struct EDITransferAccount {
  std::string Host, Login, Password, Port, Note;
};
EDITransferAccount ParseTransferAccount(const std::string& text);

// The delivery's result codes and their lines.
enum EDIDeliveryCode : int {
  kDeliveryUploaded = 0,
  kDeliveryNotFinished = 2,
  kDeliveryLoginFailed = 4,
  kDeliveryTimedOut = 5,
  kDeliveryFileMissing = 6,
  kDeliveryTransferFailed = 10,
  kDeliveryNothingUploaded = 14,
};
// "已傳送至 FTP (" + host + ")。" for 0, else the failure's line.
std::string DeliveryResultText(int code, const std::string& host);

// What the note asks for; Problem holds the note's message when it asks
// for nothing that can be done.
struct EDIDeliveryPlan {
  enum class Kind { Upload, MailEDI, UploadThenMailPDF, MailEDIAndPDF } Action = Kind::Upload;
  std::string MailAddress;
  std::string FormName;  // the master form of the PDF
  std::string Problem;   // Big5; empty when the plan can go ahead
};
EDIDeliveryPlan PlanDelivery(const std::string& note);

// Where an SFTP upload goes: "SFTP://host/folder" split, the port 22 when empty.
struct SftpTarget {
  std::string Host;
  int Port = 22;
  std::string Folder;  // below the login's home; empty for the home itself
  std::string Login, Password;
  // The hosts whose keys are known: the server's key must be listed there,
  // else nothing is sent. The key file logs in where the server asks for a key.
  std::string KnownHostsFile;
  std::string PrivateKeyFile;
  long TimeoutSeconds = 180;
};
// Puts the file by SFTP under its own name; a result code of the table.
// The password travels only in memory; error receives the reason: for a
// server key that is missing from the known hosts, or differs from the one
// there, the host, the file read and the command that adds the key.
int SftpPutFile(const SftpTarget& target, const std::string& localFile, std::string& error);

// The known-hosts file of the SFTP uploads: "known_hosts" of the program's
// settings folder when present, else the user's ~/.ssh/known_hosts; and
// "sftp_id" there as the login key when present.
std::string SftpKnownHostsFile();
std::string SftpPrivateKeyFile();

// Uploads the file by the account (SFTP when the host starts with
// "SFTP://", else FTP, port 21 when empty); adds the result line and, when
// SFTP gave one, its reason as the next line.
int UploadEDIFile(std::vector<std::string>& messages, const std::string& file,
                  const EDITransferAccount& account);

// Mails the files to the address through the program's SMTP sender; the
// subject names the kind. A failure is shown to the user; true when sent.
bool MailEDIFiles(const std::vector<std::string>& files, const std::string& address, const std::string& kind);

// The whole delivery by the account's note. dataFile is the open data file
// (for the PDF of "PDF" and "EDI&PDF"). Returns the last upload's code
// (kDeliveryNothingUploaded when nothing was uploaded).
int DeliverEDIFile(std::vector<std::string>& messages, const std::string& ediFile,
                   const std::string& dataFile, const EDITransferAccount& account);

}  // namespace vyr
