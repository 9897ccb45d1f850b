/*
 * Makes one HTTP or HTTPS request and collects the answer in memory. Posting and getting share
 * PerformHttp, which creates a handle, runs it to the end and frees it, so calls share no state or
 * connection. Ok tells that the exchange was completed, not that the server agreed: a 404 answer
 * has Ok true and Status 404, so callers need to look at both. Redirects are not followed and come
 * back with their own status.
 */
#include "platform/net/HttpPost.h"

#include <curl/curl.h>

#include <algorithm>

namespace vyr {

namespace {

// Called once for each piece that arrives, hence the append; a smaller count returned would fail
// the transfer.
size_t CollectHttpAnswer(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// One exchange: a post of body, or a get when body is null.
HttpPostResult PerformHttp(const std::string& url, const std::string* body, const HttpPostOptions& options) {
  HttpPostResult result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.Error = "curl";
    return result;
  }
  curl_slist* headers = nullptr;
  for (const std::string& header : options.Headers) headers = curl_slist_append(headers, header.c_str());
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.TimeoutMs);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Ends a transfer that stalls for this many seconds, not one that is merely slow; 1 is the least
  // because 0 would switch the check off.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, options.TimeoutMs / 1000));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.CaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.CaFile.c_str());
  // A password without a user name is not sent.
  if (!options.User.empty()) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, options.User.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, options.Password.c_str());
  }
  if (body) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so body must live until the exchange ends. The
    // size passed with it lets a body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectHttpAnswer);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.Body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  if (options.Stopped || options.Progress) {
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &options);
    curl_easy_setopt(
        curl, CURLOPT_XFERINFOFUNCTION,
        +[](void* data, curl_off_t toReceive, curl_off_t received, curl_off_t toSend,
            curl_off_t sent) -> int {
          const auto& given = *static_cast<const HttpPostOptions*>(data);
          // libcurl names the receiving side first, while Progress takes the sending side first,
          // so the pairs change places.
          if (given.Progress) given.Progress(sent, toSend, received, toReceive);
          return given.Stopped && given.Stopped() ? 1 : 0;
        });
  }
  if (options.Connected) {
    // libcurl calls this once the connection stands and before the request is sent; any other
    // answer than OK would cancel it.
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &options.Connected);
    curl_easy_setopt(
        curl, CURLOPT_PREREQFUNCTION, +[](void* connected, char*, char*, int, int) -> int {
          (*static_cast<const std::function<void()>*>(connected))();
          return CURL_PREREQFUNC_OK;
        });
  }
  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    result.Ok = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.Status);
  } else {
    // An empty errorText means libcurl left no details, so the general text for the code is used.
    // Body may hold what arrived before the failure.
    result.Error = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace

HttpPostResult PostToUrl(const std::string& url, const std::string& body, const HttpPostOptions& options) {
  // Passing the address makes even an empty body a post, of zero bytes; a null pointer is what
  // selects the get.
  return PerformHttp(url, &body, options);
}

HttpPostResult GetFromUrl(const std::string& url, const HttpPostOptions& options) {
  return PerformHttp(url, nullptr, options);
}

}  // namespace vyr
