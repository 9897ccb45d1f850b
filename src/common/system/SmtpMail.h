// One mail with attached files handed to an SMTP server through libcurl. A
// login is sent only over an encrypted connection; without one the mail goes
// out as the server takes it (encrypted when the server offers STARTTLS).
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct SmtpMail {
  // "host" (port 25), "host:port" or a full "smtp://" or "smtps://" address.
  std::string Server;
  std::string Login, Password;  // both empty: no login
  std::string SenderName, SenderAddress;
  std::vector<std::string> Recipients;
  std::string ShownTo;        // the To header as shown, UTF-8; empty: the recipients' addresses
  std::string Subject, Body;  // Big5
  std::vector<std::string> Attachments;
  bool HighPriority = false;
  long TimeoutSeconds = 120;
};

// A Big5 text as a mail header word ("=?UTF-8?B?…?=").
std::string EncodedMailWord(const std::string& big5);

// The libcurl address of the server ("smtp://host:25" for a bare host).
std::string SmtpUrlOf(const std::string& server);

// Splits an address list joined by ";" (or ","), dropping blanks.
std::vector<std::string> SplitMailAddresses(const std::string& list);

// Sends the mail; false with the reason in error.
bool SendSmtpMail(const SmtpMail& mail, std::string& error);

}  // namespace vyr
