// Posting a body to (or getting a page of) an HTTP(S) server through libcurl and taking its answer
// into memory: basic authentication, extra header lines, the server's
// certificate and host name always verified (against the given CA file, or
// the system's store when none is given).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vyr {

struct HttpPostOptions {
  std::string User, Password;        // basic authentication when User is set
  std::vector<std::string> Headers;  // "Name: value"
  std::string CaFile;                // PEM bundle; empty: the system's store
  long TimeoutMs = 60000;            // to connect, and without data for this long
  // Asked now and then during the exchange (from its thread); true ends it.
  std::function<bool()> Stopped;
  // Told once the connection stands, before the request goes out.
  std::function<void()> Connected;
  // Told now and then during the exchange (from its thread): the bytes sent
  // and to send, received and to receive (0 while not known).
  std::function<void(std::int64_t sent, std::int64_t toSend, std::int64_t received, std::int64_t toReceive)>
      Progress;
};

struct HttpPostResult {
  bool Ok = false;    // a complete answer came (any status)
  long Status = 0;    // the HTTP status
  std::string Body;   // the answer's bytes
  std::string Error;  // the library's text of a failure
};

// Posts body to the url (UTF-8 text) and returns the answer.
HttpPostResult PostToUrl(const std::string& url, const std::string& body, const HttpPostOptions& options);
// Gets the url with the same options (no redirects are followed).
HttpPostResult GetFromUrl(const std::string& url, const HttpPostOptions& options);

}  // namespace vyr
