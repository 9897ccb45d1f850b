/*
 * Builds a MIME mail from an SmtpMail and sends it in one blocking libcurl transfer. The envelope
 * takes its addressees from Recipients, while the To header may show ShownTo instead, so the two
 * can differ. Subject, sender name, body and attachment names are turned from Big5 into UTF-8 on
 * the way; ShownTo goes out as given. Each call sets up and frees its own curl handle, so no
 * connection is kept between mails.
 */
#include "common/system/SmtpMail.h"

#include <curl/curl.h>

#include "common/files/Base64.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
std::string EncodedMailWord(const std::string& big5) {
  return "=?UTF-8?B?" + EncodeBase64(Big5ToUtf8(big5)) + "?=";
}

namespace {

std::string AttachmentName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string SmtpUrlOf(const std::string& server) {
  const std::string host = Trim(server);
  if (host.find("://") != std::string::npos) return host;
  // Without a colon the test stops before front(), which an empty host does not allow; "host:587"
  // keeps its port, "host" gets ":25".
  const bool hasPort = host.find(':') != std::string::npos && host.front() != '[';
  return "smtp://" + host + (hasPort ? "" : ":25");
}

std::vector<std::string> SplitMailAddresses(const std::string& list) {
  std::vector<std::string> addresses;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(";,", start);
    if (end == std::string::npos) end = list.size();
    const std::string address = Trim(list.substr(start, end - start));
    if (!address.empty()) addresses.push_back(address);
    // Stepping past the separator, or past the end after the last piece, ends the loop: for "a;b"
    // start runs 0, 2, 4 against a size of 3.
    start = end + 1;
  }
  return addresses;
}

bool SendSmtpMail(const SmtpMail& mail, std::string& error) {
  if (mail.Recipients.empty()) {
    error = "no recipient";
    return false;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "libcurl cannot start";
    return false;
  }
  curl_slist* to = nullptr;
  std::string toHeader;
  for (const std::string& address : mail.Recipients) {
    to = curl_slist_append(to, ("<" + address + ">").c_str());
    toHeader += (toHeader.empty() ? "" : ", ") + ("<" + address + ">");
  }
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("Subject: " + EncodedMailWord(mail.Subject)).c_str());
  const std::string from = mail.SenderName.empty()
                               ? "<" + mail.SenderAddress + ">"
                               : EncodedMailWord(mail.SenderName) + " <" + mail.SenderAddress + ">";
  headers = curl_slist_append(headers, ("From: " + from).c_str());
  headers = curl_slist_append(headers, ("To: " + (mail.ShownTo.empty() ? toHeader : mail.ShownTo)).c_str());
  if (mail.HighPriority) {
    headers = curl_slist_append(headers, "X-Priority: 1");
    headers = curl_slist_append(headers, "Importance: high");
  }
  curl_mime* mime = curl_mime_init(curl);
  curl_mimepart* text = curl_mime_addpart(mime);
  const std::string utf8Body = Big5ToUtf8(mail.Body);
  // The body is taken up to its first zero byte and copied by libcurl.
  curl_mime_data(text, utf8Body.c_str(), CURL_ZERO_TERMINATED);
  curl_mime_type(text, "text/plain; charset=UTF-8");
  for (const std::string& file : mail.Attachments) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_filedata(part, ToFsPath(file).c_str());
    // Has to follow curl_mime_filedata, which sets the local file's base name as the name shown.
    curl_mime_filename(part, Big5ToUtf8(AttachmentName(file)).c_str());
    curl_mime_encoder(part, "base64");
  }
  const std::string url = SmtpUrlOf(mail.Server);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  const bool login = !mail.Login.empty() || !mail.Password.empty();
  // The option is read as a long from variable arguments, hence the cast. With a login, a
  // connection that cannot be encrypted fails the transfer before the password is sent.
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(login ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  if (login) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, mail.Login.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, mail.Password.c_str());
  }
  const std::string envelopeFrom = "<" + mail.SenderAddress + ">";
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, envelopeFrom.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, to);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, mail.TimeoutSeconds);
  // Starts empty so that an unfilled buffer can be told apart below; it must stay alive until the
  // handle is cleaned up.
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  const CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) error = detail[0] ? detail : curl_easy_strerror(result);
  // libcurl only points at the mime tree and the lists, so they are freed after the transfer has
  // ended.
  curl_mime_free(mime);
  curl_slist_free_all(headers);
  curl_slist_free_all(to);
  curl_easy_cleanup(curl);
  return result == CURLE_OK;
}

}  // namespace vyr
