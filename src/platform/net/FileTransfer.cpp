/*
 * Fetches files and their sizes over HTTP and FTP with libcurl, and encodes and decodes URL text.
 * RemoteFileSize and DownloadToFile each make a handle of their own and set it up through
 * ApplyOptions. A download streams through WriteChunk into a temporary file that is renamed over
 * the target only after the transfer, the close and the status have been checked, so a failed
 * transfer leaves an existing target as it was.
 */
#include "platform/net/FileTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

// Frees the handle on each early return; handle is null when curl could not create one.
struct CurlHandle {
  CurlHandle() : handle(curl_easy_init()) {}
  ~CurlHandle() {
    if (handle) curl_easy_cleanup(handle);
  }
  CURL* handle;
};

void ApplyOptions(CURL* curl, const std::string& url, const TransferOptions& options) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.TimeoutMs);
  // No data for the timeout ends the transfer; a slow but moving one goes on.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // curl counts whole seconds here and takes 0 as no limit, so a timeout of 500 ms is raised to 1
  // second; 1500 ms also gives 1.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, options.TimeoutMs / 1000));
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
  // Narrower than the list above: a redirect cannot lead to an FTP address.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  if (!options.User.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, options.User.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, options.Password.c_str());
  }
  // "-" makes curl use active FTP with this machine's default address.
  if (options.ActiveMode) curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
}

struct Sink {
  std::FILE* file = nullptr;
  std::int64_t received = 0;
  std::int64_t expected = 0;
  const TransferOptions* options = nullptr;
};

// curl calls this for each piece received, during curl_easy_perform. Returning fewer bytes than
// were offered, as on a full disk, makes curl end the transfer with an error.
size_t WriteChunk(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t written = std::fwrite(data, size, count, sink->file) * size;
  sink->received += static_cast<std::int64_t>(written);
  if (sink->options->Progress) sink->options->Progress(sink->received, sink->expected);
  return written;
}

}  // namespace

std::int64_t RemoteFileSize(const std::string& url, const TransferOptions& options) {
  CurlHandle curl;
  if (!curl.handle) return 0;
  ApplyOptions(curl.handle, url, options);
  curl_easy_setopt(curl.handle, CURLOPT_NOBODY, 1L);
  if (curl_easy_perform(curl.handle) != CURLE_OK) return -1;
  long status = 0;
  curl_easy_getinfo(curl.handle, CURLINFO_RESPONSE_CODE, &status);
  // curl reports success for an HTTP error page, so a 404 is caught here and its length is not
  // taken for the file's.
  if (status >= 400) return -1;
  curl_off_t length = -1;
  curl_easy_getinfo(curl.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length < 0 ? -1 : static_cast<std::int64_t>(length);
}

TransferResult DownloadToFile(const std::string& url, const std::string& localPath,
                              const TransferOptions& options) {
  TransferResult result;
  CurlHandle curl;
  if (!curl.handle) {
    result.Error = "curl";
    return result;
  }
  const std::filesystem::path target = ToFsPath(localPath);
  std::filesystem::path temporary = target;
  // The temporary file lies beside the target, so the rename stays within one directory.
  temporary += ".download";
  Sink sink;
  sink.options = &options;
  sink.file = std::fopen(temporary.c_str(), "wb");
  if (!sink.file) {
    result.Error = "cannot create " + temporary.string();
    return result;
  }
  ApplyOptions(curl.handle, url, options);
  curl_easy_setopt(curl.handle, CURLOPT_WRITEFUNCTION, WriteChunk);
  curl_easy_setopt(curl.handle, CURLOPT_WRITEDATA, &sink);
  // Must be set before the transfer, or CURLINFO_FILETIME has no time to give afterwards.
  curl_easy_setopt(curl.handle, CURLOPT_FILETIME, 1L);
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl.handle, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(curl.handle);
  // Closing writes out what is still buffered, so a late write error appears here, before the
  // rename.
  const bool closed = std::fclose(sink.file) == 0;
  long status = 0;
  curl_easy_getinfo(curl.handle, CURLINFO_RESPONSE_CODE, &status);
  std::error_code error;
  if (code != CURLE_OK || !closed || status >= 400) {
    // curl's detailed text is preferred; the general text for the code stands in when the buffer
    // was left empty.
    result.Error = code != CURLE_OK ? (errorText[0] ? errorText : curl_easy_strerror(code))
                                    : "status " + std::to_string(status);
    std::filesystem::remove(temporary, error);
    return result;
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    result.Error = error.message();
    std::filesystem::remove(temporary, error);
    return result;
  }
  long fileTime = -1;
  curl_easy_getinfo(curl.handle, CURLINFO_FILETIME, &fileTime);
  result.RemoteTime = fileTime > 0 ? fileTime : 0;
  if (options.TakeRemoteTime && result.RemoteTime > 0) {
    // The remote time counts seconds from 1970, while file times use a clock that may start
    // elsewhere, hence the conversion. A failure to set the time does not fail the download.
    const auto when =
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(result.RemoteTime)));
    std::filesystem::last_write_time(target, when, error);
  }
  result.Ok = true;
  result.Size = sink.received;
  return result;
}

std::string UrlEncode(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // std::isalnum needs a non-negative value, and the shift below needs one to index the digits:
    // byte 0xA4 becomes %A4.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 0x0F];
    }
  }
  return encoded;
}

std::string UrlDecode(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      // A plus sign means a space in form data. UrlEncode writes a real plus as %2B, so its output
      // decodes to the original text.
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() &&
               std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      // A percent sign without two hex digits after it is kept, so "100%" and "%zz" pass
      // unchanged.
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace vyr
